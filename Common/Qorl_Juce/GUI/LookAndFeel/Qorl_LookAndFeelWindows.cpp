// Alert windows, document-window title bars and table headers of QorlLookAndFeel.

#include "GUI/LookAndFeel/Qorl_LookAndFeel.h"

// Paints back to front: fill, icon, message text, outline. The alert type picks the icon's shape,
// tint and character, and an icon path left empty means no icon from there on.
void QorlLookAndFeel::drawAlertBox(juce::Graphics& g, juce::AlertWindow& alert, const juce::Rectangle<int>& textArea,
                                   juce::TextLayout& textLayout)
{
    const auto background = alert.findColour(juce::AlertWindow::backgroundColourId);
    const float width = (float)alert.getWidth();
    g.setGradientFill(juce::ColourGradient(background, 0.0f, 0.0f, background.brighter(0.4f), width, 0.0f, false));
    g.fillRoundedRectangle(alert.getLocalBounds().toFloat(), 4.0f);

    // The icon grows with the box up to 130 pixels. With extra components or more than two buttons
    // the text height plus 50 limits it too: a 40 pixel text allows at most 90.
    int iconSize = juce::jmin(alert.getHeight() + 20, 130);
    if (alert.containsAnyExtraComponents() || alert.getNumButtons() > 2)
        iconSize = juce::jmin(iconSize, textArea.getHeight() + 50);
    // Pushes the icon past the top left corner by a tenth of its size: 130 gives -13, so its box
    // spans -13 to 117.
    const int offset = iconSize / -10;
    const juce::Rectangle<int> iconBox(offset, offset, iconSize, iconSize);

    juce::Path icon;
    juce::Colour tint;
    juce::String character;
    juce::Rectangle<int> characterBox = iconBox;
    switch (alert.getAlertType())
    {
    case juce::MessageBoxIconType::QuestionIcon:
        icon.addEllipse(iconBox.toFloat());
        tint = juce::Colours::gold.darker(0.4f).withAlpha(0.25f);
        character = "?";
        break;
    case juce::MessageBoxIconType::InfoIcon:
        icon.addEllipse(iconBox.toFloat());
        tint = juce::Colours::blue.withAlpha(0.16f);
        character = "i";
        break;
    case juce::MessageBoxIconType::WarningIcon:
        icon.addTriangle((float)offset + (float)iconSize * 0.5f, (float)offset, (float)(offset + iconSize),
                         (float)(offset + iconSize), (float)offset, (float)(offset + iconSize));
        icon = icon.createPathWithRoundedCorners(5.0f);
        tint = juce::Colours::red.withAlpha(0.2f);
        character = "!";
        // A box one eighth taller lowers the centred mark by half of that, towards the triangle's
        // wide base: 130 becomes 146 and the mark moves down 8 pixels.
        characterBox = iconBox.withHeight(iconSize + iconSize / 8);
        break;
    case juce::MessageBoxIconType::NoIcon:
    default:
        break;
    }

    const bool hasIcon = !icon.isEmpty();
    if (hasIcon)
    {
        // The tint is blended over the background, and the character is then drawn in the plain
        // background colour, so it looks cut out of the shape.
        g.setColour(background.overlaidWith(tint));
        g.fillPath(icon);
        juce::Font font = fonts().GetLabelFont();
        font.setHeight((float)iconSize * 0.9f);
        font.setHorizontalScale(1.0f);
        g.setColour(background);
        g.setFont(font);
        g.drawText(character, characterBox, juce::Justification::centred, false);
    }

    g.setColour(alert.findColour(juce::AlertWindow::textColourId));
    // The shift is 80 pixels whatever the icon's size. A large icon can reach under the text, so
    // the text has to be drawn after it.
    const int iconSpace = hasIcon ? 80 : 0;
    textLayout.draw(g, textArea.withTrimmedLeft(iconSpace).toFloat());

    // Drawn last, because the icon runs over the top and left edges and would cover the line
    // there.
    g.setColour(alert.findColour(juce::AlertWindow::outlineColourId));
    g.drawRect(0, 0, alert.getWidth(), alert.getHeight(), 1);
}

// Measures icon and name as one block, fits the block into the title space, then draws its two
// parts in turn.
void QorlLookAndFeel::drawDocumentWindowTitleBar(juce::DocumentWindow& window, juce::Graphics& g, int w, int h,
                                                 int titleSpaceX, int titleSpaceW, const juce::Image* icon,
                                                 bool drawTitleTextOnLeft)
{
    g.fillAll(juce::Colour(46, 46, 46));

    juce::Font font = fonts().GetLabelFont();
    font.setHeight((float)h * 0.65f);
    int titleWidth = font.getStringWidth(window.getName());
    int iconWidth = 0;
    int iconHeight = 0;
    if (icon != nullptr && icon->getHeight() > 0)
    {
        iconHeight = (int)font.getHeight();
        // Keeps the image's proportions at the font's height, plus 4 pixels of spacing: a 64 by 32
        // image at height 13 takes 26 + 4 = 30. The height check above prevents a division by
        // zero.
        iconWidth = icon->getWidth() * iconHeight / icon->getHeight() + 4;
    }
    titleWidth = juce::jmin(titleSpaceW, titleWidth + iconWidth);

    // Centres on the whole window, then pushes the block back into the title space. With w 400, a
    // space from 10 to 310 and a block of 250, the centred 75 would end at 325, so it becomes 60.
    int titleX = drawTitleTextOnLeft ? titleSpaceX : juce::jmax(titleSpaceX, (w - titleWidth) / 2);
    if (titleX + titleWidth > titleSpaceX + titleSpaceW)
        titleX = titleSpaceX + titleSpaceW - titleWidth;

    if (iconWidth > 0)
    {
        g.setOpacity(window.isActiveWindow() ? 1.0f : 0.6f);
        g.drawImageWithin(*icon, titleX, (h - iconHeight) / 2, iconWidth, iconHeight, juce::RectanglePlacement::centred,
                          false);
        titleX += iconWidth;
        titleWidth -= iconWidth;
    }

    g.setColour(juce::Colours::white);
    g.setFont(font);
    g.drawText(window.getName(), titleX, 0, titleWidth, h, juce::Justification::centredLeft, true);
}

void QorlLookAndFeel::drawTableHeaderBackground(juce::Graphics& g, juce::TableHeaderComponent& header)
{
    g.setColour(juce::Colour(29, 29, 29));
    g.fillRect(header.getLocalBounds());
    g.setColour(juce::Colour(56, 56, 56));
    // getColumnPosition numbers visible columns only, so the count must leave out hidden ones too.
    // The last column gets no divider.
    const int visibleColumns = header.getNumColumns(true);
    for (int column = 0; column < visibleColumns - 1; ++column)
        g.fillRect(header.getColumnPosition(column).getRight() - 1, 0, 1, header.getHeight() - 1);
}

void QorlLookAndFeel::drawTableHeaderColumn(juce::Graphics& g, juce::TableHeaderComponent&,
                                            const juce::String& columnName, int, int width, int height,
                                            bool isMouseOver, bool isMouseDown, int columnFlags)
{
    float right = (float)(width - 4);
    const bool forwards = (columnFlags & juce::TableHeaderComponent::sortedForwards) != 0;
    const bool backwards = (columnFlags & juce::TableHeaderComponent::sortedBackwards) != 0;
    if (forwards || backwards)
    {
        // This is the y of the arrow's tip, so the factor flips the arrow: at height 20 forwards
        // has its tip at 7 and base at 13, backwards the reverse.
        const float top = (float)height * (forwards ? 0.35f : 0.65f);
        const float bottom = (float)height - top;
        const float arrowWidth = (float)height * 0.5f;
        const float arrowX = right - arrowWidth * 1.25f;
        juce::Path arrow;
        arrow.addTriangle(arrowX, bottom, arrowX + arrowWidth * 0.5f, top, arrowX + arrowWidth, bottom);
        g.setColour(juce::Colours::black.withAlpha((juce::uint8)153));
        g.fillPath(arrow);
        // The text must now end where the arrow starts: at width 100 and height 20 its limit falls
        // from 96 to 83.5.
        right = arrowX;
    }

    g.setColour(isMouseOver || isMouseDown ? juce::Colours::white : juce::Colours::white.darker(0.5f));
    juce::Font font = fonts().GetLabelFont();
    font.setHeight((float)height * 0.65f);
    g.setFont(font);
    g.drawFittedText(columnName, 4, 0, (int)right - 4, height, juce::Justification::centredLeft, 1, 0.7f);
}
