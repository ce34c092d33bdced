#pragma once

// What every benchmark here shares: it runs our code beside a floor (or a peer) in the same run,
// then compares the two times per iteration.

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace BenchSupport {

// Keeps the time per iteration of each benchmark so the two can be compared after the run.
class RecordingReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration && run.iterations > 0)
                perIteration[run.run_name.function_name] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> perIteration; // in each benchmark's own time unit
};

// The time per iteration of the measured benchmark and of the one it is compared with, each in
// its own benchmark's time unit.
struct Comparison {
    double measured = 0;
    double baseline = 0;
    double ratio() const { return measured / baseline; }
};

// Runs the benchmarks the command line selects, with a QCoreApplication alive for them, and
// answers the time per iteration of each that ran, by name.
inline std::map<std::string, double> runAll(int& argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return reporter.perIteration;
}

// The same, answering the two times; nullopt when a filter left either one out, so there is
// nothing to compare.
inline std::optional<Comparison> runAndCompare(int& argc, char** argv, const std::string& measured,
                                               const std::string& baseline)
{
    const std::map<std::string, double> times = runAll(argc, argv);
    const auto first = times.find(measured);
    const auto second = times.find(baseline);
    if (first == times.end() || second == times.end())
        return std::nullopt;
    return Comparison{first->second, second->second};
}

} // namespace BenchSupport
