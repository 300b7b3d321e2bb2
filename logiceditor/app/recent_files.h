// The files the user opened last, newest first, kept in the user's settings under
// Software\Haldrex\Quorvane\Exprit\Recent File List as File1 .. File4.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace exprit {

class RecentFileList {
 public:
  static constexpr size_t kSize = 4;

  // The list as the settings hold it (empty entries left out).
  void Load();
  // Writes File1 .. File4, an empty text where the list is shorter; false when the settings
  // could not be written.
  bool Save() const;
  // The path goes first; a path listed already moves there, the oldest falls off a full list.
  void Add(const std::string &path);
  const std::vector<std::string> &files() const { return files_; }

 private:
  std::vector<std::string> files_;
};

}  // namespace exprit
