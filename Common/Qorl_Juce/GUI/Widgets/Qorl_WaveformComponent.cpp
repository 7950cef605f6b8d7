/*
 * Keeps two wavetable choices and a blend in step with three engine parameters and draws their mix
 * as one curve. Engine values arrive through update or SetParameterFromFilter, become list indices
 * and end in SetCurrentWavetable without notification; a choice in the picker ends there too, with
 * notification, so it also writes the parameter. Painting works from the cached table pointers and
 * blend, so code that changes them has to ask for a repaint. A click on a wave button runs the
 * picker modally, and closeSelector deletes that picker while the click is still on the stack.
 */
#include "GUI/Widgets/Qorl_WaveformComponent.h"

#include "Common/Engine/Vemlo_Synthesizer.h"
#include "Common/GUI/Images/Vemlo_DisplayImagesData.h"
#include "Common/GUI/Images/Vemlo_WidgetImagesData.h"
#include "Common/GUI/Vemlo_Colors.h"
#include "Common/GUI/Widgets/Vemlo_Slider.h"
#include "Editor/Qorl_EditorInterface.h"
#include "GUI/Widgets/Qorl_PanelButtons.h"
#include "GUI/Widgets/Qorl_ParameterBinding.h"
#include "GUI/Widgets/Qorl_WaveformSelector.h"
#include "Synthesizer/Wavetable.h"
#include "Synthesizer/WavetableManager.h"

#include <cmath>

namespace
{
// Gives null when the editor's synthesizer is of another type. The display then still works as a
// component, but SetCurrentWavetable refuses every index, so no curve is drawn.
WavetableManager* managerOf(QorlEditorInterface* editor)
{
    auto* synthesizer = dynamic_cast<VemloSynthesizer*>(editor->getSynthesizerInterface());
    return synthesizer != nullptr ? synthesizer->getWavetableManager() : nullptr;
}
} // namespace

WaveformComponent::WaveformComponent(QorlEditorInterface* editorInterface, int oscillatorIndex, int wave1Parameter,
                                     int wave2Parameter, int blendParameterIndex)
    : editor(editorInterface), oscillator(oscillatorIndex),
      manager(managerOf(editorInterface)), waveParameter { wave1Parameter, wave2Parameter },
      blendParameter(blendParameterIndex)
{
    wave1Button = std::make_unique<Qorl3DArrowButton>("Wave 1", juce::Justification::centredLeft);
    wave2Button = std::make_unique<Qorl3DArrowButton>("Wave 2", juce::Justification::centredLeft);
    for (auto* button : { wave1Button.get(), wave2Button.get() })
    {
        addAndMakeVisible(*button);
        button->addListener(this);
    }
    fader = std::make_unique<VemloSlider>("fader", editor, blendParameter, true, juce::Slider::LinearVertical,
                                          VEMLO_YELLOW);
    addAndMakeVisible(*fader);
    // Taking the fader's starting value keeps curve and fader in agreement before the first
    // update.
    blend = (float)fader->getValue();

    binding = std::make_unique<QorlParameterBinding>(*this, editor, wave1Parameter);
    binding->follow(wave2Parameter);
    binding->follow(blendParameter);

    innerShadow =
        juce::ImageCache::getFromMemory(ImagesData::displaysinnershadow_png, ImagesData::displaysinnershadow_pngSize);
    pixel = juce::ImageCache::getFromMemory(ImagesData::superpixel_png, ImagesData::superpixel_pngSize);
}

WaveformComponent::~WaveformComponent()
{
    selector.reset(); // an open picker closes with its owner
    binding.reset();
    for (auto* button : { wave1Button.get(), wave2Button.get() })
        button->removeListener(this);
}

// A value of 0.5 gives 4095.5 and so index 4096, the even neighbour. Cutting off the fraction
// instead could turn an index sent as n / 8191 into n - 1 when the float product lands just below
// n. The range is not checked here; SetCurrentWavetable does that.
int WaveformComponent::indexOfValue(float value)
{
    // Nearest, ties to even (the default rounding mode), in single precision like the engine.
    return (int)std::nearbyint(value * indexScale);
}

void WaveformComponent::SetCurrentWavetable(int wave, int index, bool notify)
{
    // Everything is checked before a field changes, so the index, the table pointer and the button
    // text stay a matching set even when a call is refused.
    if ((wave != 0 && wave != 1) || manager == nullptr || index < 0 || index >= manager->getNumberOfWavetables())
        return;
    currentIndex[wave] = index;
    currentWavetable[wave] = manager->getWavetable(index);
    getWaveButton(wave).setButtonText(currentWavetable[wave]->name);
    // The new state is already in place when the parameter is written, so an engine reply during
    // this call just selects the same index again.
    if (notify)
        editor->SetParameterFromEditor(waveParameter[wave], (float)index / indexScale);
}

void WaveformComponent::closeSelector()
{
    selector.reset();
}

void WaveformComponent::setPopupDisplayEnabled(bool enabled, juce::Component* host)
{
    fader->setQorlPopupDisplayEnabled(enabled, host);
}

void WaveformComponent::resized()
{
    const int w = getWidth(), h = getHeight();
    // The buttons take 16-pixel strips at top and bottom and end at column w - 17, where paint
    // draws its divider; the fader sits to the right of it. These numbers recur in paint and must
    // change together.
    wave1Button->setBounds(0, 0, w - 16, 16);
    wave2Button->setBounds(0, h - 16, w - 16, 16);
    fader->setBounds(w - 14, 3, 11, h - 6);
}

void WaveformComponent::buttonClicked(juce::Button* button)
{
    // A foreign button yields -1 and is ignored. So is a click while a picker is open, since
    // replacing the selector would delete the one whose modal loop is running.
    const int wave = button == wave1Button.get() ? 0 : button == wave2Button.get() ? 1 : -1;
    if (wave < 0 || selector != nullptr)
        return;
    selector = std::make_unique<WaveformSelector>(this, oscillator, wave, cellWidth, cellHeight);
    selector->addChangeListener(this);
    // The popup opens at the display's right edge, lower for higher oscillators. For oscillator 2,
    // wave 1 and a height of 100, y is 84 + 20 + 60 = 164.
    const int y = (wave == 0 ? 0 : getHeight() - 16) + oscillator * 10 + 60;
    // Modal: this display may be gone when showAt returns, so nothing of it is touched afterwards.
    selector->showAt(getX() + getWidth(), y);
}

void WaveformComponent::changeListenerCallback(juce::ChangeBroadcaster* source)
{
    // The null test matters when no picker is open: a null source would otherwise compare equal to
    // the empty selector.
    if (source != selector.get() || selector == nullptr)
        return;
    SetCurrentWavetable(selector->getWave(), selector->getSelectedIndex(), true);
    repaint();
}

void WaveformComponent::update()
{
    SetCurrentWavetable(0, indexOfValue(editor->GetParameterFromFilter(waveParameter[0])), false);
    SetCurrentWavetable(1, indexOfValue(editor->GetParameterFromFilter(waveParameter[1])), false);
    // The fader must be refreshed before its value is read, or the curve would be drawn with the
    // previous blend.
    fader->update();
    blend = (float)fader->getValue();
    repaint();
}

void WaveformComponent::SetParameterFromFilter(int index, float value, float)
{
    if (index == waveParameter[0])
        SetCurrentWavetable(0, indexOfValue(value), false);
    else if (index == waveParameter[1])
        SetCurrentWavetable(1, indexOfValue(value), false);
    else if (index == blendParameter)
        blend = value;
    repaint();
}

void WaveformComponent::setOpacity(float alpha)
{
    QorlComponent::setOpacity(alpha);
    wave1Button->setOpacity(alpha);
    wave2Button->setOpacity(alpha);
    fader->setOpacity(alpha);
}

void WaveformComponent::setEnablement(bool on)
{
    QorlComponent::setEnablement(on);
    wave1Button->setEnablement(on);
    wave2Button->setEnablement(on);
    fader->setEnablement(on);
}

void WaveformComponent::paint(juce::Graphics& g)
{
    const int w = getWidth(), h = getHeight();
    // With the last argument true, the image's alpha acts as a mask for the current colour, so the
    // setColour before each loop decides the tint of its corner pixels.
    const auto stamp = [&](int x, int y) { g.drawImageAt(pixel, x, y, true); };

    g.setColour(juce::Colour(9, 9, 9));
    g.drawRect(0, 0, w, h, 1);
    g.drawVerticalLine(w - 17, 0.0f, (float)h);
    g.setColour(juce::Colours::white.withAlpha(0.07f));
    for (const auto& p : { juce::Point<int>(0, 0), { w - 1, 0 }, { 0, h - 1 }, { w - 1, h - 1 } })
        stamp(p.x, p.y);
    g.setColour(juce::Colours::black.withAlpha(0.6f));
    for (const auto& p : { juce::Point<int>(w - 2, h - 2), { w - 2, 1 }, { w - 16, h - 2 }, { w - 16, 1 } })
        stamp(p.x, p.y);

    // The wave area between the two buttons, left of the fader column.
    g.setColour(VEMLO_DISPLAY_BACKGROUND);
    g.fillRect(1, 16, w - 18, h - 32);
    g.setColour(juce::Colours::black.withAlpha(0.6f));
    for (const auto& p : { juce::Point<int>(1, 16), { w - 18, 16 }, { 1, h - 17 }, { w - 18, h - 17 } })
        stamp(p.x, p.y);
    g.setColour(juce::Colours::black.withAlpha(0.2f));
    // Source and target have the same size, so the shadow is cropped to the display and not
    // scaled.
    g.drawImage(innerShadow, 0, 15, w - 17, h - 31, 0, 0, w - 17, h - 31, true);

    if (currentWavetable[0] == nullptr || currentWavetable[1] == nullptr)
        return;
    const float* first = currentWavetable[0]->getLevel(0);
    const float* second = currentWavetable[1]->getLevel(0);
    const int n = w - 25;
    if (n <= 0)
        return;
    // Column i picks sample i * step, which stays below the level's size. With n = 100 and a level
    // of 2048 samples, step is 20.48 and the last column reads sample 2027.
    const float step = (float)Wavetable::largestLevelSize / (float)n;
    const int centre = (int)((float)h * 0.5f);
    // The 40 pixels taken off are both button strips plus a small margin. At height 100 the centre
    // is 50 and the amplitude 30, so samples from -1 to 1 stay between y = 80 and y = 20.
    const float amplitude = (float)((h - 40) / 2);
    juce::Path path;
    for (int i = 0; i < n; ++i)
    {
        const int k = (int)((double)i * (double)step);
        // A blend of 1 shows wave 1 alone and 0 shows wave 2 alone.
        const float value = blend * first[k] + (1.0f - blend) * second[k];
        const juce::Point<float> point((float)(i + 4), (float)centre - value * amplitude);
        if (i == 0)
            path.startNewSubPath(point);
        else
            path.lineTo(point);
    }
    g.setColour(VEMLO_YELLOW.withAlpha(0.7f + 0.3f * opacity));
    g.strokePath(path, juce::PathStrokeType(1.5f));
}
