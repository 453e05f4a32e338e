:- a, not b.
