#const n = 6.
#const who = "nobody".
limit(n). guest(who).
