#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The title-bar buttons the look and feel hands to a document window (close, maximise, minimise).
// Each draws its 14 x 14 embedded mask image centred, in grey, lighter while the mouse is over it;
// pressing changes nothing. The image comes from the image cache (one decoded image for every
// button). Owned by the window that asked for them; message thread only.

/** Fills the alpha of `image` with the window buttons' grey, centred in `button`. */
void paintWindowButtonImage(juce::Graphics& g, const juce::Button& button, const juce::Image& image,
                            bool isMouseOverButton);

class QorlCloseWindowButton : public juce::Button
{
public:
    QorlCloseWindowButton();
    ~QorlCloseWindowButton() override = default;

protected:
    void paintButton(juce::Graphics& g, bool isMouseOverButton, bool isButtonDown) override
    {
        paintWindowButtonImage(g, *this, image, isMouseOverButton);
    }

private:
    juce::Image image;
};

class QorlMaximiseWindowButton : public juce::Button
{
public:
    QorlMaximiseWindowButton();
    ~QorlMaximiseWindowButton() override = default;

protected:
    void paintButton(juce::Graphics& g, bool isMouseOverButton, bool isButtonDown) override
    {
        paintWindowButtonImage(g, *this, image, isMouseOverButton);
    }

private:
    juce::Image image;
};

class QorlMinimiseWindowButton : public juce::Button
{
public:
    QorlMinimiseWindowButton();
    ~QorlMinimiseWindowButton() override = default;

protected:
    void paintButton(juce::Graphics& g, bool isMouseOverButton, bool isButtonDown) override
    {
        paintWindowButtonImage(g, *this, image, isMouseOverButton);
    }

private:
    juce::Image image;
};
