#pragma once
// The ways the process ends. Temporary files registered here are removed
// and running evaluation programs ended on every one of them, also when an
// interrupt or termination signal ends the run.
#include <string>
#include <string_view>

// The bundled solvers' exit status when clingo's search was not complete (a
// time limit or an interrupt); the answer sets printed stay valid.
inline constexpr int incompleteSearchStatus = 3;

// The status of a run whose output could not be written to standard output
// (a full disk, a file that takes no more), whatever it would have been
// otherwise; a closed pipe ends the run as SIGPIPE does (141).
inline constexpr int outputFailureStatus = 1;

// With -wait the run ends only after the user pressed Return.
void setWaitBeforeEnd(bool wait);
// Honours the wait, then ends the process with status.
[[noreturn]] void terminateRun(int status);
// Ends at once with status, without -wait; with outputFailureStatus, and a
// message, when a write to standard output failed.
[[noreturn]] void exitProcess(int status);
// "Out of memory. Aborting." and status 2; allocates nothing.
[[noreturn]] void reportOutOfMemory();

// Temporary files that this run created and must not leave behind; false
// when every slot is taken or the path is too long for one.
bool registerTemporaryFile(const std::string& path);
// Removes the file (with the system call) and forgets it.
void removeTemporaryFile(const std::string& path);

// Child processes to end when the run is interrupted; the whole group of
// one that leads a process group of its own is ended.
void registerChildProcess(int pid);
void forgetChildProcess(int pid);

// Called once on the way out, before the streams are flushed: by
// exitProcess with its status, and by the signal handler with 128 plus the
// signal number and fromSignal set (it may then use async-signal-safe calls
// only, and allocate nothing), as when memory ran out (status 2). -json
// closes its document here.
using ClosingHook = void (*)(int status, bool fromSignal);
extern ClosingHook closingHook;

// On SIGINT, SIGTERM, SIGHUP, SIGQUIT and SIGPIPE (a reader that closed
// standard output): remove the temporary files, end the children, and end
// with 128 plus the signal number.
void installSignalCleanup();
