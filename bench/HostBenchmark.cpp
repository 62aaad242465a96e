#include "BenchSignal.h"
#include "Contenders.h"
#include "EngineLane.h"
#include "HostLane.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <optional>
#include <random>
#include <time.h>
#include <vector>

using hostbench::HostLane;

namespace
{
double threadCpuNanoseconds()
{
    timespec now {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double> (now.tv_sec) * 1.0e9 + static_cast<double> (now.tv_nsec);
}

// CPU nanoseconds per stereo sample of one pass over the signal.
template <typename Lane>
double nsPerSample (Lane& lane, const benchsignal::Stereo& signal)
{
    const auto start = threadCpuNanoseconds();
    const auto numSamples = lane.play (signal);
    return (threadCpuNanoseconds() - start) / static_cast<double> (numSamples);
}

// What the plug-in does to the level of the quiet and of the loud bursts, in dB: a compressor
// takes the loud ones down further than the quiet ones.
std::array<double, 2> levelChangeDb (HostLane& lane, const benchsignal::Stereo& signal)
{
    std::array<double, 2> in {}, out {};

    lane.play (signal, [&] (const juce::AudioBuffer<float>& block, std::size_t first) {
        for (int i = 0; i < block.getNumSamples(); ++i)
        {
            const auto sample = first + static_cast<std::size_t> (i);
            const auto loud = benchsignal::isLoud (sample) ? 1 : 0;
            in[loud] += juce::square (signal.left[sample]) + juce::square (signal.right[sample]);
            out[loud] += juce::square (block.getSample (0, i)) + juce::square (block.getSample (1, i));
        }
    });

    return { 10.0 * std::log10 (out[0] / in[0]), 10.0 * std::log10 (out[1] / in[1]) };
}

double median (std::vector<double> values)
{
    std::sort (values.begin(), values.end());
    const auto middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : 0.5 * (values[middle - 1] + values[middle]);
}

// The least-squares line through ns per sample against 1 / block size: its slope is the cost of a
// block, its intercept the cost of a sample.
struct CostFit
{
    double perBlock, perSample;
};

CostFit fitCost (const std::vector<int>& blockSizes, const std::vector<double>& nsPerSampleAtSize)
{
    const auto n = static_cast<double> (blockSizes.size());
    double meanX = 0.0, meanY = 0.0;

    for (std::size_t s = 0; s < blockSizes.size(); ++s)
    {
        meanX += 1.0 / blockSizes[s] / n;
        meanY += nsPerSampleAtSize[s] / n;
    }

    double covariance = 0.0, variance = 0.0;

    for (std::size_t s = 0; s < blockSizes.size(); ++s)
    {
        const auto dx = 1.0 / blockSizes[s] - meanX;
        covariance += dx * (nsPerSampleAtSize[s] - meanY);
        variance += dx * dx;
    }

    const auto slope = covariance / variance;
    return { slope, meanY - slope * meanX };
}

struct Options
{
    int rounds = 15;
    std::optional<juce::StringArray> peers;
    std::vector<int> blockSizes { 32, 128, 512, 2048 };
};

bool parse (int argc, char** argv, Options& options)
{
    for (int i = 1; i < argc; ++i)
    {
        const juce::String argument (argv[i]);
        const auto value = argument.fromFirstOccurrenceOf ("=", false, false);
        const auto list = juce::StringArray::fromTokens (value, ",", {});

        if (argument.startsWith ("--rounds="))
            options.rounds = value.getIntValue();
        else if (argument.startsWith ("--peers="))
            options.peers = list;
        else if (argument.startsWith ("--sizes="))
        {
            options.blockSizes.clear();

            for (const auto& size : list)
                options.blockSizes.push_back (size.getIntValue());
        }
        else
            return false;
    }

    const auto isPeer = [] (const juce::String& name) { return hostbench::Contenders::peerNames().contains (name); };
    const auto isSize = [] (int size) { return size > 0 && size <= 8192; };

    return options.rounds > 0 && ! options.blockSizes.empty()
           && std::all_of (options.blockSizes.begin(), options.blockSizes.end(), isSize)
           && (! options.peers || std::all_of (options.peers->begin(), options.peers->end(), isPeer));
}

// The peer (an index past NORVEL's 0) that costs least at the block size with index s.
std::size_t fastestPeer (const std::vector<std::vector<double>>& medians, std::size_t s)
{
    std::size_t fastest = 1;

    for (std::size_t c = 2; c < medians.size(); ++c)
        if (medians[c][s] < medians[fastest][s])
            fastest = c;

    return fastest;
}

void printTable (const std::vector<hostbench::Contender>& contenders, const std::vector<int>& blockSizes,
                 const std::vector<std::vector<double>>& medians)
{
    std::printf ("%6s", "block");
    for (const auto& contender : contenders)
        std::printf (" %10s", contender.name.toRawUTF8());
    std::printf ("%s\n", contenders.size() > 1 ? "    fastest peer  NORVEL/fastest" : "");

    for (std::size_t s = 0; s < blockSizes.size(); ++s)
    {
        std::printf ("%6d", blockSizes[s]);

        for (std::size_t c = 0; c < contenders.size(); ++c)
            std::printf (" %10.1f", medians[c][s]);

        if (contenders.size() > 1)
        {
            const auto fastest = fastestPeer (medians, s);
            std::printf (" %15s %15.2f", contenders[fastest].name.toRawUTF8(), medians[0][s] / medians[fastest][s]);
        }

        std::printf ("\n");
    }

    if (blockSizes.size() < 2)
        return;

    std::printf ("\nThe cost of a block and of a sample: the least-squares line through ns per sample against\n"
                 "1 / block size (its slope and its intercept)\n%-10s %14s %15s\n",
                 "", "ns per block", "ns per sample");

    for (std::size_t c = 0; c < contenders.size(); ++c)
    {
        const auto fit = fitCost (blockSizes, medians[c]);
        std::printf ("%-10s %14.0f %15.1f\n", contenders[c].name.toRawUTF8(), fit.perBlock, fit.perSample);
    }
}

// NORVEL's engine on its own beside the VST3: what the way there (the host's VST3 side, JUCE's VST3
// wrapper and the processor around the engine) adds to each block, and where the engine alone
// stands against the fastest peer.
void printEngineAlone (const std::vector<hostbench::Contender>& contenders, const std::vector<int>& blockSizes,
                       const std::vector<std::vector<double>>& medians, const std::vector<double>& engineMedians)
{
    std::printf ("\nNORVEL's engine alone, in the same rounds: ns per stereo sample, and what the VST3 path\n"
                 "(the host's VST3 side, JUCE's VST3 wrapper, the processor) adds per block\n"
                 "%6s %10s %18s %s\n", "block", "engine", "VST3 path, ns", contenders.size() > 1 ? "   engine/fastest" : "");

    for (std::size_t s = 0; s < blockSizes.size(); ++s)
    {
        std::printf ("%6d %10.1f %18.0f", blockSizes[s], engineMedians[s], (medians[0][s] - engineMedians[s]) * blockSizes[s]);

        if (contenders.size() > 1)
            std::printf (" %17.2f", engineMedians[s] / medians[fastestPeer (medians, s)][s]);

        std::printf ("\n");
    }
}
} // namespace

// Usage: norvel_host_bench [--rounds=N] [--peers=sc4,darc,...] [--sizes=32,128,...]
int main (int argc, char** argv)
{
    Options options;

    if (! parse (argc, argv, options))
    {
        std::fprintf (stderr, "usage: %s [--rounds=N] [--peers=%s] [--sizes=32,128,512,2048]\n", argv[0],
                      hostbench::Contenders::peerNames().joinIntoString (",").toRawUTF8());
        return 2;
    }

    // VST3 hosting wants a message thread: this one, which also runs the audio, with denormals
    // flushed as hosts' audio threads have them.
    const juce::ScopedJuceInitialiser_GUI messageManager;
    const juce::ScopedNoDenormals noDenormals;

    hostbench::Contenders contenders (juce::File (NORVEL_BUNDLE_PATH), options.peers.value_or (hostbench::Contenders::peerNames()));
    const auto& all = contenders.all();

    if (all.empty() || all.front().name != "NORVEL")
        return 1;

    // A new instance of each plug-in for each block size, prepared for it, as a host would have.
    std::vector<std::vector<HostLane>> lanes (all.size());
    std::vector<hostbench::EngineLane> engineLanes;

    for (std::size_t c = 0; c < all.size(); ++c)
    {
        for (const auto blockSize : options.blockSizes)
        {
            auto instance = contenders.instantiate (all[c], blockSize);

            if (instance == nullptr)
                return 1;

            lanes[c].emplace_back (std::move (instance), blockSize);
        }
    }

    for (const auto blockSize : options.blockSizes)
        engineLanes.emplace_back (benchsignal::startupProgram(), static_cast<std::size_t> (blockSize));

    const auto& signal = benchsignal::bursts();

    std::printf ("48 kHz stereo bursts, %.1f s a pass; thread CPU time; median of %d interleaved rounds\n",
                 static_cast<double> (signal.left.size()) / benchsignal::sampleRate, options.rounds);
    std::printf ("CPU: %s, AVX-512: %s\n\n", juce::SystemStats::getCpuModel().toRawUTF8(),
                 juce::SystemStats::hasAVX512F() ? "yes" : "no");

    // One pass of every lane before the rounds; the first also shows how much each compresses.
    std::printf ("%-10s %5s %5s  (level change in dB on the quiet and the loud bursts)\n", "", "quiet", "loud");

    for (std::size_t c = 0; c < all.size(); ++c)
    {
        const auto& description = all[c].description;
        const auto change = levelChangeDb (lanes[c].back(), signal);
        std::printf ("%-10s %+5.1f %+5.1f  %s \"%s\" %s\n", all[c].name.toRawUTF8(), change[0], change[1],
                     description.pluginFormatName.toRawUTF8(), description.name.toRawUTF8(),
                     description.fileOrIdentifier.toRawUTF8());

        for (auto& lane : lanes[c])
            nsPerSample (lane, signal);
    }

    for (auto& lane : engineLanes)
        nsPerSample (lane, signal);

    // Each round measures every lane once, in an order shuffled anew; the engine's lanes come after
    // the plug-ins' (index all.size()).
    std::vector<std::vector<std::vector<double>>> times (all.size() + 1, std::vector<std::vector<double>> (options.blockSizes.size()));
    std::vector<std::pair<std::size_t, std::size_t>> order;

    for (std::size_t c = 0; c <= all.size(); ++c)
        for (std::size_t s = 0; s < options.blockSizes.size(); ++s)
            order.emplace_back (c, s);

    std::mt19937 shuffler (1);

    for (int round = 0; round < options.rounds; ++round)
    {
        std::shuffle (order.begin(), order.end(), shuffler);

        for (const auto& [c, s] : order)
            times[c][s].push_back (c < all.size() ? nsPerSample (lanes[c][s], signal) : nsPerSample (engineLanes[s], signal));
    }

    std::vector<std::vector<double>> medians (all.size() + 1);

    for (std::size_t c = 0; c <= all.size(); ++c)
        for (const auto& samples : times[c])
            medians[c].push_back (median (samples));

    const auto engineMedians = medians.back();
    medians.pop_back();

    std::printf ("\nCPU ns per stereo sample at each host block size\n");
    printTable (all, options.blockSizes, medians);
    printEngineAlone (all, options.blockSizes, medians, engineMedians);
    return 0;
}
