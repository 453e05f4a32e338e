% q holds in an answer set found at once; the branch without q is the pigeon-hole
% problem of twelve pigeons in eleven holes.
{
p(0). p(1). p(2). p(3). p(4). p(5). p(6). p(7). p(8). p(9). p(10). p(11).
h(0). h(1). h(2). h(3). h(4). h(5). h(6). h(7). h(8). h(9). h(10).
a(P,H) :- not q, p(P), h(H), not na(P,H).
na(P,H) :- not q, p(P), h(H), not a(P,H).
placed(P) :- a(P,H).
:- not q, p(P), not placed(P).
:- a(P,H), a(Q,H), P < Q.
q :- not r.
r :- not q.
}
