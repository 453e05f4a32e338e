-x_P0.
x.
