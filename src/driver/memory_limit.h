#pragma once
// Keeping memory exhaustion an error that evo reports: with the kernel's
// overcommit, a process that outgrows the machine is killed, not refused.
// evo caps its own address space at the machine's memory, so an allocation
// beyond it fails and ends the run with "Out of memory. Aborting.".

void limitAddressSpaceToMemory();
// In a child before it runs another program: the limits evo started with.
void restoreAddressSpaceLimit();
