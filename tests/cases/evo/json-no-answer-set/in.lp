a.
-a.
