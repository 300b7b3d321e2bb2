// Temporary files that remove themselves.
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "sys_helpers.h"

extern "C" {

FILE *temp_file_open(void) {
  const char *directory = std::getenv("TMPDIR");
  std::string name = (directory != nullptr && *directory != '\0') ? directory : "/tmp";
  name += "/qvtmpXXXXXX";
  // mkstemp creates the file exclusively under a fresh name, so no other process can put a
  // file of its own in its place; unlinking it at once means no name is left behind even when
  // the stream is closed some other way or the process dies.
  int descriptor = mkstemp(name.data());
  if (descriptor < 0) return nullptr;
  unlink(name.c_str());
  FILE *stream = fdopen(descriptor, "w+b");
  if (stream == nullptr) close(descriptor);
  return stream;
}

int32_t temp_file_close(FILE *stream) {
  if (stream == nullptr) return -1;
  return fclose(stream);
}

}  // extern "C"
