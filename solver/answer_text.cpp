/*
 * Turns a printed model line into answer set text, undoing the renaming made for clingo. A line
 * with neither a quote nor "_n" has nothing to map back, so only its blanks are rewritten; any
 * other line is split into atoms, and each name and argument is looked up in the symbol map.
 */
#include "solver/answer_text.h"

#include "model/atom_scan.h"

namespace {
void appendOriginalAtom(std::string& text, const ScannedAtom& atom, const SymbolMap& symbols) {
  std::string_view name = atom.name;
  // The minus is not part of the mapped name, so it is set aside before the lookup: with Foo
  // stored as "_n0", "-_n0" gives "-Foo".
  if (name.starts_with('-')) {
    text += '-';
    name.remove_prefix(1);
  }
  text += originalSymbol(symbols, std::string(name));
  if (!atom.hasArguments) return;
  text += '(';
  for (std::size_t i = 0; i < atom.arguments.size(); ++i) {
    if (i > 0) text += ',';
    text += originalSymbol(symbols, std::string(atom.arguments[i]));
  }
  text += ')';
}
}  // namespace

std::string answerSetText(std::string_view modelLine, const SymbolMap& symbols) {
  // Without a string and a mapped name ("_n<k>") only the separators change.
  if (modelLine.find('"') == std::string_view::npos && modelLine.find("_n") == std::string_view::npos) {
    while (!modelLine.empty() && modelLine.front() == ' ') modelLine.remove_prefix(1);
    while (!modelLine.empty() && modelLine.back() == ' ') modelLine.remove_suffix(1);
    std::string text;
    text.reserve(modelLine.size() + modelLine.size() / 8 + 2);
    text += '{';
    for (char c : modelLine) {
      if (c == ' ') {
        text += ", ";
      } else {
        text += c;
      }
    }
    text += '}';
    return text;
  }
  std::string text = "{";
  ScannedAtom atom;
  bool first = true;
  for (std::size_t at = 0; nextAtom(modelLine, at, atom);) {
    if (!first) text += ", ";
    first = false;
    appendOriginalAtom(text, atom, symbols);
  }
  text += "}";
  return text;
}
