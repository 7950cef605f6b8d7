// The keyboard's layout and painting: white keys across the whole depth, black keys over the first
// 70 % of it, scroll buttons only when the range does not fit.

#include "GUI/Widgets/Qorl_KeyboardComponent.h"
#include "GUI/Widgets/Qorl_MidiKeyboardUpDownButton.h"

#include <juce_audio_utils/juce_audio_utils.h>

namespace
{
// Kept as two lists so that paint() can finish all white keys before it starts the black ones.
constexpr int blackClasses[5] = { 1, 3, 6, 8, 10 };
constexpr int whiteClasses[7] = { 0, 2, 4, 5, 7, 9, 11 };

using Ids = juce::MidiKeyboardComponent;
} // namespace

void KeyboardComponent::resized()
{
    const int width = getWidth(), height = getHeight();
    // Settings may be changed before the component has a size; nothing is laid out until it has
    // one.
    if (width <= 0 || height <= 0)
        return;
    const bool isHorizontal = orientation == horizontal;
    const int length = isHorizontal ? width : height;
    const int depth = isHorizontal ? height : width;
    // A depth of 100 gives 70. remappedXYToNote reads this value, so it must be current before the
    // look-ups further down.
    blackKeyLength = juce::roundToInt(static_cast<float>(depth) * 0.7f);

    // The result depends on scrollOffset at the moment of the call, which is why it is evaluated
    // again after the offset is cleared.
    auto endOfRange = [this]
    {
        int x = 0, w = 0;
        getKeyPos(rangeEnd, x, w);
        return x + w;
    };
    const int end = endOfRange();
    // Both positions carry the same scrolling, so their difference is the full length of the
    // range. If that fits, the keyboard returns to its first key.
    if (lowestVisibleKey != rangeStart && end - getKeyStartPosition(rangeStart) <= length)
    {
        lowestVisibleKey = rangeStart;
        repaint();
    }

    // `end` and scrollOffset both still belong to the previous layout here, so this test comes
    // before the offset is cleared.
    const bool showButtons = scrollButtonsVisible && (lowestVisibleKey > rangeStart || end > length + 2 * scrollOffset);
    scrollDownButton->setVisible(showButtons);
    scrollUpButton->setVisible(showButtons);
    // With no scrolling, endOfRange() and getKeyStartPosition() below give distances from the
    // first key of the range, the coordinates remappedXYToNote expects.
    scrollOffset = 0;

    if (showButtons)
    {
        // At most half the length each, so the two buttons never overlap: a length of 10 gives 5
        // and 5.
        const int b = juce::jmin(12, length / 2);
        if (isHorizontal)
        {
            scrollDownButton->setBounds(0, 0, b, height);
            scrollUpButton->setBounds(width - b, 0, b, height);
        }
        else if (orientation == verticalFacingLeft)
        {
            scrollDownButton->setBounds(0, 0, width, b);
            scrollUpButton->setBounds(0, height - b, width, b);
        }
        else
        {
            // Facing right, the low notes are at the bottom, so the down button goes there.
            scrollDownButton->setBounds(0, height - b, width, b);
            scrollUpButton->setBounds(0, 0, width, b);
        }
        // The last first key that still fills the space between the buttons.
        const int lastStart = remappedXYToNote(endOfRange() - (length - 2 * b), 0) + 1;
        // With key width 16, range 0 to 127 and length 400, the keys take 1200 pixels and 376
        // remain between the buttons. Position 824 lies in note 88, so the last start is 89;
        // starting at 88 would leave the top key partly under the button. A look-up that finds no
        // key gives -1 + 1 = 0, which the clamp turns into rangeStart.
        if (lastStart >= 0 && lowestVisibleKey > lastStart)
            lowestVisibleKey = juce::jlimit(rangeStart, rangeEnd, lastStart);
        // Places the first visible key directly after the low-end button; at the start of the
        // range the offset is therefore -b.
        scrollOffset = getKeyStartPosition(lowestVisibleKey) - b;
    }
    else
    {
        lowestVisibleKey = rangeStart;
    }

    // The keys may have moved under a still pointer. If the mouse is holding a note, this can end
    // it and start the one now underneath.
    updateNoteUnderMouse(getMouseXYRelative());
    repaint();
}

void KeyboardComponent::colourChanged()
{
    repaint();
}

void KeyboardComponent::paint(juce::Graphics& g)
{
    // The component is declared opaque, so every pixel must be covered even if the white-note
    // colour is translucent.
    g.fillAll(juce::Colours::white.overlaidWith(findColour(Ids::whiteNoteColourId)));
    const auto lineColour = findColour(Ids::keySeparatorLineColourId);
    const auto textColour = findColour(Ids::textLabelColourId);
    const auto blackColour = findColour(Ids::blackNoteColourId);

    for (int octave = 0; octave < numNotes; octave += 12)
        for (const int noteClass : whiteClasses)
        {
            const int note = octave + noteClass;
            // The octave loop runs up to note 131, and this check also drops the numbers above
            // 127.
            if (note < rangeStart || note > rangeEnd)
                continue;
            int x = 0, w = 0;
            getKeyPos(note, x, w);
            const auto area = getWhiteKeyArea(x, w);
            drawWhiteNote(note, g, area.getX(), area.getY(), area.getWidth(), area.getHeight(), isKeyLit(note),
                          note == noteUnderMouse, lineColour, textColour);
        }

    // A separate pass, because a black key overlaps both white neighbours and would be partly
    // painted over by the next one.
    for (int octave = 0; octave < numNotes; octave += 12)
        for (const int noteClass : blackClasses)
        {
            const int note = octave + noteClass;
            if (note < rangeStart || note > rangeEnd)
                continue;
            int x = 0, w = 0;
            getKeyPos(note, x, w);
            const auto area = getBlackKeyArea(x, w);
            drawBlackNote(note, g, area.getX(), area.getY(), area.getWidth(), area.getHeight(), isKeyLit(note),
                          note == noteUnderMouse, blackColour);
        }
}

void KeyboardComponent::drawWhiteNote(int note, juce::Graphics& g, int x, int y, int w, int h, bool isDown, bool isOver,
                                      const juce::Colour& lineColour, const juce::Colour& textColour)
{
    // A key neither pressed nor hovered adds nothing and shows the background from paint(). When
    // both apply, the hover colour is laid over the pressed one.
    auto colour = juce::Colours::transparentWhite;
    if (isDown)
        colour = findColour(Ids::keyDownOverlayColourId);
    if (isOver)
        colour = colour.overlaidWith(findColour(Ids::mouseOverKeyOverlayColourId));
    g.setColour(colour);
    g.fillRect(x, y, w, h);

    const auto text = getWhiteNoteText(note);
    if (text.isNotEmpty())
    {
        g.setColour(textColour);
        g.setFont(juce::Font(juce::jmin(12.0f, keyWidth * 0.9f)).withHorizontalScale(0.8f));
        // The label sits at the end away from the black keys, where the white key is not covered.
        const auto justification = orientation == horizontal           ? juce::Justification::centredBottom
                                   : orientation == verticalFacingLeft ? juce::Justification::centredLeft
                                                                       : juce::Justification::centredRight;
        g.drawFittedText(text, x + 2, y + 2, w - 4, h - 4, justification, 1);
    }

    // Each key draws the line on its low-note side, which is the bottom edge when facing right.
    g.setColour(lineColour);
    if (orientation == horizontal)
        g.fillRect(x, y, 1, h);
    else if (orientation == verticalFacingLeft)
        g.fillRect(x, y, w, 1);
    else
        g.fillRect(x, y + h - 1, w, 1);

    // No further key follows to draw the closing line, so the last one adds it just outside its
    // own area, on the high-note side.
    if (note == rangeEnd)
    {
        if (orientation == horizontal)
            g.fillRect(x + w, y, 1, h);
        else if (orientation == verticalFacingLeft)
            g.fillRect(x, y + h, w, 1);
        else
            g.fillRect(x, y - 1, w, 1);
    }
}

void KeyboardComponent::drawBlackNote(int, juce::Graphics& g, int x, int y, int w, int h, bool isDown, bool isOver,
                                      const juce::Colour& noteFillColour)
{
    auto colour = noteFillColour;
    if (isDown)
        colour = colour.overlaidWith(findColour(Ids::keyDownOverlayColourId));
    if (isOver)
        colour = colour.overlaidWith(findColour(Ids::mouseOverKeyOverlayColourId));
    g.setColour(colour);
    g.fillRect(x, y, w, h);

    // A pressed key stays flat with an outline; returning here skips the raised face.
    if (isDown)
    {
        g.setColour(noteFillColour);
        g.drawRect(x, y, w, h);
        return;
    }

    // At least 1 pixel, so narrow keys keep a visible border: 11 by 70 gives 11 / 8 = 1.
    const int indent = juce::jmax(1, juce::jmin(w, h) / 8);
    if (isOver)
        g.setColour(colour.brighter(0.4f));
    else
        g.setGradientFill(juce::ColourGradient(juce::Colour(49, 49, 49), (float)(x + indent), (float)y,
                                               juce::Colour(28, 28, 28), (float)(x + indent), (float)(y + 7 * h / 9),
                                               false));
    // The face stops short of the key's free end, leaving the fill colour as a front edge. At h =
    // 70 it is 7 * 70 / 9 = 54 long and leaves 16.
    if (orientation == horizontal)
        g.fillRect(x + indent, y, w - 2 * indent, 7 * h / 9);
    else if (orientation == verticalFacingLeft)
        g.fillRect(x + w / 8, y + indent, w - w / 8, h - 2 * indent);
    else
        g.fillRect(x, y + indent, 7 * w / 8, h - 2 * indent);
}

juce::String KeyboardComponent::getWhiteNoteText(int note)
{
    // With octaveForMiddleC at 3, note 60 reads "C3".
    if (keyWidth > 14.0f && note % 12 == 0)
        return juce::MidiMessage::getMidiNoteName(note, true, true, octaveForMiddleC);
    return {};
}

void KeyboardComponent::drawUpDownButton(juce::Graphics& g, int w, int h, bool isMouseOver, bool isButtonPressed,
                                         bool movesOctavesUp)
{
    g.fillAll(findColour(juce::KeyboardComponentBase::upDownButtonBackgroundColourId));

    // Fractions of a full clockwise turn for a triangle that points right. Facing left, higher
    // notes lie further down, so the up button gets 0.25 and points down.
    float turn = 0.0f;
    if (orientation == horizontal)
        turn = movesOctavesUp ? 0.0f : 0.5f;
    else if (orientation == verticalFacingLeft)
        turn = movesOctavesUp ? 0.25f : 0.75f;
    else
        turn = movesOctavesUp ? 0.75f : 0.25f;

    juce::Path arrow;
    arrow.addTriangle(0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 0.5f);
    arrow.applyTransform(juce::AffineTransform::rotation(juce::MathConstants<float>::twoPi * turn, 0.5f, 0.5f));

    g.setColour(findColour(juce::KeyboardComponentBase::upDownButtonArrowColourId)
                    .withAlpha(isButtonPressed ? 1.0f : (isMouseOver ? 0.6f : 0.4f)));
    // Scaled with its proportions kept, leaving a margin of at least 1 pixel on each side.
    g.fillPath(arrow, arrow.getTransformToScaleToFit(1.0f, 1.0f, (float)w - 2.0f, (float)h - 2.0f, true));
}
