#pragma once

// Hears, through the editor's fan-out, every change of the parameters it is registered for, in the
// order the parameter manager reported them: what a widget sent comes back here in its sending
// order once the message loop has run.

#include "Editor/Qorl_EditorInterface.h"
#include "Editor/Qorl_GUIParameterListener.h"

#include <initializer_list>
#include <ostream>
#include <utility>
#include <vector>

namespace gui
{
class ParameterRecorder : public QorlGUIParameterListener
{
public:
    struct Change
    {
        int index;
        float value;
        bool operator==(const Change& other) const { return index == other.index && value == other.value; }
    };

    ParameterRecorder(QorlEditorInterface& editorInterface, std::initializer_list<int> parameterIndices)
        : ParameterRecorder(editorInterface, std::vector<int>(parameterIndices))
    {
    }
    ParameterRecorder(QorlEditorInterface& editorInterface, std::vector<int> parameterIndices)
        : editor(editorInterface), indices(std::move(parameterIndices))
    {
        for (const int index : indices)
            editor.AddParameterListener(index, this);
    }
    ~ParameterRecorder() override
    {
        for (const int index : indices)
            editor.RemoveParameterListener(index, this);
    }

    void update() override {}
    void SetParameterFromFilter(int index, float value, float) override { changes.push_back({ index, value }); }
    void SetMidiLearnMode(bool) override {}
    void SetAssignedCC(int, int, bool) override {}
    void removeAssignedCC(int, int, bool) override {}
    void updateAssignedCC() override {}

    std::vector<Change> changes;

private:
    QorlEditorInterface& editor;
    std::vector<int> indices;
};

inline std::ostream& operator<<(std::ostream& out, const ParameterRecorder::Change& change)
{
    return out << "{" << change.index << ", " << change.value << "}";
}
} // namespace gui
