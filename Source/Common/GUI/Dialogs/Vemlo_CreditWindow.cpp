/*
 * Shows a static page with the word-mark, the version and the credits. The content builds its
 * labels once, at fixed positions, and paints only the background and the image; the labels are
 * child components, drawn on top afterwards. Closing goes through the window, which posts a
 * message and leaves its own deletion to the listener.
 */
#include "Common/GUI/Dialogs/Vemlo_CreditWindow.h"

#include "Common/GUI/Images/Vemlo_PanelImagesData.h"
#include "Common/GUI/Vemlo_Colors.h"
#include "Common/GUI/Widgets/Vemlo_Label.h"
#include "GUI/Widgets/Qorl_DialogRunner.h"

namespace
{
// Shared by the constructor and paint(), so that the version label moves along with the image.
constexpr int logoX = 20, logoY = 17;
} // namespace

CreditWindowContent::CreditWindowContent(QorlEditorInterface*, juce::ActionBroadcaster*)
    : logo(juce::ImageCache::getFromMemory(ImagesData::headerlogo_png, ImagesData::headerlogo_pngSize))
{
    // The version stands beside the word-mark, on its middle line.
    version = std::make_unique<VemloLabel>("version", versionText(), juce::Justification::centredLeft, 12.0f);
    // Needs the loaded image for its size. For a 101 x 24 word-mark, x is 20 + 101 + 12 = 133 and
    // y is 17 + 12 - 9 = 20; the 18 pixel high label is then centred on y 29, the middle of the
    // image.
    version->setBounds(logoX + logo.getWidth() + 12, logoY + logo.getHeight() / 2 - 9, 100, 18);
    // darker(1.0f) halves each colour channel, which turns white into a mid grey.
    version->setTextColour(juce::Colours::white.darker(1.0f), true);
    addAndMakeVisible(*version);

    caption = std::make_unique<VemloLabel>("credit", "Credits:", juce::Justification::centredLeft, 14.0f);
    caption->setBounds(20, 10, 50, 110);
    caption->setTextColour(juce::Colours::white, true);
    addAndMakeVisible(*caption);

    credits = std::make_unique<VemloLabel>("credit", creditsText(), juce::Justification::centredLeft, 11.0f);
    credits->setBounds(20, 70, 500, 110);
    credits->setTextColour(juce::Colours::white, true);
    credits->setBold(false);
    addAndMakeVisible(*credits);
}

// Defined here, where VemloLabel is a complete type; the header only declares it, and unique_ptr
// needs the full type to delete it.
CreditWindowContent::~CreditWindowContent() = default;

juce::String CreditWindowContent::versionText()
{
    return "Version " + juce::String(versionMajor) + "." + juce::String(versionMinor) + "." +
           juce::String(versionRevision);
}

juce::String CreditWindowContent::creditsText()
{
    return juce::StringArray({ "Design, development, wavetables and sounds: the Vemlo project",
                               "Application framework: JUCE",
                               "Open Sound Control: liblo",
                               "Typeface: Vemlo Sans, converted from Liberation Sans (SIL Open Font License 1.1)" })
        .joinIntoString("\n");
}

void CreditWindowContent::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colours::black);
    g.drawImageAt(logo, logoX, logoY);
}

// ---- CreditWindow ----------------------------------------------------------------------------------

CreditWindow::CreditWindow(QorlEditorInterface* editor) : juce::DialogWindow("credits", VEMLO_DARK_GREY, true, QorlDialogRunner::dialogsOnDesktop())
{
    setAlwaysOnTop(true);
    setContentOwned(new CreditWindowContent(editor, this), false);
}

CreditWindow::~CreditWindow()
{
    clearContentComponent();
}

CreditWindowContent& CreditWindow::getContent() const
{
    return *static_cast<CreditWindowContent*>(getContentComponent());
}

void CreditWindow::closeButtonPressed()
{
    sendActionMessage(closeMessage);
}
