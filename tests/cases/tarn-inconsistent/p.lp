p.
-p.
