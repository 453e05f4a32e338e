#pragma once
// Giving back the memory of the program model once the program file is
// written and nothing reads the rules again: the evaluation program then
// runs beside this process, and a large input's rules would double what
// the run holds.
void releaseProgramRules();
