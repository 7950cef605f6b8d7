#pragma once

// Finding what a player sees: components of a kind in a window's tree, the showing button with a
// text, the front-most modal window (an open menu or dialog).

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

namespace e2e
{
template <typename Kind>
void collect(juce::Component& root, std::vector<Kind*>& found, const std::function<bool(Kind&)>& wanted)
{
    if (auto* match = dynamic_cast<Kind*>(&root); match != nullptr && (!wanted || wanted(*match)))
        found.push_back(match);
    for (auto* child : root.getChildren())
        collect(*child, found, wanted);
}

/** Every component of `Kind` under `root` (itself included) for which `wanted` holds. */
template <typename Kind> std::vector<Kind*> findAll(juce::Component& root, std::function<bool(Kind&)> wanted = {})
{
    std::vector<Kind*> found;
    collect(root, found, wanted);
    return found;
}

/** The first such component, or null. */
template <typename Kind> Kind* findFirst(juce::Component& root, std::function<bool(Kind&)> wanted = {})
{
    const auto found = findAll<Kind>(root, std::move(wanted));
    return found.empty() ? nullptr : found.front();
}

/** The showing button under `root` whose text is `text`, or null. */
inline juce::Button* findButton(juce::Component& root, const juce::String& text)
{
    return findFirst<juce::Button>(root, [&](juce::Button& b) { return b.isShowing() && b.getButtonText() == text; });
}

/** The modal component in front (an open menu, dialog or picker), or null. */
inline juce::Component* frontModal()
{
    return juce::Component::getCurrentlyModalComponent();
}

/** A point of `panel` where the panel itself, not a child, takes the mouse; (-1, -1) if none. */
inline juce::Point<int> backgroundPoint(juce::Component& panel)
{
    for (int y = 4; y < panel.getHeight(); y += 3)
        for (int x = 4; x < panel.getWidth(); x += 3)
            if (panel.getComponentAt(x, y) == &panel)
                return { x, y };
    return { -1, -1 };
}
} // namespace e2e
