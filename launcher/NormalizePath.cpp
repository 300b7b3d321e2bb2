/*
 * Turns a path into the native absolute path of something on this machine. A path that begins with
 * two backslashes must name this host and a known share, whose directory then takes the place of
 * both; any other path goes straight to the local form. Both ways rely on the same check, which
 * tidies the text and asks stat whether it exists.
 */
#include "NormalizePath.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "qvfs/fs.h"
#include "qvfs/shares.h"

namespace launcher {
namespace {

// The normal form of an existing native path; false when it is missing or too long.
bool existing_form(const std::string &native, std::string &out) {
  std::filesystem::path path(native);
  if (path.is_relative()) {
    std::error_code error;
    path = std::filesystem::current_path(error) / path;
    if (error) return false;
  }
  std::string text = path.lexically_normal().string();
  while (text.size() > 1 && text.back() == '/') text.pop_back();
  struct stat info {};
  // The length is measured after tidying, so a longer input may still pass if it shrinks to 259
  // characters. out is written only on success.
  if (::stat(text.c_str(), &info) != 0 || text.size() > max_path_text) return false;
  out = text;
  return true;
}

bool local_form(const std::string &path, std::string &out) {
  std::string native;
  if (!qvfs::to_native(path, native)) return false;
  return existing_form(qvfs::resolve_case(native), out);
}

}  // namespace

bool NormalizePath(const std::string &path, std::string &out) {
  out = path;
  if (path.empty()) return false;
  if (path.rfind("\\\\", 0) != 0) return local_form(path, out);
  // In \\host\share\a the host ends at index 6 and the share at 12, which leaves "a" as the rest.
  size_t host_end = path.find('\\', 2);
  if (host_end == std::string::npos || !qvfs::is_local_host(std::string_view(path).substr(2, host_end - 2))) {
    return false;
  }
  size_t share_end = path.find('\\', host_end + 1);
  std::string share = path.substr(host_end + 1, share_end == std::string::npos ? share_end : share_end - host_end - 1);
  std::string directory, local;
  if (share.empty() || !qvfs::share_directory(share, directory) || !local_form(directory, local)) return false;
  if (share_end != std::string::npos && share_end + 1 < path.size()) {
    std::string rest = path.substr(share_end + 1);
    for (char &c : rest) {
      if (c == '\\') c = '/';
    }
    if (local.back() != '/') local += '/';
    local += rest;
    std::string whole;
    // If the joined path does not exist, it stays as joined and the answer is still true.
    if (local_form(local, whole)) local = whole;
  }
  out = local;
  return true;
}

}  // namespace launcher
