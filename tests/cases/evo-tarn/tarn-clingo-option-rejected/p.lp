x v y.
