#pragma once

#include "Connections/ConnectionManagerBase.h"
#include "Connections/PinIdentifier.h"
#include "Misc/RenderEpoch.h"
#include "Modules/ModuleBase.h"
#include "Modules/ModuleIdentifierBase.h"
#include "Modules/NoteFollower.h"
#include "Utils/Qorl_Status.h"

#include <algorithm>

/** What the instrument's three voices share: their modules sit in a fixed array indexed by the
    module's slot in the voice (from its identifier), their output channels in a fixed table of
    pointers, and they are reached by slot index, never by search.

    `GenericVoice` is SynthesizerVoice (note voice) or EffectVoice (modulation and effect voices).
    The voice owns the modules in its slots; it borrows the identifiers (the synthesizer owns them).

    Threads: modules are added, cabled and bound while the graph is built, before rendering;
    doModules runs on the audio thread without a lock and brackets each block with the connection
    manager's RenderEpoch. The per-module set-up calls (rate, tempo, detune, block length) come from
    control operations under the synthesizer's lock. */
template <typename GenericVoice, int moduleSlots, int outputChannels>
class VemloFixedSlotVoice : public GenericVoice
{
public:
    static constexpr int numberOfModuleSlots = moduleSlots;
    static constexpr int numberOfOutputChannels = outputChannels;
    /** The slot of the keyboard follow in the note and modulation voices. */
    static constexpr int keyboardFollowSlot = 1;

    VemloFixedSlotVoice() = default;
    ~VemloFixedSlotVoice() override
    {
        for (ModuleBase*& module : modules)
        {
            delete module;
            module = nullptr;
        }
    }

    /** Makes the connection manager, then its connection factory, pin-identifier factory, store and
        cable factory, in that order. Call once, before adding modules. */
    void initalizeInternal()
    {
        this->createConnectionManagerIfNeeded();
        ConnectionManagerBase* manager = this->connectionManager;
        manager->createConnectionFactory();
        manager->createPinIdentifierFactory();
        manager->createConnectionStore();
        manager->createSourceCableFactory();
    }

    /** Puts `module` in the slot its identifier names and makes one connection per input pin. The
        voice owns the module from then on and borrows the identifier. Returns 0; -10203 for a null
        argument or before initalizeInternal, -10991 for a slot outside the voice or already taken;
        on failure the caller keeps the module. [control] */
    int addNewModule(ModuleBase* module, ModuleIdentifierBase* identifier)
    {
        if (module == nullptr || identifier == nullptr || this->connectionManager == nullptr)
            return QorlStatus::nullArgument;
        const int slot = identifier->moduleSlot;
        if (slot < 0 || slot >= moduleSlots || modules[slot] != nullptr)
            return QorlStatus::indexOutOfRange;
        if (module->moduleIdentifier == nullptr)
            module->moduleIdentifier = identifier;
        modules[slot] = module;
        identifiers[slot] = identifier;
        // Found once here, so that the note operations never search or cast.
        if (slot == keyboardFollowSlot)
            noteFollower = dynamic_cast<NoteFollower*>(module);
        this->connectionManager->addNewModulesConnections(identifier);
        return 0;
    }

    /** The generic voice would build a module store beside the slots (and remake the connection
        store under the modules); modules come only with their identifiers here. Returns null. */
    ModuleIdentifierBase* addNewModule(int) override { return nullptr; }
    /** The graph never changes shape: does nothing. */
    int removeModule(long) override { return 0; }

    /** Binds channel `channel` of the input bus in the identifier's slot to `target` (only an input
        bus acts on it). [control] */
    void connectInputBusChannelToExternalBuffer(ModuleIdentifierBase* identifier, float& target, int channel)
    {
        if (ModuleBase* module = moduleOf(identifier))
            module->setInputBusChannel(target, channel);
    }

    void connectSourceToExternalBuffer(const ModuleIdentifierBase* identifier, int pin, int channel) override
    {
        if (channel < 0 || channel >= outputChannels)
            return;
        if (ModuleBase* module = moduleOf(identifier))
            outputChannelTable[channel] = module->getOutputPin(pin);
    }

    float* getModulesOutputPin(PinIdentifier* pin) override
    {
        if (pin == nullptr)
            return nullptr;
        ModuleBase* module = getModuleAtSlot(static_cast<int>(pin->uniqueModuleId));
        return module != nullptr ? module->getOutputPin(static_cast<int>(pin->pinIndex)) : nullptr;
    }

    int getModuleOnOff(ModuleIdentifierBase* identifier, int& on) override
    {
        if (ModuleBase* module = moduleOf(identifier))
            module->getModuleOnOff(on);
        return on;
    }

    const std::atomic<int>* getModulesOnOffSwitch(int slot) override
    {
        ModuleBase* module = getModuleAtSlot(slot);
        return module != nullptr ? module->getOnOffSwitch() : nullptr;
    }

    /** Runs the switched-on modules in slot order; switched-off ones keep their outputs. Every
        module first applies a switch change made since the last block, on this thread. [audio] */
    void doModules() override
    {
        if (this->connectionManager == nullptr)
            return;
        RenderEpochScope block(this->connectionManager->getRenderEpoch());
        for (ModuleBase* module : modules)
            if (module != nullptr)
            {
                module->serviceSwitchRequest();
                if (module->getOnOffSwitch()->load(std::memory_order_relaxed) != 0)
                    module->processModule();
            }
    }

    void setModulesInputPinConnection(const PinIdentifier& pin, const Connection* connection) override
    {
        if (ModuleBase* module = getModuleAtSlot(static_cast<int>(pin.uniqueModuleId)))
            module->setInputPinConnection(static_cast<int>(pin.pinIndex), connection);
    }

    float* getOutputBusChannel(ModuleIdentifierBase* identifier, int pin) override
    {
        ModuleBase* module = moduleOf(identifier);
        return module != nullptr ? module->getOutputPin(pin) : nullptr;
    }

    void setVoiceOutputBus(float* channelSource, int channel) override
    {
        if (channel >= 0 && channel < outputChannels)
            outputChannelTable[channel] = channelSource;
    }

    void setCurrentPlaybackSampleRate(double rateHz) override
    {
        GenericVoice::setCurrentPlaybackSampleRate(rateHz);
        forEachModule([rateHz](ModuleBase& module) { module.setCurrentPlaybackSampleRate(rateHz); });
    }

    void setCurrentBpm(double bpm) override
    {
        GenericVoice::setCurrentBpm(bpm);
        const double rounded = static_cast<float>(bpm);
        forEachModule([rounded](ModuleBase& module) { module.setCurrentBpm(rounded); });
    }

    void setDetuneAmount(float amount) override
    {
        forEachModule([amount](ModuleBase& module) { module.setDetuneAmount(amount); });
    }

    /** Block length of the voice and of every module, limited to the buffers' 64 samples. */
    void setNumberOfSamplesPerRender(int samples) override
    {
        samplesPerRender = std::clamp(samples, 0, maximumSamplesPerRender);
        const int n = samplesPerRender;
        forEachModule([n](ModuleBase& module) { module.samplesPerRender = n; });
    }

    int getSamplesPerRender() const noexcept { return samplesPerRender; }
    /** The module in `slot`, or null. */
    ModuleBase* getModuleAtSlot(int slot) override
    {
        return slot >= 0 && slot < moduleSlots ? modules[slot] : nullptr;
    }
    /** The identifier of the module in `slot` (borrowed), or null. */
    ModuleIdentifierBase* getIdentifierAtSlot(int slot) const noexcept
    {
        return slot >= 0 && slot < moduleSlots ? identifiers[slot] : nullptr;
    }

protected:
    ModuleBase* moduleOf(const ModuleIdentifierBase* identifier)
    {
        return identifier != nullptr ? getModuleAtSlot(identifier->moduleSlot) : nullptr;
    }

    /** Switches the module in the identifier's slot; returns 0. */
    int switchModule(ModuleIdentifierBase* identifier, int on)
    {
        if (ModuleBase* module = moduleOf(identifier))
            module->setModuleOnOff(on);
        return 0;
    }

    /** Economy mode 1 halves every module's rate and block, and the voice's block. */
    void setEconomyModeAndBlock(int mode)
    {
        forEachModule([mode](ModuleBase& module) { module.setAudioEngineEconModeAndSampleRate(mode); });
        samplesPerRender = mode == 1 ? 32 : 64;
    }

    /** The value of output channel `channel`: its first sample, 0 while the channel is unbound. */
    float channelValue(int channel) const noexcept
    {
        const float* source = outputChannelTable[channel];
        return source != nullptr ? source[0] : 0.0f;
    }

    /** Adds (or copies) `samplesPerRender` samples of output channel `channel` into `target`. */
    void deliverBlock(int channel, float* target, bool add) const noexcept
    {
        const float* source = outputChannelTable[channel];
        if (source == nullptr || target == nullptr)
            return;
        const int n = samplesPerRender;
        if (add)
            for (int i = 0; i < n; ++i)
                target[i] += source[i];
        else
            for (int i = 0; i < n; ++i)
                target[i] = source[i];
    }

    /** The note operations of the note and modulation voices reach the keyboard follow in slot 1;
        without one they do nothing. [audio] */
    void followNote(int note, float velocity, int gate)
    {
        if (noteFollower != nullptr)
            noteFollower->setNoteOn(note, velocity, gate);
    }
    /** With tail-off the keyboard follow releases its note, without it kills it. */
    void endFollowedNote(bool allowTailOff)
    {
        if (noteFollower == nullptr)
            return;
        if (allowTailOff)
            noteFollower->setNoteOff();
        else
            noteFollower->killVoice();
    }
    void followPitchWheel(int value)
    {
        if (noteFollower != nullptr)
            noteFollower->pitchWheelHasMoved(value);
    }

    /** Copies the values of channels first..last into the caller's table of channel pointers. */
    void deliverValues(float** outputs, int first, int last) const noexcept
    {
        for (int k = first; k <= last; ++k)
            if (outputs[k] != nullptr)
                *outputs[k] = channelValue(k);
    }

    template <typename Action>
    void forEachModule(Action action)
    {
        for (ModuleBase* module : modules)
            if (module != nullptr)
                action(*module);
    }

    float* outputChannelTable[outputChannels] {};
    ModuleBase* modules[moduleSlots] {};
    ModuleIdentifierBase* identifiers[moduleSlots] {};
    /** The keyboard follow in slot 1 as the note operations reach it; null without one. */
    NoteFollower* noteFollower = nullptr;
    int samplesPerRender = 64;
};
