#pragma once
// Running a command for the benchmarks: wall time, CPU time and peak memory
// of the process itself (not of its children).
#include <string>
#include <vector>

struct Measurement {
  double seconds = 0;
  double cpuSeconds = 0;
  long peakKilobytes = 0;
  int status = 0;
};

// Runs argv with standard output sent to outputPath ("/dev/null" to drop it).
Measurement measure(const std::vector<std::string>& argv, const std::string& outputPath = "/dev/null");

std::string binaryDir();
void writeText(const std::string& path, const std::string& text);
double fileMegabytes(const std::string& path);
