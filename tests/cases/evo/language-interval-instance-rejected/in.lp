% Each instance of an interval is a rule of its own: a newer rule rejects
% one and leaves the others.
{ day(1..7). }
{ -day(6) :- holiday. holiday. }
