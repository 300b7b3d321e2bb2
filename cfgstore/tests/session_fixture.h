// A copy of the sample installation and application in a temporary directory for each test,
// which the test may damage, and the session opened on it (closed at the end of the test).
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "message_capture.h"
#include "qvcfg.h"
#include "reserved_tables.h"
#include "temp_dir.h"

class SessionTest : public MessageCapture {
protected:
    void SetUp() override {
        MessageCapture::SetUp();
        fresh_copy(dir_);
        qvCfgSess_set_qv6_compat(0);
    }
    void TearDown() override {
        if (sess_ != nullptr) qvCfgSess_close(&sess_);
        MessageCapture::TearDown();
    }

    // The sample installation and application as they are in the repository, in dir.
    static void fresh_copy(const TempDir& dir) {
        namespace fs = std::filesystem;
        fs::remove_all(dir / "install");
        fs::remove_all(dir / "app");
        fs::copy(QV_SAMPLES_DIR "/install", dir / "install", fs::copy_options::recursive);
        fs::copy(QV_SAMPLES_DIR "/app", dir / "app", fs::copy_options::recursive);
        fs::remove(dir / "app/qvcmlock.cdb");  // left by a run of the example, not in the repository
    }

    std::string install() const { return dir_ / "install"; }
    std::string app() const { return dir_ / "app"; }
    int32_t open() { return qvCfgSess_open(install().c_str(), app().c_str(), &sess_); }

    // Replaces the first place of from by to in a file of the copy.
    void edit(const std::string& rel, const std::string& from, const std::string& to) {
        std::string text = dir_.read(rel);
        size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from << " in " << rel;
        dir_.write(rel, text.replace(at, from.size(), to));
    }
    void remove(const std::string& rel) { std::filesystem::remove_all(dir_ / rel); }

    // Makes the reserved tables again from the installation's definitions as they stand.
    void rebuild_tables() {
        for (const char* name : {"object", "type", "xref", "domain", "sys_file"}) {
            remove(std::string("app/") + name + ".cdb");
            remove(std::string("app/") + name + ".mdx");
        }
        std::string error;
        ASSERT_EQ(create_reserved_tables(install().c_str(), app().c_str(), &error), 0) << error;
    }

    TempDir dir_;
    QVCFG_SESS* sess_ = nullptr;
};
