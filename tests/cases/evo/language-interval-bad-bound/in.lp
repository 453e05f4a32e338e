#const m = a.
p(1..n).
q(1..m).
