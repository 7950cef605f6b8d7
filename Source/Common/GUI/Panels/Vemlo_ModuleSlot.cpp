/*
 * Shows one of several owned module panels in a tile and keeps its look in step with the preset
 * manager. A click on the switch or a pick in the name menu goes to the manager, whose answer
 * comes back through SlotStateChanged into update, which swaps the panel and sets opacity and
 * enablement. A switch click then runs a timer-driven fade over that picture. slotEnabled holds
 * the last reported state, settledEnabled the state in which the last finished fade ended. Panels
 * must be added before Initialize, which initialises and shows what is there by then.
 */
#include "Common/GUI/Panels/Vemlo_ModuleSlot.h"

#include "Common/GUI/Images/Vemlo_PanelImagesData.h"
#include "Common/GUI/Panels/Vemlo_ModuleComponent.h"
#include "Common/GUI/Widgets/Vemlo_TextArrowButton.h"
#include "Editor/Qorl_EditorInterface.h"
#include "GUI/Widgets/Qorl_MenuRunner.h"
#include "GUI/Widgets/Qorl_ModuleEnableButton.h"
#include "Presets/Qorl_PresetManagerInterface.h"

namespace
{
struct BackgroundStyle
{
    bool filled;
    juce::Colour fill;
    int width, height;
};

// Indexed by the constructor's style number. The colour of the unfilled row is not used, since
// paint tests `filled` first.
const BackgroundStyle backgroundStyles[] = {
    { true, juce::Colour(5, 5, 5), 300, 92 },     { true, juce::Colour(5, 5, 5), 330, 92 },
    { true, juce::Colour(5, 5, 5), 330, 188 },    { true, juce::Colour(5, 5, 5), 356, 111 },
    { false, juce::Colour(), 356, 112 },          { true, juce::Colour(10, 10, 10), 324, 186 },
    { true, juce::Colour(10, 10, 10), 324, 186 },
};

// Null without an editor; the callers test the result, so the slot itself works with no preset
// manager.
QorlPresetManagerInterface* presetsOf(QorlEditorInterface* editor)
{
    return editor != nullptr ? editor->GetPresetManagerInterface() : nullptr;
}
} // namespace

ModuleSlot::ModuleSlot(QorlEditorInterface* editorInterface, ViewPortListener* listener, int slotNumber,
                       int backgroundStyle, bool withOnOff, bool nameCentred, bool withNameButton, int widthOfName)
    : editor(editorInterface), slot(slotNumber), hasOnOff(withOnOff), centredName(nameCentred), style(backgroundStyle),
      hasNameButton(withNameButton), viewPortListener(listener), nameWidth(widthOfName)
{
    if (hasNameButton)
    {
        nameButton = std::make_unique<TextArrowButton>("Name");
        if (centredName)
            nameButton->alignment = TextArrowButton::centred;
        addAndMakeVisible(*nameButton);
    }
    if (hasOnOff)
    {
        // The switch is listened to from the start, whereas the name button gets its listener in
        // addModule, once there is a choice to offer.
        onOffButton = std::make_unique<ModuleEnableButton>("OnOff");
        onOffButton->addListener(this);
        addAndMakeVisible(*onOffButton);
    }
    backgroundShape = juce::ImageCache::getFromMemory(ImagesData::modulebgshape_png, ImagesData::modulebgshape_pngSize);
    backgroundLine = juce::ImageCache::getFromMemory(ImagesData::modulebgline_png, ImagesData::modulebgline_pngSize);
    backgroundGradient =
        juce::ImageCache::getFromMemory(ImagesData::modulebggradient_png, ImagesData::modulebggradient_pngSize);
    if (auto* presets = presetsOf(editor))
        presets->addSlotListener(this);
}

ModuleSlot::~ModuleSlot()
{
    // Ticks and reports are stopped first because both reach the buttons and panels deleted below.
    // The tied panels are not owned here, so their records are just dropped.
    stopTimer();
    if (auto* presets = presetsOf(editor))
        presets->removeSlotListener(this);
    if (onOffButton != nullptr)
        onOffButton->removeListener(this);
    if (nameButton != nullptr)
        nameButton->removeListener(this);
    onOffButton.reset();
    nameButton.reset();
    additionalFadingComponents.clear();
    panels.clear(true);
}

void ModuleSlot::addModule(VemloModuleComponent* panel)
{
    if (panel == nullptr || panels.contains(panel))
        return;
    panels.add(panel);
    panel->slotNumber = slot;
    if (viewPortListener != nullptr)
        panel->viewPortListener = viewPortListener;
    panel->setBounds(getLocalBounds());
    // Tests for exactly 2 so that the arrow and the listener are set once; a third panel finds
    // them in place.
    if (panels.size() == 2 && nameButton != nullptr)
    {
        nameButton->showArrow = true;
        nameButton->addListener(this);
    }
}

void ModuleSlot::addAdditionalFadingComponent(VemloModuleComponent* panel, int part)
{
    // The pointer is lent and later used without a null test, so it must be non-null and stay
    // valid while this slot can still change its opacity.
    additionalFadingComponents.push_back({ panel, part });
}

void ModuleSlot::Initialize()
{
    auto* presets = presetsOf(editor);
    // Without a preset manager the slot shows its first panel, switched on.
    const int selected = presets != nullptr ? presets->getSelectedModuleinSlot(slot) : 0;
    const bool enabled = presets != nullptr ? presets->getSlotEnablement(slot) : true;
    for (auto* panel : panels)
        panel->Initialize();
    update(selected, enabled);
}

void ModuleSlot::update(int selected, bool enabled)
{
    // currentIndex starts at -1, so the first valid selection passes. With two panels, a selection
    // of 2 fails the range test: the old panel stays, but the enablement below is still applied.
    if (selected != currentIndex && juce::isPositiveAndBelow(selected, panels.size()))
    {
        // Null before the first panel is shown, because OwnedArray returns null for index -1; the
        // other uses of getShownPanel test for the same case.
        if (auto* shown = getShownPanel())
            removeChildComponent(shown);
        auto* panel = panels[selected];
        panel->setBounds(getLocalBounds());
        addAndMakeVisible(panel, 0); // behind the name button and the switch
        if (nameButton != nullptr)
        {
            nameButton->setText(panel->getPanelName());
            nameButton->repaint();
        }
        currentIndex = selected;
    }
    slotEnabled = enabled;
    setOpacity(enabled ? 1.0f : 0.0f);
    if (auto* shown = getShownPanel())
    {
        shown->setModuleFeedback(enabled);
        shown->setEnablement(enabled);
    }
    // With a notification this would come back as a click and switch the slot again.
    if (onOffButton != nullptr)
        onOffButton->setToggleState(enabled, juce::dontSendNotification);
}

void ModuleSlot::SlotStateChanged(int reportedSlot, int selectedModule, bool enabled)
{
    if (reportedSlot == slot)
    {
        // Runs first so that a newly selected panel, not the one it replaces, gets
        // moduleEnablementChanged.
        update(selectedModule, enabled);
        if (auto* shown = getShownPanel())
            shown->moduleEnablementChanged(enabled);
    }
    repaint();
}

void ModuleSlot::setOpacity(float value)
{
    opacity = value;
    if (auto* shown = getShownPanel())
        shown->setOpacity(value);
    if (nameButton != nullptr)
        nameButton->setOpacity(value);
    for (const auto& record : additionalFadingComponents)
        record.panel->setOpacity(record.part, value);
}

juce::PopupMenu ModuleSlot::buildNameMenu() const
{
    juce::PopupMenu menu;
    // Ids start at 1 because a popup menu answers 0 when it is dismissed.
    for (int i = 0; i < panels.size(); ++i)
        menu.addItem(i + 1, panels[i]->getTitle());
    return menu;
}

void ModuleSlot::buttonClicked(juce::Button* button)
{
    if (button == onOffButton.get())
    {
        // The recorded state decides, not the switch's own flipped toggle.
        setSlotEnabled(!slotEnabled);
    }
    else if (button == nameButton.get() && nameButton != nullptr)
    {
        // Picking the second entry returns 2, which asks for module index 1.
        const int chosen = QorlMenuRunner::showAt(buildNameMenu(), *nameButton);
        if (chosen > 0)
            if (auto* presets = presetsOf(editor))
                presets->setSelectedModuleinSlot(slot, chosen - 1); // the report shows the panel
    }
}

void ModuleSlot::setSlotEnabled(bool on)
{
    // Must come before startFading: the report runs update, which puts the opacity at its end
    // value, and startFading then moves it back to the start. Switching on, the report sets 1,
    // startFading sets 0, and the ticks give 0.5 and 1.
    if (auto* presets = presetsOf(editor))
        presets->setSlotEnablement(slot, on);
    if (auto* shown = getShownPanel())
        shown->setModuleFeedback(on);
    startFading(on);
    repaint();
}

void ModuleSlot::startFading(bool fadeIn)
{
    fadingIn = fadeIn;
    opacity = fadeIn ? 0.0f : 1.0f;
    if (auto* shown = getShownPanel())
    {
        shown->setOpacity(opacity);
        // Undoes the enablement the report has just passed on: until the fade ends the panel keeps
        // the one it last settled in, so controls fading in from off stay disabled up to the last
        // tick.
        shown->setEnablement(settledEnabled);
    }
    startTimer(fadeTickMs);
}

void ModuleSlot::timerCallback()
{
    auto* shown = getShownPanel();
    if (fadingIn)
    {
        opacity += fadeStep;
        // Testing with >= and then setting 1 keeps the end value exact even for a step that
        // overshoots: 0.4 would reach 1.2 on the third tick.
        if (opacity >= 1.0f)
        {
            stopTimer();
            settledEnabled = true;
            setOpacity(1.0f);
            if (shown != nullptr)
                shown->setEnablement(true);
        }
        else
            setOpacity(opacity);
    }
    else
    {
        // On the way out the halfway value 0.5 goes through setOpacity to the shown panel alone;
        // the name button already took 0 when the report ran update.
        opacity -= fadeStep;
        if (opacity <= 0.0f)
        {
            stopTimer();
            settledEnabled = false;
            setOpacity(0.0f);
            if (shown != nullptr)
                shown->setEnablement(false);
        }
        else if (shown != nullptr)
            shown->setOpacity(opacity);
    }
    repaint();
    // Runs on each tick after the opacity has moved, so tied parts repaint at the halfway value of
    // a fade out too.
    for (const auto& record : additionalFadingComponents)
        record.panel->repaintComponent(record.part, opacity);
}

void ModuleSlot::setPopupDisplayEnabled(bool enabled, juce::Component* host)
{
    for (auto* panel : panels)
        panel->setPopupDisplay(enabled, host);
}

void ModuleSlot::paint(juce::Graphics& g)
{
    if (!juce::isPositiveAndBelow(style, (int)std::size(backgroundStyles)))
        return;
    const BackgroundStyle& look = backgroundStyles[style];
    if (look.filled)
        g.fillAll(look.fill);
    const int w = look.width;
    // Images are drawn with the current colour's alpha: the line goes from 0.15 at opacity 0 to
    // 0.3 at 1, and the gradient below from 0.03 to 0.05.
    g.setColour(juce::Colours::white.withAlpha(0.15f + 0.15f * opacity));
    g.drawImage(backgroundLine, 0, 0, w, 1, 0, 0, w, 1);
    // Follows settledEnabled rather than the opacity, so the shape changes in one step when a fade
    // ends.
    g.setColour(juce::Colours::white.withAlpha(settledEnabled ? 0.07f : 0.06f));
    g.drawImage(backgroundShape, 0, 2, w, look.height, 0, 0, w, look.height);
    g.setColour(juce::Colours::white.withAlpha(0.03f + 0.02f * opacity));
    g.drawImage(backgroundGradient, 0, 2, w, 50, 0, 0, w, 50);
}

void ModuleSlot::resized()
{
    // Hidden panels are sized as well, not just the shown one.
    for (auto* panel : panels)
        panel->setBounds(getLocalBounds());
    if (onOffButton != nullptr)
        onOffButton->setBounds(4, 5, 10, 11);
    if (nameButton != nullptr)
    {
        // The switch covers x 4 to 14, so the name starts beside it at 20; without a switch it
        // takes the full width.
        if (hasOnOff)
            nameButton->setBounds(20, 0, nameWidth, 21);
        else
            nameButton->setBounds(0, 0, getWidth(), 21);
    }
}
