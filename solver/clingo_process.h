#pragma once
// Running clingo on a program given on its standard input, reading its
// standard output line by line as it comes.
#include <cstdio>
#include <string>
#include <vector>

struct ClingoProcess {
  int pid = -1;
  std::FILE* output = nullptr;  // clingo's standard output
  int errors = -1;              // an unnamed file holding its standard error
};

// Starts clingo and hands it the program; false (with errno set) when it
// cannot be started.
bool startClingo(ClingoProcess& process, const std::string& clingo, const std::vector<std::string>& arguments,
                 const std::string& program);
// Waits for clingo; returns its wait status.
int finishClingo(ClingoProcess& process);
// What clingo wrote to its standard error.
std::string clingoErrors(const ClingoProcess& process);
// The first line of "clingo --version" (for instance "clingo version
// 5.4.1"); empty when clingo cannot be run.
std::string clingoVersion(const std::string& clingo);
