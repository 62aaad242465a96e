#include "HostWindowFit.h"

HostWindowFit::HostWindowFit (juce::Component& contentToFit)
    : content (contentToFit)
{
    content.addComponentListener (this);
}

HostWindowFit::~HostWindowFit()
{
    content.removeComponentListener (this);
}

std::optional<juce::Rectangle<int>> HostWindowFit::windowArea() const
{
    auto* window = content.getParentComponent();

    if (window == nullptr || ! window->isOnDesktop() || ! content.getPosition().isOrigin())
        return std::nullopt;

    // On a scaled display the content's whole pixels seldom scale to whole pixels of the window,
    // and the framework rounds the scaled content up to whole pixels. Each side takes the most
    // pixels that so fill the window's, or where none do, the fewest that cover it: rounding the
    // window's side up instead would grow the content by a pixel on every round trip through the host.
    const auto windowBounds = window->getLocalBounds();
    const auto exact = content.getLocalArea (window, windowBounds.toFloat());
    const auto inner = exact.getLargestIntegerWithin().withZeroOrigin();
    const auto outer = exact.getSmallestIntegerContainer().withZeroOrigin();
    const auto innerScaled = window->getLocalArea (&content, inner);

    return juce::Rectangle<int> (innerScaled.getWidth() == windowBounds.getWidth() ? inner.getWidth() : outer.getWidth(),
                                 innerScaled.getHeight() == windowBounds.getHeight() ? inner.getHeight() : outer.getHeight());
}

void HostWindowFit::componentMovedOrResized (juce::Component&, bool, bool wasResized)
{
    if (! wasResized)
        return;

    if (const auto area = windowArea(); area.has_value() && content.getBounds() != *area)
        content.setBounds (*area);
}
