#const n = 3.
p(1..n).
