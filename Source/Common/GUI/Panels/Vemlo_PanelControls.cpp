/*
 * Turns constexpr rows into live JUCE widgets and keeps them in building order. build() hands each
 * row to make(), which constructs the widget its kind asks for and returns it with its look part,
 * kind and shifted parameter index. build() then adds the widget to the panel and, unless the row
 * has noFade, to the fading list, and stores the entry. setPopupDisplay() and setEnablementOf()
 * later walk those entries and go by the recorded kind, so the class made for a kind and the class
 * it is cast to must change together.
 */
#include "Common/GUI/Panels/Vemlo_PanelControls.h"

#include "Common/GUI/Panels/Vemlo_ModuleComponent.h"
#include "Common/GUI/Vemlo_Colors.h"
#include "Common/GUI/Widgets/Vemlo_FxSlider.h"
#include "Common/GUI/Widgets/Vemlo_Knob.h"
#include "Common/GUI/Widgets/Vemlo_Label.h"
#include "Common/GUI/Widgets/Vemlo_ModKnob.h"
#include "Common/GUI/Widgets/Vemlo_Slider.h"
#include "Common/GUI/Widgets/Vemlo_SyncSlider.h"
#include "Common/GUI/Widgets/Vemlo_ToggleButton.h"
#include "GUI/Widgets/Qorl_ComboBox.h"
#include "GUI/Widgets/Qorl_ConnectionTarget.h"
#include "GUI/Widgets/Qorl_FilterResponse.h"
#include "GUI/Widgets/Qorl_PanelToggleButtons.h"
#include "GUI/Widgets/Qorl_ParamEQ.h"
#include "GUI/Widgets/Qorl_ShelvingEQ.h"

namespace
{
using Row = VemloPanelControl;

bool has(const Row& row, int flag)
{
    return (row.flags & flag) != 0;
}

/** A row's index moved to the panel's module; "none" stays none. */
int shifted(int index, int offset)
{
    // The test keeps -1 from turning into a real index: with offset 10, parameter 93 becomes 103
    // while -1 stays -1. Index 0 is a valid parameter and is shifted.
    return index >= 0 ? index + offset : -1;
}

juce::Rectangle<int> boundsOf(const Row& row)
{
    return { row.x, row.y, row.width, row.height };
}

int popupPositionOf(const Row& row)
{
    // popupAbove is tested first and wins if a row sets both flags. With neither, -1 tells make()
    // to leave the control's own popup position alone.
    return has(row, Row::popupAbove) ? 1 : has(row, Row::popupLevel) ? 2 : -1;
}

juce::Slider::SliderStyle sliderStyleOf(const Row& row)
{
    return has(row, Row::vertical) ? juce::Slider::LinearVertical : juce::Slider::LinearHorizontal;
}
} // namespace

VemloPanelControls::VemloPanelControls(VemloModuleComponent& owner, QorlEditorInterface* editorInterface,
                                       juce::Colour sliderColour)
    : panel(owner), editor(editorInterface), colour(sliderColour)
{
}

// Empties the list explicitly because the C++ standard does not fix the order in which a vector
// destroys its elements.
VemloPanelControls::~VemloPanelControls()
{
    // Last built, first gone: a control that follows another (a tempo knob's sync) never outlives it.
    while (!controls.empty())
        controls.pop_back();
}

// Constructs and places one widget but leaves the panel's child and fading lists alone; that is
// build()'s part. Only the parameter indices are shifted by the offset. The row's input number
// goes through unchanged, since the module identifier passed beside it already tells the copies of
// a module apart.
VemloPanelControls::Control VemloPanelControls::make(const Row& row, int offset) const
{
    const int parameter = shifted(row.parameter, offset);
    const int sync = shifted(row.syncParameter, offset);
    auto* module = panel.getModuleIdentifier();
    Control made { nullptr, nullptr, row.kind, parameter };
    switch (row.kind)
    {
        case Row::label:
        {
            auto label = std::make_unique<VemloLabel>(row.name, row.name,
                                                      has(row, Row::centredLeft) ? juce::Justification::centredLeft
                                                                                 : juce::Justification::centred,
                                                      (float)row.style);
            label->setBounds(boundsOf(row));
            // The look pointer is taken before the unique_ptr is moved away, here and in each case
            // below. It owns nothing and points into the same object as component, so it is valid
            // exactly as long as the entry keeps that component.
            made.look = label.get();
            made.component = std::move(label);
            break;
        }
        case Row::knob:
        {
            auto knob = std::make_unique<VemloKnob>(row.name, editor, parameter, row.style, has(row, Row::bipolar));
            knob->setTopleft(row.x, row.y);
            if (has(row, Row::fine))
                knob->setRange(0.0, 1.0, 0.001);
            made.look = knob.get();
            made.component = std::move(knob);
            break;
        }
        case Row::modKnob:
        {
            // The shifted sync index picks the constructor: -1 gives a plain modulation knob, 0 or
            // above a tempo-synced one bound to two parameters.
            auto knob = sync >= 0 ? std::make_unique<VemloModKnob>(row.name, editor, parameter, sync, module, row.input,
                                                                   row.style, row.sockets, has(row, Row::bipolar))
                                  : std::make_unique<VemloModKnob>(row.name, editor, parameter, module, row.input,
                                                                   row.style, row.sockets, has(row, Row::bipolar));
            knob->setTopleft(row.x, row.y);
            if (has(row, Row::fine))
                knob->setRange(0.0f, 1.0f, 0.001f);
            if (has(row, Row::semitones24))
                knob->knob->setDisplayTypeQuantized(-24, 24);
            if (const int position = popupPositionOf(row); position >= 0)
                knob->setOpenAmountPopupPosition(position);
            made.look = knob.get();
            made.component = std::move(knob);
            break;
        }
        case Row::slider:
        case Row::syncSlider:
        {
            // Both arms end in one pointer type so that placing and the range are shared below.
            // The sync arm reads neither the bipolar flag nor the builder's colour, so setting
            // them has no effect on a syncSlider row.
            auto slider = row.kind == Row::syncSlider
                              ? std::make_unique<VemloSyncSlider>(row.name, editor, parameter, sync, false,
                                                                  sliderStyleOf(row), VEMLO_YELLOW)
                              : std::make_unique<VemloSlider>(row.name, editor, parameter, has(row, Row::bipolar),
                                                              sliderStyleOf(row), colour);
            slider->setBounds(boundsOf(row));
            if (has(row, Row::fine))
                slider->setRange(0.0, 1.0, 0.001);
            made.look = slider.get();
            made.component = std::move(slider);
            break;
        }
        case Row::toggle:
        {
            auto toggle = std::make_unique<VemloToggleButton>(row.name, editor, parameter, VemloToggleButton::single);
            toggle->setTopleft(row.x, row.y);
            made.look = toggle.get();
            made.component = std::move(toggle);
            break;
        }
        case Row::comboBox:
        {
            auto box = std::make_unique<QorlComboBox>(row.name, editor, parameter, true);
            const auto items = juce::StringArray::fromTokens(row.items != nullptr ? row.items : "", "|", "");
            // Ids start at 1 because JUCE reserves 0 for "nothing selected". Items "A|B|C" get the
            // ids 1, 2 and 3, so reordering the text changes which id a name has.
            for (int i = 0; i < items.size(); ++i)
                box->addItem(items[i], i + 1);
            if (has(row, Row::centredItems))
                box->setJustificationType(juce::Justification::centred);
            box->setBounds(boundsOf(row));
            made.look = box.get();
            made.component = std::move(box);
            break;
        }
        case Row::socket:
        {
            auto socket = std::make_unique<ConnectionTarget>(editor, module, row.input, row.style);
            socket->setTopleft(row.x, row.y);
            made.look = socket.get();
            made.component = std::move(socket);
            break;
        }
        case Row::insertFader:
        case Row::masterFader:
        {
            // Held by the shared frame class, so that placing and the percent display are written
            // once and setPopupDisplay() can treat both fader kinds alike.
            std::unique_ptr<VemloFxSliderFrame> fader;
            if (row.kind == Row::insertFader)
                fader = std::make_unique<VemloInsertFxSlider>(row.name, editor, parameter, row.style);
            else
                fader = std::make_unique<VemloMasterFxSlider>(row.name, editor, parameter, row.style);
            fader->setTopleft(row.x, row.y);
            fader->getSlider().displayType = QorlKnob::percent;
            made.look = fader.get();
            made.component = std::move(fader);
            break;
        }
        case Row::serialParallel:
        {
            auto toggle = std::make_unique<Qorl3DToggleButton>(row.name, editor, parameter, "serial", "parallel");
            toggle->setBounds(boundsOf(row));
            made.look = toggle.get();
            made.component = std::move(toggle);
            break;
        }
        case Row::filterResponse:
        {
            auto response = std::make_unique<QorlFilterResponse>(editor, row.style);
            response->setBounds(boundsOf(row));
            response->initialize();
            made.look = response.get();
            made.component = std::move(response);
            break;
        }
        case Row::paramEq:
        {
            // The constructor takes its indices grouped by quantity, the catalogue by band, hence
            // the mixed offsets. With a first parameter of 200 the arguments are frequencies 200
            // and 203, levels 202 and 205, then Qs 201 and 204.
            auto eq = std::make_unique<QorlParamEQ>(editor, parameter, parameter + 3, parameter + 2, parameter + 5,
                                                    parameter + 1, parameter + 4);
            eq->setBounds(boundsOf(row));
            made.look = eq.get();
            made.component = std::move(eq);
            break;
        }
        case Row::shelvingEq:
        {
            // Regrouped in the same way: from 200 on, the frequencies are 200 and 202 and the
            // levels 201 and 203.
            auto eq = std::make_unique<QorlShelvingEQ>(editor, parameter, parameter + 2, parameter + 1, parameter + 3);
            eq->setBounds(boundsOf(row));
            made.look = eq.get();
            made.component = std::move(eq);
            break;
        }
    }
    // Each kind in the enum fills in component and look. Both are still null here only for a kind
    // that has no case above.
    return made;
}

// Appends to what earlier calls built, so row numbers run on: after a first call with 4 rows, the
// next call's first row is number 4.
void VemloPanelControls::build(const Row* rows, std::size_t count, int parameterOffset)
{
    for (std::size_t i = 0; i < count; ++i)
    {
        Control control = make(rows[i], parameterOffset);
        // A row without a widget gets no entry, which would move the number of each later row down
        // by one. A new kind therefore needs its case in make() before a table uses it.
        if (control.component == nullptr)
            continue;
        // The panel gets a reference, so ownership stays with the entry. JUCE draws children in
        // the order they were added, so where two rows overlap the later one lies on top.
        panel.addAndMakeVisible(*control.component);
        if (!has(rows[i], Row::noFade))
            panel.addFadingComponent(control.look);
        // Moving the entry moves only the pointer, not the widget, so the addresses the panel has
        // just been given stay valid when the vector grows.
        controls.push_back(std::move(control));
    }
}

void VemloPanelControls::setPopupDisplay(bool enabled, juce::Component* host)
{
    for (const auto& control : controls)
    {
        juce::Component* component = control.component.get();
        // The casts are unchecked and rely on kind matching the class made in make(). A new kind
        // that shows bubbles needs a case here too, or it falls silently into the default.
        switch (control.kind)
        {
            case Row::knob:
            case Row::slider:
            case Row::syncSlider:
                static_cast<QorlKnob*>(component)->setQorlPopupDisplayEnabled(enabled, host);
                break;
            case Row::modKnob:
                // A modulation knob contains its knob instead of being one, so it cannot share the
                // QorlKnob cast above.
                static_cast<VemloModKnob*>(component)->setQorlPopupDisplayEnabled(enabled, host);
                break;
            case Row::socket:
                static_cast<ConnectionTarget*>(component)->setPopupDisplayEnabled(enabled, host);
                break;
            case Row::insertFader:
            case Row::masterFader:
                static_cast<VemloFxSliderFrame*>(component)->setQorlPopupDisplayEnabled(enabled, host);
                break;
            case Row::paramEq:
            case Row::shelvingEq:
                static_cast<QorlEQBase*>(component)->setPopupDisplayEnabled(enabled, host);
                break;
            default:
                break;
        }
    }
}

// Reaches all rows of the kind, whichever build call made them; to switch a single row, go through
// lookOf().
void VemloPanelControls::setEnablementOf(VemloPanelControl::Kind kind, bool enabled)
{
    for (const auto& control : controls)
        if (control.kind == kind && control.look != nullptr)
            control.look->setEnablement(enabled);
}
