// Stand-in of a per-task tag-edit program, as the tag edits of the configuration library start
// it:
//   <program> -p<installation> -a<application> -i<input>.tei -w<work>.tew -o<messages>.teo [-u]
// The file names are relative to the working directory (the application directory). It checks
// the input file (magic, version, sizes), writes its work file, appends the messages that it is
// steered to write to the message file, records what it was given and exits as it is steered.
//
// Beside the program (its path as started, plus a suffix):
//   <program>.steer  read: lines "<phase> exit <code>", "<phase> message <text>" and
//                    "<phase> signal" (ends the program by a signal), phase "check" or "update";
//                    without the file the program writes nothing and exits with 0
//   <program>.calls  appended: per start, "call", "cwd <directory>", "arg <argument>" for each
//                    element of the argument vector, "tags <old>|<new>|<mask>", one
//                    "item <name>|<dimen>|<table>|<record>|<column>|<table id>|<column id>|<member>"
//                    per reference, "end"
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr size_t kHeaderSize = 556;
constexpr size_t kItemSize = 164;
constexpr size_t kTagSize = 269;
// Offsets in a tag record and in a cross-reference record.
constexpr size_t kXrefDimen = 33, kXrefCtname = 68, kXrefRecid = 102, kXrefColumn = 119;

struct Options {
    std::string input, work, messages;
    bool update = false;
};

unsigned u16(const std::string& bytes, size_t at) {
    return static_cast<unsigned char>(bytes[at]) | (static_cast<unsigned char>(bytes[at + 1]) << 8);
}
int32_t i32(const std::string& bytes, size_t at) {
    uint32_t v = 0;
    for (size_t i = 4; i-- > 0;) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
    return static_cast<int32_t>(v);
}
// The text of a fixed field that starts at offset.
std::string text_at(const std::string& bytes, size_t at, size_t size) {
    return std::string(bytes.c_str() + at, strnlen(bytes.c_str() + at, size - 1));
}

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream data;
    data << in.rdbuf();
    return data.str();
}

std::string base_name(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The lines of the input file for the record of the call; empty with a reason when it is not
// a tag-edit input file.
bool describe_input(const std::string& bytes, std::string& lines, std::string& reason) {
    if (bytes.size() < kHeaderSize) {
        reason = "input file too short";
        return false;
    }
    if (std::memcmp(bytes.data(), "TAGedit\0", 8) != 0 || u16(bytes, 8) != 1 || u16(bytes, 10) != kHeaderSize ||
        u16(bytes, 12) != kItemSize || (bytes.size() - kHeaderSize) % kItemSize != 0) {
        reason = "not a tag-edit input file";
        return false;
    }
    lines = "tags " + text_at(bytes, 18, 33) + "|" + text_at(bytes, 18 + kTagSize, 33) + "|" +
            std::to_string(u16(bytes, 16)) + "\n";
    for (size_t at = kHeaderSize; at < bytes.size(); at += kItemSize) {
        lines += "item " + text_at(bytes, at, 33) + "|" + text_at(bytes, at + kXrefDimen, 17) + "|" +
                 text_at(bytes, at + kXrefCtname, 17) + "|" + text_at(bytes, at + kXrefRecid, 17) + "|" +
                 text_at(bytes, at + kXrefColumn, 17) + "|" + std::to_string(i32(bytes, at + 154)) + "|" +
                 std::to_string(i32(bytes, at + 158)) + "|" + std::to_string(u16(bytes, at + 162)) + "\n";
    }
    return true;
}

void append_message(const std::string& path, const std::string& origin, const std::string& text) {
    if (path.empty()) return;
    if (std::FILE* out = std::fopen(path.c_str(), "ab")) {
        std::fprintf(out, "%s\xFE%s\r\n", origin.c_str(), text.c_str());
        std::fclose(out);
    }
}

}  // namespace

int main(int argc, char** argv) {
    const std::string self = argv[0];
    Options options;
    std::string record = "call\n";
    char cwd[4096];
    record += "cwd " + std::string(getcwd(cwd, sizeof cwd) != nullptr ? cwd : "?") + "\n";
    for (int i = 0; i < argc; ++i) {
        const std::string arg = argv[i];
        record += "arg " + arg + "\n";
        if (i == 0 || arg.size() < 2 || arg[0] != '-') continue;
        const std::string value = arg.substr(2);
        switch (arg[1]) {
        case 'i': options.input = value; break;
        case 'w': options.work = value; break;
        case 'o': options.messages = value; break;
        case 'u': options.update = true; break;
        default: break;
        }
    }
    const std::string origin = base_name(self);
    std::string lines, reason;
    const bool input_ok = describe_input(read_file(options.input), lines, reason);
    record += lines + "end\n";
    if (std::FILE* calls = std::fopen((self + ".calls").c_str(), "ab")) {
        std::fputs(record.c_str(), calls);
        std::fclose(calls);
    }
    if (!input_ok) {
        append_message(options.messages, origin, reason);
        return 2;
    }
    const std::string phase = options.update ? "update" : "check";
    if (std::FILE* work = std::fopen(options.work.c_str(), "ab")) {
        std::fprintf(work, "%s\n", phase.c_str());
        std::fclose(work);
    }
    int code = 0;
    std::istringstream steer(read_file(self + ".steer"));
    for (std::string line; std::getline(steer, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.compare(0, phase.size() + 1, phase + " ") != 0) continue;
        const std::string rest = line.substr(phase.size() + 1);
        if (rest.compare(0, 5, "exit ") == 0) code = std::atoi(rest.c_str() + 5);
        else if (rest.compare(0, 8, "message ") == 0) append_message(options.messages, origin, rest.substr(8));
        else if (rest == "signal") std::raise(SIGKILL);
    }
    return code;
}
