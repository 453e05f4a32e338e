% Messages name the lines where they arise, also after long pooled rules.
p(a;b;c;d;e;f;g;
  h;i;j;k;l;m;
  n;o;p;q;r;s;t) :- q(1..9), %* a block
  comment *% not r(1;2;3).
unsafe(X;a) :-
  q(1..3).
q(1;X) :- s.
