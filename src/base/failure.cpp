/*
 * Wraps the text in a fixed sentence, starting with a line break.
 */
#include "base/failure.h"

Failure internalError(std::string_view text) {
  std::string message = "\nAn internal error occurred (";
  message += text;
  message += ").";
  return Failure{99, std::move(message), Ending::AtOnce};
}
