/*
 * Edits a tempo by dragging. A press fixes the starting value and the coarse or fine mode, and
 * each drag sends a new tempo through the binding without changing the shown value. That value is
 * replaced only by update and SetParameterFromFilter.
 */
#include "GUI/Widgets/Qorl_BPMEditor.h"

#include "GUI/LookAndFeel/Qorl_LookAndFeel.h"

#include <cmath>

QorlBPMEditor::QorlBPMEditor(QorlEditorInterface* editor, int parameterIndex)
    : binding(*this, editor, parameterIndex), value(binding.read()),
      font(QorlLookAndFeel::getDefaultFontManager().GetLabelFont().withHeight(12.0f))
{
}

// Rounds to the nearest step, then limits: 120.004 becomes step 12000, about 120.
double QorlBPMEditor::constrainedValue(double x)
{
    // The step multiplies in single precision, as the tempo travels as a float.
    x = std::floor(x / 0.01 + 0.5) * (double)0.01f;
    return juce::jlimit(0.0, 320.0, x);
}

void QorlBPMEditor::mouseEnter(const juce::MouseEvent&)
{
    repaint();
}

void QorlBPMEditor::mouseExit(const juce::MouseEvent&)
{
    repaint();
}

void QorlBPMEditor::mouseDown(const juce::MouseEvent& event)
{
    dragStartValue = value;
    // At width 40 the fine half starts at x 21.
    fineMode = event.position.x >= (float)(getWidth() / 2 + 1);
    dragging = true;
}

void QorlBPMEditor::mouseDrag(const juce::MouseEvent& event)
{
    // In floating point: a fine drag of one pixel is a hundredth of a beat.
    const double dy = (double)event.position.y - (double)event.mouseDownPosition.y;
    // Measured from the press, not from the last event, so rounding does not add up. From 120, 50
    // pixels down give 70, or 119.5 in fine mode.
    const double candidate = (double)dragStartValue - (fineMode ? dy / 100.0 : dy);
    binding.send((float)constrainedValue(candidate));
}

void QorlBPMEditor::mouseUp(const juce::MouseEvent&)
{
    dragging = false;
    repaint();
}

void QorlBPMEditor::update()
{
    value = binding.read();
}

void QorlBPMEditor::SetParameterFromFilter(int, float newValue, float)
{
    value = newValue;
    repaint();
}

void QorlBPMEditor::paint(juce::Graphics& g)
{
    g.setFont(font);
    // The dragging flag keeps the frame bright when the mouse leaves the field during a drag.
    g.setColour(juce::Colours::white.withAlpha(isMouseOver() || dragging || isMouseButtonDown() ? 0.32f : 0.12f));
    g.drawRoundedRectangle(0.0f, 0.0f, (float)getWidth(), (float)getHeight(), 3.0f, 1.0f);
    g.setColour(juce::Colours::white);
    g.drawFittedText(juce::String((int)value), 0, 0, getWidth(), getHeight(), juce::Justification::centred, 1, 0.7f);
}
