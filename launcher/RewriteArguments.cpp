/*
 * Walks the text once from left to right, copying what lies between UNC paths and putting a
 * normalised path in place of each.
 */
#include "RewriteArguments.h"

#include "NormalizePath.h"

namespace launcher {

std::string RewriteArguments(const std::string &arguments) {
  if (arguments.find("\\\\") == std::string::npos) return arguments;
  std::string out;
  size_t at = 0;
  for (size_t start; (start = arguments.find("\\\\", at)) != std::string::npos;) {
    out.append(arguments, at, start - at);
    // In -f "\\h\s\a b" the quote already copied makes the closing quote the end, so the blank
    // stays in the path.
    char ender = out.find('"') != std::string::npos ? '"' : ' ';
    size_t end = arguments.find(ender, start);
    if (end == std::string::npos) end = arguments.size();
    std::string normalised;
    NormalizePath(arguments.substr(start, end - start), normalised);
    out += normalised;
    // The ender is not consumed; it is copied with the text that follows.
    at = end;
  }
  out.append(arguments, at);
  return out;
}

}  // namespace launcher
