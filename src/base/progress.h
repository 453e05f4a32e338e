#pragma once
// The one-line progress display of -min and -strict runs: on standard error,
// only when it is a terminal, redrawn in place at most five times a second
// and erased before any other output reaches the terminal and at the end.
// It uses no escape codes: a carriage return and blanks draw and erase it.

// Shows the display from now on, counting settled candidates when the run
// tests candidates. Nothing happens when standard error is not a terminal.
void startProgress(bool countsCandidates);
// New counts; redrawn when the last drawing is old enough.
void showProgress(unsigned long settled, unsigned long minimal);
// The elapsed time moved on; redrawn when the last drawing is old enough.
void tickProgress();
bool progressShown();
// Erases the display for good.
void endProgress();

// For the writers of the standard streams: erases the drawn line before
// text goes to standard error, or to standard output on a terminal.
void clearProgressBefore(bool toStandardError);
// From a signal handler: erases the drawn line with write(2) alone.
void eraseProgressFromSignal();
