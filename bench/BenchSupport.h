#pragma once

// What every benchmark here shares: it runs our code beside a floor (or a peer) in the same run,
// then compares the two times per iteration.

#include <QCoreApplication>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <ctime>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace BenchSupport {

// A number option of a bench's command line: when `argument` is `name` followed by a number
// ("--runs=5" for "--runs="), `value` takes it, never below `least`, and the answer is true.
inline bool numberOption(const char* argument, std::string_view name, int& value, int least = 1)
{
    const std::string_view text(argument);
    if (text.substr(0, name.size()) != name)
        return false;
    value = std::max(least, std::atoi(argument + name.size()));
    return true;
}

// The CPU time `clock` has counted (the calling thread's, another thread's or the process's), in
// ms: a thread's clock can be read from any thread.
inline double cpuMs(clockid_t clock)
{
    timespec spent {};
    clock_gettime(clock, &spent);
    return double(spent.tv_sec) * 1e3 + double(spent.tv_nsec) / 1e6;
}

// Keeps the time per iteration of each benchmark so the two can be compared after the run.
class RecordingReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration && run.iterations > 0) {
                perIteration[run.run_name.function_name] = run.GetAdjustedRealTime();
                cpuPerIteration[run.run_name.function_name] = run.GetAdjustedCPUTime();
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> perIteration; // in each benchmark's own time unit
    std::map<std::string, double> cpuPerIteration; // the same in CPU time
};

// The time per iteration of the measured benchmark and of the one it is compared with, each in
// its own benchmark's time unit.
struct Comparison {
    double measured = 0;
    double baseline = 0;
    double ratio() const { return measured / baseline; }
};

// Runs the benchmarks the command line selects, with an application object alive for them (the
// caller's, or a QCoreApplication made here), and answers the time per iteration of each one that
// ran, by name.
inline std::map<std::string, double> runAndRecord(int& argc, char** argv)
{
    std::optional<QCoreApplication> app;
    if (!QCoreApplication::instance())
        app.emplace(argc, argv);
    benchmark::Initialize(&argc, argv);
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return reporter.perIteration;
}

// The two times of a measured benchmark and its baseline out of a run's record; nullopt when a
// filter left either one out, so there is nothing to compare.
inline std::optional<Comparison> compare(const std::map<std::string, double>& perIteration,
                                         const std::string& measured, const std::string& baseline)
{
    const auto first = perIteration.find(measured);
    const auto second = perIteration.find(baseline);
    if (first == perIteration.end() || second == perIteration.end())
        return std::nullopt;
    return Comparison{first->second, second->second};
}

// Runs the benchmarks and answers the two times, as compare() does.
inline std::optional<Comparison> runAndCompare(int& argc, char** argv, const std::string& measured,
                                               const std::string& baseline)
{
    return compare(runAndRecord(argc, argv), measured, baseline);
}

} // namespace BenchSupport
