#include "model/predicate_complements.h"

#include "model/name_table.h"

std::string complementName(std::string_view name) {
  std::string complement;
  complementName(name, complement);
  return complement;
}

void complementName(std::string_view name, std::string& complement) {
  complement.clear();
  if (name.starts_with("-")) {
    complement += name.substr(1);
  } else {
    complement += '-';
    complement += name;
  }
}

void extendComplements(PredicateComplements& complements, const PredicateTable& predicates) {
  for (auto at = static_cast<int32_t>(complements.of.size()); at < count(predicates); ++at) {
    complements.of.push_back(-1);
    // The later entry of a pair links both.
    std::optional<int32_t> other = find(predicates, complementName(nameOf(predicates, at)));
    if (other && *other < at) {
      complements.of[static_cast<std::size_t>(at)] = *other;
      complements.of[static_cast<std::size_t>(*other)] = at;
    }
  }
}
