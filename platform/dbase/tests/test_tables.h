// Shared fixture of the engine tests: a fresh context and a temporary directory per test.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "dbase/dbase.h"

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    std::string path(const std::string& name) const { return dir_ + "/" + name; }

    dbase::Code4 code;

private:
    std::string dir_;
};

// What the error hook last received.
struct HookRecord {
    int code = 0;
    std::string texts;  // each text followed by a blank
};
extern HookRecord hooked;
int record_hook(dbase::Code4* context, int code, const char* const* texts);

// Adds a row whose columns take `values` in column order.
void append_row(dbase::Data4* data, std::initializer_list<const char*> values);
// The column's text without trailing blanks.
std::string text_of(dbase::Data4* data, const char* field);
// The column's values of every record from the top (direction > 0) or the bottom, in the
// selected order.
std::vector<std::string> walk(dbase::Data4* data, const char* field, int direction = 1);
// The whole file as bytes.
std::string file_bytes(const std::string& path);
// Runs `work` in a child process that cannot write past `limit` bytes of any file (the write
// fails, as on a full disk); answers whether the child answered true.
bool with_file_size_limit(size_t limit, const std::function<bool()>& work);
// The names in a directory, sorted.
std::vector<std::string> names_in(const std::string& dir);
