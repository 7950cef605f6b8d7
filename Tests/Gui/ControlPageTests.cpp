// The Control page over the real audio processor, its OSC receiver and sender: Connect and
// Disconnect and what the button says after each attempt, the port fields' filter, the sender's
// fields passed on as typed, and the OSC address of the control last used.

#include "Common/GUI/Pages/Vemlo_ControlPanel.h"
#include "Common/GUI/Vemlo_AudioProcessorEditor.h"
#include "Common/GUI/Widgets/Vemlo_Knob.h"
#include "GUI/Widgets/Qorl_PageButtons.h"
#include "Gui/GuiRig.h"
#include "Gui/WidgetMouse.h"
#include "Shell/OscPeers.h"
#include "Shell/ProcessorRig.h"
#include "Synthesizer/OscClient.h"
#include "Synthesizer/OscServer.h"

#include <gtest/gtest.h>

namespace
{
// Each test works the page as a user would, through text fields and button clicks, and then reads
// the outcome from independent places: the page's own texts, the enabled state and address held by
// the processor's OSC server and client, and the UDP port itself. The fixture owns processor,
// editor and page in that order, because the page is built on the editor and the editor comes from
// the processor. Button clicks and field listeners act through the message loop, so the helpers
// pump it before a test looks at the result.
class ControlPage : public ::testing::Test
{
protected:
    ControlPage()
        : editor(dynamic_cast<VemloAudioProcessorEditor*>(rig.processor->createEditor())),
          page(std::make_unique<VemloControlPanel>(editor.get()))
    {
        page->setBounds(0, 19, 990, 212);
    }
    // The page goes first because it was given a plain pointer to the editor. The server is
    // switched off last, while `rig` still holds the processor, so a port opened by one test is
    // not left bound for the next.
    ~ControlPage() override
    {
        page.reset();
        editor.reset();
        server().disableOscServer();
    }

    OscServer& server() { return *rig.processor->getOscServer(); }
    OscClient& client() { return *rig.processor->getOscClient(); }
    juce::String connectText() const { return page->getConnectButton().getButtonText(); }
    // triggerClick() only posts the click, so without the pump the checks after it would still see
    // the old state.
    void click(juce::Button& button)
    {
        button.triggerClick();
        gui::pump(10);
    }
    /** Types `text` into `field` as a player would: at the caret, through the field's filter. */
    void type(juce::TextEditor& field, const juce::String& text)
    {
        field.insertTextAtCaret(text);
        gui::pump(10); // the field tells its listeners on the message loop
    }
    // Selecting the old text first makes the insertion overwrite it. Otherwise the new digits
    // would join the old ones, and the filter would judge the combined number.
    void replace(juce::TextEditor& field, const juce::String& text)
    {
        field.selectAll();
        type(field, text);
    }

    // Members are built in this order and destroyed in reverse: the editor needs the processor,
    // and the page needs the editor.
    ProcessorRig rig;
    std::unique_ptr<VemloAudioProcessorEditor> editor;
    std::unique_ptr<VemloControlPanel> page;
};
} // namespace

TEST_F(ControlPage, ConnectOpensTheReceiverOnTheTypedPortAndDisconnectClosesIt)
{
    EXPECT_EQ(connectText(), "Connect");
    EXPECT_EQ(page->getInPortField().getText(), "5123");
    EXPECT_EQ(page->getOutHostField().getText(), "127.0.0.1");
    EXPECT_EQ(page->getOutPortField().getText(), "5124");

    // The shown default 5123 may be in use on the machine that runs the tests, so the connection
    // is made on a port found at run time.
    const int port = oscpeers::freeUdpPort();
    replace(page->getInPortField(), juce::String(port));
    click(page->getConnectButton());
    EXPECT_TRUE(server().isOscServerEnabled());
    EXPECT_TRUE(oscpeers::portIsBound(port));
    EXPECT_EQ(connectText(), "connected to " + juce::String(port));
    // Connecting from a stopped state switches the sender on together with the receiver;
    // Disconnect below switches both off.
    EXPECT_EQ(client().getEnabled(), 1);
    EXPECT_EQ(page->getInfo(), "");

    click(page->getDisconnectButton());
    EXPECT_FALSE(server().isOscServerEnabled());
    EXPECT_EQ(client().getEnabled(), 0);
    EXPECT_EQ(connectText(), "Connect");
    click(page->getDisconnectButton()); // not running: nothing
    EXPECT_EQ(connectText(), "Connect");
}

TEST_F(ControlPage, APortThatCannotBeOpenedLeavesConnectSayingSoWhetherTheReceiverRanOrNot)
{
    // Holds its port until the test ends, since both failing attempts below need the same port to
    // be occupied.
    oscpeers::PortHolder taken;
    replace(page->getInPortField(), juce::String(taken.port()));
    click(page->getConnectButton());
    EXPECT_FALSE(server().isOscServerEnabled());
    EXPECT_EQ(page->getInfo(), VemloControlPanel::portErrorText);
    EXPECT_EQ(connectText(), "Connect");
    EXPECT_EQ(client().getEnabled(), 0) << "set back after a failed first connection";

    // A working port clears the message; a failed re-open stops the receiver, the button says so,
    // and the sender stops with it (nothing goes out while the button offers "Connect").
    const int port = oscpeers::freeUdpPort();
    replace(page->getInPortField(), juce::String(port));
    click(page->getConnectButton());
    EXPECT_EQ(page->getInfo(), "");
    EXPECT_EQ(connectText(), "connected to " + juce::String(port));
    EXPECT_EQ(client().getEnabled(), 1);
    // The receiver is now running on `port`. The failed move does not fall back to that port: the
    // receiver ends up stopped.
    replace(page->getInPortField(), juce::String(taken.port()));
    click(page->getConnectButton());
    EXPECT_FALSE(server().isOscServerEnabled());
    EXPECT_EQ(page->getInfo(), VemloControlPanel::portErrorText);
    EXPECT_EQ(connectText(), "Connect");
    EXPECT_EQ(client().getEnabled(), 0);
}

TEST_F(ControlPage, AReceiverAlreadyRunningShowsAsConnectedAndConnectReopensIt)
{
    const int first = oscpeers::freeUdpPort();
    // The receiver is started behind the page's back, so the sender stays off. The test goes on
    // only if the call returns exactly this code.
    ASSERT_EQ(server().enableOscServer(juce::String(first).toRawUTF8()), -10215);
    // The fixture's page was built before the receiver started; a new one has to pick up the
    // running port while it is constructed.
    page = std::make_unique<VemloControlPanel>(editor.get());
    EXPECT_EQ(connectText(), "connected to " + juce::String(first));
    EXPECT_EQ(page->getInPortField().getText(), juce::String(first));

    const int second = oscpeers::freeUdpPort();
    replace(page->getInPortField(), juce::String(second));
    click(page->getConnectButton());
    EXPECT_TRUE(oscpeers::portIsBound(second));
    EXPECT_EQ(connectText(), "connected to " + juce::String(second));
    EXPECT_EQ(client().getEnabled(), 0) << "re-opening leaves the sender's switch alone";
}

TEST_F(ControlPage, PortFieldsTakeOnlyPortsAndTheSenderGetsEveryTypedText)
{
    // A character is refused when the number it would make is no port. For "65536" the field
    // accepts 6553, but the last 6 would exceed 65535, so "6553" stays. "70000" stops at 7000 in
    // the same way, and a leading 0 is refused at once.
    const struct
    {
        const char* typed;
        const char* shown;
    } cases[] = { { "12ab", "12" },   { "x", "" },         { "65535", "65535" }, { "65536", "6553" },
                  { "123456", "12345" }, { "0", "" },      { "70000", "7000" },  { "5124", "5124" } };
    // The order of the cases matters: "5124" comes last, so it is the text left in the sender's
    // port field when the client is checked after the loop.
    for (juce::TextEditor* field : { &page->getInPortField(), &page->getOutPortField() })
        for (const auto& c : cases)
        {
            SCOPED_TRACE(field->getName() + " " + c.typed);
            field->clear();
            // Characters go in singly because the filter must judge each one against the text
            // already there; pasting the whole string would test something else.
            for (const char* character = c.typed; *character != '\0'; ++character)
                field->insertTextAtCaret(juce::String::charToString((juce::juce_wchar)(juce::uint8)*character));
            EXPECT_EQ(field->getText(), c.shown);
        }
    gui::pump(10);
    EXPECT_EQ(client().getCurrentPortAddress(), "5124");

    // The host goes over as typed; while a sender field is empty, nothing goes anywhere.
    const int kept = oscpeers::freeUdpPort();
    // Typed while both sender fields hold text, so the page takes this port over for the receiver.
    // The connection at the end depends on it.
    replace(page->getInPortField(), juce::String(kept));
    replace(page->getOutHostField(), "localhost");
    EXPECT_EQ(client().getCurrentIpAddress(), "localhost");
    page->getOutHostField().clear();
    gui::pump(10);
    EXPECT_EQ(client().getCurrentIpAddress(), "localhost") << "the last host until a new one is typed";
    replace(page->getInPortField(), juce::String(oscpeers::freeUdpPort())); // ignored: the host field is empty
    type(page->getOutHostField(), "1");
    EXPECT_EQ(client().getCurrentIpAddress(), "1");
    replace(page->getOutHostField(), "127.0.0.1");
    // Filling the host again does not bring back the port typed in between: the in-port field
    // shows that newer number, yet Connect opens `kept`.
    click(page->getConnectButton());
    EXPECT_EQ(connectText(), "connected to " + juce::String(kept)) << "the port typed while the host was empty";
}

TEST_F(ControlPage, ShowsAndCopiesTheOscAddressOfTheControlLastUsed)
{
    EXPECT_EQ(page->getOscAddress(), VemloControlPanel::noControlText);
    click(page->getCopyButton());
    EXPECT_EQ(page->getCopiedText(), VemloControlPanel::noControlText);

    VemloKnob attack("Attack", editor.get(), 3, 0, false); // envelope 1's attack
    attack.setBounds(0, 0, 25, 25);
    // The upward drag of ten pixels stays inside the 25 by 25 knob. Using the knob is enough for
    // the page to learn its address, since both were given the same editor.
    gui::Mouse(attack).dragFrom(12, 12, 12, 2);
    EXPECT_EQ(page->getOscAddress(), "/AdsrEnv1/Attack");
    click(page->getCopyButton());
    EXPECT_EQ(page->getCopiedText(), "/AdsrEnv1/Attack");
}
