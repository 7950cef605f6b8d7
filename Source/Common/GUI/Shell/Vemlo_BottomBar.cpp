/*
 * Creates the page tabs and the keyboard modulation sockets from constant tables and paints the
 * lines between and above the tabs. Tab clicks are not handled here: each tab reports straight to
 * the listener passed in. A tab's component name is what identifies its page to that listener, so
 * the name table ties the bar to the main panel's page order.
 */
#include "Common/GUI/Shell/Vemlo_BottomBar.h"

#include "Common/GUI/Images/Vemlo_ShellImagesData.h"
#include "Common/GUI/Widgets/Vemlo_Label.h"
#include "Editor/Qorl_EditorInterface.h"
#include "GUI/Widgets/Qorl_ConnectionSource.h"
#include "GUI/Widgets/Qorl_PageButtons.h"
#include "Synthesizer/Qorl_SynthesizerInterface.h"

namespace
{
// The position is the page number: VemloMainPanel::pageOf searches the names in this order, so
// moving an entry moves its page.
const char* const tabNames[VemloBottomBar::numTabs] = { "Sounds", "Keyboard", "Settings", "Effects", "Control" };

// One row per socket: the caption text, the keyboard module's output and the two rectangles.
struct KeyboardSource
{
    const char* caption;
    // The module's output index, not the row number: the third row uses output 3.
    int output;
    juce::Rectangle<int> captionBounds, socketBounds;
};
// The captions sit a few pixels left of where their text touched its socket's ring; "VELOCITY"
// is centred between the two rings around it.
const KeyboardSource keyboardSources[] = {
    { "KEYB 1", 0, { 768, 7, 54, 24 }, { 818, 6, 24, 24 } },
    { "KEYB 2", 1, { 848, 7, 54, 24 }, { 898, 6, 24, 24 } },
    { "VELOCITY", 3, { 923, 7, 54, 24 }, { 978, 6, 24, 24 } },
};

// The tabs' left edges and the last tab's right edge.
const int separatorX[] = { 8, 98, 188, 278, 368, 458 };
} // namespace

const char* VemloBottomBar::tabName(int index)
{
    // An index outside 0 to 4 gives an empty text instead of a read beyond the table.
    return juce::isPositiveAndBelow(index, numTabs) ? tabNames[index] : "";
}

VemloBottomBar::VemloBottomBar(QorlEditorInterface* editorInterface, juce::Button::Listener* tabListener)
    : editor(editorInterface)
{
    for (int i = 0; i < numTabs; ++i)
    {
        // The constructor argument becomes the component name, which the click handler looks up;
        // the button text is set separately.
        tabs[i] = std::make_unique<QorlBottomTabButton>(tabNames[i]);
        tabs[i]->setButtonText(tabNames[i]);
        // Tabs are 91 wide at a pitch of 90, so neighbours share one pixel column: tab 1 starts at
        // 98 and its last column is 188, where tab 2 starts. The separators stand on these
        // columns.
        tabs[i]->setBounds(8 + 90 * i, 0, 91, 30);
        addAndMakeVisible(*tabs[i]);
        if (tabListener != nullptr)
            tabs[i]->addListener(tabListener);
        tabs[i]->setToggleState(false, juce::dontSendNotification);
    }

    auto* synthesizer = editor != nullptr ? editor->getSynthesizerInterface() : nullptr;
    // Without an editor or synthesizer the identifier is null, and the sockets are still created
    // with it.
    ModuleIdentifierBase* keyboard = synthesizer != nullptr ? synthesizer->getModuleIdentifier(keyboardModule) : nullptr;
    for (int i = 0; i < numSources; ++i)
    {
        const auto& source = keyboardSources[i];
        captions[i] = std::make_unique<VemloLabel>(source.caption, source.caption, juce::Justification::centred, 10.0f);
        captions[i]->setBounds(source.captionBounds);
        addAndMakeVisible(*captions[i]);
        sources[i] = std::make_unique<ConnectionSource>(editor, keyboard, source.output);
        sources[i]->setBounds(source.socketBounds);
        addAndMakeVisible(*sources[i]);
    }
    separator = juce::ImageCache::getFromMemory(ImagesData::lowerbottomlines_png, ImagesData::lowerbottomlines_pngSize);
}

VemloBottomBar::~VemloBottomBar() = default;

QorlBottomTabButton* VemloBottomBar::getTab(int index) const noexcept
{
    return juce::isPositiveAndBelow(index, numTabs) ? tabs[index].get() : nullptr;
}

void VemloBottomBar::paint(juce::Graphics& g)
{
    g.setColour(juce::Colours::white.withAlpha(0.12f));
    g.drawLine(8.0f, 2.0f, (float)getWidth() - 8.0f, 2.0f);
    // Leaves out the image's first and last rows: an image 30 high gives 28 rows, drawn from
    // source row 1 to y 3. The final `true` uses the image as a mask for the current faint white.
    const int rows = separator.getHeight() - 2;
    for (const int x : separatorX)
        g.drawImage(separator, x, 3, 1, rows, 0, 1, 1, rows, true);
}
