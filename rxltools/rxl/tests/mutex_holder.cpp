// Holds the named mutex given as its argument until it is killed, saying "held" once it does.
#include <unistd.h>

#include <cstdio>

#include "com/named_mutex.h"

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  com::NamedMutex mutex(argv[1]);
  if (mutex.wait(com::NamedMutex::infinite) == com::NamedMutex::Wait::timeout) return 1;
  std::printf("held\n");
  std::fflush(stdout);
  for (;;) ::pause();
}
