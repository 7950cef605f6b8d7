#pragma once

#include "Editor/Qorl_AudioProcessorEditor.h"
#include "Editor/Qorl_EditorHostInterface.h"
#include "Processor/Qorl_AudioProcessorInterface.h"

#include <memory>
#include <type_traits>

class VemloLookAndFeel;
class VemloMainPanel;
class VemloPlainPanel;

/** The instrument's editor: the editor base with the instrument's look and feel, the content of the
    main window at 1006 x 644, and the open page remembered in the processor.

    Construction installs the look as the default look and feel before any widget exists, then builds
    the main panel (VemloMainPanel), sizes itself, runs the panel's second construction step and
    gives every bound control and cable its first value (update()). While a ScopedContent of the
    plain panel lives (widget tests, which bring their own controls) the content is a plain panel
    (VemloPlainPanel) and getMainPanel() answers null. Destruction deletes the content, then uninstalls and deletes
    the look. Created by the processor (createEditor), shown and deleted by the main window, before
    the processor. Message thread only. */
class VemloAudioProcessorEditor : public QorlAudioProcessorEditor
{
public:
    static constexpr int editorWidth = 1006;
    static constexpr int editorHeight = 644;

    /** For a processor that is all three (framework processor, services and editor host). */
    template <typename Processor,
              typename = std::enable_if_t<std::is_base_of_v<juce::AudioProcessor, Processor> &&
                                          std::is_base_of_v<QorlAudioProcessorInterface, Processor> &&
                                          std::is_base_of_v<QorlEditorHostInterface, Processor>>>
    explicit VemloAudioProcessorEditor(Processor& processor)
        : VemloAudioProcessorEditor(processor, processor, processor)
    {
    }
    VemloAudioProcessorEditor(juce::AudioProcessor& processor, QorlAudioProcessorInterface& services,
                              QorlEditorHostInterface& host);
    ~VemloAudioProcessorEditor() override;

    enum class Content
    {
        mainPanel,
        plainPanel
    };
    /** Editors made while one lives show `content`; then the previous choice holds again. */
    class ScopedContent
    {
    public:
        explicit ScopedContent(Content content);
        ~ScopedContent();

    private:
        Content previous;
        JUCE_DECLARE_NON_COPYABLE(ScopedContent)
    };

    /** The processor's open page. */
    void setOpenPanel(int page) override;
    int getOpenPanel() override;

    /** Black behind the content. */
    void paint(juce::Graphics& g) override;

private:
    std::unique_ptr<VemloLookAndFeel> lookAndFeel;
    std::unique_ptr<VemloMainPanel> ownedMainPanel;
    std::unique_ptr<VemloPlainPanel> plainPanel;
};
