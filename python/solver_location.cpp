/*
 * Finds the bundled solver by asking the dynamic linker which file holds this very function, then
 * trying two folders relative to that file.
 */
#include "solver_location.h"

#include <dlfcn.h>
#include <unistd.h>

#include <filesystem>

std::optional<std::string> bundledSolverPath(bool brook) {
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&bundledSolverPath), &info) == 0 || info.dli_fname == nullptr) {
    return std::nullopt;
  }
  // Resolves symbolic links, so that the folders are counted from the module's real place.
  std::error_code error;
  const std::filesystem::path module = std::filesystem::canonical(info.dli_fname, error);
  if (error) return std::nullopt;
  const std::string name = brook ? "evo-brook" : "evo-tarn";
  for (const std::filesystem::path& folder :
       {module.parent_path() / EVO_PYTHON_TO_BIN, module.parent_path().parent_path()}) {
    const std::filesystem::path solver = (folder / name).lexically_normal();
    if (access(solver.c_str(), X_OK) == 0) return solver.string();
  }
  return std::nullopt;
}
