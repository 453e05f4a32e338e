#pragma once
// Every atom of one answer set as the answer reader read it, generated ones
// included: what -explain works from.
#include <string>
#include <unordered_set>
#include <vector>

struct AnswerAtoms {
  std::unordered_set<std::string> atoms;
  std::vector<std::string> rejections;  // the rejection atoms, in the order read
};
