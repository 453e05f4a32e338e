% Escaped quotes, backslashes and line ends are kept as written.
{ says("say \"hi\""). says("a\\b"). says("two\nlines"). heard(X) :- says(X). }
{ -heard("a\\b"). }
