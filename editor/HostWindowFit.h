#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

// Keeps a plug-in window's content at the size of the host's window that holds it. The content
// asks for a size by resizing itself; the host answers by resizing its window to that size, to
// another one, or not at all. A refusal, or another size given while the request is being
// answered, does not reach the content on its own: once the host has answered, the content takes
// the size its window has.
class HostWindowFit : private juce::ComponentListener
{
public:
    explicit HostWindowFit (juce::Component& contentToFit);
    ~HostWindowFit() override;

    // The area the host's window gives the content, in the content's own coordinates (the
    // content may be scaled for the display); nothing when the content is not the whole of a
    // window on the desktop.
    std::optional<juce::Rectangle<int>> windowArea() const;

private:
    // Called once the content's parent has seen the new size, and so after the host's answer.
    void componentMovedOrResized (juce::Component&, bool wasMoved, bool wasResized) override;

    juce::Component& content;

    JUCE_DECLARE_NON_COPYABLE (HostWindowFit)
};
