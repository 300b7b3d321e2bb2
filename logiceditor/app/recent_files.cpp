/*
 * Holds the list in memory between Load and Save; Add changes only the memory, so a new path lasts
 * only once Save has run.
 */
#include "recent_files.h"

#include <algorithm>

#include "registry_functions.h"

namespace exprit {
namespace {

constexpr const char *kRecentFilesKey = "Software\\Haldrex\\Quorvane\\Exprit\\Recent File List";

std::string entry_name(size_t index) { return "File" + std::to_string(index + 1); }

}  // namespace

void RecentFileList::Load() {
  files_.clear();
  std::vector<uint8_t> buffer(4096);
  for (size_t index = 0; index < kSize; ++index) {
    int32_t count = ReadRegistryValue(RegistryRoot::current_user, kRecentFilesKey, entry_name(index), buffer.data(),
                                      static_cast<int32_t>(buffer.size()));
    // A negative count is taken as an empty text, and the entry is skipped.
    std::string path(reinterpret_cast<const char *>(buffer.data()), static_cast<size_t>(std::max(count, 0)));
    path = path.substr(0, path.find('\0'));
    if (!path.empty()) files_.push_back(std::move(path));
  }
}

bool RecentFileList::Save() const {
  bool saved = true;
  for (size_t index = 0; index < kSize; ++index) {
    const std::string path = index < files_.size() ? files_[index] : std::string();
    // The write stands on the right of &=, so later entries are still written after one has
    // failed.
    saved &= WriteRegistryString(RegistryRoot::current_user, kRecentFilesKey, entry_name(index), path) == 0;
  }
  return saved;
}

void RecentFileList::Add(const std::string &path) {
  if (path.empty()) return;
  // Removing the path first prevents duplicates: adding C to A, B, C, D gives C, A, B, D.
  std::erase(files_, path);
  files_.insert(files_.begin(), path);
  if (files_.size() > kSize) files_.resize(kSize);
}

}  // namespace exprit
