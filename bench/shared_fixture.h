// The one fixture of a benchmark program: made at its first benchmark (so that a filtered run
// that measures nothing writes nothing), destroyed at the end before the scratch directory goes;
// and the program's run that prints the ratios of its pairs.
#pragma once

#include <benchmark/benchmark.h>

#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

#include "bench_files.h"
#include "ratio_reporter.h"

template <typename Fixture>
Fixture*& fixture_slot() {
    static Fixture* made = nullptr;
    return made;
}

template <typename Fixture>
Fixture& shared_fixture() {
    Fixture*& made = fixture_slot<Fixture>();
    if (made == nullptr) made = new Fixture;
    return *made;
}

template <typename Fixture>
int run_with_ratios(int argc, char** argv, std::vector<BenchRatio> ratios) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter(std::move(ratios));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    delete fixture_slot<Fixture>();
    fixture_slot<Fixture>() = nullptr;
    std::error_code ec;
    std::filesystem::remove_all(work_dir(), ec);
    return 0;
}
