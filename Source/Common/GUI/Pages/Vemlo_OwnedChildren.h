#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <utility>

/** The children a page or bar builds and owns: each made, placed, made visible in its parent and
    kept until the owner clears the list (the parent removes them from its children first). Deleted
    in reverse order of building. Message thread only. */
class VemloOwnedChildren
{
public:
    /** A new child of `parent` at `bounds`, made visible. */
    template <typename Child, typename... Args>
    Child* add(juce::Component& parent, juce::Rectangle<int> bounds, Args&&... args)
    {
        auto* child = new Child(std::forward<Args>(args)...);
        children.add(child);
        parent.addAndMakeVisible(child);
        child->setBounds(bounds);
        return child;
    }

    /** Takes `child`, built by the owner, as a child of `parent` at `bounds`, made visible. */
    template <typename Child> Child* adopt(juce::Component& parent, Child* child, juce::Rectangle<int> bounds)
    {
        children.add(child);
        parent.addAndMakeVisible(child);
        child->setBounds(bounds);
        return child;
    }

    /** Deletes every child. */
    void clear() { children.clear(); }

private:
    juce::OwnedArray<juce::Component> children;
};
