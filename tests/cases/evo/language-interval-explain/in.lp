{ day(1..7). open(X) :- day(X), not closed(X). }
{ -day(6) :- holiday. holiday. closed(1;2). -open(3..4) :- late. late. }
