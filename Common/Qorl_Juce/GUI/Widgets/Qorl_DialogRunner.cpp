#include "GUI/Widgets/Qorl_DialogRunner.h"

#include <juce_audio_processors/juce_audio_processors.h>

bool& QorlDialogRunner::onDesktop() noexcept
{
    static bool desktop = true;
    return desktop;
}

juce::Component& QorlDialogRunner::editorAround(juce::Component& opener)
{
    if (auto* editor = opener.findParentComponentOfClass<juce::AudioProcessorEditor>())
        return *editor;
    return *opener.getTopLevelComponent();
}

void QorlDialogRunner::run(juce::DialogWindow& window, juce::Component& opener, int width, int height)
{
    juce::Component* around = &editorAround(opener);
    if (window.isOnDesktop())
    {
        window.centreAroundComponent(around, width, height);
        window.setVisible(true);
    }
    else
    {
        around->addChildComponent(window);
        window.setBounds(around->getLocalBounds().withSizeKeepingCentre(width, height));
        window.enterModalState(false);
    }
    window.runModalLoop();
}

void QorlDialogRunner::runPicker(juce::Component& picker, juce::Component& opener)
{
    editorAround(opener).addChildComponent(picker);
    picker.enterModalState(false);
    picker.runModalLoop();
}
