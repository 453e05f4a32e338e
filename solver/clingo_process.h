#pragma once
// Running clingo on a program given on its standard input, reading its
// standard output line by line as it comes.
#include <string>
#include <string_view>
#include <vector>

#include "base/child_process.h"
#include "base/line_source.h"

struct ClingoProcess {
  Child child;
  LineSource output;  // clingo's standard output
  int errors = -1;    // an unnamed file holding its standard error
  bool noTemporaryFile = false;  // what kept clingo from running: that file could not be made
};

// Starts clingo and hands it the program; 0 when it runs, else the errno of
// what kept it from running.
int startClingo(ClingoProcess& process, const std::string& clingo, const std::vector<std::string>& arguments,
                const std::string& program);
// The same, handing back the write end of clingo's standard input
// (close-on-exec) in input instead of writing a program there.
int startClingoReading(ClingoProcess& process, const std::string& clingo, const std::vector<std::string>& arguments,
                       int& input);
// Waits for clingo to end.
ChildEnd finishClingo(ClingoProcess& process);
// What clingo wrote to its standard error.
std::string clingoErrors(const ClingoProcess& process);
// The first line of "clingo --version" (for instance "clingo version
// 5.4.1"); empty when clingo cannot be run.
std::string clingoVersion(const std::string& clingo);
