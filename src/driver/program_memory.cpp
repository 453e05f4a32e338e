#include "driver/program_memory.h"

#include <malloc.h>

#include "model/model.h"
#include "rewrite/rewritten_program.h"

namespace {
template <typename List>
void release(List& list) {
  List empty;
  list.swap(empty);
}
}  // namespace

void releaseProgramModel(RewrittenProgram& rewritten) {
  Model& model = rewritten.model;
  model.constants = ConstantTable{};
  release(model.updateSequence.programs);
  release(model.rewrittenConstraints);
  // The rendered groups are large blocks, returned at once.
  ::release(rewritten.rules);
  ::release(rewritten.globalMinimalityRules);
  ::release(rewritten.globalMinimalityConstraints);
  ::release(rewritten.consistencyConstraints);
  // The freed blocks are many and small; without a trim they stay with
  // the process.
  malloc_trim(0);
}
