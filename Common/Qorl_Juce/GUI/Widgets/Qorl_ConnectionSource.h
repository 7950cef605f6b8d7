#pragma once

#include "Editor/Qorl_GUIConnectionSourceListener.h"

#include <juce_gui_basics/juce_gui_basics.h>

class QorlEditorInterface;

/** The socket of one output of a modulation source (an envelope, an LFO, a sequencer, an oscillator,
    the noise source, the keyboard follow and velocity outputs). A press lights every free
    destination, a release darkens them; a drag starts a drag and drop ("Connection Source") in the
    enclosing drag container, which the destination sockets accept. The socket is drawn in its
    cable colour, and lit while a destination fed by it is hovered.

    Owned by its panel; registers with the editor's connection manager in its constructor and leaves
    it in its destructor. The editor and the module identifier must outlive it. Message thread only. */
class ConnectionSource : public juce::Component, public GUIConnectionSourceListener
{
public:
    /** The drag description destinations look for. */
    static constexpr const char* dragDescription = "Connection Source";
    /** The socket image is drawn at this size; the owner gives the bounds. */
    static constexpr int socketSize = 24;

    ConnectionSource(QorlEditorInterface* editor, ModuleIdentifierBase* module, int output);
    ~ConnectionSource() override;

    ModuleIdentifierBase* getModuleIdentifier() const noexcept { return moduleIdentifier; }
    int getOutput() const noexcept { return output; }
    juce::Colour getColour() const noexcept { return colour; }
    bool isHighlighted() const noexcept { return highlighted; }

    /** A new image of the component's size holding the socket in its colour, without the highlight. */
    juce::Image createSnapshot() const;

    void paint(juce::Graphics& g) override;
    void mouseDown(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;

    void highlight(const ModuleIdentifierBase* module, int output) override;
    void unHighlight(const ModuleIdentifierBase* module, int output) override;
    void unHighlight() override;

private:
    bool isSource(const ModuleIdentifierBase* module, int sourceOutput) const noexcept;
    void setHighlighted(bool on);

    QorlEditorInterface* editor;
    juce::Image image;
    juce::Colour colour;
    ModuleIdentifierBase* moduleIdentifier;
    int output;
    bool highlighted = false;
    juce::Image highlightImage;

    JUCE_DECLARE_NON_COPYABLE(ConnectionSource)
};
