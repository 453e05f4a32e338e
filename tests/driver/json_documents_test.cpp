// Every -json output of the case suite (its expected standard output, which
// the case test holds equal to the actual one) is read with a JSON parser
// and its fields are checked against the case's arguments: one document and
// nothing else, in the shape clingo writes, with the fields evo adds; under
// -session one such document on each line (JSON Lines), with its step.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace fs = std::filesystem;
using Json = nlohmann::json;

namespace {
std::string readText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> result;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) result.push_back(line);
  return result;
}

bool has(const std::vector<std::string>& args, const std::string& option) {
  return std::find(args.begin(), args.end(), option) != args.end();
}

const std::string* withPrefix(const std::vector<std::string>& args, const std::string& prefix) {
  for (const auto& arg : args) {
    if (arg.starts_with(prefix)) return &arg;
  }
  return nullptr;
}

void expectRuleReference(const Json& reference, const std::string& where) {
  ASSERT_TRUE(reference.is_object()) << where;
  EXPECT_TRUE(reference["Program"].is_number_unsigned()) << where;
  EXPECT_TRUE(reference["Rule"].is_number_unsigned()) << where;
  EXPECT_TRUE(reference["File"].is_string()) << where;
  EXPECT_TRUE(reference["Line"].is_number_unsigned() && reference["Line"].get<unsigned>() > 0) << where;
  ASSERT_TRUE(reference["Text"].is_string()) << where;
  EXPECT_TRUE(reference["Text"].get<std::string>().ends_with(".")) << where;
}

void expectRejectedList(const Json& rejected, const std::string& where) {
  ASSERT_TRUE(rejected.is_array()) << where;
  for (const Json& entry : rejected) {
    expectRuleReference(entry, where);
    ASSERT_TRUE(entry["Rejection"].is_string()) << where;
    EXPECT_TRUE(entry["Rejection"].get<std::string>().starts_with("rej_P")) << where;
    ASSERT_TRUE(entry["RejectedBy"].is_array()) << where;
    EXPECT_FALSE(entry["RejectedBy"].empty()) << where << ": a rejection without a rejecting rule";
    for (const Json& by : entry["RejectedBy"]) {
      expectRuleReference(by, where);
      EXPECT_GT(by["Program"].get<unsigned>(), entry["Program"].get<unsigned>()) << where;
    }
  }
}

void expectAtomList(const Json& atoms, const std::string& where) {
  ASSERT_TRUE(atoms.is_array()) << where;
  for (const Json& atom : atoms) EXPECT_TRUE(atom.is_string()) << where;
}

std::string replaceAll(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

// A session's report: which one, and whether it answers a query line.
struct Report {
  unsigned step = 0;
  bool query = false;
};

void checkDocument(const std::string& name, const std::vector<std::string>& args, const fs::path& folder,
                   const Json& document, const Report* report) {
  ASSERT_TRUE(document.is_object()) << name;
  ASSERT_TRUE(document["Solver"].is_string()) << name;
  EXPECT_TRUE(document["Solver"].get<std::string>().starts_with("evo ")) << name;

  std::vector<std::string> inputs;
  bool filesStarted = false;
  for (const auto& arg : args) {
    if (filesStarted || !arg.starts_with("-")) {
      filesStarted = true;
      inputs.push_back(arg);
    }
  }
  if (has(args, "-stdin")) inputs.emplace_back("stdin");
  // A session's standard input is an input once an update of it is taken.
  if (report != nullptr && document["Input"].size() == inputs.size() + 1) inputs.emplace_back("stdin");
  EXPECT_EQ(document["Input"], Json(inputs)) << name;

  ASSERT_TRUE(document["Call"].is_array() && document["Call"].size() == 1) << name;
  const Json& witnesses = document["Call"][0]["Witnesses"];
  ASSERT_TRUE(witnesses.is_array()) << name;
  const bool explain = has(args, "-explain");
  for (const Json& witness : witnesses) {
    expectAtomList(witness["Value"], name);
    EXPECT_EQ(witness.contains("Rejected"), explain) << name;
    if (explain) expectRejectedList(witness["Rejected"], name);
  }

  const std::string result = document["Result"].get<std::string>();
  const Json& models = document["Models"];
  EXPECT_EQ(models["Number"].get<std::size_t>(), witnesses.size()) << name;
  const std::string more = models["More"].get<std::string>();
  EXPECT_TRUE(more == "yes" || more == "no") << name;
  if (result == "SATISFIABLE") {
    EXPECT_FALSE(witnesses.empty()) << name;
  } else if (result == "UNSATISFIABLE") {
    EXPECT_TRUE(witnesses.empty()) << name;
    EXPECT_EQ(more, "no") << name;
  } else if (result == "ERROR") {
    // A failure of evo's own, with its message when it has one.
    EXPECT_EQ(more, "yes") << name;
    EXPECT_TRUE(!document.contains("Error") || document["Error"].is_string()) << name;
  } else {
    EXPECT_EQ(result, "UNKNOWN") << name;
    EXPECT_EQ(more, "yes") << name;
  }
  if (result != "ERROR") {
    EXPECT_FALSE(document.contains("Error")) << name;
  }
  // A failed run never claims a result; a search cut short claims only the
  // answer sets it found. (A session's status may say that an update had
  // errors: its reports stand.)
  const bool incomplete = document.contains("Incomplete");
  if (incomplete) {
    EXPECT_EQ(document["Incomplete"], true) << name;
    EXPECT_NE(result, "UNSATISFIABLE") << name;
    EXPECT_EQ(more, "yes") << name;
  } else if (report == nullptr && fs::exists(folder / "expected-status") &&
             readText(folder / "expected-status") != "0\n") {
    EXPECT_TRUE(result == "UNKNOWN" || result == "ERROR") << name;
  }
  EXPECT_TRUE(document["Time"]["Total"].is_number()) << name;

  const std::string* brave = withPrefix(args, "-FB=");
  const std::string* cautious = withPrefix(args, "-FC=");
  const bool asked = report != nullptr && report->query;
  EXPECT_EQ(document.contains("Query"), (brave || cautious || asked) && ((result != "UNKNOWN" && result != "ERROR") || incomplete))
      << name;
  if (document.contains("Query")) {
    const Json& query = document["Query"];
    // A query line names its own kind and goal.
    if (asked) {
      EXPECT_TRUE(query["Kind"] == "brave" || query["Kind"] == "cautious") << name;
      EXPECT_TRUE(query["Goal"].is_string()) << name;
    } else {
      EXPECT_EQ(query["Kind"], brave ? "brave" : "cautious") << name;
      EXPECT_EQ(query["Goal"], (brave ? *brave : *cautious).substr(4)) << name;
    }
    // An open verdict (null) only after a search cut short (by a time
    // limit, an interrupt or -n=), and never with a witness.
    const bool cutShort = incomplete || document["Models"]["More"] == "yes";
    ASSERT_TRUE(query["Value"].is_boolean() || (cutShort && query["Value"].is_null())) << name;
    const bool isBrave = query["Kind"] == "brave";
    const bool shown = query["Value"].is_boolean() && query["Value"].get<bool>() == isBrave;
    EXPECT_EQ(query.contains("Witness"), shown) << name;
    if (shown) {
      expectAtomList(query["Witness"], name);
      EXPECT_TRUE(std::any_of(witnesses.begin(), witnesses.end(),
                              [&](const Json& witness) { return witness["Value"] == query["Witness"]; }))
          << name << ": the witness is one of the witnesses";
      EXPECT_EQ(query.contains("Rejected"), explain) << name;
    }
  }
  const bool minimality = has(args, "-min") || has(args, "-strict");
  if (document.contains("Minimality")) {
    EXPECT_TRUE(minimality) << name;
    EXPECT_EQ(document["Minimality"]["Mode"], has(args, "-strict") ? "strict" : "minimal") << name;
    const std::string path = document["Minimality"]["Path"].get<std::string>();
    EXPECT_TRUE(path == "single run" || path == "candidates") << name;
  } else {
    EXPECT_FALSE(minimality && result != "UNKNOWN") << name << ": the minimality mode is not named";
  }
  if (report != nullptr) {
    EXPECT_EQ(document["Step"], report->step) << name;
    EXPECT_EQ(document["Report"], report->query ? "query" : "step") << name;
  } else {
    EXPECT_FALSE(document.contains("Step") || document.contains("Report")) << name;
  }
}

void checkFolder(const fs::path& folder) {
  const std::string name = folder.filename().string();
  const std::vector<std::string> args = lines(readText(folder / "args"));
  const std::string seconds = "@SECONDS@";
  const std::string text = readText(folder / "expected-stdout");
  ASSERT_NE(text.find(seconds), std::string::npos) << name << ": no time";
  if (!has(args, "-session")) {
    // The parser refuses anything after the document.
    Json document = Json::parse(replaceAll(text, seconds, "0.000"), nullptr, false);
    ASSERT_FALSE(document.is_discarded()) << name << ": not one JSON document";
    checkDocument(name, args, folder, document, nullptr);
    return;
  }
  // Each line one whole document: a step's report counts the steps, a
  // query's is of the step before it.
  ASSERT_TRUE(text.ends_with("\n")) << name;
  Report report;
  unsigned number = 0;
  for (const std::string& line : lines(text)) {
    const std::string where = name + ", line " + std::to_string(++number);
    Json document = Json::parse(replaceAll(line, seconds, "0.000"), nullptr, false);
    ASSERT_FALSE(document.is_discarded()) << where << ": not one JSON document";
    ASSERT_TRUE(document.is_object()) << where;
    report.query = document["Report"] == "query";
    if (!report.query) ++report.step;
    checkDocument(where, args, folder, document, &report);
  }
}
}  // namespace

TEST(JsonDocuments, EveryJsonCaseWritesOneCheckedDocument) {
  unsigned checked = 0;
  // -json is an option of evo, whose cases are in their own folder.
  for (const auto& entry : fs::directory_iterator(fs::path(EVO_CASES_DIR) / "evo")) {
    if (!entry.is_directory() || !fs::exists(entry.path() / "args")) continue;
    if (!has(lines(readText(entry.path() / "args")), "-json")) continue;
    SCOPED_TRACE(entry.path().filename().string());
    checkFolder(entry.path());
    ++checked;
  }
  EXPECT_GE(checked, 10u) << "the -json cases are missing";
}
