#pragma once
// The one-line progress display of -min and -strict runs (and of a
// session's steps, as a fixed line): on standard error, only when it is a
// terminal, redrawn in place at most five times a second and erased before
// any other output reaches the terminal and at the end. It uses no escape
// codes: a carriage return and blanks draw and erase it.
#include <string_view>

// Shows the display from now on, counting settled candidates when the run
// tests candidates. Nothing happens when standard error is not a terminal.
void startProgress(bool countsCandidates);
// Shows text (what the run is doing) instead of the counts and the time,
// drawn at once, until endProgress; for a wait that nothing ticks.
void startProgressLine(std::string_view text);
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
