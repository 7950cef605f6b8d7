/*
 * Turns note and tuning calls into calls on the voice's modules and mixes the result into the
 * outputs. A note start or stop reaches the keyboard-follow modules and sets noteOnSwitch, while
 * renderNextBlock runs the modules and adds channel 0 to both outputs. Stopping a note does not
 * silence the voice: it keeps rendering until channel 2 reads 0 and the current note is cleared.
 */
#include "Voice/SynthesizerVoice.h"

#include "Connections/PinIdentifier.h"
#include "Modules/GeneratedModuleLibrary/ModuleKinds.h"
#include "Modules/ModuleBase.h"
#include "Modules/ModuleIdentifierBase.h"
#include "Modules/NoteFollower.h"
#include "Voice/ModuleManagerBase.h"
#include "Voice/ModuleStore.h"

SynthesizerVoice* createSynthesizerVoice()
{
    return new SynthesizerVoice();
}

// Visits the modules in unique-id order, passing over ids whose module was removed; does nothing
// before the module store exists.
template <typename Action>
void SynthesizerVoice::forEachModule(Action action)
{
    if (moduleManager == nullptr || moduleManager->getModuleStore() == nullptr)
        return;
    const int count = moduleManager->getModuleStore()->getModuleCount();
    for (int id = 0; id < count; ++id)
        if (ModuleBase* module = getModule(id))
            action(*module);
}

// Keeps the address of the pin's buffer, not its samples, so renderNextBlock reads what the
// modules last wrote there.
void SynthesizerVoice::connectSourceToExternalBuffer(const ModuleIdentifierBase* identifier, int pin, int channel)
{
    if (identifier == nullptr || channel < 0 || channel >= 3)
        return;
    if (ModuleBase* module = getModule(identifier->uniqueModuleId))
        voiceOutputBus[channel] = module->getOutputPin(pin);
}

int SynthesizerVoice::setModuleOnOff(ModuleIdentifierBase* identifier, int onOff)
{
    if (identifier != nullptr)
        if (ModuleBase* module = getModule(identifier->uniqueModuleId))
            module->setModuleOnOff(onOff);
    return 0;
}

int SynthesizerVoice::getModuleOnOff(ModuleIdentifierBase* identifier, int& onOff)
{
    // Cleared first, so a null identifier or an id without a module reads as off.
    onOff = 0;
    if (identifier != nullptr)
        if (ModuleBase* module = getModule(identifier->uniqueModuleId))
            module->getModuleOnOff(onOff);
    return onOff;
}

const std::atomic<int>* SynthesizerVoice::getModulesOnOffSwitch(int slot)
{
    ModuleBase* module = getModule(slot);
    return module != nullptr ? module->getOnOffSwitch() : nullptr;
}

void SynthesizerVoice::setModulesInputPinConnection(const PinIdentifier& pin, const Connection* connection)
{
    if (ModuleBase* module = getModule(static_cast<int>(pin.uniqueModuleId)))
        module->setInputPinConnection(static_cast<int>(pin.pinIndex), connection);
}

void SynthesizerVoice::startNote(int note, float velocity, SynthesizerSoundBase*, int)
{
    // The kind test comes first, so the dynamic_cast is tried just on keyboard-follow modules; one
    // that is not a NoteFollower is passed over.
    forEachModule([&](ModuleBase& module) {
        if (module.moduleIdentifier != nullptr && module.moduleIdentifier->moduleKind == ModuleKind::keyboardFollow)
            if (auto* follower = dynamic_cast<NoteFollower*>(&module))
                follower->setNoteOn(note, velocity, 1);
    });
    noteOnSwitch.store(true, std::memory_order_relaxed);
}

void SynthesizerVoice::stopNote(bool)
{
    forEachModule([&](ModuleBase& module) {
        if (module.moduleIdentifier != nullptr && module.moduleIdentifier->moduleKind == ModuleKind::keyboardFollow)
            if (auto* follower = dynamic_cast<NoteFollower*>(&module))
                follower->setNoteOff();
    });
    noteOnSwitch.store(false, std::memory_order_relaxed);
}

void SynthesizerVoice::setDetuneAmount(float amount)
{
    forEachModule([&](ModuleBase& module) { module.setDetuneAmount(amount); });
}

void SynthesizerVoice::setGlobalTune(float tune)
{
    forEachModule([&](ModuleBase& module) { module.setGlobalTune(tune); });
}

void SynthesizerVoice::renderNextBlock(float** outputs, float**)
{
    // A current note of -1 means the voice is free, so its modules do not run.
    if (getCurrentNote() == -1)
        return;
    doModules();
    // Tested after doModules, so it sees this block's value, and in the first frame alone. With
    // channel 2 unconnected the voice does not free itself here. The block that clears the note is
    // still mixed in below.
    if (voiceOutputBus[2] != nullptr && voiceOutputBus[2][0] == 0.0f)
        clearCurrentNote();
    const float* channel0 = voiceOutputBus[0];
    if (channel0 == nullptr || outputs == nullptr)
        return;
    for (int i = 0; i < framesPerBlock; ++i)
    {
        // Added, not assigned, so what the output arrays already hold is kept: 0.2 in the array
        // plus 0.1 from this voice gives 0.3.
        outputs[0][i] += channel0[i];
        outputs[1][i] += channel0[i];
    }
}
