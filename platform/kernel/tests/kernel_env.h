// A test whose kernel state lives in a private run-time directory.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "temp_dir.h"

// Points QV_RUNTIME_DIR at a fresh directory for each test. The old value is saved first, and an
// empty saved_ means the variable was unset, so the destructor can restore either case.
class KernelTest : public ::testing::Test {
protected:
    KernelTest() {
        if (const char* old = std::getenv("QV_RUNTIME_DIR")) saved_ = old;
        setenv("QV_RUNTIME_DIR", runtime_.path().c_str(), 1);
    }
    ~KernelTest() override {
        if (saved_)
            setenv("QV_RUNTIME_DIR", saved_->c_str(), 1);
        else
            unsetenv("QV_RUNTIME_DIR");
    }
    std::string kernel_file(const std::string& name) const { return runtime_ / ("kernel/" + name); }

    TempDir runtime_;

private:
    std::optional<std::string> saved_;
};
