#include "Common/GUI/Vemlo_AudioProcessorEditor.h"

#include "Common/GUI/Vemlo_LookAndFeel.h"
#include "Common/GUI/Vemlo_PlainPanel.h"

VemloAudioProcessorEditor::VemloAudioProcessorEditor(juce::AudioProcessor& processor,
                                                     QorlAudioProcessorInterface& services,
                                                     QorlEditorHostInterface& host)
    : QorlAudioProcessorEditor(processor, services, host), lookAndFeel(std::make_unique<VemloLookAndFeel>())
{
    juce::LookAndFeel::setDefaultLookAndFeel(lookAndFeel.get());

    plainPanel = std::make_unique<VemloPlainPanel>();
    plainPanel->setBounds(0, 0, editorWidth, editorHeight);
    addAndMakeVisible(*plainPanel);
    setSize(editorWidth, editorHeight);
    setOpaque(true);

    update();
}

VemloAudioProcessorEditor::~VemloAudioProcessorEditor()
{
    // The content first: its widgets remove their registrations and still draw with the look.
    plainPanel.reset();
    if (&juce::LookAndFeel::getDefaultLookAndFeel() == lookAndFeel.get())
        juce::LookAndFeel::setDefaultLookAndFeel(nullptr);
    lookAndFeel.reset();
}

void VemloAudioProcessorEditor::postConstruct()
{
    update();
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
