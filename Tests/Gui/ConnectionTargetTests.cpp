// The modulation target socket against the real synthesizer: a hovering source drag makes a live
// cable and undoes it on leaving (putting back the cable it displaced, with its amount), a drop
// keeps it, the ring shows the amount's frame, only empty sockets light up, and the amount popup
// opens on a press, sets the cable's amount as the slider is dragged and never stacks.

#include "Common/Engine/Vemlo_Synthesizer.h"
#include "Common/GUI/Images/Vemlo_ImageSet.h"
#include "Common/GUI/Images/Vemlo_WidgetImagesData.h"
#include "Common/GUI/Vemlo_AudioProcessorEditor.h"
#include "Connections/CableIdentifier.h"
#include "Editor/Qorl_GUIConnectionListener.h"
#include "GUI/Widgets/Qorl_ConnectionAmountPopup.h"
#include "GUI/Widgets/Qorl_ConnectionSource.h"
#include "GUI/Widgets/Qorl_ConnectionTarget.h"
#include "Gui/GuiRig.h"
#include "Gui/WidgetMouse.h"
#include "Modules/ModuleIdentifierBase.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// These are positions in the engine's module list. They are also the unique ids the cables report,
// so a cable from lfo2 is logged as "+43".
constexpr int lfo1 = 42, lfo2 = 43, lfo3 = 44;
constexpr int firstAnalogOscillator = 11;

/** What the synthesizer reports, as "+source" and "-" entries. */
struct CableLog : QorlGUIConnectionListener
{
    // A removal passes the target's numbers but no source, so "-" entries can be told apart just
    // by their place in the log.
    void ConnectionAdded(CableIdentifier* cable, bool) override
    {
        log.push_back("+" + std::to_string(cable->userSourceIdentifier->uniqueModuleId));
    }
    void ConnectionRemoved(int, int, int) override { log.push_back("-"); }
    void update() override {}
    void highlight(bool) override {}
    std::vector<std::string> log;
};

class Target : public ::testing::Test
{
protected:
    // The popup is given the host as its parent, so its bounds are in the host's coordinates and
    // the host's child count shows whether it is gone.
    Target()
    {
        host.setSize(300, 300);
        socket.setTopleft(100, 100);
        host.addAndMakeVisible(socket);
        socket.setPopupDisplayEnabled(true, &host);
        editor.AddConnectionListener(&cables);
    }
    // The log is the last member and so the first destroyed. Removing it here, before any member
    // goes, keeps the editor from holding a dead listener.
    ~Target() override { editor.RemoveConnectionListener(&cables); }

    VemloSynthesizer& synth() { return processor.engine.synth(); }
    ModuleIdentifierBase* id(int position) { return processor.engine.id(position); }
    // The cable is made in the synthesizer and not through the socket, so the socket has to learn
    // of it from the connection report. The fixture's socket is index 0; any other target passed
    // in is taken as index 1 of the same input.
    void cableFrom(int position, float amount, ConnectionTarget& to)
    {
        ASSERT_EQ(synth().GUIMakeConnection(id(position), 0, id(firstAnalogOscillator), 0, amount,
                                            &to == &socket ? 0 : 1, false),
                  0);
    }
    juce::DragAndDropTarget::SourceDetails sourceDrag(ConnectionSource& source)
    {
        return { ConnectionSource::dragDescription, &source, { 7, 7 } };
    }
    // -1 stands for an empty socket and matches none of the module ids used here.
    int sourceOf(const ConnectionTarget& target) const
    {
        return target.getCable() != nullptr ? target.getCable()->userSourceIdentifier->uniqueModuleId : -1;
    }

    // The editor needs the processor and the socket needs both, so this order must be kept.
    gui::EditorTestProcessor processor;
    VemloAudioProcessorEditor editor { processor };
    juce::Component host;
    ConnectionTarget socket { &editor, processor.engine.id(firstAnalogOscillator), 0, 0 };
    CableLog cables;
};
} // namespace

TEST_F(Target, AHoveringSourceMakesALiveCableAndLeavingPutsTheDisplacedOneBack)
{
    // A negative partial amount differs from the full amount of a new cable, so the check after
    // leaving shows that the old amount was restored.
    cableFrom(lfo1, -0.4f, socket);
    ASSERT_TRUE(socket.isConnected());
    const auto lfo1Colour = socket.getCableColour();
    cables.log.clear();

    ConnectionSource source(&editor, id(lfo2), 0);
    ASSERT_TRUE(socket.isInterestedInDragSource(sourceDrag(source)));
    // Entering already changes the synthesizer: the old cable is taken out and the new one put in
    // before anything is dropped.
    socket.itemDragEnter(sourceDrag(source));
    EXPECT_EQ(sourceOf(socket), lfo2);
    EXPECT_EQ(socket.getAmount(), 1.0f) << "a new cable arrives at full amount";
    EXPECT_NE(socket.getCableColour(), lfo1Colour);

    socket.itemDragExit(sourceDrag(source));
    // The first pair comes from entering, the second from leaving. Each time the old cable goes
    // before the next one arrives, since both use the same socket.
    EXPECT_EQ(cables.log, (std::vector<std::string> { "-", "+43", "-", "+42" }));
    EXPECT_EQ(sourceOf(socket), lfo1);
    EXPECT_EQ(socket.getAmount(), -0.4f);
    EXPECT_EQ(socket.getCableColour(), lfo1Colour);
    // The synthesizer is asked as well, so the test doesn't rest on the socket's own memory of the
    // cable.
    auto* kept = synth().getCableIdentifier(id(firstAnalogOscillator), 0, 0);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->amount, -0.4f);
    EXPECT_EQ(kept->userSourceIdentifier->uniqueModuleId, lfo1);
}

TEST_F(Target, ADropKeepsTheNewCableAndALaterHoverRestoresThatOne)
{
    cableFrom(lfo1, 0.3f, socket);
    ConnectionSource second(&editor, id(lfo2), 0), third(&editor, id(lfo3), 0);
    socket.itemDragEnter(sourceDrag(second));
    // The drop ends the hover, so the cable from lfo1 is given up. When the next drag leaves, lfo2
    // comes back, at the full amount it arrived with.
    socket.itemDropped(sourceDrag(second));
    EXPECT_EQ(sourceOf(socket), lfo2);

    socket.itemDragEnter(sourceDrag(third));
    EXPECT_EQ(sourceOf(socket), lfo3);
    socket.itemDragExit(sourceDrag(third));
    EXPECT_EQ(sourceOf(socket), lfo2);
    EXPECT_EQ(socket.getAmount(), 1.0f);

    juce::Component stranger;
    EXPECT_FALSE(socket.isInterestedInDragSource({ "Something Else", &stranger, {} }));
    // With the source component gone there is nothing to connect, and the present cable must
    // survive the call.
    socket.itemDragEnter({ ConnectionSource::dragDescription, nullptr, {} }); // the source went away
    EXPECT_EQ(sourceOf(socket), lfo2);
}

TEST_F(Target, OnlyItsOwnCableReachesItAndOnlyEmptySocketsLightUp)
{
    // Module and input are the same as the fixture socket's; the last argument, the socket index,
    // is the sole difference.
    ConnectionTarget other(&editor, id(firstAnalogOscillator), 0, 1);
    cableFrom(lfo1, 0.5f, other);
    EXPECT_FALSE(socket.isConnected()) << "another socket of the same input";
    EXPECT_TRUE(other.isConnected());

    editor.getGUIConnectionManager()->highlightDestinations(true);
    EXPECT_TRUE(socket.isHighlighted());
    EXPECT_FALSE(other.isHighlighted());
    editor.getGUIConnectionManager()->highlightDestinations(false);

    // The report names index 0 while this socket is index 1, so it must be ignored. All three
    // numbers have to match before a socket lets go of its cable.
    other.ConnectionRemoved(firstAnalogOscillator, 0, 0);
    EXPECT_TRUE(other.isConnected()) << "another socket index";
    // This time the cable really is removed, and the socket empties itself on the synthesizer's
    // report.
    ASSERT_EQ(synth().GUIRemoveConnection(other.getCable()), 0);
    EXPECT_FALSE(other.isConnected());
    EXPECT_EQ(other.getAmount(), 0.5f) << "kept for a cable put back";

    cableFrom(lfo2, 0.25f, socket);
    // This socket is built after the cable was made, so no report of it arrives. It stays empty
    // until the editor's refresh makes it look.
    ConnectionTarget fresh(&editor, id(firstAnalogOscillator), 0, 0);
    EXPECT_FALSE(fresh.isConnected()) << "a socket looks for its cable at the first refresh";
    editor.update();
    EXPECT_EQ(sourceOf(fresh), lfo2);
    EXPECT_EQ(fresh.getAmount(), 0.25f);
}

TEST_F(Target, ADragWithoutARealDragAndDropLeavesTheCableInItsSocket)
{
    cableFrom(lfo1, 0.5f, socket);
    gui::Mouse mouse(socket);
    mouse.press(7, 7);
    ASSERT_NE(socket.getAmountPopup(), nullptr);
    // The host is a plain component and no drag-and-drop container, so the drag can close the
    // popup but cannot begin to carry the cable.
    mouse.drag(7, 30);
    EXPECT_EQ(socket.getAmountPopup(), nullptr) << "a drag closes the popup";
    EXPECT_TRUE(socket.isConnected()) << "no drag container: nothing was started, nothing removed";
    mouse.release(7, 30);
    ModuleIdentifierBase* last = nullptr;
    // Starting at 0 shows that the call really writes its -1, the sign that no source is
    // remembered.
    int output = 0;
    socket.getLastConnectionAndZero(last, output);
    EXPECT_EQ(last, nullptr);
    EXPECT_EQ(output, -1) << "released outside the socket";
}

TEST_F(Target, AMovedCableArrivesAtFullAmountAndComesBackToItsOwnSocketWithItsAmount)
{
    // The drag itself needs a real pointer; what it does to the sockets is played here: the press
    // and drag on the socket note its cable's source, the drag takes the cable out, and the
    // drag-and-drop calls follow the pointer over another socket and back.
    ConnectionTarget other(&editor, id(firstAnalogOscillator), 0, 1);
    cableFrom(lfo1, -0.3f, socket);
    // The press and the five-pixel move make the socket remember lfo1 as the source. That memory
    // is needed below, because the cable itself is removed before the first hover.
    gui::Mouse mouse(socket);
    mouse.press(7, 7);
    mouse.drag(7, 12);
    ASSERT_EQ(synth().GUIRemoveConnection(socket.getCable()), 0);
    // The dragged component is the socket the cable came from, which is how a target can tell a
    // return from a move elsewhere.
    const juce::DragAndDropTarget::SourceDetails moving { ConnectionTarget::dragDescription, &socket, { 7, 7 } };

    other.itemDragEnter(moving);
    EXPECT_EQ(sourceOf(other), lfo1);
    EXPECT_EQ(other.getAmount(), 1.0f) << "whatever it had";
    other.itemDragExit(moving);
    EXPECT_FALSE(other.isConnected());

    // Back at its own socket, the cable gets its remembered -0.3 and not the full amount that the
    // other socket gave it.
    socket.itemDragEnter(moving);
    EXPECT_EQ(sourceOf(socket), lfo1);
    EXPECT_EQ(socket.getAmount(), -0.3f);
    socket.itemDragExit(moving);
    EXPECT_FALSE(socket.isConnected());
    // The cable was taken out again by the exit, so the drop has to follow a fresh entry.
    socket.itemDragEnter(moving);
    socket.itemDropped(moving);
    EXPECT_EQ(sourceOf(socket), lfo1);
    EXPECT_EQ(socket.getAmount(), -0.3f);
    // The release arrives after the drop and must not clear the cable that was just put back.
    mouse.release(7, 7);
    EXPECT_TRUE(socket.isConnected());
}

TEST_F(Target, TheAmountPopupOpensBesideTheSocketAndItsSliderScalesTheCable)
{
    cableFrom(lfo1, 0.0f, socket);
    gui::Mouse press(socket);
    press.press(7, 7);
    press.release(7, 7);
    auto* popup = socket.getAmountPopup();
    ASSERT_NE(popup, nullptr) << "a press and release without moving leaves it open";
    EXPECT_EQ(popup->getParentComponent(), &host);
    // The slider begins one pixel inside the popup and its middle is 44 pixels further down: 62 +
    // 1 + 44 = 107, seven pixels below the socket's top, where the press landed.
    EXPECT_EQ(popup->getBounds(), juce::Rectangle<int>(120, 62, 20, 90)) << "its amount line level with the socket";
    auto& slider = popup->getSlider();
    EXPECT_EQ(slider.getBounds(), juce::Rectangle<int>(1, 1, 18, 88));
    EXPECT_EQ(slider.getDecimalPlaces(), 3);

    gui::Mouse mouse(slider);
    // y = 44 is the middle of the 88-pixel slider and matches the amount of 0, so the drag starts
    // from there.
    mouse.press(9, 44);
    ASSERT_NE(slider.getValueBubble(), nullptr);
    mouse.drag(9, 43);
    auto* cable = synth().getCableIdentifier(id(firstAnalogOscillator), 0, 0);
    ASSERT_NE(cable, nullptr);
    // The range from -1 to 1 is 2 wide, so a pixel is worth 0.0227, which rounds to 0.023 at three
    // decimals.
    EXPECT_NEAR(cable->amount, 0.023f, 1e-6f) << "one pixel of 88 is 2/88, snapped to 0.001";
    EXPECT_EQ(slider.getValueBubble()->getValueText(), "0.023");
    EXPECT_EQ(slider.getValueBubble()->title, "amount");
    // Twelve moves carry the pointer from y = 40 to y = -400, far above the slider, to show that
    // the amount stops at 1 and doesn't run past it.
    for (int y = 40; y >= -400; y -= 40)
        mouse.drag(9, (float)y);
    EXPECT_EQ(cable->amount, 1.0f) << "kept at the top";
    EXPECT_EQ(socket.getRingFrame(), 127);
    mouse.release(9, -400);
    EXPECT_EQ(socket.getAmountPopup(), nullptr) << "the release closes it";
    // The one child left is the socket itself.
    EXPECT_EQ(host.getNumChildComponents(), 1) << "popup and bubble are gone";
}

TEST_F(Target, PopupsNeverStackAndAPressElsewhereClosesOne)
{
    ConnectionTarget other(&editor, id(firstAnalogOscillator), 0, 1);
    other.setTopleft(200, 100);
    host.addAndMakeVisible(other);
    other.setPopupDisplayEnabled(false, &host);
    cableFrom(lfo1, 0.5f, socket);
    cableFrom(lfo2, 0.5f, other);

    // The button is pressed but not released, since releasing over the socket isn't needed to open
    // the popup.
    gui::Mouse(socket).press(7, 7);
    ASSERT_NE(socket.getAmountPopup(), nullptr);
    // Opening the second popup closes the first at once, without waiting for messages.
    gui::Mouse(other).press(7, 7);
    EXPECT_EQ(socket.getAmountPopup(), nullptr);
    ASSERT_NE(other.getAmountPopup(), nullptr);

    other.getAmountPopup()->pressedElsewhere(&other);
    other.getAmountPopup()->pressedElsewhere(&other.getAmountPopup()->getSlider());
    // Closing is put off until messages run, so without this pump the check would pass even if one
    // of the two presses had asked for it.
    gui::pump(20);
    ASSERT_NE(other.getAmountPopup(), nullptr) << "a press on the popup or its own socket keeps it";
    other.getAmountPopup()->pressedElsewhere(&host);
    ASSERT_NE(other.getAmountPopup(), nullptr) << "closed once the press has been handled";
    // The popup outlives the call that asked it to close and goes when the message loop runs, so
    // the press can still be handled while it exists.
    gui::pump(20);
    EXPECT_EQ(other.getAmountPopup(), nullptr);
}

TEST(TargetRing, TheRingShowsTheFrameOfTheAmount)
{
    // Each ring frame of the probe strip carries its own number in its alpha (twice it, plus one).
    juce::ImageCache::releaseUnusedImages();
    {
        juce::Image probe(juce::Image::ARGB, 128 * 18, 18, true);
        // Frame 0 has alpha 1 and frame 127 has 255, so the numbers just fit a byte. Halving
        // without the remainder gives the frame back: 95 is stored as 191, and 191 / 2 is 95.
        for (int frame = 0; frame < 128; ++frame)
            probe.clear({ frame * 18, 0, 18, 18 }, juce::Colours::white.withAlpha((juce::uint8)(2 * frame + 1)));
        // The probe goes into the cache under the image set's own key before the editor and socket
        // are built, so they find it there instead of the real strip.
        juce::ImageCache::addImageToCache(probe, VemloImageSet::cacheKey(ImagesData::modwhitealpha_png));

        gui::EditorTestProcessor processor;
        VemloAudioProcessorEditor editor(processor);
        ConnectionTarget socket(&editor, processor.engine.id(firstAnalogOscillator), 0, 0);
        socket.setTopleft(0, 0);
        ASSERT_EQ(processor.engine.synth().GUIMakeConnection(
                      processor.engine.id(lfo1), 0, processor.engine.id(firstAnalogOscillator), 0, 0.0f, 0, false),
                  0);
        const struct
        {
            // The amount from -1 to 1 is spread over frames 0 to 127 and rounded: 0 gives 63.5 and
            // so 64, 0.5 gives 95.25 and so 95.
            float amount;
            int frame;
        } cases[] = { { -1.0f, 0 }, { 0.0f, 64 }, { 1.0f, 127 }, { 0.5f, 95 } };
        for (const auto& c : cases)
        {
            socket.SetAmount(c.amount);
            EXPECT_EQ(socket.getRingFrame(), c.frame);
            // The painted pixel is checked beside the getter, so a right frame number with the
            // wrong part of the strip drawn would still fail.
            EXPECT_EQ(gui::snapshot(socket).getPixelAt(0, 0).getAlpha() / 2, c.frame) << c.amount;
        }
    }
    // The cache lets go just of images nobody else holds, so this has to stand after the block,
    // where the probe, the socket and the editor are gone.
    juce::ImageCache::releaseUnusedImages(); // the painted strip comes back for the next look
}
