/*
 * Tests which directory runtime_dir picks from the environment, with what mode, and when it
 * answers an empty string instead. Each case sets the variables through ScopedEnv, calls
 * runtime_dir or runtime_subdir, and compares the path with one inside a TempDir. The environment
 * belongs to the whole process, so the guards must restore it before another test reads it.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "qvfs/fs.h"
#include "temp_dir.h"

namespace {

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // The old value is copied before the change, since setenv and unsetenv may invalidate the
        // pointer getenv returned.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value != nullptr)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    // Only the pointer is kept, so the name must outlive the guard; the tests pass literals.
    const char* name_;
    // Without a value the variable was unset before, which differs from set but empty, and the
    // destructor unsets it again.
    std::optional<std::string> old_;
};

// Uses lstat, so a link would report its own mode and not its target's; the mask keeps just the
// permission bits.
mode_t mode_of(const std::string& path) {
    struct stat info {};
    ::lstat(path.c_str(), &info);
    return info.st_mode & 0777;
}

TEST(RuntimeDir, ChosenFromTheEnvironmentAndMadePrivate) {
    TempDir t;
    {
        ScopedEnv mine("QV_RUNTIME_DIR", (t / "mine").c_str());
        EXPECT_EQ(t / "mine", qvfs::runtime_dir());
        EXPECT_EQ(0700u, mode_of(t / "mine"));
    }
    ScopedEnv unset("QV_RUNTIME_DIR", nullptr);
    ScopedEnv xdg("XDG_RUNTIME_DIR", t.path().c_str());
    EXPECT_EQ(t / "quorvane", qvfs::runtime_dir());
    // An empty value counts as none and leads to the /tmp fallback. Guards on the same variable
    // nest: this one goes first and puts back the value set by xdg, which then restores the
    // original.
    ScopedEnv no_xdg("XDG_RUNTIME_DIR", "");
    EXPECT_EQ("/tmp/quorvane-" + std::to_string(::geteuid()), qvfs::runtime_dir());
}

TEST(RuntimeDir, RefusesADirectoryOthersMayEnterOrALink) {
    TempDir t;
    t.mkdir("open");
    ::chmod((t / "open").c_str(), 0755);
    t.mkdir("private");
    ::chmod((t / "private").c_str(), 0700);
    std::filesystem::create_directory_symlink(t / "private", t / "link");
    t.write("file", "");
    // The link is refused although its target is a directory with mode 0700, which is accepted
    // below when named directly.
    for (const char* name : {"open", "link", "file"}) {
        ScopedEnv env("QV_RUNTIME_DIR", (t / name).c_str());
        EXPECT_EQ("", qvfs::runtime_dir()) << name;
        EXPECT_EQ("", qvfs::runtime_subdir("kernel")) << name;
    }
    ScopedEnv env("QV_RUNTIME_DIR", (t / "private").c_str());
    EXPECT_EQ(t / "private/kernel", qvfs::runtime_subdir("kernel"));
    EXPECT_TRUE(std::filesystem::is_directory(t / "private/kernel"));
}

}  // namespace
