/*
 * Passes amounts from the slider to the socket and decides when the popup should close. A slider
 * release asks the socket to close it directly, while a press elsewhere posts that request to the
 * message queue. The presses come from a global mouse listener registered for the popup's whole
 * life.
 */
#include "GUI/Widgets/Qorl_ConnectionAmountPopup.h"

#include "GUI/Widgets/Qorl_ConnectionTarget.h"

ConnectionAmountPopup::ConnectionAmountPopup(ConnectionTarget* owner, bool displayEnabled, juce::Component* host,
                                             juce::Colour colour)
    : target(owner), popupDisplayEnabled(displayEnabled), popupHost(host)
{
    setAlwaysOnTop(true);
    slider = std::make_unique<AmountSlider>(this, colour);
    addAndMakeVisible(*slider);
    slider->setBounds(1, 1, 18, 88);
    slider->setRange(-1.0f, 1.0f, 0.001f);
    slider->setPopupDisplayEnabled(popupDisplayEnabled, popupHost);
    juce::Desktop::getInstance().addGlobalMouseListener(&watcher);
}

ConnectionAmountPopup::~ConnectionAmountPopup()
{
    // The desktop holds a plain pointer to the watcher, so it must be unregistered before that
    // member is destroyed.
    juce::Desktop::getInstance().removeGlobalMouseListener(&watcher);
    slider.reset();
}

void ConnectionAmountPopup::NotifyAmount(float amount)
{
    if (target != nullptr)
        target->SetAmount(amount);
}

void ConnectionAmountPopup::SliderReleased()
{
    if (target != nullptr)
        target->closeAmountPopup();
}

void ConnectionAmountPopup::pressedElsewhere(juce::Component* where)
{
    if (where == nullptr || where == this || isParentOf(where) || target == nullptr ||
        where == static_cast<juce::Component*>(target) || target->isParentOf(where))
        return;
    juce::Component::SafePointer<ConnectionTarget> socket(target);
    juce::Component::SafePointer<ConnectionAmountPopup> self(this);
    juce::MessageManager::callAsync(
        [socket, self]
        {
            // When this runs the socket may be gone or may have opened another popup; comparing
            // pointers keeps a late message from closing the newer one.
            if (socket != nullptr && self != nullptr && socket->getAmountPopup() == self.getComponent())
                socket->closeAmountPopup();
        });
}

void ConnectionAmountPopup::paint(juce::Graphics& g)
{
    g.setColour(juce::Colours::black);
    g.fillRoundedRectangle(getLocalBounds().toFloat(), 3.0f);
}
