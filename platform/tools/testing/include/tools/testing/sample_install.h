// The build tree's sample installation (with the stand-ins in its bin/) and the sample
// application, copied into a temporary directory that a test may change.
#pragma once

#include <filesystem>
#include <string>

#include "temp_dir.h"

class SampleInstall {
public:
    SampleInstall() {
        namespace fs = std::filesystem;
        fs::copy(QV_SAMPLE_INSTALL_DIR, install(), fs::copy_options::recursive);
        fs::copy(QV_SAMPLE_APP_DIR, app(), fs::copy_options::recursive);
    }
    std::string install() const { return dir_ / "install"; }
    std::string app() const { return dir_ / "app"; }
    std::string bin(const std::string& program) const { return install() + "/bin/" + program; }
    const TempDir& dir() const { return dir_; }

private:
    TempDir dir_;
};
