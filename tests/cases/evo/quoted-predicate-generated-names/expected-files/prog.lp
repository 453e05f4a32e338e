rej_P0_R0 :- -"odd name_P1_0".
"odd name_P0" :- not rej_P0_R0.
rej_P0_R1 :- -b_P1, not "odd name".
b_P0 :- not "odd name", not rej_P0_R1.
rej_P0_R2 :- b, -"odd name_P1_P1".
"odd name_P1_P0" :- b, not rej_P0_R2.
-"odd name_P1_0" :- not c.
"odd name_P0" :- "odd name_P1_0".
-"odd name_P0" :- -"odd name_P1_0".
"odd name" :- "odd name_P0".
-"odd name" :- -"odd name_P0".
"odd name_P1_P0" :- "odd name_P1_P1".
-"odd name_P1_P0" :- -"odd name_P1_P1".
"odd name_P1" :- "odd name_P1_P0".
-"odd name_P1" :- -"odd name_P1_P0".
b_P0 :- b_P1.
-b_P0 :- -b_P1.
b :- b_P0.
-b :- -b_P0.
