#pragma once
// What the answer reader hands on for -json and -explain: every atom of the
// answer set being read, generated ones included, and a call for each
// answer set it reports (prints or gives to the goal test).
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

struct AnswerAtoms {
  std::unordered_set<std::string> atoms;
  std::vector<std::string> rejections;  // the rejection atoms, in the order read
};

// Called after each reported answer set, with its text as printed and
// whether the goal test took it as its witness.
using AnswerListener = void (*)(const std::string& answerText, bool witnessTaken);

struct AnswerNotes {
  bool keepAtoms = false;  // fill current; only -explain needs it
  AnswerAtoms current;
  AnswerListener listener = nullptr;
};

extern AnswerNotes answerNotes;

// The reader's calls.
void startAnswerAtoms();
void noteAnswerAtom(const std::string& atom, std::string_view name);
void noteReportedAnswerSet(const std::string& answerText, bool witnessTaken);
