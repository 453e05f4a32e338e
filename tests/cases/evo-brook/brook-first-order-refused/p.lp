@SET FUNCTION
@LP({
p(a).
})
