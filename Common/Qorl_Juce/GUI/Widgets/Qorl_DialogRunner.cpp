/*
 * Shows a dialog centred on the plugin editor, or on the opener's top-level component if there is
 * none, and blocks until its modal loop ends.
 */
#include "GUI/Widgets/Qorl_DialogRunner.h"

#include <juce_audio_processors/juce_audio_processors.h>

bool& QorlDialogRunner::onDesktop() noexcept
{
    static bool desktop = true;
    // Returned by reference, so assigning to the result changes the one setting that all callers
    // share.
    return desktop;
}

void QorlDialogRunner::run(juce::DialogWindow& window, juce::Component& opener, int width, int height)
{
    juce::Component* around = opener.findParentComponentOfClass<juce::AudioProcessorEditor>();
    if (around == nullptr)
        around = opener.getTopLevelComponent();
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
