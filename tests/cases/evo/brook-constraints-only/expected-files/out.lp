@SET FUNCTION
@LP({
:- a, ~b.,
:- a, NEG_a.,
:- b, NEG_b.
})
