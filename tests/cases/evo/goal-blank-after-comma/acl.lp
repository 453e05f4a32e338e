{ grant(bob,wiki). grant(bob,payroll). }
{ -grant(bob,payroll). }
