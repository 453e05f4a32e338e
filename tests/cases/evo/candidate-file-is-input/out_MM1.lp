c.
