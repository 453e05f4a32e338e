{ p. p_P0. p_P0_0. is_true. ok. } { -p :- ok. }
