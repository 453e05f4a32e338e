is_true :- .
