#pragma once

#include "Editor/Qorl_EditorInterface.h"
#include "Parameters/ParameterInfo.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <utility>

/** What a tempo-synced knob and a tempo-synced bar slider share over their widget `Widget` (a
    QorlKnob): the widget also follows a sync parameter, and while sync is on its value bubble names
    a tempo division in place of the value. `Derived` gives `divisionOf(double value)`, the division
    of a value, and `syncOn(float value)`, whether a sync value means on. Registered with the editor
    under both indices for its whole life. Message thread only. */
template <typename Derived, typename Widget> class VemloTempoSynced : public Widget
{
public:
    bool isSynced() const noexcept { return synced; }
    int getSyncParameterIndex() const noexcept { return syncParameterIndex; }

    /** The value, and sync from the sync parameter. */
    void update() override
    {
        Widget::update();
        if (auto* editor = this->getEditor())
            synced = Derived::syncOn(editor->GetParameterFromFilter(syncParameterIndex));
    }
    /** The parameter's value as the widget takes it; the sync parameter's sets sync and nothing else. */
    void SetParameterFromFilter(int index, float value, float mappedValue) override
    {
        if (index == this->getParameterIndex())
            Widget::SetParameterFromFilter(index, value, mappedValue);
        else if (index == syncParameterIndex)
            synced = Derived::syncOn(value);
    }
    using Widget::getTextFromValue;
    /** The division while synced, else the value in real units with the row's unit. */
    juce::String getTextFromValue(double value, double mappedValue) override
    {
        if (synced)
            return Derived::divisionOf(value);
        const auto* row = this->getParameterInfo();
        return juce::String(mappedValue, 3) + " " + (row != nullptr ? juce::String(row->unitText) : juce::String());
    }

protected:
    /** The widget made of `widgetArguments`, following `syncIndex` too. */
    template <typename... Arguments>
    explicit VemloTempoSynced(int syncIndex, Arguments&&... widgetArguments)
        : Widget(std::forward<Arguments>(widgetArguments)...), syncParameterIndex(syncIndex)
    {
        // The binding removes this registration with its others when the widget goes.
        this->getBinding().follow(syncParameterIndex);
    }

    /** Row k of `table` for values from k / N (in single precision) up to the next row's bound; below
        0 the first row, from (N - 1) / N on the last. */
    template <int N> static const char* divisionIn(const char* const (&table)[N], double value)
    {
        for (int k = N - 1; k > 0; --k)
            if (value >= (double)((float)k / (float)N))
                return table[k];
        return table[0];
    }

private:
    int syncParameterIndex;
    bool synced = false;
};
