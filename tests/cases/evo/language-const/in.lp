% A constant applies to the whole sequence, also before its definition.
{ limit(n). day(1). day(5). day(9). }
{ #const n = 6. #const first = start. open(X) :- day(X), X < n. }
{ -day(X) :- holiday(X), X > n. holiday(9). open(first). -open(5) :- open(first). }
