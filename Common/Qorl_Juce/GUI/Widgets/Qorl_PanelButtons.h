#pragma once

#include "GUI/Widgets/Qorl_ButtonDrawing.h"
#include "GUI/Widgets/Qorl_Component.h"

#include <juce_gui_basics/juce_gui_basics.h>

// Push buttons of the module panels. None holds a parameter: the owner listens to the clicks. They
// fade with their panel through QorlComponent's opacity; a press gives no extra feedback. Message
// thread only.

/** The step sequencer's "random" word, a mask at (0, 0), white at 0.3 x opacity + 0.2 (+ 0.7 under
    the mouse). */
class QorlRandomButton : public juce::Button, public QorlComponent
{
public:
    explicit QorlRandomButton(juce::String name);
    ~QorlRandomButton() override = default;

    void paintButton(juce::Graphics& g, bool isMouseOverButton, bool isButtonDown) override;

private:
    juce::Image image;
};

/** The step sequencer's "reset" word, drawn as QorlRandomButton draws its word. */
class QorlResetButton : public juce::Button, public QorlComponent
{
public:
    explicit QorlResetButton(juce::String name);
    ~QorlResetButton() override = default;

    void paintButton(juce::Graphics& g, bool isMouseOverButton, bool isButtonDown) override;

private:
    juce::Image image;
};

/** A raised push button with its name as text, always centred left whatever justification it is
    given, and a menu arrow at the right: the wavetable display's "Wave 1" and "Wave 2". */
class Qorl3DArrowButton : public juce::TextButton, public QorlComponent
{
public:
    /** `justification` is not used. */
    Qorl3DArrowButton(juce::String name, juce::Justification justification);
    ~Qorl3DArrowButton() override = default;

    const juce::Font& getFont() const noexcept { return font; }

    void paintButton(juce::Graphics& g, bool isMouseOverButton, bool isButtonDown) override;

private:
    Qorl3DButtonSkin skin;
    juce::Image arrow;
    juce::Font font;
};
