/*
 * Forwards control requests to the voices, the current sound's configs and the arpeggiator, and
 * brackets each rendered sub-block with a scope that keeps the published lists alive. A parameter
 * change enters by setParameter, setParameterFromAudioThread or handleQorlMessage and ends in
 * routeParameter, which writes the sound's config first and lets side effects follow only a
 * successful write. Code that walks the owned lists runs under the recursive lock; code that the
 * audio thread may share walks the published snapshots and stores into atomics. Voices and a sound
 * have to be added before configure(), which points the voices at the sound and takes over its
 * layer-3 blocks.
 */
#include "Synthesizer/Qorl_Synthesizer.h"

#include "Configs/GeneratedConfigs/SynthesizerModuleConfig.h"
#include "Messaging/Qorl_MessageCodes.h"
#include "Modules/ModuleIdentifierBase.h"
#include "Synthesizer/Arpeggiator.h"
#include "Synthesizer/LimitedCount.h"
#include "Synthesizer/MidiMessageProcessor.h"
#include "Utils/Qorl_Status.h"
#include "Voice/SynthesizerVoice.h"

#include <cmath>

namespace
{
// The parameter blocks of layer 3, by position.
constexpr int synthesizerBlockPosition = 0;
constexpr int arpeggiatorBlockPosition = 1;
constexpr int firstGlobalBlockPosition = 2;
// The unique id by which a change is recognised as one for the synthesizer-level block, whatever
// layer the caller passes.
constexpr int synthesizerBlockId = 82;
// The tempo never goes below this, so that no synced time grows without bound.
constexpr double minimumBpm = 5.0;
} // namespace

QorlSynthesizer::QorlSynthesizer(QorlAudioProcessor* owner)
    : arpeggiator(std::make_unique<Arpeggiator>(*this)), owningProcessor(owner)
{
    // Called from the body, once every member exists: the arpeggiator is created with *this during
    // member initialisation, when the members declared after it are not yet constructed.
    arpeggiator->initalizeInternal();
}

// Defined here because the header only forward-declares Arpeggiator, and unique_ptr needs the
// complete type to delete it. Members go in reverse order of declaration: the blocks, the
// arpeggiator, the lists, and after them the epoch the lists refer to.
QorlSynthesizer::~QorlSynthesizer() = default;

int QorlSynthesizer::initalizeInternal()
{
    return 0;
}

// ---- Parameters ---------------------------------------------------------------------------------

float QorlSynthesizer::getSynthesizerParameter(int id) const noexcept
{
    // Until a block is adopted every parameter reads 0, so getNumberOfVoice gives 0 and
    // upDateBpmIfNeeded, seeing host sync off and a preset tempo of 0, settles on the floor of 5.
    const SynthesizerModuleConfig* block = getSynthesizerBlock();
    return block != nullptr ? block->mapped(id) : 0.0f;
}

int QorlSynthesizer::setParameter(int uniqueModuleId, int moduleParameterId, float normalisedValue, float mappedValue, int layer)
{
    const bool polyphonyChange = uniqueModuleId == synthesizerBlockId && moduleParameterId == SynthesizerParameter::voicePolyphony;
    if (polyphonyChange)
    {
        // The arpeggiator's lock comes before ours, as on every path that takes both.
        const juce::ScopedLock arpeggiatorScope(arpeggiator->getLock());
        const juce::ScopedLock scope(lock);
        // The stop comes before the new count is written and the restart after it, under both
        // locks, so no other locked request falls between them. The restart is made whatever
        // status the routing returns; otherwise a refused change would leave the notes stopped.
        arpeggiator->stopAllPlayingNotes(0);
        const int status = routeParameter(uniqueModuleId, moduleParameterId, normalisedValue, mappedValue, layer, false);
        arpeggiator->startAllPlayingNotes(0);
        return status;
    }
    // The lock is recursive, so a side effect that takes it again, as setAudioEngineEcoMode does,
    // does not block on its own caller.
    const juce::ScopedLock scope(lock);
    return routeParameter(uniqueModuleId, moduleParameterId, normalisedValue, mappedValue, layer, false);
}

int QorlSynthesizer::setParameterFromAudioThread(int uniqueModuleId, int moduleParameterId, float normalisedValue,
                                                 float mappedValue, int layer)
{
    // The audio thread must never wait for the message thread, which holds the lock while it makes
    // a cable in every voice of a layer. Nothing the routing does needs the lock here: it writes
    // atomics only (config values, unison, detune and tune of every module), the arpeggiator acts
    // at once on this thread, and the lists are read as published, inside the caller's
    // AudioBlockScope.
    const bool polyphonyChange = uniqueModuleId == synthesizerBlockId && moduleParameterId == SynthesizerParameter::voicePolyphony;
    // Same order as in setParameter: stop, write, restart, with the restart again independent of
    // the status.
    if (polyphonyChange)
        arpeggiator->stopAllPlayingNotesFromAudioThread(0);
    // The final true makes a change of economy mode go to the hook that takes no lock.
    const int status = routeParameter(uniqueModuleId, moduleParameterId, normalisedValue, mappedValue, layer, true);
    if (polyphonyChange)
        arpeggiator->startAllPlayingNotesFromAudioThread();
    return status;
}

int QorlSynthesizer::routeParameter(int uniqueModuleId, int moduleParameterId, float normalisedValue, float mappedValue,
                                    int layer, bool fromAudioThread)
{
    const bool isBlock = uniqueModuleId == synthesizerBlockId;
    // Once a NaN reached the master volume, its glide would never come back.
    if (isBlock && moduleParameterId == SynthesizerParameter::masterVolume && !std::isfinite(mappedValue))
        return QorlStatus::ok;
    // Looked up in the published list, so this works on either thread. Without a current sound
    // nothing is written and the side effects are skipped as well.
    SynthesizerSoundBase* sound = getCurrentSound();
    const int status = sound != nullptr ? sound->setParameter(uniqueModuleId, moduleParameterId, normalisedValue, mappedValue, layer)
                                        : QorlStatus::nullArgument;
    // A write the sound refuses, for a bad layer or id, must leave unison, detune, tune and
    // economy mode as they were, so that they keep matching the config.
    if (status == QorlStatus::ok && isBlock)
        applyBlockSideEffects(moduleParameterId, normalisedValue, mappedValue, fromAudioThread);
    return status;
}

void QorlSynthesizer::applyBlockSideEffects(int moduleParameterId, float normalisedValue, float mappedValue,
                                            bool fromAudioThread)
{
    // Detune is taken from the normalised value, the other cases from the mapped one; swapping
    // them would hand the voices a value on another scale.
    switch (moduleParameterId)
    {
        // Limited before it is stored: a mapped value of 40 becomes 32, the most voices that
        // allocation considers.
        case SynthesizerParameter::numUnisonVoices: setUnisonMode(limitedCount(mappedValue, 0, maximumVoices)); break;
        case SynthesizerParameter::globalDetune: applyDetuneAmount(normalisedValue); break;
        case SynthesizerParameter::masterTune: applyGlobalTune(mappedValue); break;
        case SynthesizerParameter::econMode:
            if (fromAudioThread)
                setAudioEngineEcoModeFromAudioThread(truncatedValue(mappedValue));
            else
                setAudioEngineEcoMode(truncatedValue(mappedValue));
            break;
        default: break;
    }
}

float QorlSynthesizer::getMappedParameter(ParameterInfo* info)
{
    // Held over lookup and use, so that no other control thread can remove the sound in between. A
    // null row and a missing sound both answer -1.
    const juce::ScopedLock scope(lock);
    SynthesizerSoundBase* sound = getCurrentSound();
    return sound != nullptr && info != nullptr ? sound->getMappedParameter(info) : -1.0f;
}

float QorlSynthesizer::getUnmappedParameter(ParameterInfo* info)
{
    const juce::ScopedLock scope(lock);
    SynthesizerSoundBase* sound = getCurrentSound();
    return sound != nullptr && info != nullptr ? sound->getUnmappedParameter(info) : -1.0f;
}

int QorlSynthesizer::handleQorlMessage(const QorlMessage* message)
{
    if (message == nullptr)
        return QorlStatus::nullArgument;
    const QorlMessage& m = *message;
    // The wheel and the notes need no layer and are finished here; whatever remains is either a
    // parameter message or not handled. For the wheel, intValue1 is the channel and intValue2 the
    // position.
    switch (m.messageCode)
    {
        case QorlMessageCode::pitchWheel: pitchWheelHasMoved(m.intValue1, m.intValue2); return 0;
        case QorlMessageCode::noteOff: arpeggiator->noteOff(m.intValue1, m.intValue2); return 0;
        case QorlMessageCode::noteOn: arpeggiator->noteOn(m.intValue1, m.intValue2, m.floatValue1); return 0;
        default: break;
    }

    // The four parameter codes differ only in the layer they stand for. An unknown code returns
    // before any of the message's values is used.
    int layer = -1;
    switch (m.messageCode)
    {
        case QorlMessageCode::setVoiceParameter: layer = 0; break;
        case QorlMessageCode::setProgramVoiceParameter: layer = 1; break;
        case QorlMessageCode::setProgramEffectParameter: layer = 2; break;
        case QorlMessageCode::setSynthesizerParameter: layer = 3; break;
        default: return QorlStatus::messageNotHandled;
    }
    // In a parameter message intValue3 names the posting side, which decides whether the lock is
    // taken. A message posted on the audio thread without this mark would make that thread wait
    // for the lock.
    if (m.intValue3 == QorlMessageCode::postedOnAudioThread)
        return setParameterFromAudioThread(m.intValue1, m.intValue2, m.floatValue1, m.floatValue2, layer);
    return setParameter(m.intValue1, m.intValue2, m.floatValue1, m.floatValue2, layer);
}

// ---- Cables and switches --------------------------------------------------------------------------

PublishedList<VoiceBase>* QorlSynthesizer::getVoicesOfLayer(int layer) noexcept
{
    // Layers count note, modulation, effect as 0, 1, 2, while voiceKind in addVoice counts the
    // same three the other way round. The two numbers must not be exchanged: layer 0 is the note
    // voices, kind 0 the effect voices.
    switch (layer)
    {
        case 0: return &noteVoices;
        case 1: return &modulationVoices;
        case 2: return &effectVoices;
        default: return nullptr;
    }
}

CableIdentifier QorlSynthesizer::connectSourceToDestination(const ModuleIdentifierBase* source, int sourcePin,
                                                            const ModuleIdentifierBase* destination, int destinationPin)
{
    const juce::ScopedLock scope(lock);
    // The cable identifier only names the modules; it never changes them.
    CableIdentifier cable(const_cast<ModuleIdentifierBase*>(source), const_cast<ModuleIdentifierBase*>(destination));
    // Filled in before the checks, so a refused cable still carries the pins that were asked for;
    // the refusal itself is told by a negative cableId.
    cable.sourcePinIndex = sourcePin;
    cable.destinationPinIndex = destinationPin;
    if (source == nullptr || destination == nullptr)
    {
        cable.cableId = QorlStatus::nullArgument;
        return cable;
    }
    // A voice looks the destination up by its slot among its own modules: a destination of another
    // layer would name a different module there.
    if (source->moduleType != destination->moduleType)
    {
        cable.cableId = QorlStatus::indexOutOfRange;
        return cable;
    }
    // Each voice makes its own copy of the cable and overwrites the id, so the last voice's result
    // remains. Disconnecting and setting the amount later hand this one id to every voice of the
    // layer, so those voices must all number their cables alike.
    if (PublishedList<VoiceBase>* voices = getVoicesOfLayer(source->moduleType))
        for (int i = 0; i < voices->size(); ++i)
            cable.cableId = static_cast<int>(voices->get(i)->connectSourceToDestination(source, sourcePin, destination, destinationPin));
    return cable;
}

int QorlSynthesizer::disconnectSourceToDestination(CableIdentifier cable)
{
    const juce::ScopedLock scope(lock);
    // The source identifier picks the layer. A cable without a source, or of a layer that has no
    // voices, changes nothing and still returns 0.
    if (cable.sourceIdentifier != nullptr)
        if (PublishedList<VoiceBase>* voices = getVoicesOfLayer(cable.sourceIdentifier->moduleType))
            for (int i = 0; i < voices->size(); ++i)
                voices->get(i)->disconnectSourceToDestination(cable.cableId);
    return 0;
}

int QorlSynthesizer::setSourceCableAmount(CableIdentifier cable, float amount)
{
    const juce::ScopedLock scope(lock);
    // Idle voices get the amount too, so whichever voice a later note is given has the same
    // modulation depth.
    if (cable.sourceIdentifier != nullptr)
        if (PublishedList<VoiceBase>* voices = getVoicesOfLayer(cable.sourceIdentifier->moduleType))
            for (int i = 0; i < voices->size(); ++i)
                voices->get(i)->setSourceCableAmount(cable.cableId, amount);
    return 0;
}

void QorlSynthesizer::connectSourceToExternalBuffer(const ModuleIdentifierBase* identifier, int pin, int channel)
{
    const juce::ScopedLock scope(lock);
    if (identifier != nullptr)
        if (PublishedList<VoiceBase>* voices = getVoicesOfLayer(identifier->moduleType))
            for (int i = 0; i < voices->size(); ++i)
                voices->get(i)->connectSourceToExternalBuffer(identifier, pin, channel);
}

int QorlSynthesizer::setModuleOnOff(ModuleIdentifierBase* identifier, int on)
{
    // Remains 0 when there is no note voice to ask.
    int result = 0;
    // Walks the published note voices without the lock; modulation and effect voices are not
    // asked, whatever layer the identifier names.
    const VoiceList& voices = getNoteVoices();
    for (int i = 0; i < voices.size(); ++i)
        result = voices[i]->setModuleOnOff(identifier, on);
    return result;
}

int QorlSynthesizer::getModuleOnOff(ModuleIdentifierBase* identifier, int& on)
{
    // `on` is both output and result: with no note voice, the caller's own value comes back
    // unchanged.
    const VoiceList& voices = getNoteVoices();
    for (int i = 0; i < voices.size(); ++i)
        voices[i]->getModuleOnOff(identifier, on);
    return on;
}

// ---- Voices, sounds and configuration ------------------------------------------------------------

void QorlSynthesizer::updateFirstNoteVoice()
{
    // The cast gives null for an empty list and for a first voice of another class, so readers
    // must expect null. The callers hold the lock, as this reads the owned list.
    firstNoteVoice.store(dynamic_cast<SynthesizerVoice*>(noteVoices.get(0)), std::memory_order_release);
}

void QorlSynthesizer::addVoice(VoiceBase* voice)
{
    const juce::ScopedLock scope(lock);
    std::unique_ptr<VoiceBase> owned(voice);
    if (owned == nullptr)
        return;
    PublishedList<VoiceBase>* list = nullptr;
    // The kind runs opposite to the layer number used by getVoicesOfLayer: kind 2 is a note voice,
    // which is layer 0.
    switch (owned->voiceKind)
    {
        case 0: list = &effectVoices; break;
        case 1: list = &modulationVoices; break;
        case 2: list = &noteVoices; break;
        default: return; // a voice of no kind we know is not stored, and as we own it, it goes
    }
    list->add(std::move(owned));
    updateFirstNoteVoice();
}

void QorlSynthesizer::clearVoices()
{
    const juce::ScopedLock scope(lock);
    // Cleared before the voices are retired, so that no later reader picks up a pointer the epoch
    // may free. Only the note voices are dropped; the modulation and effect voices stay.
    firstNoteVoice.store(nullptr, std::memory_order_release);
    noteVoices.clear();
}

void QorlSynthesizer::removeVoice(int index)
{
    const juce::ScopedLock scope(lock);
    // Unpublish the mono voice before the list retires it.
    if (index == 0)
        firstNoteVoice.store(dynamic_cast<SynthesizerVoice*>(noteVoices.get(1)), std::memory_order_release);
    // With voices A, B, C and index 0, B has been stored above; here A is retired and B moves to
    // index 0, where the update below finds it again. An index outside the list removes nothing.
    noteVoices.removeAt(index);
    updateFirstNoteVoice();
}

void QorlSynthesizer::addSound(SynthesizerSoundBase* sound)
{
    const juce::ScopedLock scope(lock);
    // Adding does not configure anything: with the default id 0 the first sound is at once what
    // getCurrentSound returns, but the voices and blocks learn of it only from configure().
    sounds.add(std::unique_ptr<SynthesizerSoundBase>(sound));
}

void QorlSynthesizer::clearSounds()
{
    const juce::ScopedLock scope(lock);
    // Goes through removeSound, not sounds.clear(), because only removeSound also clears the
    // pointers held by currentSound and the note voices. Taking the last one each time moves no
    // other sound.
    while (sounds.size() > 0)
        removeSound(sounds.size() - 1);
}

void QorlSynthesizer::removeSound(int index)
{
    const juce::ScopedLock scope(lock);
    SynthesizerSoundBase* removed = sounds.get(index);
    if (removed == nullptr)
        return;
    // Nothing may keep pointing at the sound once it is retired.
    if (currentSound.load() == removed)
        currentSound.store(nullptr);
    for (int i = 0; i < noteVoices.size(); ++i)
        if (noteVoices.get(i)->getCurrentSound() == removed)
            noteVoices.get(i)->setCurrentSound(nullptr);
    // The sounds behind the removed one move down while currentSoundId stays: with id 1 and sounds
    // A, B, C, removing A makes id 1 name C.
    sounds.removeAt(index);
}

SynthesizerSoundBase* QorlSynthesizer::getCurrentSound()
{
    const SoundList& list = getSounds();
    // Read once, so that check and access use the same id even if it is changed meanwhile. The
    // unsigned comparison covers both ends: -1 turns into a huge number and fails like an id past
    // the end, and with an empty list even id 0 gives null.
    const int id = currentSoundId.load(std::memory_order_relaxed);
    return static_cast<unsigned>(id) < static_cast<unsigned>(list.size()) ? list[id] : nullptr;
}

int QorlSynthesizer::setNoteStealingEnabled(bool enabled)
{
    noteStealingEnabled.store(enabled);
    return 0;
}

int QorlSynthesizer::configure()
{
    const juce::ScopedLock scope(lock);
    SynthesizerSoundBase* sound = getCurrentSound();
    for (int i = 0; i < noteVoices.size(); ++i)
    {
        noteVoices.get(i)->configure(sound);
        noteVoices.get(i)->setNumberOfSamplesPerRender(64);
    }
    for (int i = 0; i < effectVoices.size(); ++i)
    {
        // Effect voices run at half the rate, so their 32 samples last as long as the 64 of the
        // others: at 44100 Hz, 64 / 44100 and 32 / 22050 are both about 1.45 ms. Changing one
        // number means changing the other.
        effectVoices.get(i)->configure(sound);
        effectVoices.get(i)->setNumberOfSamplesPerRender(32);
    }
    for (int i = 0; i < modulationVoices.size(); ++i)
    {
        modulationVoices.get(i)->configure(sound);
        modulationVoices.get(i)->setNumberOfSamplesPerRender(64);
    }
    return configure(sound);
}

void QorlSynthesizer::adoptBlock(std::unique_ptr<ConfigBase>& slot, ConfigBase* config)
{
    // Configuring the same sound again offers the block already held. Without this test the slot
    // and the epoch would both own it and it would be deleted twice.
    if (config == nullptr || slot.get() == config)
        return;
    std::unique_ptr<ConfigBase> replaced = std::move(slot);
    slot.reset(config);
    // Retired, not deleted, because a render block still running may have loaded the old pointer.
    renderEpoch.retire(std::move(replaced));
}

int QorlSynthesizer::configure(SynthesizerSoundBase* sound)
{
    const juce::ScopedLock scope(lock);
    // A null sound is recorded as well, but the blocks adopted earlier stay in place, so the
    // parameters go on reading from them.
    currentSound.store(sound);
    if (sound == nullptr)
        return 0;

    // Each reader is pointed at the new block before the old one is retired.
    if (ConfigBase* block = sound->getModuleConfig(synthesizerBlockPosition, 3))
    {
        // A block of another class is still adopted below, but readers then see null and every
        // parameter reads 0.
        synthesizerBlock.store(dynamic_cast<SynthesizerModuleConfig*>(block), std::memory_order_release);
        adoptBlock(ownedSynthesizerBlock, block);
    }
    if (ConfigBase* block = sound->getModuleConfig(arpeggiatorBlockPosition, 3))
    {
        arpeggiator->configure(*block);
        adoptBlock(arpeggiatorBlock, block);
    }
    // Takes positions 2 and 3. Where the sound has no block, adoptBlock leaves the slot as it was.
    for (int i = 0; i < 2; ++i)
        adoptBlock(globalConfigurationBlocks[i], sound->getModuleConfig(firstGlobalBlockPosition + i, 3));
    return 0;
}

void QorlSynthesizer::setUpVoiceSlots()
{
    // One lock around both, so that no other request comes between them.
    const juce::ScopedLock arpeggiatorScope(arpeggiator->getLock());
    arpeggiator->stopAllPlayingNotes(0);
    arpeggiator->startAllPlayingNotes(0);
}

// ---- Global values ------------------------------------------------------------------------------------

float QorlSynthesizer::getSythesizierVoiceNoteOnTime(int voiceIndex)
{
    const juce::ScopedLock scope(lock);
    VoiceBase* voice = noteVoices.get(voiceIndex);
    return voice != nullptr ? static_cast<float>(voice->getVoiceNoteOnTime()) : 0.0f;
}

int QorlSynthesizer::getNumberOfVoice()
{
    const juce::ScopedLock scope(lock);
    // Comes from the block's VoicePolyphony; the number given to setNumberOfVoice is stored apart
    // and plays no part here.
    return limitedCount(getSynthesizerParameter(SynthesizerParameter::voicePolyphony), 0, maximumVoices);
}

void QorlSynthesizer::setDetuneAmount(float amount)
{
    // The public setters lock and then call their apply function, which does not, so that the
    // routing on the audio thread can use the same code without waiting.
    const juce::ScopedLock scope(lock);
    applyDetuneAmount(amount);
}

void QorlSynthesizer::applyDetuneAmount(float amount)
{
    detuneAmount.store(amount);
    // The published list: the parameter routing walks it on the audio thread too.
    const VoiceList& notes = getNoteVoices();
    for (int i = 0; i < notes.size(); ++i)
        notes[i]->setDetuneAmount(amount);
}

void QorlSynthesizer::setGlobalTune(float tune)
{
    const juce::ScopedLock scope(lock);
    applyGlobalTune(tune);
}

void QorlSynthesizer::applyGlobalTune(float tune)
{
    // Stored as well as handed out, so that getGlobalTune can answer without asking a voice.
    globalTune.store(tune);
    const VoiceList& notes = getNoteVoices();
    for (int i = 0; i < notes.size(); ++i)
        notes[i]->setGlobalTune(tune);
}

void QorlSynthesizer::setAudioEngineEcoMode(int mode)
{
    const juce::ScopedLock scope(lock);
    applyAudioEngineEcoMode(mode);
}

void QorlSynthesizer::setAudioEngineEcoModeFromAudioThread(int mode)
{
    // Takes no lock, as the audio thread must not wait; the lists it walks stay valid through the
    // caller's AudioBlockScope.
    applyAudioEngineEcoMode(mode);
}

void QorlSynthesizer::applyAudioEngineEcoMode(int mode)
{
    // The published lists, which the audio thread may walk too.
    const VoiceList& notes = getNoteVoices();
    for (int i = notes.size() - 1; i >= 0; --i)
        notes[i]->setAudioEngineEconMode(mode);
    const VoiceList& effects = getEffectVoices();
    for (int i = 0; i < effects.size(); ++i)
        effects[i]->setAudioEngineEconMode(mode);
    const VoiceList& modulation = getModulationVoices();
    for (int i = 0; i < modulation.size(); ++i)
        modulation[i]->setAudioEngineEconMode(mode);
}

void QorlSynthesizer::setCurrentPlaybackSampleRate(double rateHz)
{
    // Every module divides by its rate.
    if (!std::isfinite(rateHz) || rateHz <= 0.0)
        return;
    // Given before the comparison, so the arpeggiator has the rate even when it equals the stored
    // one. As 44100 is stored from the start, a first call with 44100 reaches the arpeggiator
    // alone.
    arpeggiator->setSampleRate(static_cast<float>(rateHz));
    // Leaving here spares the sounding notes, since applying a rate cuts them all.
    if (rateHz == sampleRate.load())
        return;

    const juce::ScopedLock scope(lock);
    applyPlaybackSampleRate(rateHz);
}

void QorlSynthesizer::applyPlaybackSampleRate(double rateHz)
{
    // Cut without a tail, and before any rate changes, so that no note sounds on across the
    // change.
    allNotesOff(0, false);
    sampleRate.store(rateHz);
    arpeggiator->setSampleRate(static_cast<float>(rateHz));
    // The published lists, which the audio thread may walk too.
    const VoiceList& notes = getNoteVoices();
    for (int i = notes.size() - 1; i >= 0; --i)
        notes[i]->setCurrentPlaybackSampleRate(rateHz);
    const VoiceList& effects = getEffectVoices();
    // At 48000 Hz the effect voices are told 24000, which matches their smaller block set in
    // configure().
    for (int i = 0; i < effects.size(); ++i)
        effects[i]->setCurrentPlaybackSampleRate(0.5 * rateHz);
    const VoiceList& modulation = getModulationVoices();
    for (int i = modulation.size() - 1; i >= 0; --i)
        modulation[i]->setCurrentPlaybackSampleRate(rateHz);
}

void QorlSynthesizer::handTempoToEveryone(double bpm)
{
    // Holds the addresses of the snapshots: copying them would copy their vectors and so allocate
    // on the audio thread.
    for (const VoiceList* list : { &getNoteVoices(), &getEffectVoices(), &getModulationVoices() })
        for (int i = list->size() - 1; i >= 0; --i)
            (*list)[i]->setCurrentBpm(bpm);
    arpeggiator->setCurrentBpm(static_cast<float>(bpm));
}

void QorlSynthesizer::upDateBpmIfNeeded()
{
    // With host sync on and not ignored, the tempo is left to whoever calls setCurrentBpm with the
    // host's value; taking the preset's here would overwrite it at every block.
    if (!ignoreHostSync.load(std::memory_order_relaxed)
        && getSynthesizerParameter(SynthesizerParameter::externHostSync) != 0.0f)
        return;
    setCurrentBpm(getSynthesizerParameter(SynthesizerParameter::presetBpm));
}

void QorlSynthesizer::setCurrentBpm(double bpm)
{
    // A NaN tempo would reach every module; it is not taken.
    if (!std::isfinite(bpm))
        return;
    // Compared once limited: a tempo below the floor is the floor, handed over once, not at every block.
    const double limited = bpm < minimumBpm ? minimumBpm : bpm;
    // A preset tempo of 3 becomes 5, is handed over once and is then equal at each later call. The
    // initial -1 can never equal a limited tempo, so the first finite one always reaches the
    // voices.
    if (limited == tempo.load(std::memory_order_relaxed))
        return;
    tempo.store(limited, std::memory_order_relaxed);
    handTempoToEveryone(limited);
}

void QorlSynthesizer::getMainOutputLevel(float& level1, float& level2)
{
    // Two separate atomics: a reader may pair a new first level with an older second one, which is
    // harmless for a meter.
    level1 = outputLevel1.load(std::memory_order_relaxed);
    level2 = outputLevel2.load(std::memory_order_relaxed);
}

void QorlSynthesizer::setMainOutputLevels(float level1, float level2) noexcept
{
    outputLevel1.store(level1, std::memory_order_relaxed);
    outputLevel2.store(level2, std::memory_order_relaxed);
}

int QorlSynthesizer::renderNextBlock(float** outputs, int numFrames)
{
    const AudioBlockScope block(*this);
    renderInsideAudioBlock(outputs, numFrames);
    return 0;
}

int QorlSynthesizer::renderSubBlock(MidiMessageProcessor* midi, juce::MidiBuffer& events, int startSample,
                                    float** outputs, int numFrames)
{
    // One scope spans both steps, so a voice that the dispatch starts cannot be freed before the
    // render below is done with it.
    const AudioBlockScope block(*this);
    if (midi != nullptr)
        midi->processMidiMessageBuffer(events, startSample, numFrames, true);
    // Called directly, since renderNextBlock would open a second scope inside this one, which the
    // epoch counts as an overlap. Coming after the dispatch, it renders with the events of this
    // sub-block already applied.
    renderInsideAudioBlock(outputs, numFrames);
    return 0;
}

// Leaves the output buffers as they are and does not even clear them; an override has to fill them
// itself.
void QorlSynthesizer::renderInsideAudioBlock(float**, int) {}
