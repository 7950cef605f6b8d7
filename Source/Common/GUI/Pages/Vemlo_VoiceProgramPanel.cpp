/*
 * Builds a page whose two halves store their values in different ways. The voicing and sync
 * controls receive the editor and a parameter number when they are made, while the randomizer's
 * switches and sliders report to this page, which writes their values into the preset manager's
 * settings through the member pointers in `groups`. The constructor must find the settings first,
 * then build both halves, and only then load the stored values into the finished controls. Without
 * a VemloPresetManager the settings pointer stays null: the page is still built, but loading and
 * storing do nothing.
 */
#include "Common/GUI/Pages/Vemlo_VoiceProgramPanel.h"

#include "Common/GUI/Vemlo_Colors.h"
#include "Common/GUI/Widgets/Vemlo_2dToggleButton.h"
#include "Common/GUI/Widgets/Vemlo_Knob.h"
#include "Common/GUI/Widgets/Vemlo_Label.h"
#include "Common/GUI/Widgets/Vemlo_Slider.h"
#include "Common/Presets/Vemlo_PresetManager.h"
#include "Editor/Qorl_EditorInterface.h"
#include "GUI/Widgets/Qorl_BPMEditor.h"
#include "GUI/Widgets/Qorl_PageButtons.h"

namespace
{
namespace Parameter
{
constexpr int globalDetune = 515, masterTune = 516, polyphony = 583, unison = 585, legato = 586, presetTempo = 588,
              hostSync = 589, economy = 590;
}

const juce::Justification centredLeft = juce::Justification::centredLeft;

// The randomizer's groups: heading, and the settings each column writes.
struct Group
{
    const char* heading;
    // Pointers to members, not to values, so the table can be constant and needs no settings
    // object; `randomizeSettings->*groups[g].range` picks the field at the time of use.
    bool VemloRandomizeSettings::*enabled;
    bool VemloRandomizeSettings::*preserve;
    float VemloRandomizeSettings::*range;
};
// The row number is also the column number on the page and the index into groupSwitches and
// rangeSliders. Sources has to stay first, because buildRandomizer() and getPreserveSwitch() treat
// group 0 as the one with the tune switch.
const Group groups[VemloVoiceProgramPanel::numGroups] = {
    { "Sources", &VemloRandomizeSettings::randomizeSources, &VemloRandomizeSettings::preserveTune,
      &VemloRandomizeSettings::rangeSources },
    { "Modifiers", &VemloRandomizeSettings::randomizeModifiers, &VemloRandomizeSettings::preserveLevelsModifiers,
      &VemloRandomizeSettings::rangeModifiers },
    { "Modulations", &VemloRandomizeSettings::randomizeModulations,
      &VemloRandomizeSettings::preserveLevelsModulations, &VemloRandomizeSettings::rangeModulations },
    { "Master Effects", &VemloRandomizeSettings::randomizeMasterEffects,
      &VemloRandomizeSettings::preserveLevelsMasterEffects, &VemloRandomizeSettings::rangeMasterEffects },
};

// Gives null for a null editor and, through the dynamic_cast, for a manager that is null or of
// another class, so callers test the result.
VemloPresetManager* presetsOf(QorlEditorInterface* editor)
{
    return editor != nullptr ? dynamic_cast<VemloPresetManager*>(editor->GetPresetManagerInterface()) : nullptr;
}
} // namespace

VemloVoiceProgramPanel::VemloVoiceProgramPanel(QorlEditorInterface* editorInterface) : editor(editorInterface)
{
    // Keeps the address of the manager's own settings, not a copy, so a later write through it
    // needs no further step to reach the manager.
    if (auto* presets = presetsOf(editor))
        randomizeSettings = &presets->getRandomizeSettings();
    buildVoicingAndSync();
    buildRandomizer();
    loadRandomizeSettings();
}

// Detaches the controls before they are destroyed, so the page's child list is emptied in one go.
// The raw control pointers in the members are borrowed from `children` and must not be used after
// this.
VemloVoiceProgramPanel::~VemloVoiceProgramPanel()
{
    removeAllChildren();
    children.clear();
}

void VemloVoiceProgramPanel::addCaption(const juce::String& name, const juce::String& text,
                                        juce::Justification justification, float height,
                                        juce::Rectangle<int> bounds, juce::Colour colour)
{
    auto* label = children.add<VemloLabel>(*this, bounds, name, text, justification, height);
    label->setTextColour(colour, true);
}

// Each control has to be added after its caption, because the caption's bounds run beneath it:
// "Polyphony" spans x 12 to 212 and its field starts at 120. JUCE puts later children in front,
// where they receive the clicks.
void VemloVoiceProgramPanel::buildVoicingAndSync()
{
    const auto white = juce::Colours::white;
    addCaption("Voicing", "Voicing", juce::Justification::centred, 12.0f, { 6, 9, 160, 14 }, white);

    addCaption("numvoice", "Polyphony", centredLeft, 10.0f, { 12, 35, 200, 15 }, white);
    polyphony = children.add<QorlSliderLabel>(*this, { 120, 35, 40, 16 }, "numvoice", editor, Parameter::polyphony);
    polyphony->setRange(1.0f, 32.0f, 1.0f, false);
    // The page depends on hearing this field, since valueChanged() derives the unison limit from
    // it.
    polyphony->shouldNotifyListeners(true);
    polyphony->addSliderLabelListener(this);

    addCaption("Unison", "Unison", centredLeft, 10.0f, { 12, 57, 200, 15 }, white);
    // Receives the polyphony's parameter number besides its own. The bound of 32 set below is the
    // widest one; valueChanged() replaces it when the polyphony field reports a value.
    unison = children.add<QorlSliderLabel>(*this, { 120, 57, 40, 16 }, "numunsion", editor, Parameter::unison,
                                       Parameter::polyphony);
    unison->setRange(1.0f, 32.0f, 1.0f, false);
    unison->addSliderLabelListener(this);

    addCaption("Legato", "Legato", centredLeft, 10.0f, { 12, 79, 200, 15 }, white);
    // A local pointer is enough for the toggles, as nothing on the page addresses them once their
    // font height is set.
    auto* legato = children.add<Vemlo2dToggleButton>(*this, { 120, 79, 40, 16 }, "On", editor, Parameter::legato, "Off", "On");
    legato->fontHeight = 10.0f;

    addCaption("Global Detune", "Global Detune", centredLeft, 10.0f, { 12, 111, 200, 15 }, white);
    globalDetune = children.add<VemloKnob>(*this, { 124, 104, 33, 33 }, "Global Detune", editor, Parameter::globalDetune, 2, false);
    // The corner is given both in the bounds above and here, so moving the knob means changing
    // both.
    globalDetune->setTopleft(124, 104);

    addCaption("Master Tune", "Master Tune", centredLeft, 10.0f, { 12, 156, 200, 15 }, white);
    masterTune = children.add<VemloKnob>(*this, { 124, 149, 33, 33 }, "Master Tune", editor, Parameter::masterTune, 2, true);
    masterTune->setRange(0.0, 1.0, 0.001);
    masterTune->setTopleft(124, 149);

    addCaption("Sync", "Sync", juce::Justification::centred, 12.0f, { 172, 9, 160, 14 }, white);
    addCaption("Host Sync", "Host Sync", centredLeft, 10.0f, { 178, 35, 160, 15 }, white);
    auto* hostSync = children.add<Vemlo2dToggleButton>(*this, { 280, 35, 45, 16 }, "On", editor, Parameter::hostSync, "Off", "On");
    hostSync->fontHeight = 11.0f;
    addCaption("Preset BPM", "Preset BPM", centredLeft, 10.0f, { 178, 57, 120, 15 }, white);
    presetTempo = children.add<QorlBPMEditor>(*this, { 280, 57, 45, 15 }, editor, Parameter::presetTempo);
    addCaption("CPU Econ. Mode", "CPU Econ. Mode", centredLeft, 10.0f, { 178, 109, 120, 15 }, white);
    auto* economy = children.add<Vemlo2dToggleButton>(*this, { 280, 109, 45, 16 }, "On", editor, Parameter::economy, "Off", "On");
    economy->fontHeight = 11.0f;

    randomizeButton = children.add<Qorl2dButton>(*this, { 344, 10, 90, 20 }, "Randomize");
    randomizeButton->setButtonText("Randomize");
    // This button is given no parameter, unlike the toggles above; its click takes effect through
    // buttonClicked().
    randomizeButton->addListener(this);
}

void VemloVoiceProgramPanel::buildRandomizer()
{
    for (int g = 0; g < numGroups; ++g)
    {
        // Columns are 160 apart. For g = 2, x is 670 and X is 782, so a switch 30 wide ends at
        // 812, flush with the slider that is 142 wide from x.
        const int x = 350 + 160 * g, X = 462 + 160 * g;
        addCaption(groups[g].heading, groups[g].heading, centredLeft, 10.0f, { x, 40, 124, 15 }, VEMLO_YELLOW);
        groupSwitches[g] = children.add<Qorl2dToggleButton>(*this, { X, 40, 30, 15 }, "On", "Yes", "no");
        groupSwitches[g]->addListener(this);

        addCaption("Range", "Range", centredLeft, 10.0f, { x, 80, 142, 15 }, juce::Colours::white);
        // The scale's ends as two captions over the slider's ends: one text padded with spaces to
        // the slider's width came out squeezed.
        addCaption("0%      100%", "0%", centredLeft, 10.0f, { x, 100, 142, 15 }, juce::Colours::white);
        addCaption("100%", "100%", juce::Justification::centredRight, 10.0f, { x, 100, 142, 15 },
                   juce::Colours::white);
        rangeSliders[g] = children.add<VemloSlider>(*this, { x, 120, 142, 15 }, "amount", false,
                                                juce::Slider::LinearHorizontal, VEMLO_YELLOW);
        // Steps of 0.01 move the slider in whole percents, in line with the captions above. The
        // range has to be in place before loadRandomizeSettings() sets the stored value.
        rangeSliders[g]->setRange(0.0, 1.0, 0.01);
        rangeSliders[g]->addListener(this);

        const bool tune = g == 0;
        addCaption(tune ? "Preserve Tune" : "Preserve Levels", tune ? "Preserve Tune" : "Preserve Levels",
                   centredLeft, 10.0f, { x, 155, 142, 15 }, juce::Colours::white);
        auto* preserve = children.add<Qorl2dToggleButton>(*this, { X, 155, 30, 15 }, tune ? "Tune" : "Level", "Yes",
                                                      tune ? "No" : "no");
        preserve->addListener(this);
        // Column 0 has a member of its own, so the array holds columns 1 to 3 only: column 3 goes
        // into slot 2, its last.
        if (tune)
            preserveTune = preserve;
        else
            preserveLevelSwitches[g - 1] = preserve;
    }
}

// Silence matters here: the slider snaps to steps of 0.01, so a stored range of 0.333 shows as
// 0.33, and a notification would write the rounded value back.
void VemloVoiceProgramPanel::loadRandomizeSettings()
{
    if (randomizeSettings == nullptr)
        return;
    for (int g = 0; g < numGroups; ++g)
    {
        getPreserveSwitch(g).setToggleState(randomizeSettings->*groups[g].preserve, juce::dontSendNotification);
        rangeSliders[g]->setValue(randomizeSettings->*groups[g].range, juce::dontSendNotification);
        groupSwitches[g]->setToggleState(randomizeSettings->*groups[g].enabled, juce::dontSendNotification);
    }
}

// Reverses the split made in buildRandomizer(): group 0 gives preserveTune and group 3 gives slot
// 2. `group` must lie in 0 to 3, and the switches must have been built.
Qorl2dToggleButton& VemloVoiceProgramPanel::getPreserveSwitch(int group) const noexcept
{
    return group == 0 ? *preserveTune : *preserveLevelSwitches[group - 1];
}

// Finds the flag by comparing the button's address with both switches of each column. The result
// points into the manager's settings, and it is also null when there are none.
bool* VemloVoiceProgramPanel::flagOf(juce::Button* button) const
{
    if (randomizeSettings == nullptr)
        return nullptr;
    for (int g = 0; g < numGroups; ++g)
    {
        if (button == groupSwitches[g])
            return &(randomizeSettings->*groups[g].enabled);
        if (button == &getPreserveSwitch(g))
            return &(randomizeSettings->*groups[g].preserve);
    }
    return nullptr;
}

void VemloVoiceProgramPanel::setPopupDisplayEnabled(bool, juce::Component* host)
{
    globalDetune->setQorlPopupDisplayEnabled(true, host);
    masterTune->setQorlPopupDisplayEnabled(true, host);
}

void VemloVoiceProgramPanel::valueChanged(QorlSliderLabel* field)
{
    if (field == polyphony)
        unison->setMax((float)(int)polyphony->getValue());
}

void VemloVoiceProgramPanel::buttonClicked(juce::Button* button)
{
    if (button == randomizeButton)
    {
        // randomize() needs no arguments, because the switches and sliders have already stored
        // their values in the manager's settings. Without a manager the click does nothing.
        if (auto* presets = presetsOf(editor))
            presets->randomize();
        return;
    }
    // Copies the switch's state instead of inverting the flag, so the two agree after each click.
    if (bool* flag = flagOf(button))
        *flag = button->getToggleState();
}

void VemloVoiceProgramPanel::sliderValueChanged(juce::Slider* slider)
{
    if (randomizeSettings == nullptr)
        return;
    for (int g = 0; g < numGroups; ++g)
        if (slider == rangeSliders[g])
            randomizeSettings->*groups[g].range = (float)slider->getValue();
}

// Painted from back to front: background, four boxes, then the darker columns on the fourth box.
// The last column starts at 344 + 480 = 824 and ends at 978, 6 pixels inside the box. The step of
// 160 must match the one in buildRandomizer().
void VemloVoiceProgramPanel::paint(juce::Graphics& g)
{
    g.setColour(juce::Colour(41, 41, 41));
    g.fillRect(0, 0, 990, getHeight());
    g.setColour(juce::Colour(56, 56, 56));
    for (const auto& box : { juce::Rectangle<float>(6, 6, 160, 181), juce::Rectangle<float>(172, 6, 160, 91),
                             juce::Rectangle<float>(172, 103, 160, 84), juce::Rectangle<float>(338, 6, 646, 181) })
        g.fillRoundedRectangle(box, 4.0f);
    g.setColour(juce::Colour(29, 29, 29));
    for (int column = 0; column < numGroups; ++column)
        g.fillRoundedRectangle((float)(344 + 160 * column), 34.0f, 154.0f, 147.0f, 4.0f);
}
