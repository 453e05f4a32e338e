% Generated names of a quoted predicate keep their suffixes inside the quotes,
% also for its complement and when a user's name is taken ("odd name_P1").
{ "odd name".  b :- not "odd name".  "odd name_P1" :- b. }
{ -"odd name" :- not c. }
