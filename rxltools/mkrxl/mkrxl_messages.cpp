/*
 * Formats catalogue texts by key into a bounded buffer and writes finished lines to standard
 * output or standard error.
 */
#include "mkrxl_messages.h"

#include <cstdarg>
#include <cstdio>

#include "format_checked.h"
#include "msg_catalogue.h"

namespace mkrxl {

// The error text of a failing step has room for 1024 characters.
constexpr size_t kMessageCapacity = 1025;

std::string message(const char* key, const char* kinds, ...) {
  char buffer[kMessageCapacity];
  va_list args;
  va_start(args, kinds);
  const int32_t length = format_vchecked(buffer, sizeof buffer, msg_text(key), kinds, args);
  va_end(args);
  // A negative length falls back to the unformatted catalogue text, so the caller still has
  // something to show.
  return length < 0 ? std::string(msg_text(key)) : std::string(buffer);
}

void print_line(const std::string& text) {
  std::printf("%s\n", text.c_str());
  std::fflush(stdout);
}

void print_trace(const std::string& text) {
  std::fprintf(stderr, "%s\n", text.c_str());
}

}  // namespace mkrxl
