/*
 * Formats into a fixed buffer, then writes and flushes it, so the text is out before the caller
 * goes on.
 */
#include "DebugTrace.h"

#include <cstdarg>
#include <cstdio>

namespace launcher {

void DebugTrace(const char *format, ...) {
  char text[1024];
  va_list arguments;
  va_start(arguments, format);
  std::vsnprintf(text, sizeof text, format, arguments);
  va_end(arguments);
  std::fputs(text, stderr);
  std::fflush(stderr);
}

}  // namespace launcher
