/*
 * Releases the model and rendered text first, so giving back memory covers both.
 */
#include "driver/program_memory.h"

#include "base/memory_policy.h"
#include "model/model.h"
#include "rewrite/rewritten_program.h"

void releaseProgramModel(RewrittenProgram& rewritten) {
  releaseProgram(rewritten.model);
  releaseRendered(rewritten);
  giveBackFreedMemory();
}
