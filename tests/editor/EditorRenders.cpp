#include "EditorTestSupport.h"
#include "PictureFiles.h"

// Pictures of the whole window for a person to look at, written into the build folder: with a
// signal moving the meter and lighting the knobs, bypassed, and with the preset library open.
// They assert nothing about the art.
namespace
{
using EditorRenders = EditorTest;
} // namespace

TEST_F (EditorRenders, WritesPicturesOfTheWindow)
{
    processor.toggleCurrentFavourite();
    processor.meterInputDb = -9.0f;
    processor.meterOutputDb = -6.0f;
    processor.meterGainReductionDb = 7.5f;
    auto& window = openEditor();

    const auto shoot = [&window] (const juce::String& what)
    {
        for (int tick = 0; tick < 30; ++tick)
            window.timerCallback();

        const auto size = juce::String (window.getWidth()) + "x" + juce::String (window.getHeight());
        return pictureFiles::writePng (window.createComponentSnapshot (window.getLocalBounds()), "screenshots",
                                       "editor-" + what + "-" + size + ".png");
    };

    for (const auto& size : { juce::Point<int> { 1450, 955 }, juce::Point<int> { 760, 501 }, juce::Point<int> { 1740, 1146 } })
    {
        window.setSize (size.x, size.y);
        setRealValue (processor, "mode", 1.0f);
        setRealValue (processor, "meter", 1.0f);
        EXPECT_TRUE (shoot ("playing"));

        setRealValue (processor, "bypass", 1.0f);
        EXPECT_TRUE (shoot ("bypassed"));
        setRealValue (processor, "bypass", 0.0f);

        window.togglePresetBrowser();
        EXPECT_TRUE (shoot ("library"));
        window.togglePresetBrowser();
    }
}
