{ #const n = 1. a(n). }
{ b.
  #const n = 2. }
