// A console reporter that keeps the time of every benchmark of the run and, at the end, prints
// the ratio of each named pair, so that two implementations are compared on the same machine
// in the same run.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

struct BenchRatio {
    std::string label;        // printed before the ratio
    std::string numerator;    // benchmark names without their arguments
    std::string denominator;
};

class RatioReporter : public benchmark::ConsoleReporter {
public:
    explicit RatioReporter(std::vector<BenchRatio> ratios) : ratios_(std::move(ratios)) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const std::string name = run.benchmark_name();
            times_[name.substr(0, name.find('/'))] = run.GetAdjustedRealTime();
        }
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        for (const BenchRatio& ratio : ratios_) {
            const auto numerator = times_.find(ratio.numerator);
            const auto denominator = times_.find(ratio.denominator);
            if (numerator == times_.end() || denominator == times_.end() ||
                denominator->second <= 0) {
                continue;
            }
            std::printf("%s: %.2f\n", ratio.label.c_str(), numerator->second / denominator->second);
        }
    }

private:
    std::vector<BenchRatio> ratios_;
    std::map<std::string, double> times_;
};
