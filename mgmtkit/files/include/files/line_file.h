// The lines of a security file as they are on disk, so that a change copies the lines it keeps
// byte for byte.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace mgmtkit {

struct Line {
  std::string text;  // without its line end; any bytes, NULs and over-long lines included
  std::string end;   // "\r\n" or "\n"; empty for a last line without a line end
};

struct LineFile {
  bool exists = false;
  std::vector<Line> lines;
};

enum class ReadStatus { ok, missing, failed };

// Reads a whole file (native path) into its lines, which end in CRLF or LF.
ReadStatus ReadLineFile(const std::string &path, LineFile &file);

// Splits a file's bytes into lines.
std::vector<Line> SplitLines(std::string_view bytes);

}  // namespace mgmtkit
