{ likes(X) :- good(X). good(tea). good(beer). }
{ -good(beer) :- expensive(beer). expensive(beer). }
{ -likes(tea) :- not thirsty. }
