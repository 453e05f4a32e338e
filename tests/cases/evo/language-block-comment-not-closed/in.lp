a.
%* never closed
b.
