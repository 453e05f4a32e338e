@SET FUNCTION
@LP({
p_P0(a) :- .,
p(X0) :- p_P0(X0).,
NEG_p(X0) :- NEG_p_P0(X0).,

:- p(X0), NEG_p(X0).,
:- p_P0(X0), NEG_p_P0(X0).
})
