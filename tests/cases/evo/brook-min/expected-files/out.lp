@SET FUNCTION
@LP({
rej_P0_R0 :- NEG_a_P1.,
a_P0 :- ~rej_P0_R0.,
NEG_a_P1 :- is_true.,
a_P0 :- a_P1.,
NEG_a_P0 :- NEG_a_P1.,
a :- a_P0.,
NEG_a :- NEG_a_P0.,
is_true :- .,

:- a, NEG_a.,
:- a_P0, NEG_a_P0.,
:- a_P1, NEG_a_P1.,
:- is_true, NEG_is_true.,
:- mrej_P0_R0, NEG_mrej_P0_R0.,
:- ok, NEG_ok.,
:- rej_P0_R0, NEG_rej_P0_R0.
})
