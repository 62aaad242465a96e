/*
 * Builds the plug-in window in its constructor. The ten knobs are set up from one binding table,
 * and the preset box is filled from the processor's preset list. Two hidden combo boxes and a
 * hidden toggle carry "mode", "meter" and "bypass" through parameter attachments, transparent
 * buttons are wired to the editor's actions, and the preset overlay is created last and hidden.
 * The constructor ends by laying out the children, syncing the A/B toggles and the preset box with
 * the processor and starting a 30 Hz timer. The destructor stops that timer and ends any knob drag
 * still open while the attachments are alive.
 */
#include "OlvanEditor.h"

#include "EditorSizes.h"
#include "EditorStyle.h"
#include "NorvelBinaryData.h"

namespace
{
// One knob's setup. The pointer to member lets a single table drive the name, drag defaults,
// component ID and attachment of every knob.
struct KnobBinding
{
    juce::Slider OlvanEditor::*knob;
    const char* name;
    const char* componentId;
    // Must name a parameter in processorRef.parameterState, since the attachment is built from it.
    const char* parameterId;
    double doubleClickValue;  // the parameter's default, in its own units
};

// The ten knobs in member order.
const KnobBinding knobBindings[] {
    { &OlvanEditor::reductionKnob, "PEAK REDUCTION", "peak-reduction-knob", "reduction", 37.0 },
    { &OlvanEditor::gainKnob, "GAIN", "gain-knob", "gain", 8.0 },
    { &OlvanEditor::inputKnob, "INPUT", "input-knob", "input", 0.0 },
    { &OlvanEditor::outputKnob, "OUTPUT", "output-knob", "output", 0.0 },
    { &OlvanEditor::mixKnob, "MIX", "mix-knob", "mix", 100.0 },
    { &OlvanEditor::sidechainKnob, "SIDECHAIN HPF", "sidechain-knob", "sidechain", 80.0 },
    { &OlvanEditor::linkKnob, "STEREO LINK", "link-knob", "link", 100.0 },
    { &OlvanEditor::characterKnob, "ANALOG CHARACTER", "character-knob", "character", 42.0 },
    { &OlvanEditor::attackKnob, "ATTACK FEEL", "attack-knob", "attack", 50.0 },
    { &OlvanEditor::releaseKnob, "RELEASE FEEL", "release-knob", "release", 60.0 },
};

// Mouse travel in pixels over a knob's full range: the two large knobs need a longer drag than the
// rest.
constexpr int largeKnobDragDistance = 220;
constexpr int smallKnobDragDistance = 180;

// The faceplate shows rows 50 to 1004 of this picture.
juce::Image decodeFaceplate()
{
    // An embedded PNG that fails to decode leaves an invalid juce::Image rather than throwing.
    return juce::ImageFileFormat::loadFrom (BinaryData::norvel_faceplate_skin_premium_png,
                                            static_cast<size_t> (BinaryData::norvel_faceplate_skin_premium_pngSize));
}
} // namespace

OlvanEditor::OlvanEditor (OlvanProcessor& processorToEdit)
    : juce::AudioProcessorEditor (processorToEdit),
      processorRef (processorToEdit),
      lookAndFeel (std::make_unique<OlvanLookAndFeel>()),
      meter (std::make_unique<OlvanMeter>())
{
    // Set before any child is built so each picks it up; the destructor resets it to nullptr
    // before the look-and-feel member is destroyed.
    setLookAndFeel (lookAndFeel.get());
    setOpaque (true);
    setResizable (true, true);
    setResizeLimits (windowSizeLimits::minimumWidth, windowSizeLimits::minimumHeight,
                     windowSizeLimits::maximumWidth, windowSizeLimits::maximumHeight);

    // getConstrainer can return null, hence the check before fixing the aspect ratio.
    if (auto* boundsConstrainer = getConstrainer())
        boundsConstrainer->setFixedAspectRatio (windowAspectRatio);

    // resized() is called again at the end of the constructor, once every child exists, so the
    // final layout does not rest on any layout pass here.
    restoreSavedSize();

    faceplate = decodeFaceplate();
    addAndMakeVisible (*meter);

    // Three passes over the table: styling and adding each knob, then its default value, then its
    // ID and attachment.
    for (const auto& binding : knobBindings)
        setupKnob (this->*binding.knob, binding.name);

    for (const auto& binding : knobBindings)
        (this->*binding.knob).setDoubleClickReturnValue (true, binding.doubleClickValue,
                                                         juce::ModifierKeys (juce::ModifierKeys::altModifier));

    // This must come after setupKnob, which gives every knob the smaller distance.
    reductionKnob.setMouseDragSensitivity (largeKnobDragDistance);
    gainKnob.setMouseDragSensitivity (largeKnobDragDistance);

    for (const auto& binding : knobBindings)
    {
        auto& knob = this->*binding.knob;
        knob.setComponentID (binding.componentId);
        // The attachment syncs the knob to the parameter when it is built; onValueChange is set
        // only afterwards, so that first sync does not call knobValueChanged.
        sliderAttachments.push_back (std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (
            processorRef.parameterState, binding.parameterId, knob));
        knob.onValueChange = [this] { knobValueChanged(); };
    }

    // Item ids are list index + 1, because a ComboBox id of 0 means no selection;
    // presetBoxIdOfCurrentProgram relies on this mapping.
    for (const auto& preset : processorRef.presets)
        presetBox.addItem (preset.name, presetBox.getNumItems() + 1);

    presetBox.setComponentID ("preset-box");
    presetBox.onChange = [this] { presetBoxChanged(); };
    // The box only shows the preset name; mouse clicks pass through it to whatever lies beneath.
    presetBox.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (presetBox);

    // Ids start at 1, the numbering that ComboBoxAttachment maps onto the parameter's choice
    // indices from 0.
    modeBox.addItemList ({ "COMPRESS", "LIMIT" }, 1);
    meterBox.addItemList ({ "GAIN REDUCTION", "INPUT", "OUTPUT" }, 1);
    // Transparent text, so these mirror boxes never show even though they exist.
    modeBox.setColour (juce::ComboBox::textColourId, juce::Colours::transparentBlack);
    meterBox.setColour (juce::ComboBox::textColourId, juce::Colours::transparentBlack);

    modeAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ComboBoxAttachment> (
        processorRef.parameterState, "mode", modeBox);
    meterAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ComboBoxAttachment> (
        processorRef.parameterState, "meter", meterBox);

    compressButton.setComponentID ("compress-button");
    limitButton.setComponentID ("limit-button");
    meterReductionButton.setComponentID ("meter-reduction-button");
    meterInputButton.setComponentID ("meter-input-button");
    meterOutputButton.setComponentID ("meter-output-button");

    // Every one of these gets transparent colours and is added as a child; their actions are wired
    // below.
    for (auto* button : { &previousButton, &nextButton, &favouriteButton, &stateAButton, &stateBButton,
                          &undoButton, &redoButton, &smallerButton, &settingsButton, &largerButton,
                          &presetBrowserButton, &compressButton, &limitButton, &meterReductionButton,
                          &meterInputButton, &meterOutputButton })
        setupInvisibleButton (*button);

    previousButton.onClick = [this] { stepPreset (false); };
    nextButton.onClick = [this] { stepPreset (true); };

    presetBrowserButton.setComponentID ("preset-browser-button");
    presetBrowserButton.setName ("Open preset library");
    presetBrowserButton.onClick = [this] { togglePresetBrowser(); };

    // The window's first keyboard focus, and where the focus goes back when the library overlay
    // closes: Return there opens the library rather than stepping to another preset.
    presetBrowserButton.setExplicitFocusOrder (1);

    favouriteButton.setComponentID ("favourite-button");
    favouriteButton.setName ("Favourite preset");
    favouriteButton.onClick = [this] { toggleFavourite(); };

    stateAButton.setComponentID ("state-a-button");
    stateBButton.setComponentID ("state-b-button");
    // A click does not flip these toggles; their lit state comes only from showActiveSlot.
    stateAButton.setClickingTogglesState (false);
    stateBButton.setClickingTogglesState (false);
    stateAButton.onClick = [this] { selectSlot (0); };
    stateBButton.onClick = [this] { selectSlot (1); };

    undoButton.onClick = [this] { undoLastChange(); };
    redoButton.onClick = [this] { redoLastChange(); };

    smallerButton.setName ("Smaller interface");
    largerButton.setName ("Larger interface");
    smallerButton.setComponentID ("smaller-interface-button");
    largerButton.setComponentID ("larger-interface-button");
    smallerButton.onClick = [this] { stepSize (-1); };
    largerButton.onClick = [this] { stepSize (1); };
    settingsButton.onClick = [this] { showSettingsMenu(); };
    settingsButton.setComponentID ("settings-button");

    compressButton.onClick = [this] { selectChoice ("mode", 0, modeBox); };
    limitButton.onClick = [this] { selectChoice ("mode", 1, modeBox); };
    meterReductionButton.onClick = [this] { selectChoice ("meter", 0, meterBox); };
    meterInputButton.onClick = [this] { selectChoice ("meter", 1, meterBox); };
    meterOutputButton.onClick = [this] { selectChoice ("meter", 2, meterBox); };

    // The toggle must flip on click for the attachment to carry its state to "bypass".
    bypassButton.setClickingTogglesState (true);
    bypassAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (
        processorRef.parameterState, "bypass", bypassButton);

    // A window opened while bypassed shows no light, needle or name from its first frame on.
    showPowerState (bypassButton.getToggleState());

    // Added after every other child, so it is the top child and covers the whole window when
    // shown; it stays hidden until togglePresetBrowser.
    presetBrowser = std::make_unique<NorvelPresetBrowser> (processorRef,
                                                           [this] (int presetIndex) { choosePreset (presetIndex); });
    presetBrowser->setComponentID ("preset-browser");
    addAndMakeVisible (*presetBrowser);
    presetBrowser->setVisible (false);

    // Lays out every child now that all exist, then pulls the slot and program from the processor
    // once before the first timer tick.
    resized();
    syncABButtons();
    syncPresetBox();
    startTimerHz (30);
}

OlvanEditor::~OlvanEditor()
{
    // Stopped first, so no tick runs against members being torn down.
    stopTimer();
    setLookAndFeel (nullptr);
    endOpenKnobDrags();
}

// A knob still held when the window closes ends its drag here, while its attachment still
// listens, so the host sees the end of every gesture it saw begin.
void OlvanEditor::endOpenKnobDrags()
{
    for (const auto& binding : knobBindings)
    {
        auto& knob = this->*binding.knob;

        // A negative thumb index means the knob is not being dragged.
        if (knob.getThumbBeingDragged() < 0)
            continue;

        const auto now = juce::Time::getCurrentTime();
        // A synthetic single-click release at the knob's origin, with the knob as both event and
        // originating component and the current time as its timestamps.
        const juce::MouseEvent release (juce::Desktop::getInstance().getMainMouseSource(), {}, {},
                                        juce::MouseInputSource::defaultPressure,
                                        juce::MouseInputSource::defaultOrientation,
                                        juce::MouseInputSource::defaultRotation,
                                        juce::MouseInputSource::defaultTiltX, juce::MouseInputSource::defaultTiltY,
                                        &knob, &knob, now, {}, now, 1, true);
        knob.mouseUp (release);
    }
}

void OlvanEditor::setupKnob (juce::Slider& knob, const juce::String& name)
{
    knob.setName (name);
    knob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    // No value text; dragging either horizontally or vertically turns the knob.
    knob.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    knob.setMouseDragSensitivity (smallKnobDragDistance);
    // Fixed-distance dragging: the change follows mouse travel, not drag speed.
    knob.setVelocityBasedMode (false);
    knob.setScrollWheelEnabled (true);
    knob.setOpaque (false);
    addAndMakeVisible (knob);
}

// The buttons draw nothing: the faceplate and its painting show them, the buttons catch clicks.
void OlvanEditor::setupInvisibleButton (juce::TextButton& button)
{
    button.setColour (juce::TextButton::buttonColourId, juce::Colours::transparentBlack);
    button.setColour (juce::TextButton::buttonOnColourId, juce::Colours::transparentBlack);
    button.setColour (juce::TextButton::textColourOffId, juce::Colours::transparentBlack);
    button.setColour (juce::TextButton::textColourOnId, juce::Colours::transparentBlack);
    addAndMakeVisible (button);
}

// A current program outside the preset list (a restored state may carry any index) selects no
// item; the box then shows no name.
int OlvanEditor::presetBoxIdOfCurrentProgram() const
{
    const auto program = processorRef.getCurrentProgram();
    // Casting to unsigned rejects negatives as well: -1 becomes a huge value and falls outside the
    // list, giving 0. Program 3 of ten presets gives id 4.
    const auto inList = static_cast<unsigned> (program) < static_cast<unsigned> (processorRef.presets.size());
    return inList ? program + 1 : 0;
}

void OlvanEditor::syncPresetBox()
{
    // dontSendNotification keeps presetBoxChanged from running when the box only follows the
    // processor.
    presetBox.setSelectedId (presetBoxIdOfCurrentProgram(), juce::dontSendNotification);
    repaint();
}

void OlvanEditor::showActiveSlot (int activeSlot)
{
    // Slot 0 or 1 lights exactly one toggle; any other value lights neither.
    stateAButton.setToggleState (activeSlot == 0, juce::dontSendNotification);
    stateBButton.setToggleState (activeSlot == 1, juce::dontSendNotification);
}

void OlvanEditor::syncABButtons()
{
    // activeABSlot is atomic and is loaded once here.
    showActiveSlot (processorRef.activeABSlot.load());
    repaint();
}
