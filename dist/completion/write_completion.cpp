// Writes evo's bash completion from its template: the options that the
// completion offers and the choices of their values, taken from the table
// that evo's option scan reads, so that the two cannot drift apart.
//   write_completion TEMPLATE OUTPUT
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "driver/option_table.h"

namespace {
bool replace(std::string& text, const std::string& mark, const std::string& by) {
  std::size_t at = text.find(mark);
  if (at == std::string::npos) return false;
  text.replace(at, mark.size(), by);
  return true;
}
}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: write_completion TEMPLATE OUTPUT\n";
    return 2;
  }
  std::ifstream in(argv[1]);
  std::stringstream read;
  read << in.rdbuf();
  std::string text = read.str();
  std::string words;
  std::string choices;
  for (const OptionRow& row : optionTable()) {
    if (!words.empty()) words += ' ';
    words += row.text;
    if (row.completion == nullptr) continue;
    std::string value = row.completion;
    if (!value.starts_with("@")) value = "\"" + value + "\"";
    if (!choices.empty()) choices += '\n';
    choices += std::string("      ") + row.text + ") choices=" + value + " ;;";
  }
  if (!in || !replace(text, "@EVO_OPTION_WORDS@", words) || !replace(text, "@EVO_VALUE_CHOICES@", choices)) {
    std::cerr << "write_completion: " << argv[1] << " is not the completion's template\n";
    return 1;
  }
  std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
  out << text;
  out.close();
  if (!out) {
    std::cerr << "write_completion: cannot write " << argv[2] << "\n";
    return 1;
  }
  return 0;
}
