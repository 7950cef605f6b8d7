/*
 * Builds one of two contents for the editor window and takes it down again in a fixed order. A
 * choice shared by the whole process, changed by ScopedContent, is read once in the constructor,
 * so an open editor keeps the content it was built with. The look and feel brackets everything: it
 * is installed before the first widget and removed after the last.
 */
#include "Common/GUI/Vemlo_AudioProcessorEditor.h"

#include "Common/GUI/Vemlo_LookAndFeel.h"
#include "Common/GUI/Shell/Vemlo_MainPanel.h"
#include "Common/GUI/Vemlo_PlainPanel.h"

namespace
{
VemloAudioProcessorEditor::Content& contentToBuild()
{
    // Initialised on the first call, so a ScopedContent made during another unit's static
    // initialisation still finds a valid value.
    static VemloAudioProcessorEditor::Content content = VemloAudioProcessorEditor::Content::mainPanel;
    return content;
}
} // namespace

VemloAudioProcessorEditor::ScopedContent::ScopedContent(Content content) : previous(contentToBuild())
{
    contentToBuild() = content;
}

// Scopes must end in reverse order of creation, since each puts back only what it found.
VemloAudioProcessorEditor::ScopedContent::~ScopedContent()
{
    contentToBuild() = previous;
}

VemloAudioProcessorEditor::VemloAudioProcessorEditor(juce::AudioProcessor& processor,
                                                     QorlAudioProcessorInterface& services,
                                                     QorlEditorHostInterface& host)
    : QorlAudioProcessorEditor(processor, services, host), lookAndFeel(std::make_unique<VemloLookAndFeel>())
{
    juce::LookAndFeel::setDefaultLookAndFeel(lookAndFeel.get());

    if (contentToBuild() == Content::plainPanel)
    {
        plainPanel = std::make_unique<VemloPlainPanel>();
        plainPanel->setBounds(0, 0, editorWidth, editorHeight);
        addAndMakeVisible(*plainPanel);
    }
    else
    {
        ownedMainPanel = std::make_unique<VemloMainPanel>(this);
        ownedMainPanel->setBounds(0, 0, editorWidth, editorHeight);
        addAndMakeVisible(*ownedMainPanel);
        // A non-owning copy of the pointer; it stays unset when the plain panel is built.
        mainPanel = ownedMainPanel.get();
    }
    setSize(editorWidth, editorHeight);
    setOpaque(true);
    if (ownedMainPanel != nullptr)
        ownedMainPanel->postConstruct();

    update();
}

VemloAudioProcessorEditor::~VemloAudioProcessorEditor()
{
    // The content first: its widgets remove their registrations and still draw with the look.
    mainPanel = nullptr;
    ownedMainPanel.reset();
    plainPanel.reset();
    // A second editor may have installed its own look since; only this editor's look is withdrawn,
    // and null makes JUCE fall back to its built-in one.
    if (&juce::LookAndFeel::getDefaultLookAndFeel() == lookAndFeel.get())
        juce::LookAndFeel::setDefaultLookAndFeel(nullptr);
    lookAndFeel.reset();
}

void VemloAudioProcessorEditor::setOpenPanel(int page)
{
    getEditorHost().setOpenPanel(page);
}

int VemloAudioProcessorEditor::getOpenPanel()
{
    return getEditorHost().getOpenPanel();
}

void VemloAudioProcessorEditor::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colours::black);
}
