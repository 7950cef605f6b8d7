#pragma once

#include "Editor/Qorl_GUIConnectionListener.h"
#include "GUI/Widgets/Qorl_Component.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class CableIdentifier;
class ConnectionAmountPopup;
class ModuleIdentifierBase;
class QorlEditorInterface;
class VemloSynthesizer;

/** The socket of one modulation destination: one input pin of one module position, holding at most
    one user cable. A source socket dragged onto it makes a cable; a cable dragged out of it moves
    to another socket or, let go elsewhere, is removed; a press on a connected socket opens the
    amount popup. While a drag hovers, the cable is made for real in the synthesizer (the sound
    changes at once); leaving undoes it and puts back a cable it displaced.

    The socket keeps no record of its own: it asks the synthesizer to make, remove or scale user
    cables and learns the result from the synthesizer's reports, which the editor's connection
    manager passes on inside the call that caused them. A connected socket shows the cable's source
    colour and a ring for the amount; an empty one a hole that lights while a cable is drawn.

    Drags need a juce::DragAndDropContainer among the socket's parents. Registers with the connection
    manager for its whole life; the editor and the destination identifier must outlive it; a cable
    that ends here stays in the synthesizer when the socket goes. Message thread only. */
class ConnectionTarget : public juce::Component,
                         public juce::DragAndDropTarget,
                         public QorlGUIConnectionListener,
                         public QorlComponent
{
public:
    /** The description of a drag that moves a cable out of a target socket. */
    static constexpr const char* dragDescription = "Connection Target";
    static constexpr int socketSize = 14;

    /** Socket `socketIndex` (0 or 1) of input `destinationInput` of `destinationModule`. */
    ConnectionTarget(QorlEditorInterface* editor, ModuleIdentifierBase* destinationModule, int destinationInput,
                     int socketIndex);
    ~ConnectionTarget() override;

    /** Bounds (x, y, 14, 14). */
    void setTopleft(int x, int y) { setBounds(x, y, socketSize, socketSize); }
    /** Whether the amount slider shows a value bubble, and which component hosts the popup and the
        bubble (null: the desktop). */
    void setPopupDisplayEnabled(bool enabled, juce::Component* host);
    /** Where the popup opens: 0 with the amount line level with the socket, 1 above, 2 level with
        the popup's top, 3 below. */
    virtual void setOpenAmountPopupPosition(int position) { popupPosition = position; }
    int getOpenAmountPopupPosition() const noexcept { return popupPosition; }

    /** Scales this socket's cable in the synthesizer to `amount` (-1..1); nothing without a cable. */
    void SetAmount(float amount);
    /** Deletes the amount popup, if one is open. */
    void closeAmountPopup();
    /** The source of this socket's cable when it was last dragged out (null and -1 after a release
        elsewhere); changes nothing. */
    void getLastConnectionAndZero(ModuleIdentifierBase*& source, int& output) const;

    /** The input pin this socket feeds, its module and its index among the pin's sockets. */
    ModuleIdentifierBase* getDestinationModule() const noexcept { return destinationModule; }
    int getDestinationInput() const noexcept { return destinationInput; }
    int getSocketIndex() const noexcept { return socketIndex; }
    bool isConnected() const noexcept { return connected; }
    CableIdentifier* getCable() const noexcept { return cable; }
    float getAmount() const noexcept { return amount; }
    juce::Colour getCableColour() const noexcept { return cableColour; }
    bool isHighlighted() const noexcept { return highlighted; }
    ConnectionAmountPopup* getAmountPopup() const noexcept { return amountPopup.get(); }
    /** The ring frame 0..127 the amount shows. */
    int getRingFrame() const noexcept;
    /** A new 24 x 24 image of the socket in its cable colour, alphas times 0.6: the drag image. */
    juce::Image createSnapshot() const;

    void mouseEnter(const juce::MouseEvent& event) override;
    void mouseExit(const juce::MouseEvent& event) override;
    void mouseDown(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;
    void paint(juce::Graphics& g) override;

    // QorlGUIConnectionListener
    void update() override;
    void ConnectionAdded(CableIdentifier* cable, bool showAmountPopup) override;
    void ConnectionRemoved(int destinationModuleId, int destinationInput, int socketIndex) override;
    void highlight(bool on) override;

    // juce::DragAndDropTarget: "Connection Source" and "Connection Target" drags.
    bool isInterestedInDragSource(const SourceDetails& details) override;
    void itemDragEnter(const SourceDetails& details) override;
    void itemDragExit(const SourceDetails& details) override;
    void itemDropped(const SourceDetails& details) override;

private:
    VemloSynthesizer* synthesizer() const;
    /** Takes `newCable` (null: none) with its colour and amount. */
    void take(CableIdentifier* newCable);
    /** Makes the cable here from (source, output) with `newAmount`, disconnecting first; the
        report has reached the socket when it returns. */
    void connect(ModuleIdentifierBase* source, int output, float newAmount);
    /** Removes this socket's cable, if any; the report has reached the socket when it returns. */
    void disconnect();
    /** Saves the present cable as displaced by a hover and removes it. */
    void saveAndDisconnect();
    void showAmountPopup();

    QorlEditorInterface* editor;
    juce::Image snapshotImage, ringImage, holeImage;
    ModuleIdentifierBase* destinationModule;
    bool connected = false;
    juce::Colour cableColour { juce::Colours::black };
    bool dragInside = false;
    std::unique_ptr<ConnectionAmountPopup> amountPopup;
    CableIdentifier* cable = nullptr;
    float amount = 0.0f;
    ModuleIdentifierBase* lastConnectionSource = nullptr;
    int lastConnectionOutput = 0;
    bool displacedCableSaved = false;
    ModuleIdentifierBase* displacedSource = nullptr;
    int displacedOutput = 0;
    float displacedAmount = 0.0f;
    bool liveConnected = false;
    bool popupDisplayEnabled = false;
    juce::Component* popupHost = nullptr;
    int destinationInput;
    int socketIndex;
    bool highlighted = false;
    int popupPosition = 0;
    bool restoreOwnArmed = true;
    bool suppressDrag = false;

    JUCE_DECLARE_NON_COPYABLE(ConnectionTarget)
};
