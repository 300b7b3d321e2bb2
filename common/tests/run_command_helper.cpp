// Test helper: run_command_helper <output file> <exit code> [arguments...] writes each argument
// followed by a newline to the output file and exits with the given code.
#include <cstdio>
#include <cstdlib>

int main(int argc, char **argv) {
  if (argc < 3) return 100;
  FILE *out = std::fopen(argv[1], "wb");
  if (out == nullptr) return 101;
  for (int i = 3; i < argc; ++i) std::fprintf(out, "%s\n", argv[i]);
  std::fclose(out);
  return std::atoi(argv[2]);
}
