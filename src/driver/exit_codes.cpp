/*
 * Turns a search's outcome into an exit status; a cut-short search outranks failure.
 */
#include "driver/exit_codes.h"

int clingoExitStatus(int status, bool answerSetReported, bool searchComplete, bool cutShort) {
  if (cutShort) return (answerSetReported ? 10 : 0) + 1;
  if (status != 0) return status;
  return (answerSetReported ? 10 : 0) + (searchComplete ? 20 : 0);
}
