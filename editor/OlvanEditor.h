#pragma once

#include "FaceplateCache.h"
#include "HostWindowFit.h"
#include "NorvelPresetBrowser.h"
#include "OlvanLookAndFeel.h"
#include "OlvanMeter.h"
#include "OlvanProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <optional>
#include <vector>

// The plug-in window: ten knobs bound to the float parameters, the preset box, the buttons that
// catch clicks over the faceplate art, three hidden mirrors of "mode", "meter" and "bypass", the
// needle meter and the preset library overlay.
//
// The members are declared in the order they must be built and, reversed, torn down: the
// look-and-feel before every component (it outlives them), each attachment after the control it
// binds (it goes first), the overlay after every other component (it goes before them).
class OlvanEditor : public juce::AudioProcessorEditor, private juce::Timer
{
public:
    explicit OlvanEditor (OlvanProcessor& processorToEdit);
    ~OlvanEditor() override;

    void paint (juce::Graphics&) override;

    // The background: the faceplate picture's shown rows stretched over the whole window.
    void paintFaceplate (juce::Graphics&);
    void resized() override;

    // The host has resized the window around the editor.
    void parentSizeChanged() override;

    // The meter timer's tick, thirty times a second; public so that it can be driven directly.
    void timerCallback() override;

    // Past this bound the animation phase drops whole periods of the knobs' pulse.
    static constexpr float animationPhaseBound = 32768.0f;
    static float wrapAnimationPhase (float phase);

    // Brings the preset box and the A and B toggles into line with the processor, without
    // notifying the controls, then repaints.
    void syncPresetBox();
    void syncABButtons();

    // Loads a preset picked in the overlay; the overlay closes only when the load succeeds.
    void choosePreset (int presetIndex);
    void togglePresetBrowser();

    // Brings a requested size onto the window's aspect ratio and into its limits, applies it,
    // and when save is set stores the size the window ends at on the processor's state tree for
    // the next window: the host may answer with another size than the one asked for, or none.
    void applySize (int width, int height, bool save);

    // The size buttons: the next larger (direction above 0) or smaller of the four step widths,
    // saved for the next window; nothing at either end of the range.
    void stepSize (int direction);

    // The gear button's popup: the screen sizes, and "POWER ON", ticked while not bypassed.
    juce::PopupMenu createSettingsMenu() const;
    void showSettingsMenu();

    // What the popup's choice does: nothing when it was dismissed (0), for an id without an
    // entry, or when the window has gone in the meantime.
    static void handleSettingsMenuResult (juce::Component::SafePointer<OlvanEditor> window, int id);

    OlvanProcessor& processorRef;
    std::unique_ptr<OlvanLookAndFeel> lookAndFeel;
    std::unique_ptr<OlvanMeter> meter;

    juce::Slider reductionKnob, gainKnob, inputKnob, outputKnob, mixKnob;
    juce::Slider sidechainKnob, linkKnob, characterKnob, attackKnob, releaseKnob;

    juce::ComboBox presetBox;
    juce::ComboBox modeBox;   // mirrors "mode"; never shown
    juce::ComboBox meterBox;  // mirrors "meter"; never shown

    juce::TextButton previousButton { "<" };
    juce::TextButton nextButton { ">" };
    juce::TextButton favouriteButton;
    juce::TextButton presetBrowserButton;
    juce::TextButton smallerButton;
    juce::TextButton largerButton;
    juce::TextButton stateAButton { "A" };
    juce::TextButton stateBButton { "B" };
    juce::TextButton undoButton { "UNDO" };
    juce::TextButton redoButton { "REDO" };
    juce::TextButton settingsButton;
    juce::TextButton compressButton;
    juce::TextButton limitButton;
    juce::TextButton meterReductionButton;
    juce::TextButton meterInputButton;
    juce::TextButton meterOutputButton;
    juce::TextButton bypassButton { "BYPASS" };  // mirrors "bypass"; never shown

    juce::Image faceplate;
    FaceplateCache faceplateCache;  // the faceplate stretched to the window's size
    float smoothedLevel = 0.0f;
    float smoothedReduction = 0.0f;
    float animationPhase = 0.0f;

    std::vector<std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment>> sliderAttachments;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ComboBoxAttachment> modeAttachment;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ComboBoxAttachment> meterAttachment;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment> bypassAttachment;
    std::unique_ptr<NorvelPresetBrowser> presetBrowser;  // while open, always on top: painted after every other child

private:
    void setupKnob (juce::Slider& knob, const juce::String& name);
    void setupInvisibleButton (juce::TextButton& button);

    // The preset box's item for the current program, 0 (no item) outside the preset list.
    int presetBoxIdOfCurrentProgram() const;
    void showActiveSlot (int activeSlot);

    // What the meter timer's tick does besides the meter: the preset box and the A and B toggles
    // follow the processor, the knobs' light, the needle and the preset name the bypass state
    // (which the constructor also shows once, before the first paint).
    void followPresetAndSlot();
    void showPowerState (bool bypassed);

    void restoreSavedSize();
    void saveSize (juce::Rectangle<int> area);
    bool answeringSizeChoice() const;
    void fitToScreen();
    void togglePower();
    void endOpenKnobDrags();

    // What the controls do; each control's callback calls one of these.
    void knobValueChanged();
    void presetBoxChanged();
    void stepPreset (bool forwards);
    void toggleFavourite();
    void selectSlot (int slot);
    void undoLastChange();
    void redoLastChange();
    void selectChoice (const juce::String& parameterId, int index, juce::ComboBox& hiddenBox);

    HostWindowFit hostWindowFit { *this };
    std::optional<juce::uint32> sizeChoiceTime;  // when a size was last chosen, in milliseconds

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OlvanEditor)
};
