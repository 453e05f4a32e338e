#pragma once
// A failure that ends the run, returned up to the driver, which alone ends
// the process. The message, when there is one, is written there as one line;
// a failure whose message has been written where it was found carries none.
#include <optional>
#include <string>
#include <string_view>

enum class Ending {
  AfterWait,  // -wait is honoured first
  AtOnce,
};

struct Failure {
  int status = 1;
  std::string message;
  Ending ending = Ending::AfterWait;
};

// Empty when the step went well.
using Outcome = std::optional<Failure>;

// A fault of evo whatever the input: status 99, ended at once.
Failure internalError(std::string_view text);
