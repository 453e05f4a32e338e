#const n = 1.
a.
