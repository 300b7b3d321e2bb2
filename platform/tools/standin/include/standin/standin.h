// What every stand-in of an outside tool does: it records each call beside itself and obeys
// the steering a test left there.
//
//   <program>.calls  appended, whole records under a lock: "call", "cwd <directory>",
//                    "arg <element>" for each element of the argument vector, "env NAME=value"
//                    for QORV, QVAPP, QVCOMPILE, PATH, INCLUDE, LIB and QVOUTPUTHOST when set,
//                    "end"; and "exit <n>" when the program ends
//   <program>.steer  read at the end, line by line: "exit <n>" (the exit code), "sleep <ms>",
//                    "stdout <text>" (a line on standard output), "signal" (the program kills
//                    itself with SIGKILL); without the file the program ends with its own code
//
// <program> is the program file's own path.
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace standin {

// The program file of this process, and its directory.
std::string own_path();
std::string own_directory();

// Appends the record of this call to <program>.calls.
void record_call(int argc, char** argv);
// Obeys <program>.steer, records "exit <n>" and answers n: code unless the steering says
// otherwise.
int finish(int code);

// A path argument in Windows or native form as a native path; the text itself when it is
// refused.
std::string native(std::string_view path);

// The options of a tool's command line, "-<letter><value>" each, by lower-case letter. False
// when an argument is not one of the letters given.
bool parse_options(int argc, char** argv, std::string_view letters, std::map<char, std::string>& options);

// Appends text to a file under an open-file-description lock of the whole file, so that the
// records of processes writing at once never mix.
bool append_locked(const std::string& path, std::string_view text);

}  // namespace standin
