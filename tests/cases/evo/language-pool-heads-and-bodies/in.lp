{ colour(red;green;blue). likes(ann, X) :- colour(X), bright(X;warm).
  bright(red). warm(blue). pair(1..2, a; 3, b). }
{ -likes(ann, X) :- colour(X), cold(X). cold(blue;green). -pair(2, a). }
