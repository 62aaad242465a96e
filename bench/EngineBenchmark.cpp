#include "BenchSignal.h"
#include "InstructionSets.h"
#include "LevelerEngine.h"
#include "LevelerVectorPasses.h"
#include "ReferenceLeveler.h"

#include <benchmark/benchmark.h>
#include <hwy/targets.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <unistd.h>

using namespace benchsignal;

namespace
{
// The engine, made ready for the sample rate the way the tests' scalar reference is.
struct PreparedEngine : LevelerEngine
{
    PreparedEngine (double rate, const LevelerParameters& parameters)
    {
        prepare (rate);
        setParameters (parameters);
    }
};

// The engine as the processor drives it: a parameter block, then one 512-sample block.
template <class Engine>
void engineCost (benchmark::State& state, const Configuration& configuration)
{
    const auto& signal = bursts();
    Engine engine (sampleRate, configuration.parameters);
    std::vector<float> left (blockSize), right (blockSize);
    std::size_t block = 0;

    for (auto _ : state)
    {
        const auto start = static_cast<std::ptrdiff_t> (block * blockSize);
        std::copy_n (signal.left.begin() + start, blockSize, left.begin());
        std::copy_n (signal.right.begin() + start, blockSize, right.begin());
        engine.setParameters (configuration.parameters);
        engine.process (left.data(), right.data(), blockSize);
        benchmark::ClobberMemory();
        block = (block + 1) % signal.numBlocks();
    }

    const double samples = static_cast<double> (state.iterations()) * blockSize;
    state.SetItemsProcessed (static_cast<std::int64_t> (samples));
    state.counters["RTfactor"] = benchmark::Counter (samples / sampleRate, benchmark::Counter::kIsRate);
}

double fastest (const std::vector<double>& times)
{
    return *std::min_element (times.begin(), times.end());
}

double slowest (const std::vector<double>& times)
{
    return *std::max_element (times.begin(), times.end());
}

// The usual console output, then a table of CPU time per stereo sample: the median of the
// repetitions, with the fastest and slowest, for the engine and the tests' scalar reference leveler.
class SummaryReporter : public benchmark::ConsoleReporter
{
public:
    SummaryReporter() : ConsoleReporter (isatty (STDOUT_FILENO) != 0 ? OO_ColorTabular : OO_Tabular) {}

    void ReportRuns (const std::vector<Run>& runs) override
    {
        for (const auto& run : runs)
            if (run.run_type == Run::RT_Aggregate)
                nsPerSample[run.run_name.function_name][run.aggregate_name] =
                    run.GetAdjustedCPUTime() * 1.0e9 / benchmark::GetTimeUnitMultiplier (run.time_unit) / blockSize;

        ConsoleReporter::ReportRuns (runs);
    }

    void printSummary()
    {
        std::printf ("\nNORVEL engine on %s, against the tests' scalar reference leveler in the same run\n",
                     leveler::activeInstructionSetName());
        std::printf ("%-22s %22s %10s %22s %9s\n", "configuration", "ns/stereo sample", "RT factor",
                     "reference ns/sample", "speed-up");

        for (const auto& configuration : configurations())
        {
            auto& engine = nsPerSample[std::string ("engine/") + configuration.name];
            auto& reference = nsPerSample[std::string ("reference/") + configuration.name];

            if (engine.count ("median") == 0)
                continue;

            std::printf ("%-22s %6.1f (%5.1f - %5.1f) %10.0f", configuration.name, engine["median"], engine["min"],
                         engine["max"], 1.0e9 / (engine["median"] * sampleRate));

            if (reference.count ("median") != 0)
                std::printf (" %6.1f (%5.1f - %5.1f) %8.2fx", reference["median"], reference["min"], reference["max"],
                             reference["median"] / engine["median"]);

            std::printf ("\n");
        }

        std::printf ("(CPU nanoseconds per stereo sample at %.0f Hz in %zu-sample blocks: median (fastest - slowest) of "
                     "the repetitions; RT factor: audio seconds per CPU second)\n",
                     sampleRate, blockSize);
    }

private:
    std::map<std::string, std::map<std::string, double>> nsPerSample;
};

// Makes the engine run on the named instruction set (as Highway names it: AVX3, AVX2, SSE4, ...)
// instead of the widest one the CPU has. False if the engine has no such set or the CPU lacks it.
bool useInstructionSet (const char* name)
{
    for (const auto set : enginetest::instructionSetsOnThisMachine())
    {
        if (enginetest::instructionSetName (set) == name)
        {
            hwy::SetSupportedTargetsForTest (set);
            return true;
        }
    }

    return false;
}
} // namespace

int main (int argc, char** argv)
{
    // --instruction-set=NAME (ours, not the benchmark library's) picks a narrower instruction set.
    constexpr const char* instructionSetOption = "--instruction-set=";
    const auto optionLength = std::strlen (instructionSetOption);

    for (int i = 1; i < argc; ++i)
        if (std::strncmp (argv[i], instructionSetOption, optionLength) == 0)
        {
            if (! useInstructionSet (argv[i] + optionLength))
            {
                std::fprintf (stderr, "No instruction set %s here\n", argv[i] + optionLength);
                return 1;
            }

            std::copy (argv + i + 1, argv + argc, argv + i);
            --argc;
            break;
        }

    for (const auto& configuration : configurations())
    {
        const std::string name = configuration.name;
        benchmark::RegisterBenchmark (("engine/" + name).c_str(), engineCost<PreparedEngine>, configuration)
            ->Unit (benchmark::kMicrosecond)
            ->ComputeStatistics ("min", fastest)
            ->ComputeStatistics ("max", slowest);
        benchmark::RegisterBenchmark (("reference/" + name).c_str(), engineCost<ReferenceLeveler>, configuration)
            ->Unit (benchmark::kMicrosecond)
            ->ComputeStatistics ("min", fastest)
            ->ComputeStatistics ("max", slowest);
    }

    // Fifteen repetitions of every benchmark, interleaved in random order so that a disturbance
    // from elsewhere on the machine spreads over all of them, and only their statistics on
    // screen, unless the command line says otherwise.
    std::vector<char*> arguments { argv[0] };
    char repetitions[] = "--benchmark_repetitions=15";
    char interleaved[] = "--benchmark_enable_random_interleaving=true";
    char aggregatesOnly[] = "--benchmark_display_aggregates_only=true";
    arguments.push_back (repetitions);
    arguments.push_back (interleaved);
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
