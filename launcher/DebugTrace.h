// Trace lines of the launcher, on standard error.
#pragma once

namespace launcher {

// printf-style; the line is cut at 1023 characters.
[[gnu::format(printf, 1, 2)]] void DebugTrace(const char *format, ...);

}  // namespace launcher
