#pragma once

#include <map>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

// The console report, followed by the ratios of benchmarks measured in the same run: each the median time
// of one benchmark over the median time of its reference, beside the ratio it should stay within.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    // measured / reference; with `without` set, measured / (measured - without): the cost of a part of
    // the measured work that cannot be left out of it, timed on its own in the same run.
    struct Ratio
    {
        std::string measured;
        std::string reference;
        double limit;
        std::string without {};
    };

    explicit RatioReporter(std::vector<Ratio> ratios);

    void ReportRuns(const std::vector<Run>& runs) override;
    void Finalize() override;

private:
    // Real time per iteration in seconds, by benchmark name: every repetition, and the median of them when
    // the library reports aggregates.
    double median(const std::string& name) const;

    std::vector<Ratio> ratios;
    std::map<std::string, std::vector<double>> repetitions;
    std::map<std::string, double> reportedMedians;
};
