#pragma once

#include "GUI/Widgets/Qorl_AmountSlider.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class ConnectionTarget;

/** The strip, 20 x 90, that a connected modulation target socket opens beside itself to set its
    cable's amount (-1..1) with one vertical AmountSlider. Every slider step goes to the socket,
    which passes it to the synthesizer; releasing the slider closes the popup.

    Owned, placed and deleted by its socket: it closes when the slider is released, when a drag
    starts on the socket, when the player presses anywhere outside it and its socket, and when
    another socket opens its popup. It blocks no input. Message thread only. */
class ConnectionAmountPopup : public juce::Component
{
public:
    /** Always on top, with the slider at (1, 1, 18, 88), range -1..1, interval 0.001. `target`
        (lent) owns the popup; `popupHost` hosts the value bubble (null: the desktop). */
    ConnectionAmountPopup(ConnectionTarget* target, bool popupDisplayEnabled, juce::Component* popupHost,
                          juce::Colour colour);
    ~ConnectionAmountPopup() override;

    /** The amount goes to the socket's SetAmount. */
    void NotifyAmount(float amount);
    /** The slider was released: the socket closes (deletes) the popup. */
    void SliderReleased();
    /** A press landed on `where`: outside this popup and its socket it closes the popup, once the
        press has been handled (the popup is not deleted under a running mouse event). */
    void pressedElsewhere(juce::Component* where);

    AmountSlider& getSlider() noexcept { return *slider; }
    ConnectionTarget* getTarget() const noexcept { return target; }

    void paint(juce::Graphics& g) override;

private:
    /** Hears every press on the desktop. */
    struct PressWatcher : juce::MouseListener
    {
        explicit PressWatcher(ConnectionAmountPopup& owner) : popup(owner) {}
        void mouseDown(const juce::MouseEvent& event) override { popup.pressedElsewhere(event.eventComponent); }
        ConnectionAmountPopup& popup;
    };

    ConnectionTarget* target;
    std::unique_ptr<AmountSlider> slider;
    bool popupDisplayEnabled;
    juce::Component* popupHost;
    PressWatcher watcher { *this };

    JUCE_DECLARE_NON_COPYABLE(ConnectionAmountPopup)
};
