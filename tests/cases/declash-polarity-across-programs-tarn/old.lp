x_P0.
