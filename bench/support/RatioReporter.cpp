/*
 * Gathers the time per iteration of each run as the library reports it, and prints the ratios
 * after the console's own closing output. ReportRuns fills two maps keyed by run name, and
 * Finalize asks median() for both sides of each ratio, so the runs must be reported first.
 */
#include "RatioReporter.h"

#include <algorithm>
#include <cstdio>

RatioReporter::RatioReporter(std::vector<Ratio> ratios)
    : ratios(std::move(ratios))
{ }

void RatioReporter::ReportRuns(const std::vector<Run>& runs)
{
    for (const Run& run : runs) {
        if (run.error_occurred || run.iterations == 0)
            continue;
        // The accumulated time covers all iterations: 2 s over 1000 iterations is kept as 0.002.
        const double seconds = run.real_accumulated_time / double(run.iterations);
        if (run.run_type == Run::RT_Iteration)
            repetitions[run.run_name.str()].push_back(seconds);
        else if (run.aggregate_name == "median")
            reportedMedians[run.run_name.str()] = seconds;
    }
    ConsoleReporter::ReportRuns(runs);
}

double RatioReporter::median(const std::string& name) const
{
    if (const auto reported = reportedMedians.find(name); reported != reportedMedians.end())
        return reported->second;
    const auto found = repetitions.find(name);
    // No measured time is negative, so -1 tells Finalize that the benchmark did not run, and its
    // ratio is left out.
    if (found == repetitions.end() || found->second.empty())
        return -1;
    std::vector<double> times = found->second;
    std::sort(times.begin(), times.end());
    const size_t middle = times.size() / 2;
    // An even count averages the two middle times: 1, 2, 3 and 9 give (2 + 3) / 2 = 2.5.
    return times.size() % 2 ? times[middle] : (times[middle - 1] + times[middle]) / 2;
}

void RatioReporter::Finalize()
{
    ConsoleReporter::Finalize();
    for (const Ratio& ratio : ratios) {
        const double measured = median(ratio.measured);
        if (!ratio.without.empty()) {
            const double part = median(ratio.without);
            // The part must be smaller than the whole, or the divisor would be zero or negative.
            // Times of 10 and 6 give 10 / (10 - 6) = 2.5.
            if (measured > 0 && part >= 0 && part < measured)
                std::printf("ratio %s / (%s - %s): %.3f (goal: at most %.2f)\n", ratio.measured.c_str(),
                    ratio.measured.c_str(), ratio.without.c_str(), measured / (measured - part), ratio.limit);
            continue;
        }
        const double reference = median(ratio.reference);
        if (measured < 0 || reference <= 0)
            continue;
        std::printf("ratio %s / %s: %.3f (goal: at most %.2f)\n", ratio.measured.c_str(),
            ratio.reference.c_str(), measured / reference, ratio.limit);
    }
}
