/*
 * Links a drop-down list to an engine parameter and paints it in one of two skins. A choice by the
 * player goes through comboBoxChanged and valueOfItem to the binding; an engine change comes back
 * through selectFromEngine and itemOf to the selection. Both directions spread the items evenly
 * over 0..1 and take an item's id to be its index plus one, so the ids must run from 1 without
 * gaps. A box built without an editor is not its own listener and leaves its choices to others.
 */
#include "GUI/Widgets/Qorl_ComboBox.h"

#include "Common/GUI/Images/Vemlo_WidgetImagesData.h"

#include <cmath>

namespace
{
/** A one-pixel column `column` of `image`, at full image height, drawn as a mask at (x, y). */
void drawColumn(juce::Graphics& g, const juce::Image& image, int column, int x, int y)
{
    // An image that failed to load is skipped, leaving that layer out.
    if (image.isValid())
        g.drawImage(image, x, y, 1, image.getHeight(), column, 0, 1, image.getHeight(), true);
}

juce::Image load(const char* name, int size)
{
    return juce::ImageCache::getFromMemory(name, size);
}
} // namespace

QorlComboBox::QorlComboBox(juce::String name, bool skin)
    : juce::ComboBox(name), binding(*this, nullptr, 0), learn(*this, nullptr, 0, nullptr), oscillatorSkin(skin)
{
    setJustificationType(juce::Justification::centredBottom);
    loadImages();
}

// The learn member is built from the binding's parameter info, so binding must be declared before
// learn in the class.
QorlComboBox::QorlComboBox(juce::String name, QorlEditorInterface* editor, int parameterIndex, bool skin)
    : juce::ComboBox(name), binding(*this, editor, parameterIndex),
      learn(*this, editor, parameterIndex, binding.getParameterInfo()), oscillatorSkin(skin)
{
    // The box listens to itself, which is how comboBoxChanged gets the player's choice.
    addListener(this);
    setJustificationType(juce::Justification::centredBottom);
    loadImages();
}

QorlComboBox::~QorlComboBox()
{
    if (binding.isBound())
        removeListener(this);
}

void QorlComboBox::loadImages()
{
    using namespace ImagesData;
    backgroundImage = load(oscswitch_btn_bg_png, oscswitch_btn_bg_pngSize);
    shapeImage = load(oscswitch_btn_shape_png, oscswitch_btn_shape_pngSize);
    gradientImage = load(oscswitch_btn_gradient_png, oscswitch_btn_gradient_pngSize);
    lightImage = load(oscswitch_btn_light_png, oscswitch_btn_light_pngSize);
    gradientReverseImage = load(oscswitch_btn_gradient_reverse_png, oscswitch_btn_gradient_reverse_pngSize);
    arrowImage = load(menuarrowwhite_png, menuarrowwhite_pngSize);
}

void QorlComboBox::setOpacity(float alpha)
{
    QorlComponent::setOpacity(alpha);
    // The text follows the panel even while the stored opacity is frozen.
    setColour(juce::ComboBox::textColourId, juce::Colours::white.withAlpha(0.3f + 0.4f * alpha));
}

void QorlComboBox::comboBoxChanged(juce::ComboBox*)
{
    const int items = getNumItems();
    // An id of 0 means nothing is selected, and fewer than two items leave no choice to send.
    if (!binding.isBound() || items < 2 || getSelectedId() < 1)
        return;
    binding.send(valueOfItem(getSelectedId() - 1));
}

float QorlComboBox::valueOfItem(int item) const
{
    const int items = getNumItems();
    // With five items, item 1 gives 0.25 and item 4 gives 1. The check avoids dividing by zero for
    // a single item.
    return items < 2 ? 0.0f : (float)item / (float)(items - 1);
}

// Finds the item to show for an engine value. It needs at least one item, which selectFromEngine
// checks before calling.
int QorlComboBox::itemOf(float value) const
{
    const int items = getNumItems();
    // With five items, 0.4 scales to 1.6 and gives item 2; 0.625 scales to 2.5 and also gives item
    // 2.
    int nearest = (int)std::nearbyint((float)(items - 1) * value); // ties to even
    nearest = juce::jlimit(0, items - 1, nearest);
    if (!binding.changesStep(valueOfItem(nearest), value))
        return nearest;
    // On a stepped parameter the nearest item may play another step than the value does: show the
    // nearest item that plays the value's step; failing that, the first item above the value (the
    // top item stands for every step above the others: the phaser plays six stages from six up).
    int best = -1;
    // The strict comparison keeps the lower item when two are equally near.
    for (int item = 0; item < items; ++item)
        if (!binding.changesStep(valueOfItem(item), value)
            && (best < 0 || std::abs(valueOfItem(item) - value) < std::abs(valueOfItem(best) - value)))
            best = item;
    // Runs only if no item shares the step, and stops at the first hit. With four items and 0.8,
    // the nearest is item 2 at 0.667, but this picks item 3 at 1.
    for (int item = 0; best < 0 && item < items; ++item)
        if (valueOfItem(item) > value)
            best = item;
    // A value above every item finds nothing in either loop and falls back to the nearest item.
    return best < 0 ? nearest : best;
}

void QorlComboBox::selectFromEngine(juce::NotificationType notification)
{
    const int items = getNumItems();
    if (!binding.isBound() || items == 0)
        return;
    const int item = itemOf(binding.read());
    // A change of selection made here sends the item's value back as an echo, not the player's
    // choice; the binding drops an echo that would play otherwise than the engine's value.
    binding.shown(valueOfItem(item));
    // The binding has to be told the shown value before this line, because the notification can
    // lead to comboBoxChanged and a send.
    setSelectedId(item + 1, notification);
}

void QorlComboBox::update()
{
    // Listeners hear of this change later, from the message loop, unlike in
    // SetParameterFromFilter, which changes the selection silently.
    selectFromEngine(juce::sendNotificationAsync);
}

void QorlComboBox::SetParameterFromFilter(int, float, float)
{
    // The value passed in is ignored; the binding is read again instead.
    selectFromEngine(juce::dontSendNotification);
    repaint();
}

void QorlComboBox::mouseEnter(const juce::MouseEvent& event)
{
    juce::ComboBox::mouseEnter(event);
    mouseOver = true;
    repaint();
}

void QorlComboBox::mouseExit(const juce::MouseEvent& event)
{
    juce::ComboBox::mouseExit(event);
    mouseOver = false;
    repaint();
}

void QorlComboBox::mouseDown(const juce::MouseEvent& event)
{
    // Comes before the base class handles the press, since that can open the menu.
    binding.touched();
    juce::ComboBox::mouseDown(event);
}

void QorlComboBox::resized()
{
    juce::ComboBox::resized();
    learn.controlResized();
}

// Replaces the base class painting, so the look-and-feel's box is not drawn. The selected text
// still appears, as it belongs to the base class's child label.
void QorlComboBox::paint(juce::Graphics& g)
{
    if (oscillatorSkin)
        paintOscillatorSkin(g, getWidth(), getHeight());
    else
        paintHeaderMenuSkin(g, getWidth(), getHeight());
}

void QorlComboBox::paintHeaderMenuSkin(juce::Graphics& g, int w, int h)
{
    juce::Path outline;
    outline.addRoundedRectangle(0.0f, 0.0f, (float)w, (float)h, 3.0f);
    outline.scaleToFit(0.0f, 0.0f, (float)w, (float)h, true);
    g.setColour(juce::Colours::white.withAlpha(mouseOver ? 0.35f : 0.2f));
    g.strokePath(outline, juce::PathStrokeType(1.0f, juce::PathStrokeType::curved));
    g.setColour(juce::Colours::white.withAlpha(mouseOver ? 0.7f : 0.2f));
    // Leaves 6 pixels to the right of the arrow: at width 100 an 8 pixel wide arrow starts at 86.
    g.drawImageAt(arrowImage, w - 6 - arrowImage.getWidth(), 9, true);
}

void QorlComboBox::paintOscillatorSkin(juce::Graphics& g, int w, int h)
{
    // The box without its four corners, then the background's rounded corners in their own colours.
    g.setColour(juce::Colours::black);
    g.fillRect(2, 2, w - 4, h - 4);
    g.fillRect(2, 0, w - 4, 2);
    g.fillRect(2, h - 2, w - 4, 2);
    g.fillRect(0, 2, 2, h - 4);
    g.fillRect(w - 2, 2, 2, h - 4);
    if (backgroundImage.isValid())
    {
        const int bw = backgroundImage.getWidth(), bh = backgroundImage.getHeight();
        // The corner pieces are drawn as normal images, so full opacity keeps their own colours
        // unchanged.
        g.setOpacity(1.0f);
        g.drawImage(backgroundImage, 0, 0, 2, 2, 0, 0, 2, 2);
        g.drawImage(backgroundImage, w - 2, 0, 2, 2, bw - 2, 0, 2, 2);
        g.drawImage(backgroundImage, 0, h - 2, 2, 2, 0, bh - 2, 2, 2);
        g.drawImage(backgroundImage, w - 2, h - 2, 2, 2, bw - 2, bh - 2, 2, 2);
    }

    // The face's alpha goes from 0.09 to 0.11 with the panel opacity, so it changes only slightly.
    g.setColour(juce::Colours::white.withAlpha(0.09f + 0.02f * opacity));
    drawColumn(g, shapeImage, 0, 1, 1);
    drawColumn(g, shapeImage, 0, w - 2, 1);
    for (int x = 2; x <= w - 3; ++x)
        drawColumn(g, shapeImage, 2, x, 1);

    g.setColour(juce::Colours::white.withAlpha(0.05f));
    // Released, the box gets the gradient and then the light over it; held down, it gets only the
    // reversed gradient.
    if (!isMouseButtonDown())
    {
        for (int x = 1; x <= w - 2; ++x)
            drawColumn(g, gradientImage, 0, x, 1);
        g.setColour(juce::Colours::white.withAlpha(0.1f));
        if (lightImage.isValid())
        {
            const int last = lightImage.getWidth() - 1;
            // The first two light columns keep their place at the left and the last one at the
            // right, while column 1 repeats between them to suit the box's width.
            g.drawImage(lightImage, 1, 1, 2, lightImage.getHeight(), 0, 0, 2, lightImage.getHeight(), true);
            drawColumn(g, lightImage, last, w - 2, 1);
            for (int x = 3; x <= w - 3; ++x)
                drawColumn(g, lightImage, 1, x, 1);
        }
    }
    else
    {
        drawColumn(g, gradientReverseImage, 0, 1, 1);
        drawColumn(g, gradientReverseImage, 0, w - 1, 1);
        for (int x = 1; x <= w - 2; ++x)
            drawColumn(g, gradientReverseImage, 1, x, 1);
    }

    g.setColour(juce::Colours::white.withAlpha(0.3f));
    g.drawImageAt(arrowImage, w - 5 - arrowImage.getWidth(), 6, true);
}
