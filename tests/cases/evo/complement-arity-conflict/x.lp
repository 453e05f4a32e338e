q(a).
-q(a,b).
