#pragma once

#include "Editor/Qorl_GUIParameterListener.h"
#include "GUI/Widgets/Qorl_Component.h"
#include "GUI/Widgets/Qorl_MidiLearnOverlayHost.h"
#include "GUI/Widgets/Qorl_ParameterBinding.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The drop-down list of the widget library, 16 pixels high. Bound to a parameter, its items (ids 1
    to n, added by the owner in list order) stand for the normalised values 0, 1/(n - 1), ..., 1: a
    choice sends the item's value; a change from elsewhere selects the nearest item silently, and a
    refresh selects it with notification, and the item's value goes back as an echo, which marks
    nothing and is applied only where it plays as the value does (the same step, or next to a
    continuous value). On a stepped parameter the item shown is one that plays the value's step
    where the nearest does not.
    A box with fewer than two items sends nothing. Unbound, it is a plain drop-down whose owner
    listens to it.

    Two skins: the oscillator-switch skin (a dark, gradient-lit box) and the header-menu skin (a
    thin rounded outline that brightens under the mouse). The text is the box's own label, white at
    an alpha that follows the opacity. In MIDI learn mode a bound box lays the overlay over itself.
    Message thread only. */
class QorlComboBox : public juce::ComboBox,
                     public juce::ComboBox::Listener,
                     public QorlGUIParameterListener,
                     public QorlComponent
{
public:
    /** Unbound: does not listen to itself and registers nowhere. */
    QorlComboBox(juce::String name, bool oscillatorSkin);
    /** Bound to `parameterIndex` through `editor` (lent, outlives the box). */
    QorlComboBox(juce::String name, QorlEditorInterface* editor, int parameterIndex, bool oscillatorSkin);
    ~QorlComboBox() override;

    /** Bounds (x, y, width, 16). */
    void setBoxBounds(int x, int y, int width) { setBounds(x, y, width, 16); }
    /** Nothing: the font is the look and feel's. */
    void setFontHeight(float) {}
    /** The mix-in's opacity (unless frozen), and in any case a text alpha of 0.3 + 0.4 x `alpha`. */
    void setOpacity(float alpha) override;

    bool isBoundBox() const noexcept { return binding.isBound(); }
    bool isOscillatorSkin() const noexcept { return oscillatorSkin; }
    bool isMouseOverBox() const noexcept { return mouseOver; }
    int getParameterIndex() const noexcept { return binding.getParameterIndex(); }
    int getCCNumber() const noexcept { return learn.getCCNumber(); }
    MidiLearnToggleButton* getMidiLearnButton() const noexcept { return learn.getOverlay(); }

    void mouseEnter(const juce::MouseEvent& event) override;
    void mouseExit(const juce::MouseEvent& event) override;
    void mouseDown(const juce::MouseEvent& event) override;
    void paint(juce::Graphics& g) override;
    void resized() override;
    void comboBoxChanged(juce::ComboBox* box) override;

    // QorlGUIParameterListener
    void update() override;
    void SetParameterFromFilter(int index, float value, float mappedValue) override;
    void SetMidiLearnMode(bool on) override { learn.setLearnMode(on); }
    void SetAssignedCC(int, int cc, bool repaint) override { learn.setAssigned(cc, repaint); }
    void removeAssignedCC(int, int, bool repaint) override { learn.removeAssigned(repaint); }
    void updateAssignedCC() override { learn.reloadAssigned(); }

private:
    void loadImages();
    /** The normalised value item `item` (from 0) stands for. */
    float valueOfItem(int item) const;
    /** The item that shows `value`: the nearest, unless on a stepped parameter another item plays
        the value's step and the nearest does not. */
    int itemOf(float value) const;
    /** Selects the item that shows the engine's value (read again, whatever was passed). */
    void selectFromEngine(juce::NotificationType notification);
    void paintHeaderMenuSkin(juce::Graphics& g, int w, int h);
    void paintOscillatorSkin(juce::Graphics& g, int w, int h);

    QorlParameterBinding binding;
    QorlMidiLearnOverlayHost learn;
    bool mouseOver = false;
    bool oscillatorSkin;
    juce::Image backgroundImage, shapeImage, gradientImage, lightImage, gradientReverseImage, arrowImage;

    JUCE_DECLARE_NON_COPYABLE(QorlComboBox)
};
