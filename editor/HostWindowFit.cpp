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

    return content.getLocalArea (window, window->getLocalBounds()).withZeroOrigin();
}

void HostWindowFit::componentMovedOrResized (juce::Component&, bool, bool wasResized)
{
    if (! wasResized)
        return;

    if (const auto area = windowArea(); area.has_value() && content.getBounds() != *area)
        content.setBounds (*area);
}
