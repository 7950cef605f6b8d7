/*
 * Builds a page of widgets at fixed pixel positions and turns its buttons and text fields into
 * calls on the OSC sender and receiver. Both are fetched through the editor at each use, and
 * either of them, or the editor itself, may be null, so each use is guarded. Edits to the sender's
 * host and port go straight to the client, while the receiver's port waits in `inPortText` until
 * `connect()` hands it to the server. After an attempt, `showConnection()` reads the state back
 * from the server instead of relying on the result code. The address display is fed separately,
 * through the listener registered in the constructor.
 */
#include "Common/GUI/Pages/Vemlo_ControlPanel.h"

#include "Common/GUI/Widgets/Vemlo_Label.h"
#include "GUI/Widgets/Qorl_ComboBox.h"
#include "GUI/Widgets/Qorl_MidiCCEditor.h"
#include "GUI/Widgets/Qorl_PageButtons.h"
#include "Synthesizer/OscClient.h"
#include "Synthesizer/OscServerInterface.h"
#include "Utils/Qorl_Status.h"

namespace
{
const juce::Justification centredLeft = juce::Justification::centredLeft;

/** Whether there is a system clipboard to copy to. */
bool hasClipboard()
{
#if JUCE_LINUX
    // X's clipboard needs the display the program was started on; without one JUCE would try a
    // display of its own choosing.
    return juce::SystemStats::getEnvironmentVariable("DISPLAY", {}).isNotEmpty();
#else
    return true;
#endif
}
} // namespace

// The texts are fetched before the fields that show them are made. Without a client the sender's
// fields start empty; without a server the receiver's field keeps the default from the header,
// "5123".
VemloControlPanel::VemloControlPanel(QorlEditorInterface* editorInterface) : editor(editorInterface)
{
    OscClient* client = editor != nullptr ? editor->getOscClient() : nullptr;
    OscServerInterface* server = editor != nullptr ? editor->getOscServerInterface() : nullptr;

    controllerTable = children.add<MidiCCEditor>(*this, { 6, 6, 586, 181 }, editor);
    controllerTable->setTopleft(6, 6);
    controllerTable->updateContent();

    if (client != nullptr)
        outHostText = client->getCurrentIpAddress();
    addLabel("OSC Out IP:", "OSC Out IP:", centredLeft, 10.0f, { 601, 10, 100, 20 }, true);
    outHostField = addField("addressEditor", outHostText, { 681, 10, 100, 20 }, false);

    if (client != nullptr)
        outPortText = client->getCurrentPortAddress();
    addLabel("OSC Out Port:", "OSC Out Port:", centredLeft, 10.0f, { 601, 35, 100, 20 }, true);
    outPortField = addField("portEditor", outPortText, { 681, 35, 100, 20 }, true);
    // `false` leaves ownership with the page: one `portFilter` member serves both port fields, so
    // neither may delete it.
    outPortField->setInputFilter(&portFilter, false);

    if (server != nullptr)
        inPortText = server->getCurrentPortAddress();
    addLabel("OSC In port", "OSC In Port:", centredLeft, 10.0f, { 601, 65, 100, 20 }, true);
    inPortField = addField("OSC port edit", inPortText, { 681, 65, 100, 20 }, true);
    inPortField->setInputFilter(&portFilter, false);

    connectButton = children.add<Qorl2dButton>(*this, { 681, 95, 100, 20 }, juce::String());
    // The button is made without a text, and this call gives it its first one. It has to come
    // after `connectButton` is set, which it dereferences.
    showConnection();
    connectButton->addListener(this);
    disconnectButton = children.add<Qorl2dButton>(*this, { 681, 120, 100, 20 }, "Disconnect");
    disconnectButton->setButtonText("Disconnect");
    disconnectButton->addListener(this);
    if (editor != nullptr)
        editor->addOSCTextListener(this);

    info = addLabel("info", {}, centredLeft, 10.0f, { 601, 140, 180, 20 }, false);

    addLabel("Apple Remote", "Apple Remote", centredLeft, 10.0f, { 601, 160, 100, 20 }, true);
    appleRemote = children.add<QorlComboBox>(*this, { 681, 160, 100, 20 }, "apple remote", false);
    appleRemote->setEditableText(false);
    appleRemote->setJustificationType(juce::Justification::centred);
    appleRemote->addListener(this);
    appleRemote->addItem("Off", 1);
    appleRemote->addItem("On", 2);
    appleRemote->addItem("Exclusive", 3);
    appleRemote->setSelectedId(1, juce::sendNotificationAsync);

    addLabel("OSC Port", "Click a control to see \nits OSC control name", juce::Justification::topLeft, 12.0f,
             { 840, 35, 150, 60 }, true);
    oscAddress = addLabel("OSC Box", noControlText, centredLeft, 12.0f, { 802, 95, 176, 20 }, false);
    // Fixed white: the faded caption grey would hardly show on the box behind it.
    oscAddress->setTextColour(juce::Colours::white, true);
    copyButton = children.add<Qorl2dButton>(*this, { 865, 135, 60, 20 }, "Copy");
    copyButton->setButtonText("Copy");
    copyButton->addListener(this);
}

VemloControlPanel::~VemloControlPanel()
{
    // Unregisters first, so that no address update can reach `oscAddress` once the children are
    // gone.
    if (editor != nullptr)
        editor->removeOSCTextListener(this);
    removeAllChildren();
    // Cleared by hand because `portFilter` is declared after `children` and so would be destroyed
    // before it, leaving the port fields with a dangling filter pointer.
    children.clear();
}

VemloLabel* VemloControlPanel::addLabel(const juce::String& name, const juce::String& text,
                                        juce::Justification justification, float height,
                                        juce::Rectangle<int> bounds, bool white)
{
    auto* label = children.add<VemloLabel>(*this, bounds, name, text, justification, height);
    if (white)
        label->setColour(juce::Label::textColourId, juce::Colours::white);
    return label;
}

juce::TextEditor* VemloControlPanel::addField(const juce::String& name, const juce::String& text,
                                              juce::Rectangle<int> bounds, bool plain)
{
    auto* field = children.add<juce::TextEditor>(*this, bounds, name);
    field->setMultiLine(false);
    // Plain fields lose their outline, focus outline and shadow; the others keep the look and
    // feel's colours.
    if (plain)
        for (const int id : { juce::TextEditor::outlineColourId, juce::TextEditor::focusedOutlineColourId,
                              juce::TextEditor::shadowColourId })
            field->setColour(id, juce::Colours::transparentBlack);
    // The text is set silently and before the listener is added: `textEditorTextChanged()`
    // dereferences both sender fields, which are still null while the first ones are being built.
    field->setText(text, false);
    field->addListener(this);
    return field;
}

juce::String VemloControlPanel::getInfo() const
{
    return info->getText();
}

juce::String VemloControlPanel::getOscAddress() const
{
    return oscAddress->getText();
}

void VemloControlPanel::paint(juce::Graphics& g)
{
    g.setColour(juce::Colour(41, 41, 41));
    g.fillRect(0, 0, 990, getHeight());
    g.setColour(juce::Colour(56, 56, 56));
    g.fillRoundedRectangle(794.0f, 6.0f, 190.0f, 181.0f, 4.0f);
    g.fillRoundedRectangle(598.0f, 6.0f, 190.0f, 181.0f, 4.0f);
    g.setColour(juce::Colour(65, 65, 65));
    // The box behind the OSC address: it starts at x = 800, two pixels left of the label's 802,
    // and both end at 978.
    g.fillRoundedRectangle(800.0f, 95.0f, 178.0f, 20.0f, 4.0f);
}

void VemloControlPanel::comboBoxChanged(juce::ComboBox*)
{
    // The "Apple Remote" choice is kept by the box alone: nothing stores, sends or reads it.
}

void VemloControlPanel::buttonClicked(juce::Button* button)
{
    if (button == copyButton)
    {
        // Kept before the clipboard check, so `getCopiedText()` reports the text even where there
        // is no clipboard. Until a control has been used, that text is the "Select a Knob"
        // placeholder.
        copiedText = oscAddress->getText();
        if (hasClipboard())
            juce::SystemClipboard::copyTextToClipboard(copiedText);
    }
    else if (button == connectButton)
        connect();
    else if (button == disconnectButton)
        disconnect();
}

// Doubles as "change port": with the receiver already running, a click moves it to the port now in
// `inPortText`; otherwise it starts the receiver and switches the sender on.
void VemloControlPanel::connect()
{
    OscServerInterface* server = editor != nullptr ? editor->getOscServerInterface() : nullptr;
    OscClient* client = editor != nullptr ? editor->getOscClient() : nullptr;
    if (server == nullptr)
        return;
    const bool wasRunning = server->isOscServerEnabled();
    int result = QorlStatus::oscPortNotAvailable;
    if (wasRunning)
        result = server->changePortAddress(inPortText.toRawUTF8());
    else
    {
        result = server->enableOscServer(inPortText.toRawUTF8());
        // Switched on before the result is looked at; the failure branch below switches it off
        // again if the receiver did not start.
        if (client != nullptr)
            client->setEnabled(1);
    }
    if (result == QorlStatus::oscServerStarted)
        info->setText({}, juce::dontSendNotification);
    else
    {
        info->setText(portErrorText, juce::dontSendNotification);
        // A failed re-open stops the receiver too: the sender stops with it, as after Disconnect,
        // so nothing goes out while the button says "Connect".
        if (client != nullptr && !server->isOscServerEnabled())
            client->setEnabled(0);
    }
    // Runs after failures too: if the receiver is still listening after a failed change, the
    // button goes on naming the port the server reports.
    showConnection();
}

void VemloControlPanel::disconnect()
{
    OscServerInterface* server = editor != nullptr ? editor->getOscServerInterface() : nullptr;
    // With nothing running this leaves everything as it is, including an error message from a
    // failed Connect.
    if (server == nullptr || !server->isOscServerEnabled())
        return;
    server->disableOscServer();
    // `editor` needs no second check here, since a non-null `server` can only have come from it.
    if (OscClient* client = editor->getOscClient())
        client->setEnabled(0);
    info->setText({}, juce::dontSendNotification);
    showConnection();
}

void VemloControlPanel::showConnection()
{
    OscServerInterface* server = editor != nullptr ? editor->getOscServerInterface() : nullptr;
    const bool running = server != nullptr && server->isOscServerEnabled();
    // The port comes from the server, not from `inPortText`, which follows the typing: with 5123
    // open and 6000 typed, the button names the server's port until Connect is pressed.
    connectButton->setButtonText(running ? "connected to " + server->getCurrentPortAddress() : juce::String("Connect"));
    connectButton->repaint();
}

void VemloControlPanel::SetCurrentOSCText(juce::String path)
{
    // The path is expected without its leading slash: "a/b" is shown as "/a/b".
    oscAddress->setText("/" + path, juce::dontSendNotification);
}

void VemloControlPanel::textEditorTextChanged(juce::TextEditor& field)
{
    // Clearing the port to type 9000 passes nothing on while the field is empty, then "9", "90",
    // "900" and "9000" in turn.
    if (outHostField->isEmpty() || outPortField->isEmpty())
        return;
    OscClient* client = editor != nullptr ? editor->getOscClient() : nullptr;
    // Fields are told apart by the component names given in the constructor. Renaming a sender
    // field there alone would send its text to the last branch and overwrite the receiver's port.
    if (field.getName() == "addressEditor")
    {
        if (client != nullptr)
            client->changeIpAddress(field.getText());
    }
    else if (field.getName() == "portEditor")
    {
        if (client != nullptr)
            client->changePortAddress(field.getText());
    }
    else
        inPortText = field.getText();
}
