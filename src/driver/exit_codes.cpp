#include "driver/exit_codes.h"

int clingoExitStatus(int status, bool answerSetReported, bool searchComplete) {
  if (status != 0) return status;
  return (answerSetReported ? 10 : 0) + (searchComplete ? 20 : 0);
}
