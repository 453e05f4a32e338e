#pragma once
// Keeping memory exhaustion an error that evo reports: with the kernel's
// overcommit, a process that outgrows the machine is killed, not refused.
// evo caps its own address space at the memory available when it starts,
// with room on top for what its threads reserve and never touch, so an
// allocation beyond it fails and ends the run with "Out of memory.
// Aborting." instead.

void limitAddressSpaceToMemory();
// In a child before it runs another program: the limits evo started with.
void restoreAddressSpaceLimit();
