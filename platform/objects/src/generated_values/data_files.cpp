/*
 * Resolves the path of a data file and raises the errors that the data-source readers share, all
 * under one source name.
 */
#include "com/error.h"
#include "data_rows.h"
#include "qvfs/fs.h"

namespace objects {
namespace {

constexpr const char *source = "cGeneratedValues";
constexpr int32_t file_not_found = 53;

}  // namespace

std::optional<std::string> existing_file(const std::string &path) {
  std::string native;
  // A directory gives nothing, just like a path that cannot be converted or does not exist.
  if (!qvfs::to_native(path, native) || qvfs::file_info(native).kind != qvfs::Kind::file) return std::nullopt;
  return native;
}

void data_file_not_found(const std::string &path) {
  throw com::Error(file_not_found, source, "File not found: " + path);
}

void refuse_data(const std::string &description) { throw com::Error(com::err::invalid_call, source, description); }

}  // namespace objects
