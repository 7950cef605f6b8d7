// The processor's state block: the `stateinfo` document in the binary XML container, written at
// shutdown and read at start: the current sound as a preset document, whether it is in the
// library, and the OSC receiver. Of OSC only the receiver is restored; the sender starts off.

#include "Standalone/Vemlo_AudioProcessor.h"

#include "Common/Presets/Vemlo_PresetManager.h"
#include "Presets/Qorl_PresetXml.h"
#include "Synthesizer/OscPortText.h"
#include "Synthesizer/OscServer.h"
#include "Utils/Qorl_Utils.h"

namespace
{
const char* const rootTag = "stateinfo";
const char* const presetTag = "Vemlo_Preset";
const char* const unsavedAttribute = "currentprogramunsaved";
const char* const libraryPresetAttribute = "currentprogram";
const char* const oscEnabledAttribute = "oscenabled";
const char* const oscPortAttribute = "oscport";
const char* const appleRemoteAttribute = "appleremote";
const char* const missing = "error";
} // namespace

void VemloAudioProcessor::getStateInformation(juce::MemoryBlock& destination)
{
    juce::XmlElement state(rootTag);
    auto sound = std::make_unique<juce::XmlElement>(presetTag);
    bool unsaved = false;
    if (presetManager->getCurrentPresetXml(*sound, unsaved))
    {
        state.setAttribute(unsavedAttribute, unsaved ? 1 : 0);
        state.addChildElement(sound.release());
    }
    const bool listening = oscServer->isOscServerEnabled();
    state.setAttribute(oscEnabledAttribute, listening ? 1 : 0);
    if (listening)
        state.setAttribute(oscPortAttribute, oscServer->getCurrentPortAddress());
    state.setAttribute(appleRemoteAttribute, appleRemoteMode);
    QorlUtils::copyXmlToBinary(state, destination);
}

void VemloAudioProcessor::setStateInformation(const void* data, int sizeInBytes)
{
    // Names are matched without regard to letter case, as every stored document is read.
    const std::unique_ptr<juce::XmlElement> state = QorlUtils::getXmlFromBinary(data, sizeInBytes);
    if (state == nullptr || !QorlPresetXml::hasTag(*state, rootTag))
        return;

    // Every sound in document order, so the last one wins; a library preset by its identifier
    // only when the block holds no sound. The preset manager refuses what it cannot apply.
    const bool unsaved = QorlPresetXml::readSwitch(*state, unsavedAttribute, false);
    bool anySound = false;
    for (auto* sound : state->getChildIterator())
    {
        if (!QorlPresetXml::hasTag(*sound, presetTag))
            continue;
        presetManager->loadPresetFromXml(sound, unsaved);
        anySound = true;
    }
    if (!anySound)
    {
        const juce::String uid = QorlPresetXml::readText(*state, libraryPresetAttribute, missing);
        if (uid != missing)
            presetManager->LoadPresetFromUuid(uid);
    }

    if (QorlPresetXml::readSwitch(*state, oscEnabledAttribute, false))
    {
        // A port that is not one (a damaged block) leaves the receiver as it is, like a missing one.
        const juce::String port = QorlPresetXml::readText(*state, oscPortAttribute, missing);
        int portNumber = 0;
        juce::String canonical;
        if (port != missing && OscPortText::parse(port.toRawUTF8(), portNumber, canonical))
        {
            if (oscServer->isOscServerEnabled())
                oscServer->disableOscServer();
            oscServer->enableOscServer(port.toRawUTF8()); // a port that cannot be opened leaves it off
        }
    }
    else if (oscServer->isOscServerEnabled())
    {
        oscServer->disableOscServer();
    }
}
