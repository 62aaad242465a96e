/*
 * Checks where the editor places its children at several window sizes, and that the mirror
 * controls stay off the window while the preset overlay keeps its place in the stacking order. A
 * name-to-child table lets the placement table name members by string. Each placement is checked
 * after a detour through another size, so the layout is worked out afresh for it. The second test
 * runs through four sizes twice: once with the overlay hidden, and once with it open after the
 * corner resizer has been pushed in front of it.
 */
#include "EditorTestSupport.h"

#include <map>
#include <string>

namespace
{
// Maps a member name to that child of the given window; at() throws std::out_of_range for a name
// missing from the table, so a misspelt entry in placements fails the test instead of checking
// some other child.
juce::Component& child (OlvanEditor& window, const std::string& member)
{
    // Built anew on every call from the window passed in, so every pointer belongs to that window;
    // meter and presetBrowser are owned through smart pointers and are reached with get().
    const std::map<std::string, juce::Component*> children {
        { "previousButton", &window.previousButton },
        { "presetBox", &window.presetBox },
        { "nextButton", &window.nextButton },
        { "presetBrowserButton", &window.presetBrowserButton },
        { "favouriteButton", &window.favouriteButton },
        { "stateAButton", &window.stateAButton },
        { "stateBButton", &window.stateBButton },
        { "undoButton", &window.undoButton },
        { "redoButton", &window.redoButton },
        { "smallerButton", &window.smallerButton },
        { "settingsButton", &window.settingsButton },
        { "largerButton", &window.largerButton },
        { "reductionKnob", &window.reductionKnob },
        { "meter", window.meter.get() },
        { "gainKnob", &window.gainKnob },
        { "compressButton", &window.compressButton },
        { "limitButton", &window.limitButton },
        { "meterReductionButton", &window.meterReductionButton },
        { "meterInputButton", &window.meterInputButton },
        { "meterOutputButton", &window.meterOutputButton },
        { "inputKnob", &window.inputKnob },
        { "outputKnob", &window.outputKnob },
        { "mixKnob", &window.mixKnob },
        { "sidechainKnob", &window.sidechainKnob },
        { "linkKnob", &window.linkKnob },
        { "characterKnob", &window.characterKnob },
        { "attackKnob", &window.attackKnob },
        { "releaseKnob", &window.releaseKnob },
        { "presetBrowser", window.presetBrowser.get() },
    };
    return *children.at (member);
}

// One expected rectangle for one child at one window size, as set by setSize before the check.
struct Placement
{
    int windowWidth, windowHeight;
    // A key of the table in child().
    const char* member;
    // Compared with the child's getBounds(), so it is in the window's own coordinates.
    juce::Rectangle<int> bounds;
};

// At the reference size every child sits exactly on its reference rectangle. At other sizes
// each number is scaled and rounded on its own, so neighbours may overlap by a pixel.
const Placement placements[] {
    { 1450, 955, "previousButton", { 515, 35, 55, 62 } },
    { 1450, 955, "presetBox", { 568, 35, 316, 62 } },
    { 1450, 955, "nextButton", { 883, 35, 55, 62 } },
    { 1450, 955, "presetBrowserButton", { 568, 35, 316, 62 } },
    { 1450, 955, "favouriteButton", { 971, 35, 48, 56 } },
    { 1450, 955, "stateAButton", { 1036, 36, 47, 52 } },
    { 1450, 955, "stateBButton", { 1083, 36, 40, 52 } },
    { 1450, 955, "undoButton", { 1145, 35, 52, 54 } },
    { 1450, 955, "redoButton", { 1198, 35, 45, 54 } },
    { 1450, 955, "smallerButton", { 1243, 36, 32, 48 } },
    { 1450, 955, "settingsButton", { 1275, 36, 32, 48 } },
    { 1450, 955, "largerButton", { 1307, 36, 32, 48 } },
    { 1450, 955, "reductionKnob", { 96, 228, 228, 228 } },
    { 1450, 955, "meter", { 383, 150, 680, 335 } },
    { 1450, 955, "gainKnob", { 1124, 228, 228, 228 } },
    { 1450, 955, "compressButton", { 550, 508, 196, 49 } },
    { 1450, 955, "limitButton", { 745, 508, 154, 49 } },
    { 1450, 955, "meterReductionButton", { 559, 581, 149, 50 } },
    { 1450, 955, "meterInputButton", { 708, 581, 125, 50 } },
    { 1450, 955, "meterOutputButton", { 833, 581, 135, 50 } },
    { 1450, 955, "inputKnob", { 51, 715, 118, 118 } },
    { 1450, 955, "outputKnob", { 226, 715, 118, 118 } },
    { 1450, 955, "mixKnob", { 394, 715, 118, 118 } },
    { 1450, 955, "sidechainKnob", { 568, 715, 118, 118 } },
    { 1450, 955, "linkKnob", { 736, 715, 118, 118 } },
    { 1450, 955, "characterKnob", { 903, 715, 118, 118 } },
    { 1450, 955, "attackKnob", { 1084, 715, 118, 118 } },
    { 1450, 955, "releaseKnob", { 1265, 715, 118, 118 } },
    { 1450, 955, "presetBrowser", { 45, 120, 1360, 790 } },

    { 760, 501, "previousButton", { 270, 18, 29, 33 } },
    { 760, 501, "presetBox", { 298, 18, 166, 33 } },
    { 760, 501, "favouriteButton", { 509, 18, 25, 29 } },
    { 760, 501, "smallerButton", { 652, 19, 17, 25 } },   // overlaps settingsButton by one pixel
    { 760, 501, "settingsButton", { 668, 19, 17, 25 } },
    { 760, 501, "reductionKnob", { 50, 120, 120, 120 } },
    { 760, 501, "meter", { 201, 79, 356, 176 } },
    { 760, 501, "gainKnob", { 589, 120, 120, 120 } },
    { 760, 501, "compressButton", { 288, 267, 103, 26 } },
    { 760, 501, "inputKnob", { 27, 375, 62, 62 } },
    { 760, 501, "releaseKnob", { 663, 375, 62, 62 } },
    { 760, 501, "presetBrowser", { 24, 63, 713, 414 } },

    { 1200, 790, "meter", { 317, 124, 563, 277 } },
    { 1200, 790, "inputKnob", { 42, 591, 98, 98 } },
    { 1200, 790, "presetBrowser", { 37, 99, 1126, 654 } },

    { 1740, 1146, "meter", { 460, 180, 816, 402 } },
    { 1740, 1146, "reductionKnob", { 115, 274, 274, 274 } },
    { 1740, 1146, "compressButton", { 660, 610, 235, 59 } },  // overlaps limitButton by one pixel
    { 1740, 1146, "limitButton", { 894, 610, 185, 59 } },
    { 1740, 1146, "presetBrowser", { 54, 144, 1632, 948 } },

    // sx = 0.7: x and width scale to 360.5 and 38.5, and go to the even neighbours.
    { 1015, 668, "previousButton", { 360, 24, 38, 43 } },
};

using EditorLayout = EditorTest;
} // namespace

// Each placement is checked on its own, with a message naming the member and the size, so one
// wrong rectangle does not hide the others.
TEST_F (EditorLayout, PlacesEveryChildOnItsScaledReferenceRectangle)
{
    auto& window = openEditor();

    // Come to each size from another one, so no placement is left over from before.
    for (const auto& placement : placements)
    {
        // No placement uses 1000 x 659, so the next setSize always changes the size and forces a
        // fresh layout, even where neighbouring placements share a size; a setSize to the size
        // already held would leave the old placement standing.
        window.setSize (1000, 659);
        window.setSize (placement.windowWidth, placement.windowHeight);
        EXPECT_EQ (child (window, placement.member).getBounds(), placement.bounds)
            << placement.member << " at " << placement.windowWidth << " x " << placement.windowHeight;
    }
}

TEST_F (EditorLayout, MirrorsStayOffTheWindowAndTheOverlayInFront)
{
    auto& window = openEditor();
    auto& overlay = *window.presetBrowser;
    // The index of the closed overlay among the window's children, taken before any resize, so the
    // hidden overlay can later be shown not to have moved.
    const auto hiddenPlace = window.getIndexOfChildComponent (&overlay);

    // Resizes through four sizes, then checks that each mirror has no parent, is not a desktop
    // window and has empty bounds.
    const auto checkAfterResizes = [&]
    {
        // Ends at 1450 x 955, the reference size, so the window leaves each pass at the size it
        // opened with.
        for (const auto& size : { juce::Point<int> { 760, 501 }, juce::Point<int> { 1740, 1146 },
                                  juce::Point<int> { 1200, 790 }, juce::Point<int> { 1450, 955 } })
            window.setSize (size.x, size.y);

        for (juce::Component* mirror : { static_cast<juce::Component*> (&window.modeBox), static_cast<juce::Component*> (&window.meterBox),
                                         static_cast<juce::Component*> (&window.bypassButton) })
        {
            EXPECT_EQ (mirror->getParentComponent(), nullptr) << mirror->getName();
            EXPECT_FALSE (mirror->isOnDesktop()) << mirror->getName();
            EXPECT_TRUE (mirror->getBounds().isEmpty()) << mirror->getBounds().toString();
        }
    };

    // First pass, with the overlay closed: the resizes must leave it hidden and at its recorded
    // index.
    checkAfterResizes();
    EXPECT_FALSE (overlay.isVisible());
    EXPECT_EQ (window.getIndexOfChildComponent (&overlay), hiddenPlace);

    // Opening the overlay makes it the last child, which is the frontmost one.
    window.togglePresetBrowser();
    ASSERT_EQ (window.getChildren().getLast(), &overlay);

    // The corner resizer stays on top of the ordinary children, as the open overlay does; bring
    // it in front of the overlay, as the framework may.
    for (auto* component : window.getChildren())
        if (dynamic_cast<juce::ResizableCornerComponent*> (component) != nullptr)
            component->toFront (false);

    // Confirms the resizer now stands in front of the overlay, so the check after the resizes
    // shows that laying out brings the open overlay to the front again.
    ASSERT_NE (window.getChildren().getLast(), &overlay);
    checkAfterResizes();
    EXPECT_TRUE (overlay.isVisible());
    // After the resizes the open overlay is again the last child, in front of the resizer.
    EXPECT_EQ (window.getChildren().getLast(), &overlay);
}
