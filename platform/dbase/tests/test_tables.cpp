/*
 * Gives each test a fresh temporary directory and engine context, and offers helpers that fill,
 * walk and inspect tables. The context's error hook copies each report into the global `hooked`,
 * which SetUp clears, so a test sees only reports from its own run.
 */
#include "test_tables.h"

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

HookRecord hooked;

int record_hook(dbase::Code4*, int code, const char* const* texts) {
    // Each report replaces the one before. The texts end with a null pointer, and returning `code`
    // hands the error on unchanged.
    hooked.code = code;
    hooked.texts.clear();
    for (; *texts != nullptr; ++texts) hooked.texts += std::string(*texts) + " ";
    return code;
}

void EngineTest::SetUp() {
    std::string pattern = ::testing::TempDir() + "dbaseXXXXXX";
    // mkdtemp writes the chosen name over the X's in place, so `pattern` holds the real directory
    // afterwards.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    dbase::code4init(&code);
    code.error_hook = record_hook;
    hooked = {};
}

void EngineTest::TearDown() {
    dbase::code4init_undo(&code);
    std::filesystem::remove_all(dir_);
}

void append_row(dbase::Data4* data, std::initializer_list<const char*> values) {
    ASSERT_EQ(dbase::d4append_start(data), 0);
    // Values go in by position, and columns are numbered from 1.
    int number = 1;
    for (const char* value : values) dbase::f4assign(dbase::d4field_j(data, number++), value);
    ASSERT_GE(dbase::d4append(data), 0);
}

std::string text_of(dbase::Data4* data, const char* field) {
    std::string text = dbase::f4str(dbase::d4field(data, field));
    // For an all-blank column find_last_not_of gives npos, and adding 1 wraps to 0, so the result
    // is empty.
    return text.substr(0, text.find_last_not_of(' ') + 1);
}

std::vector<std::string> walk(dbase::Data4* data, const char* field, int direction) {
    std::vector<std::string> seen;
    int rc = direction > 0 ? dbase::d4top(data) : dbase::d4bottom(data);
    while (rc == 0) {
        seen.push_back(text_of(data, field));
        rc = dbase::d4skip(data, direction);
    }
    return seen;
}

std::string file_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool with_file_size_limit(size_t limit, const std::function<bool()>& work) {
    pid_t child = fork();
    // The limit is set in a child because it holds for the whole process and a lowered hard limit
    // cannot normally be raised again.
    if (child == 0) {
        // Ignoring the signal turns a write past the limit into an ordinary error instead of
        // killing the child.
        signal(SIGXFSZ, SIG_IGN);
        struct rlimit bound {static_cast<rlim_t>(limit), static_cast<rlim_t>(limit)};
        setrlimit(RLIMIT_FSIZE, &bound);
        _exit(work() ? 0 : 1);
    }
    int status = 0;
    if (child > 0) waitpid(child, &status, 0);
    return child > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::vector<std::string> names_in(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) names.push_back(entry.path().filename());
    // Directory entries come in no fixed order; sorting lets tests compare whole lists.
    std::sort(names.begin(), names.end());
    return names;
}
