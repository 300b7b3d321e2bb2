// Small system services: sleeping, the current drive, and the library's notice text.
#include <cerrno>
#include <ctime>

#include "qvfs/fs.h"
#include "sys_helpers.h"

extern "C" {

void sleep_ms(int32_t milliseconds) {
  if (milliseconds <= 0) return;
  timespec left{milliseconds / 1000, static_cast<long>(milliseconds % 1000) * 1000000L};
  while (nanosleep(&left, &left) != 0 && errno == EINTR) {
  }
}

int32_t current_drive(void) { return qvfs::current_drive(); }

int32_t sys_unsupported(void) { return -1; }

const char *library_notice(void) { return "Quorvane common utility library"; }

}  // extern "C"
