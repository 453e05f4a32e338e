% 2^22 update answer sets: far more than a second's search.
{
a0 :- not b0. b0 :- not a0.
a1 :- not b1. b1 :- not a1.
a2 :- not b2. b2 :- not a2.
a3 :- not b3. b3 :- not a3.
a4 :- not b4. b4 :- not a4.
a5 :- not b5. b5 :- not a5.
a6 :- not b6. b6 :- not a6.
a7 :- not b7. b7 :- not a7.
a8 :- not b8. b8 :- not a8.
a9 :- not b9. b9 :- not a9.
a10 :- not b10. b10 :- not a10.
a11 :- not b11. b11 :- not a11.
a12 :- not b12. b12 :- not a12.
a13 :- not b13. b13 :- not a13.
a14 :- not b14. b14 :- not a14.
a15 :- not b15. b15 :- not a15.
a16 :- not b16. b16 :- not a16.
a17 :- not b17. b17 :- not a17.
a18 :- not b18. b18 :- not a18.
a19 :- not b19. b19 :- not a19.
a20 :- not b20. b20 :- not a20.
a21 :- not b21. b21 :- not a21.
}
{ c. }
