#pragma once

// A parameter-bound, learnable control as the widgets of the library are built: registered with the
// editor under its index for its whole life, its learn operations handed to the overlay host. It
// records the values and refreshes it receives.

#include "Editor/Qorl_EditorInterface.h"
#include "Editor/Qorl_GUIParameterListener.h"
#include "GUI/Widgets/Qorl_MidiLearnOverlayHost.h"
#include "Parameters/ParameterManagerBaseInterface.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace gui
{
class BoundControl : public juce::Component, public QorlGUIParameterListener
{
public:
    struct Value
    {
        int index;
        float value;
        float mapped;
    };

    BoundControl(QorlEditorInterface& editorInterface, int parameterIndex)
        : editor(editorInterface), index(parameterIndex),
          learn(*this, &editor, index, editor.getParameterManagerInterface()->getParamInfo(index))
    {
        setSize(40, 30);
        editor.AddParameterListener(index, this);
    }
    ~BoundControl() override { editor.RemoveParameterListener(index, this); }

    void update() override
    {
        ++updates;
        shown = editor.GetParameterFromFilter(index);
    }
    void SetParameterFromFilter(int i, float value, float mapped) override
    {
        values.push_back({ i, value, mapped });
        shown = value;
    }
    void SetMidiLearnMode(bool on) override { learn.setLearnMode(on); }
    void SetAssignedCC(int, int cc, bool repaint) override { learn.setAssigned(cc, repaint); }
    void removeAssignedCC(int, int, bool repaint) override { learn.removeAssigned(repaint); }
    void updateAssignedCC() override { learn.reloadAssigned(); }
    void resized() override { learn.controlResized(); }

    MidiLearnToggleButton* overlay() const { return learn.getOverlay(); }

    QorlEditorInterface& editor;
    const int index;
    QorlMidiLearnOverlayHost learn;
    std::vector<Value> values;
    int updates = 0;
    float shown = -1.0f;
};
} // namespace gui
