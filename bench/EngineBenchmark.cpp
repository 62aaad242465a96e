#include "BenchSignal.h"
#include "LevelerEngine.h"
#include "MathsFloor.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <unistd.h>

using namespace benchsignal;

namespace
{
void countSamples (benchmark::State& state)
{
    const double samples = static_cast<double> (state.iterations()) * blockSize;
    state.SetItemsProcessed (static_cast<std::int64_t> (samples));
    state.counters["RTfactor"] = benchmark::Counter (samples / sampleRate, benchmark::Counter::kIsRate);
}

// The engine as the processor drives it: a parameter block, then one 512-sample block.
void engineCost (benchmark::State& state, const Configuration& configuration)
{
    const auto& signal = bursts();
    const auto p = parametersFor (configuration);
    LevelerEngine engine;
    engine.prepare (sampleRate);
    std::vector<float> left (blockSize), right (blockSize);
    std::size_t block = 0;

    for (auto _ : state)
    {
        const auto start = static_cast<std::ptrdiff_t> (block * blockSize);
        std::copy_n (signal.left.begin() + start, blockSize, left.begin());
        std::copy_n (signal.right.begin() + start, blockSize, right.begin());
        engine.setParameters (p);
        engine.process (left.data(), right.data(), blockSize);
        benchmark::ClobberMemory();
        block = (block + 1) % signal.numBlocks();
    }

    countSamples (state);
}

// Only the engine's maths-library calls, on the arguments the engine gives them.
void floorCost (benchmark::State& state, const Configuration& configuration)
{
    const auto calls = recordMathsCalls (configuration);
    const auto numBlocks = bursts().numBlocks();
    std::size_t block = 0;

    for (auto _ : state)
    {
        replayMathsCalls (calls, block);
        block = (block + 1) % numBlocks;
    }

    countSamples (state);
}

// The usual console output, plus a table of CPU time per stereo sample at the end: the fastest
// repetition, the one least disturbed by whatever else the machine is doing.
class SummaryReporter : public benchmark::ConsoleReporter
{
public:
    SummaryReporter() : ConsoleReporter (isatty (STDOUT_FILENO) != 0 ? OO_ColorTabular : OO_Tabular) {}

    void ReportRuns (const std::vector<Run>& runs) override
    {
        for (const auto& run : runs)
        {
            const bool fastest = run.run_type == Run::RT_Aggregate && run.aggregate_name == "min";
            const auto& name = run.run_name.function_name;

            if (fastest || (run.run_type == Run::RT_Iteration && fastestSeen.count (name) == 0))
                nsPerSample[name] = run.GetAdjustedCPUTime() * 1.0e9
                                    / benchmark::GetTimeUnitMultiplier (run.time_unit) / blockSize;

            if (fastest)
                fastestSeen.insert (name);
        }

        ConsoleReporter::ReportRuns (runs);
    }

    void printSummary() const
    {
        std::printf ("\n%-24s %14s %14s %12s %13s\n", "configuration", "engine ns/smp", "floor ns/smp", "RT factor",
                     "engine/floor");

        for (const auto& configuration : configurations())
        {
            const auto engine = nsPerSample.find (std::string ("engine/") + configuration.name);
            const auto floor = nsPerSample.find (std::string ("floor/") + configuration.name);

            if (engine == nsPerSample.end() || floor == nsPerSample.end())
                continue;

            std::printf ("%-24s %14.1f %14.1f %12.0f %13.3f\n", configuration.name, engine->second, floor->second,
                         1.0e9 / (engine->second * sampleRate), engine->second / floor->second);
        }
        std::printf ("(ns/smp: CPU nanoseconds per stereo sample at %.0f Hz in %zu-sample blocks; RT factor: audio "
                     "seconds per CPU second)\n",
                     sampleRate, blockSize);
    }

private:
    std::map<std::string, double> nsPerSample;
    std::set<std::string> fastestSeen;
};
} // namespace

double fastest (const std::vector<double>& times)
{
    return *std::min_element (times.begin(), times.end());
}

int main (int argc, char** argv)
{
    for (const auto& configuration : configurations())
    {
        const std::string name = configuration.name;
        benchmark::RegisterBenchmark (("engine/" + name).c_str(), engineCost, configuration)
            ->Unit (benchmark::kMicrosecond)
            ->ComputeStatistics ("min", fastest);
        benchmark::RegisterBenchmark (("floor/" + name).c_str(), floorCost, configuration)
            ->Unit (benchmark::kMicrosecond)
            ->ComputeStatistics ("min", fastest);
    }

    // Five repetitions and only their statistics on screen, unless the command line says otherwise.
    std::vector<char*> arguments { argv[0] };
    char repetitions[] = "--benchmark_repetitions=5";
    char aggregatesOnly[] = "--benchmark_display_aggregates_only=true";
    arguments.push_back (repetitions);
    arguments.push_back (aggregatesOnly);
    arguments.insert (arguments.end(), argv + 1, argv + argc);
    int numArguments = static_cast<int> (arguments.size());

    benchmark::Initialize (&numArguments, arguments.data());
    if (benchmark::ReportUnrecognizedArguments (numArguments, arguments.data()))
        return 1;

    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks (&reporter);
    reporter.printSummary();
    benchmark::Shutdown();
    return 0;
}
