#pragma once

#include "Common/GUI/Panels/Vemlo_PanelControl.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstddef>
#include <memory>
#include <vector>

class QorlComponent;
class QorlEditorInterface;
class VemloModuleComponent;

/** Builds a module panel's controls from rows of VemloPanelControl and owns them: each control is
    made, bound to its parameter (the row's index plus the offset of the panel's module), placed,
    added to the panel as a visible child and, unless its row says otherwise, registered in the
    panel's fading list. Modulation knobs and sockets modulate the panel's own module.

    The panel keeps one as a member, declared after nothing it builds on, and reaches the controls
    by their row number (in building order across every build call). Owned by the panel; the panel
    and the editor outlive it. Message thread only. */
class VemloPanelControls
{
public:
    /** Controls for `panel`; sliders take `colour`. */
    VemloPanelControls(VemloModuleComponent& panel, QorlEditorInterface* editor, juce::Colour colour);
    ~VemloPanelControls();

    /** Builds `count` rows, their parameter indices shifted by `parameterOffset`. */
    void build(const VemloPanelControl* rows, std::size_t count, int parameterOffset);
    template <std::size_t count> void build(const VemloPanelControl (&rows)[count], int parameterOffset)
    {
        build(rows, count, parameterOffset);
    }

    /** The value-bubble switch and host, passed to every control that shows bubbles: knobs,
        sliders, faders, sockets and the equaliser displays. Labels, switches, combo boxes and the
        filter response are not told. */
    void setPopupDisplay(bool enabled, juce::Component* host);
    /** The enablement of every control of `kind`. */
    void setEnablementOf(VemloPanelControl::Kind kind, bool enabled);

    int size() const noexcept { return (int)controls.size(); }
    /** The control built from row `row`. */
    juce::Component& operator[](int row) const { return *controls[(std::size_t)row].component; }
    /** The same, as its class; null when it is not one. */
    template <typename Control> Control* get(int row) const
    {
        return juce::isPositiveAndBelow(row, size()) ? dynamic_cast<Control*>(&(*this)[row]) : nullptr;
    }
    VemloPanelControl::Kind kindOf(int row) const { return controls[(std::size_t)row].kind; }
    /** The parameter index row `row` was bound to, -1 for none. */
    int parameterOf(int row) const { return controls[(std::size_t)row].parameter; }
    /** The look part of row `row`, the one the fading list holds. */
    QorlComponent* lookOf(int row) const { return controls[(std::size_t)row].look; }

private:
    struct Control
    {
        std::unique_ptr<juce::Component> component;
        QorlComponent* look;
        VemloPanelControl::Kind kind;
        int parameter;
    };
    Control make(const VemloPanelControl& row, int parameterOffset) const;

    VemloModuleComponent& panel;
    QorlEditorInterface* editor;
    juce::Colour colour;
    std::vector<Control> controls;

    JUCE_DECLARE_NON_COPYABLE(VemloPanelControls)
};
