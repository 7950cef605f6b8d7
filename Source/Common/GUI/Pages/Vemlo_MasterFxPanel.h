#pragma once

#include "GUI/Widgets/Qorl_Panel.h"

#include <memory>

class QorlEditorInterface;
class VemloMasterFxSlot;

/** The "Effects" page: the three master-effect slots of the shared effect voice side by side
    (slots 17, 18, 19 for chains 0, 1, 2), each initialised from the preset manager as it is placed.
    The page exists whether or not it is open, so its controls keep following their parameters.
    Owned by the page selector of the main panel; the editor outlives it. Message thread only. */
class VemloMasterFxPanel : public QorlPanel
{
public:
    static constexpr int numSlots = 3;
    static constexpr int firstSlot = 17;
    /** The page paints this much of its width; the slots cover x 6 to 983. */
    static constexpr int paintedWidth = 990;

    explicit VemloMasterFxPanel(QorlEditorInterface* editor);
    ~VemloMasterFxPanel() override;

    /** Passes the value-bubble switch and host to the three slots, in slot order. */
    void setPopupDisplayEnabled(bool enabled, juce::Component* host) override;
    void paint(juce::Graphics& g) override;

    VemloMasterFxSlot& getSlot(int index) const;

private:
    QorlEditorInterface* editor;
    std::unique_ptr<VemloMasterFxSlot> slots[numSlots];
};
