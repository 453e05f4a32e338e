q.
