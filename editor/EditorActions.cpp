#include "OlvanEditor.h"

// What the window's controls do. None of them begins or ends a change gesture or an undo
// transaction: their parameter changes join whatever transaction is open, and the knobs'
// attachments open one at the start of every drag.

// A knob moved, by the user or following its parameter: its value box on the faceplate follows.
void OlvanEditor::knobValueChanged()
{
    repaint();
}

// The box already shows the choice; the knobs follow the loaded values through their attachments.
void OlvanEditor::presetBoxChanged()
{
    const auto selectedId = presetBox.getSelectedId();

    if (selectedId <= 0)
        return;

    processorRef.loadPreset (selectedId - 1);
}

void OlvanEditor::stepPreset (bool forwards)
{
    if (forwards)
        processorRef.nextPreset();
    else
        processorRef.previousPreset();

    syncPresetBox();
}

void OlvanEditor::togglePresetBrowser()
{
    if (presetBrowser == nullptr)
        return;

    const auto open = ! presetBrowser->isVisible();
    presetBrowser->setAlwaysOnTop (open);
    presetBrowser->setVisible (open);

    if (open)
    {
        presetBrowser->toFront (true);
        presetBrowser->grabKeyboardFocus();
        presetBrowser->repaint();
    }

    repaint();
}

void OlvanEditor::toggleFavourite()
{
    processorRef.toggleCurrentFavourite();
    repaint();
}

// Re-syncs even when the slot was already active and nothing changed.
void OlvanEditor::selectSlot (int slot)
{
    processorRef.selectABSlot (slot);
    syncABButtons();
    syncPresetBox();
}

// The restored values reach the knobs and the hidden boxes through their attachments; the
// current preset, the favourites and the comparison slots stay as they are.
void OlvanEditor::undoLastChange()
{
    processorRef.undoManager.undo();
}

void OlvanEditor::redoLastChange()
{
    processorRef.undoManager.redo();
}

// Sets a choice parameter from its selector button, telling the host only when the index changes,
// and mirrors it in the hidden box without notification, so the box's attachment does not write
// the parameter a second time.
void OlvanEditor::selectChoice (const juce::String& parameterId, int index, juce::ComboBox& hiddenBox)
{
    if (auto* choice = dynamic_cast<juce::AudioParameterChoice*> (processorRef.parameterState.getParameter (parameterId)))
        *choice = index;

    hiddenBox.setSelectedItemIndex (index, juce::dontSendNotification);
    repaint();
}

void OlvanEditor::choosePreset (int presetIndex)
{
    if (! processorRef.loadPreset (presetIndex))
        return;

    syncPresetBox();

    if (presetBrowser != nullptr)
    {
        presetBrowser->setVisible (false);
        presetBrowser->setAlwaysOnTop (false);
    }
}
