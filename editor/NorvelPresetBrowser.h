#pragma once

#include "OlvanProcessor.h"
#include "PresetBrowserCache.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <vector>

// The preset library overlay: every factory preset by name in five category columns; a click on
// a name reports the pick, "CERRAR" hides the overlay.
class NorvelPresetBrowser : public juce::Component
{
public:
    NorvelPresetBrowser (OlvanProcessor& processor, std::function<void (int)> onPresetChosen);
    ~NorvelPresetBrowser() override;

    void mouseUp (const juce::MouseEvent&) override;
    bool keyPressed (const juce::KeyPress&) override;

    // Copies the kept picture of the overlay, drawing it afresh first when the size, the
    // highlighted preset or the display's pixels have changed.
    void paint (juce::Graphics&) override;

    // Draws the whole overlay straight into g, in its own coordinates, with the given program's
    // row highlighted.
    void paintContent (juce::Graphics& g, int highlightedProgram) const;

    const PresetBrowserCache& pictureCache() const noexcept { return picture; }

    // The tab a preset belongs in, 0 to 4, from its category alone.
    static int classifyPresetCategory (const Preset& preset);

    // Where painting and picking place things, worked out from the overlay's size alone. The
    // content scales with the width; the row pitch also follows the height, within limits.
    struct Layout
    {
        float scale;
        juce::Rectangle<float> closeBox;
        float columnWidth;
        float rowsTop;
        float rowPitch;

        float columnLeft (int column) const noexcept;
        juce::Rectangle<float> row (int column, int entry) const noexcept;
    };

    static Layout layoutFor (int width, int height) noexcept;

private:
    OlvanProcessor& processorRef;
    std::function<void (int)> onPresetChosen;
    std::array<std::vector<int>, 5> tabs;
    PresetBrowserCache picture;
};
