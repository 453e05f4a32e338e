p(a).
p(a,b).
