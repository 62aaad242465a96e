#include "OlvanEditor.h"

#include "EditorSizes.h"

namespace
{
// The popup's result ids; 0 is the framework's "dismissed without a choice".
constexpr int fitToScreenId = 5;
constexpr int powerOnId = 10;

struct NamedSize
{
    int id;
    const char* text;
    int width, height;
};

// "Standard" asks for 633 rows; the size rules make it 632 at that width.
constexpr NamedSize namedSizes[] {
    { 1, "Compact - 760 x 501", 760, 501 },
    { 2, "Standard - 960 x 633", 960, 633 },
    { 3, "Large - 1200 x 790", 1200, 790 },
    { 4, "Extra large - 1450 x 955", 1450, 955 },
};
} // namespace

// The popup marks no current size; "POWER ON" is ticked while the plug-in is not bypassed.
juce::PopupMenu OlvanEditor::createSettingsMenu() const
{
    juce::PopupMenu screenSizes;

    for (const auto& size : namedSizes)
        screenSizes.addItem (size.id, size.text);

    screenSizes.addItem (fitToScreenId, "Fit to screen");

    juce::PopupMenu menu;
    menu.addSubMenu ("SCREEN SIZE", screenSizes);
    menu.addSeparator();
    menu.addItem (powerOnId, "POWER ON", true, ! bypassButton.getToggleState());
    return menu;
}

// Opens at the gear button with the framework's own look and returns at once; the choice
// arrives later, when the window may already be gone.
void OlvanEditor::showSettingsMenu()
{
    const juce::Component::SafePointer<OlvanEditor> window (this);
    createSettingsMenu().showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&settingsButton),
                                        [window] (int id) { handleSettingsMenuResult (window, id); });
}

void OlvanEditor::handleSettingsMenuResult (juce::Component::SafePointer<OlvanEditor> window, int id)
{
    if (window == nullptr || id == 0)
        return;

    for (const auto& size : namedSizes)
        if (id == size.id)
            window->applySize (size.width, size.height, true);

    if (id == fitToScreenId)
        window->fitToScreen();
    else if (id == powerOnId)
        window->togglePower();
}

// Sized from the display the system marks as main, which need not be the one showing the window.
void OlvanEditor::fitToScreen()
{
    if (const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay())
    {
        const auto request = fitToScreenRequest (display->userArea);
        applySize (request.x, request.y, true);
    }
}

// The hidden button flips at once and "bypass" follows as one complete gesture. Without the
// parameter nothing flips, so the window never shows a bypass that the audio does not have.
void OlvanEditor::togglePower()
{
    if (auto* bypass = processorRef.parameterState.getParameter ("bypass"))
    {
        const auto wasBypassed = bypassButton.getToggleState();
        bypassButton.setToggleState (! wasBypassed, juce::dontSendNotification);
        bypass->beginChangeGesture();
        bypass->setValueNotifyingHost (wasBypassed ? 0.0f : 1.0f);
        bypass->endChangeGesture();
    }

    repaint();
}
