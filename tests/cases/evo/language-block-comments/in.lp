%* A block comment
   spans lines %* and nests *% and ends here: *% { a. }
{ -a :- b. %* inline *% b. }
%* "a quote" and % inside do not matter *%
{ c :- not d. }
