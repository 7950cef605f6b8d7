/*
 * Builds a two-line bubble and keeps its text and place in step with its caller. open makes it
 * visible; after that, each updatePosition stores the text through takeText, places the bubble and
 * repaints only if the text differed. Placing asks getContentSize for the size, so the new text
 * has to be stored before setPosition runs.
 */
#include "GUI/Widgets/Qorl_PopupDisplayComponent.h"

#include "Common/GUI/Vemlo_Colors.h"
#include "GUI/LookAndFeel/Qorl_LookAndFeel.h"

QorlPopupDisplayComponent::QorlPopupDisplayComponent(juce::Component* target) : targetComponent(target)
{
    setAlwaysOnTop(true);
}

std::unique_ptr<QorlPopupDisplayComponent> QorlPopupDisplayComponent::open(juce::Component* target,
                                                                           juce::Component* host)
{
    auto popup = std::make_unique<QorlPopupDisplayComponent>(target);
    // Both branches leave the bubble hidden, so setVisible follows for either. The host does not
    // own its child: the returned pointer does, and destroying it takes the bubble off the host.
    if (host != nullptr)
        host->addChildComponent(*popup);
    else
        popup->addToDesktop(juce::ComponentPeer::windowIsTemporary);
    popup->setVisible(true);
    return popup;
}

bool QorlPopupDisplayComponent::takeText(const juce::String& text)
{
    if (text == valueText)
        return false;
    valueText = text;
    return true;
}

void QorlPopupDisplayComponent::updatePosition(const juce::String& text)
{
    const bool changed = takeText(text);
    if (targetComponent != nullptr)
        setPosition(targetComponent);
    if (changed)
        repaint();
}

void QorlPopupDisplayComponent::updatePosition(const juce::String& text, int x, int y)
{
    const bool changed = takeText(text);
    setPosition(juce::Point<int>(x, y));
    if (changed)
        repaint();
}

void QorlPopupDisplayComponent::getContentSize(int& width, int& height)
{
    const juce::Font font = QorlLookAndFeel::getDefaultFontManager().GetPopupDisplayFont();
    // The title counts too, so one written after the last updatePosition does not widen the bubble
    // until the next.
    width = (int)juce::jmax(font.getStringWidthFloat(title) + 10.0f, font.getStringWidthFloat(valueText) + 10.0f);
    height = 50;
}

void QorlPopupDisplayComponent::paintContent(juce::Graphics& g, int width, int height)
{
    const int half = height / 2;
    g.setFont(QorlLookAndFeel::getDefaultFontManager().GetPopupDisplayFont());
    g.setColour(juce::Colours::white);
    g.drawFittedText(title, 0, 0, width, half, juce::Justification::centred, 5, 0.7f);
    g.setColour(VEMLO_YELLOW);
    g.drawFittedText(valueText, 0, half, width, half, juce::Justification::centred, 5, 0.7f);
}
