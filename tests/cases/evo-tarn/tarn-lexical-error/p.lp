a.

b :- $c.
