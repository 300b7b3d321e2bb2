// What the benchmarks share: a scratch directory for the files of one run, a fixed random choice
// of the rows to look up, and the end of a run whose setup failed.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

// Made at the first call; the program removes it at its end.
inline std::string work_dir() {
    static const std::string made = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "qvbenchXXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) std::abort();
        return pattern;
    }();
    return made;
}

// A new empty directory under the system's temporary directory.
inline std::string bench_fresh_dir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "qvbenchXXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    return pattern;
}

// Ends the run when a step that the figures rely on failed.
inline void bench_require(bool good) {
    if (!good) std::abort();
}

// count keys picked at random (the same ones in every run) from those that key gives for the
// positions 0 to range - 1.
template <typename Key>
std::vector<std::string> random_picks(int count, int range, Key key) {
    std::vector<std::string> list;
    std::mt19937 random(7);
    for (int i = 0; i < count; ++i) list.push_back(key(static_cast<int>(random() % static_cast<unsigned>(range))));
    return list;
}
