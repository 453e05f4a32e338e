@SET FUNCTION
@LP({
rej_P0_R0 :- NEG_a.,
rej_P1_R0 :- NEG_b.,
a :- ~rej_P0_R0.,
b :- ~rej_P1_R0.,
x :- ~y.,
y :- ~x.,
NEG_a :- x.,
NEG_b :- y.,
:- a, NEG_a.,
:- b, NEG_b.
})
