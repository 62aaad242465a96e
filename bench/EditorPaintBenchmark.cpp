#include "OlvanEditor.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <functional>
#include <vector>

// What one repaint of the plug-in window costs with the software renderer, as the 30 Hz timer
// asks for one thirty times a second: the median of many frames, at three window sizes, for the
// whole window and for its parts, with the preset library closed and open.
namespace
{
constexpr int framesPerMeasurement = 60;
constexpr double ticksPerSecond = 30.0;

double timedMilliseconds (const std::function<void()>& frame)
{
    const auto start = std::chrono::steady_clock::now();
    frame();
    return std::chrono::duration<double, std::milli> (std::chrono::steady_clock::now() - start).count();
}

double median (std::vector<double> times)
{
    const auto middle = times.begin() + static_cast<std::ptrdiff_t> (times.size() / 2);
    std::nth_element (times.begin(), middle, times.end());
    return *middle;
}

double medianMilliseconds (const std::function<void()>& frame)
{
    frame();  // the first frame builds whatever is built once
    std::vector<double> times;

    for (int i = 0; i < framesPerMeasurement; ++i)
        times.push_back (timedMilliseconds (frame));

    return median (times);
}

// The same frame in two states, set by untimed steps, measured in turn so that both medians see
// the same load of a shared machine.
std::array<double, 2> medianMillisecondsInTurn (const std::array<std::function<void()>, 2>& setState,
                                                const std::function<void()>& frame)
{
    std::array<std::vector<double>, 2> times;

    for (int i = 0; i <= framesPerMeasurement; ++i)
    {
        for (size_t state = 0; state < setState.size(); ++state)
        {
            setState[state]();
            const auto milliseconds = timedMilliseconds (frame);

            if (i > 0)  // the first frames build whatever is built once
                times[state].push_back (milliseconds);
        }
    }

    return { median (times[0]), median (times[1]) };
}

void report (const char* what, double milliseconds)
{
    std::printf ("  %-42s %7.2f ms  %5.1f %% of one core at 30 Hz\n", what, milliseconds,
                 milliseconds * ticksPerSecond / 10.0);
}

juce::Image windowImage (const juce::Component& window)
{
    return juce::Image (juce::Image::RGB, window.getWidth(), window.getHeight(), true, juce::SoftwareImageType());
}

// A window in a lively state: a signal moves the meter and lights the knobs, the preset is a
// favourite so the star shows.
void bringToLife (OlvanProcessor& processor, OlvanEditor& editor)
{
    processor.meterInputDb = -9.0f;
    processor.meterOutputDb = -7.0f;
    processor.meterGainReductionDb = 6.0f;

    if (! processor.isCurrentPresetFavourite())
        processor.toggleCurrentFavourite();

    for (int i = 0; i < 60; ++i)
        editor.timerCallback();
}

void measureSize (int width, int height)
{
    OlvanProcessor processor;
    OlvanEditor editor (processor);
    editor.setSize (width, height);
    bringToLife (processor, editor);
    std::printf ("%d x %d\n", editor.getWidth(), editor.getHeight());

    auto image = windowImage (editor);
    const auto paintWindow = [&]
    {
        juce::Graphics g (image);
        editor.paintEntireComponent (g, true);
    };

    // Opened as a click opens it, in front of every other child.
    auto& library = *editor.presetBrowser;
    editor.togglePresetBrowser();
    const auto [closed, open] = medianMillisecondsInTurn ({ [&] { library.setVisible (false); },
                                                            [&] { library.setVisible (true); } },
                                                          paintWindow);
    library.setVisible (false);
    report ("whole window", closed);

    report ("  editor's own paint", medianMilliseconds ([&]
    {
        juce::Graphics g (image);
        editor.paint (g);
    }));

    report ("    faceplate as drawn by paint", medianMilliseconds ([&]
    {
        juce::Graphics g (image);
        g.fillAll (juce::Colours::black);
        editor.paintFaceplate (g);
    }));

    report ("    faceplate stretched from the picture", medianMilliseconds ([&]
    {
        juce::Graphics g (image);
        g.fillAll (juce::Colours::black);
        g.drawImage (editor.faceplate, 0, 0, width, height, 0, 50, editor.faceplate.getWidth(), 955, false);
    }));

    report ("  ten knobs", medianMilliseconds ([&]
    {
        juce::Graphics g (image);

        for (auto* knob : { &editor.reductionKnob, &editor.gainKnob, &editor.inputKnob, &editor.outputKnob,
                            &editor.mixKnob, &editor.sidechainKnob, &editor.linkKnob, &editor.characterKnob,
                            &editor.attackKnob, &editor.releaseKnob })
        {
            const juce::Graphics::ScopedSaveState saved (g);
            g.setOrigin (knob->getPosition());
            knob->paintEntireComponent (g, true);
        }
    }));

    report ("  needle meter", medianMilliseconds ([&]
    {
        juce::Graphics g (image);
        const juce::Graphics::ScopedSaveState saved (g);
        g.setOrigin (editor.meter->getPosition());
        editor.meter->paintEntireComponent (g, true);
    }));

    library.setVisible (true);
    report ("whole window, preset library open", open);
    report ("  preset library's paint, its picture kept", medianMilliseconds ([&]
    {
        juce::Graphics g (image);
        const juce::Graphics::ScopedSaveState saved (g);
        g.setOrigin (library.getPosition());
        library.paint (g);
    }));
    report ("  the same, its picture drawn afresh", medianMilliseconds ([&]
    {
        processor.setCurrentProgram (processor.getCurrentProgram() == 0 ? 1 : 0);
        juce::Graphics g (image);
        const juce::Graphics::ScopedSaveState saved (g);
        g.setOrigin (library.getPosition());
        library.paint (g);
    }));
    std::printf ("  library open / closed: %.2f\n", open / closed);
}
} // namespace

int main()
{
    const juce::ScopedJuceInitialiser_GUI juceRuntime;
    std::printf ("Median of %d frames, software renderer\n", framesPerMeasurement);

    for (const auto& size : { juce::Point<int> { 1450, 955 }, juce::Point<int> { 760, 501 }, juce::Point<int> { 1740, 1146 } })
        measureSize (size.x, size.y);

    return 0;
}
