/*
 * Wraps a text editor and keeps a clear button in existence exactly as long as there is text.
 * Typing arrives in textEditorTextChanged, which adjusts the button and then tells the listeners;
 * a click on the button empties the editor and lets that same path do the telling. setText is
 * silent, so it has to adjust the button itself.
 */
#include "GUI/Widgets/Qorl_Spotlight.h"

#include "Common/GUI/Images/Vemlo_DisplayImagesData.h"
#include "GUI/LookAndFeel/Qorl_LookAndFeel.h"
#include "GUI/Widgets/Qorl_DeleteButton.h"
#include "GUI/Widgets/Qorl_SpotlightListener.h"

Spotlight::Spotlight()
    : textEditor(std::make_unique<juce::TextEditor>("spotlight", 0)),
      background(
          juce::ImageCache::getFromMemory(ImagesData::browserfilterfield_png, ImagesData::browserfilterfield_pngSize))
{
    // With these colours transparent, the image drawn in paint shows through the editor.
    for (const int id : { juce::TextEditor::backgroundColourId, juce::TextEditor::outlineColourId,
                          juce::TextEditor::focusedOutlineColourId, juce::TextEditor::shadowColourId })
        textEditor->setColour(id, juce::Colours::transparentBlack);
    textEditor->setFont(QorlLookAndFeel::getDefaultFontManager().GetSpotlightFont());
    textEditor->addListener(this);
    textEditor->setText({}, false);
    addAndMakeVisible(*textEditor);
}

Spotlight::~Spotlight()
{
    textEditor->removeListener(this);
}

void Spotlight::setText(juce::String text)
{
    textEditor->setText(text, false);
    clearButtonFollowsText();
}

juce::String Spotlight::getText() const
{
    return textEditor->getText();
}

void Spotlight::addListener(SpotlightListener* listener)
{
    listeners.addIfNotAlreadyThere(listener);
}

void Spotlight::removeListener(SpotlightListener* listener)
{
    listeners.removeFirstMatchingValue(listener);
}

void Spotlight::clearButtonFollowsText()
{
    // The button is made or destroyed only when the text turns from empty to filled or back, and a
    // new one has no bounds until resized places it.
    const bool empty = textEditor->isEmpty();
    if (empty && clearButton != nullptr)
    {
        clearButton.reset();
        resized();
    }
    else if (!empty && clearButton == nullptr)
    {
        clearButton = std::make_unique<QorlDeleteButton>("Delete");
        clearButton->addListener(this);
        addAndMakeVisible(*clearButton);
        resized();
    }
}

void Spotlight::textEditorTextChanged(juce::TextEditor&)
{
    clearButtonFollowsText();
    const auto text = textEditor->getText();
    // The size is read on each pass, so a listener that leaves during its call cannot push the
    // index past the end.
    for (int i = 0; i < listeners.size(); ++i)
        listeners.getUnchecked(i)->SpotlightTextChanged(text);
}

void Spotlight::buttonClicked(juce::Button* button)
{
    if (button != clearButton.get())
        return;
    // The editor reports its change through the message loop; the button goes at once (JUCE's
    // click handling checks for a button deleted by its listener).
    textEditor->setText({}, true);
    // When the editor's change arrives, the button is gone already, so clearButtonFollowsText does
    // nothing and only the listeners are told.
    clearButton.reset();
    resized();
}

void Spotlight::resized()
{
    const int w = getWidth(), h = getHeight();
    if (clearButton != nullptr)
        clearButton->setBounds(w - 18, 4, h - 8, h - 8);
    // The width leaves room for the button whether or not it exists: at w = 200 the editor ends at
    // 180 and the button starts at 182.
    textEditor->setBounds(24, 1, w - 44, h - 2);
}

void Spotlight::paint(juce::Graphics& g)
{
    g.drawImageAt(background, 0, 0);
}
