#pragma once

#include "GUI/Fonts/Qorl_FontManager.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/** The maker's look and feel: JUCE's V2 look with a dark colour scheme, flat drawing of the
    framework components the editor uses, and the font manager through which every widget gets its
    fonts (by role, from embedded typefaces).

    The editor creates one instrument look (a subclass that makes the font manager), installs it as
    the default look and feel before building any widget, and deletes it after the last widget is
    gone. Widgets reach the fonts through getDefaultFontManager(). Message thread only. Everything
    not overridden here is drawn as LookAndFeel_V2 draws it, with the colour ids set here. */
class QorlLookAndFeel : public juce::LookAndFeel_V2
{
public:
    /** Sets the colour scheme; the font manager stays null until createFontManager. */
    QorlLookAndFeel();
    /** Deletes the font manager. The owner must have uninstalled this look first. */
    ~QorlLookAndFeel() override;

    /** Makes this look's font manager; a subclass calls it from its constructor. */
    virtual void createFontManager() = 0;
    /** This look's font manager, or null before createFontManager. */
    QorlFontManager* getFontManager() const noexcept { return fontManager.get(); }

    /** The font manager of the installed default look, or a plain one (the framework's typeface,
        height 12 for every role) when the default look is not one of ours. Never null. */
    static QorlFontManager& getDefaultFontManager();

    // Scroll bars: a flat thumb, no slot, arrows as plain triangles.
    void drawScrollbarButton(juce::Graphics&, juce::ScrollBar&, int width, int height, int buttonDirection,
                             bool isScrollbarVertical, bool isMouseOverButton, bool isButtonDown) override;
    void drawScrollbar(juce::Graphics&, juce::ScrollBar&, int x, int y, int width, int height, bool isScrollbarVertical,
                       int thumbStartPosition, int thumbSize, bool isMouseOver, bool isMouseDown) override;
    juce::ImageEffectFilter* getScrollbarEffect() override;

    // Buttons: text buttons show only their text; toggles a frame and white (on) or grey (off) text.
    void drawButtonBackground(juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                              bool isMouseOverButton, bool isButtonDown) override;
    juce::Font getTextButtonFont(juce::TextButton&, int buttonHeight) override;
    void drawToggleButton(juce::Graphics&, juce::ToggleButton&, bool isMouseOverButton, bool isButtonDown) override;

    void drawAlertBox(juce::Graphics&, juce::AlertWindow&, const juce::Rectangle<int>& textArea,
                      juce::TextLayout&) override;
    /** The value bubble: a black rounded body, no arrow. */
    void drawBubble(juce::Graphics&, juce::BubbleComponent&, const juce::Point<float>& tip,
                    const juce::Rectangle<float>& body) override;

    // Popup menus: black, the highlighted item in the accent colour.
    void drawPopupMenuBackground(juce::Graphics&, int width, int height) override;
    juce::Font getPopupMenuFont() override;
    void drawPopupMenuUpDownArrow(juce::Graphics&, int width, int height, bool isScrollUpArrow) override;
    /** The framework's item drawing, routed to the item drawing below at the item's origin. */
    void drawPopupMenuItem(juce::Graphics&, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                           bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                           const juce::String& shortcutKeyText, const juce::Drawable* icon,
                           const juce::Colour* textColour) override;

    void drawComboBox(juce::Graphics&, int width, int height, bool isButtonDown, int buttonX, int buttonY, int buttonW,
                      int buttonH, juce::ComboBox&) override;
    juce::Font getComboBoxFont(juce::ComboBox&) override;
    /** The label role font, whatever font the label was given. */
    juce::Font getLabelFont(juce::Label&) override;

    void drawLinearSlider(juce::Graphics&, int x, int y, int width, int height, float sliderPos, float minSliderPos,
                          float maxSliderPos, juce::Slider::SliderStyle, juce::Slider&) override;
    void drawRotarySlider(juce::Graphics&, int x, int y, int width, int height, float sliderPos, float rotaryStartAngle,
                          float rotaryEndAngle, juce::Slider&) override;

    void drawDocumentWindowTitleBar(juce::DocumentWindow&, juce::Graphics&, int w, int h, int titleSpaceX,
                                    int titleSpaceW, const juce::Image* icon, bool drawTitleTextOnLeft) override;
    /** 1 minimise, 2 maximise, 4 close (a new button the caller owns); null for any other type. */
    juce::Button* createDocumentWindowButton(int buttonType) override;

    void drawTableHeaderBackground(juce::Graphics&, juce::TableHeaderComponent&) override;
    void drawTableHeaderColumn(juce::Graphics&, juce::TableHeaderComponent&, const juce::String& columnName,
                               int columnId, int width, int height, bool isMouseOver, bool isMouseDown,
                               int columnFlags) override;

    /** The embedded face for a font of an embedded family (so a bolded copy of a role font keeps its
        face), the regular or bold embedded face for the framework's default sans-serif font (so the
        framework's own texts draw without the system's font configuration), else V2's answer. */
    juce::Typeface::Ptr getTypefaceForFont(const juce::Font&) override;

    /** One popup-menu item in a `width` x `height` box at the origin. */
    virtual void drawPopupMenuItem(juce::Graphics&, int width, int height, bool isSeparator, bool isActive,
                                   bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                                   const juce::String& shortcutKeyText, const juce::Drawable* icon,
                                   const juce::Colour* textColour);
    /** An open bracket along the top, right and bottom edges of a selected item, fading in from the left. */
    virtual void drawPopupMenuSelectedItemLine(juce::Graphics&, int width, int height);

    /** A closed outline along the four sides, each corner replaced by a quarter arc of `cornerSize`
        where its flag is set. */
    static void createRoundedPath(juce::Path& path, float x, float y, float w, float h, float cornerSize,
                                  bool curveTopLeft, bool curveTopRight, bool curveBottomLeft, bool curveBottomRight);
    /** A glossy rectangle, corners rounded where neither adjoining side is flat; nothing when the
        box is no larger than 1.1 stroke widths. */
    static void drawShinyButtonShape(juce::Graphics&, float x, float y, float w, float h, float maxCornerSize,
                                     const juce::Colour& baseColour, float strokeWidth, bool flatOnLeft,
                                     bool flatOnRight, bool flatOnTop, bool flatOnBottom);

protected:
    std::unique_ptr<QorlFontManager> fontManager;

private:
    /** This look's manager, or the plain one while it has none. */
    QorlFontManager& fonts() const;

    JUCE_DECLARE_NON_COPYABLE(QorlLookAndFeel)
};
