#pragma once

#include "Common/GUI/Pages/Vemlo_OwnedChildren.h"
#include "Editor/Qorl_EditorInterface.h"
#include "GUI/Widgets/Qorl_Panel.h"
#include "GUI/Widgets/Qorl_PortTextFilter.h"

#include <juce_gui_basics/juce_gui_basics.h>

class MidiCCEditor;
class Qorl2dButton;
class QorlComboBox;
class VemloLabel;

/** The "Control" page: the MIDI controller table on the left; in the middle the OSC settings (the
    host and port the OSC sender sends every parameter change to, the port the OSC receiver listens
    on, Connect and Disconnect, a message line, and an "Apple Remote" choice that does nothing); on
    the right the OSC address of the control the player last used, with a Copy button.

    The page keeps no OSC state but the texts: whether the receiver runs is asked each time, and
    the Connect button says what is true after every attempt: "connected to <port>" while the
    receiver listens, "Connect" otherwise. Port fields take only 1..65535. The sender's fields are
    passed on as the player types, never while one of them is empty.

    Owns its children; registers as an OSC text listener for its life. The editor and its OSC
    receiver and sender must outlive it. Message thread only. */
class VemloControlPanel : public QorlPanel,
                          public juce::ComboBox::Listener,
                          public juce::Button::Listener,
                          public OSCTextListener,
                          public juce::TextEditor::Listener
{
public:
    static constexpr const char* portErrorText = "Unable to open port, use another port";
    static constexpr const char* noControlText = "Select a Knob";

    explicit VemloControlPanel(QorlEditorInterface* editor);
    ~VemloControlPanel() override;

    void paint(juce::Graphics& g) override;
    /** Nothing: the "Apple Remote" choice is not used. */
    void comboBoxChanged(juce::ComboBox* box) override;
    /** Copy, Connect and Disconnect. */
    void buttonClicked(juce::Button* button) override;
    /** The address display shows "/" followed by the path. */
    void SetCurrentOSCText(juce::String path) override;
    /** Passes the sender's fields to the sender and keeps the receiver's port text. */
    void textEditorTextChanged(juce::TextEditor& field) override;
    void textEditorReturnKeyPressed(juce::TextEditor&) override {}
    void textEditorEscapeKeyPressed(juce::TextEditor&) override {}
    void textEditorFocusLost(juce::TextEditor&) override {}

    MidiCCEditor& getControllerTable() const noexcept { return *controllerTable; }
    juce::TextEditor& getOutHostField() const noexcept { return *outHostField; }
    juce::TextEditor& getOutPortField() const noexcept { return *outPortField; }
    juce::TextEditor& getInPortField() const noexcept { return *inPortField; }
    Qorl2dButton& getConnectButton() const noexcept { return *connectButton; }
    Qorl2dButton& getDisconnectButton() const noexcept { return *disconnectButton; }
    Qorl2dButton& getCopyButton() const noexcept { return *copyButton; }
    QorlComboBox& getAppleRemoteBox() const noexcept { return *appleRemote; }
    juce::String getInfo() const;
    juce::String getOscAddress() const;
    /** The text Copy put on the clipboard last (empty until then). */
    const juce::String& getCopiedText() const noexcept { return copiedText; }

private:
    VemloLabel* addLabel(const juce::String& name, const juce::String& text, juce::Justification justification,
                         float height, juce::Rectangle<int> bounds, bool white);
    juce::TextEditor* addField(const juce::String& name, const juce::String& text, juce::Rectangle<int> bounds,
                               bool plain);
    void connect();
    void disconnect();
    /** "connected to <port>" while the receiver listens, else "Connect". */
    void showConnection();

    QorlEditorInterface* editor;
    VemloOwnedChildren children;
    MidiCCEditor* controllerTable = nullptr;
    QorlComboBox* appleRemote = nullptr;
    Qorl2dButton* connectButton = nullptr;
    Qorl2dButton* disconnectButton = nullptr;
    juce::TextEditor* inPortField = nullptr;
    VemloLabel* oscAddress = nullptr;
    juce::String inPortText { "5123" };
    juce::String outHostText, outPortText;
    juce::TextEditor* outHostField = nullptr;
    juce::TextEditor* outPortField = nullptr;
    Qorl2dButton* copyButton = nullptr;
    VemloLabel* info = nullptr;
    QorlPortTextFilter portFilter;
    juce::String copiedText;

    JUCE_DECLARE_NON_COPYABLE(VemloControlPanel)
};
