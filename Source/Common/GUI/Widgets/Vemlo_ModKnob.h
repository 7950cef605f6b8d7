#pragma once

#include "GUI/Widgets/Qorl_Component.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

class ConnectionTarget;
class ModuleIdentifierBase;
class QorlEditorInterface;
class VemloKnob;

/** A modulatable control of a module panel: a knob (plain or tempo-synced) with one to three
    modulation sockets under it, all aimed at one input of one module. Size 0, 2 or 3 is the knob's
    size style; the container is 45, 53 or 58 pixels square, the knob stands at (10, 0) and the 14 x 14
    sockets on the row d - 16: one centred; two with socket 0 on the right and socket 1 on the left;
    three at the left edge, the centre and the right edge.

    Its opacity and enablement are the knob's and the sockets' (the container keeps none of its own
    and repaints nothing); while frozen it passes none on. Owns the knob and the sockets. Message
    thread only. */
class VemloModKnob : public juce::Component, public QorlComponent
{
public:
    /** A plain knob of `parameterIndex` and `socketCount` (1..3) sockets on `destinationInput`. */
    VemloModKnob(juce::String name, QorlEditorInterface* editor, int parameterIndex, ModuleIdentifierBase* destination,
                 int destinationInput, int size, int socketCount, bool bipolar);
    /** The same with a knob that follows the tempo-sync parameter `syncParameterIndex`. */
    VemloModKnob(juce::String name, QorlEditorInterface* editor, int parameterIndex, int syncParameterIndex,
                 ModuleIdentifierBase* destination, int destinationInput, int size, int socketCount, bool bipolar);
    ~VemloModKnob() override;

    /** The container's square size for knob size 0, 2 or 3. */
    static int containerSizeOf(int size);

    /** Places the container at (x, y) and lays out the knob and the sockets inside it. */
    void setTopleft(int x, int y);

    void setOpacity(float opacity) override;
    void setEnablement(bool enabled) override;
    /** The knob's value bubble and the sockets' amount bubbles, hosted by `host`. */
    void setQorlPopupDisplayEnabled(bool enabled, juce::Component* host);
    /** The knob's range and interval (the fine knobs use 0, 1, 0.001). */
    void setRange(float minimum, float maximum, float interval);
    void setOpenAmountPopupPosition(int mode);

    int getNumSockets() const noexcept { return (int)sockets.size(); }
    ConnectionTarget& getSocket(int index) const { return *sockets[(size_t)index]; }

    void paint(juce::Graphics&) override {}

    /** The knob, for the panel to reach it (bypass look, display type, second parameter). */
    std::unique_ptr<VemloKnob> knob;

private:
    VemloModKnob(std::unique_ptr<VemloKnob> ownKnob, QorlEditorInterface* editor, ModuleIdentifierBase* destination,
                 int destinationInput, int size, int socketCount);

    int size;
    std::vector<std::unique_ptr<ConnectionTarget>> sockets;

    JUCE_DECLARE_NON_COPYABLE(VemloModKnob)
};
