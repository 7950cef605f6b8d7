// The note operations of the synthesizer: voice allocation with stealing, unison and mono play,
// note-offs, all notes off and the pitch wheel. All of them run on the audio thread, inside the
// sub-block's audio-block scope, and take no lock (Qorl_Synthesizer.h).

#include "Synthesizer/Qorl_Synthesizer.h"

#include "Configs/GeneratedConfigs/SynthesizerModuleConfig.h"
#include "Voice/SynthesizerVoice.h"

// ---- Notes --------------------------------------------------------------------------------------

bool QorlSynthesizer::isMonoMode() const noexcept
{
    return getSynthesizerParameter(SynthesizerParameter::voicePolyphony) == 1.0f;
}

// The gate handed on with each mono pitch change: 2 when the legato parameter is non-zero,
// otherwise 1.
int QorlSynthesizer::monoGate() const noexcept
{
    return getSynthesizerParameter(SynthesizerParameter::monoModeLegato) != 0.0f ? 2 : 1;
}

// Searches twice over the voices that polyphony admits. The lowest-numbered idle voice wins;
// failing that, and only if stealing is allowed, the one with the smallest note-on time. Polyphony
// 4 admits voices 0 to 3, and 2.5 admits 0 to 2. The result is null when no admitted voice can
// play the sound.
VoiceBase* QorlSynthesizer::findFreeVoice(SynthesizerSoundBase* sound, bool stealIfNoneFree, int)
{
    const VoiceList& voices = getNoteVoices();
    const float polyphony = getSynthesizerParameter(SynthesizerParameter::voicePolyphony);
    // Voice i takes part while i, as a float, is below the polyphony (a NaN admits none).
    const int considered = juce::jmin(voices.size(), maximumVoices);
    for (int i = 0; i < considered && static_cast<float>(i) < polyphony; ++i)
        if (voices[i]->getCurrentNote() < 0 && voices[i]->canPlaySound(sound))
            return voices[i];
    if (!stealIfNoneFree)
        return nullptr;

    // The strict comparison keeps the lower-numbered voice when two note-on times are equal.
    VoiceBase* oldest = nullptr;
    for (int i = 0; i < considered && static_cast<float>(i) < polyphony; ++i)
        if (voices[i]->canPlaySound(sound) && (oldest == nullptr || voices[i]->getVoiceNoteOnTime() < oldest->getVoiceNoteOnTime()))
            oldest = voices[i];
    return oldest;
}

void QorlSynthesizer::noteOn(int channel, int note, float velocity)
{
    const int wheel = pitchWheelPosition.load(std::memory_order_relaxed);
    // The modulation voice starts once per note-on, before any note voice is sought, so it
    // restarts even when no voice is free or a held mono key is merely retuned.
    const VoiceList& modulation = getModulationVoices();
    if (modulation.size() > 0)
        modulation[0]->startNote(note, velocity, nullptr, wheel);

    // A unison count of zero or below gives no passes, so no note voice starts.
    const int passes = juce::jlimit(0, maximumVoices, unisonVoices.load(std::memory_order_relaxed));
    const bool mono = isMonoMode();
    const bool steal = noteStealingEnabled.load(std::memory_order_relaxed);
    const SoundList& soundList = getSounds();
    // In mono mode the key goes on the stack once per note-on, however many unison passes run:
    // a second entry would make its release fall back to itself and keep the voice sounding.
    bool pushed = false;

    for (int pass = 0; pass < passes; ++pass)
        for (int s = 0; s < soundList.size(); ++s)
        {
            SynthesizerSoundBase* sound = soundList[s];
            if (!sound->appliesToNote(note) || !sound->appliesToChannel(channel))
                continue;
            VoiceBase* voice = findFreeVoice(sound, steal, note);
            if (voice == nullptr)
                continue;
            if (mono)
            {
                if (!pushed)
                {
                    monoNoteStack.push(note);
                    pushed = true;
                }
                // A second held key retunes the sounding voice instead of starting one. With 60
                // held, pressing 64 makes the stack 60, 64 and sends 64 as the new pitch. The
                // return also ends the remaining unison passes.
                if (monoNoteStack.size() >= 2)
                {
                    if (SynthesizerVoice* first = firstNoteVoice.load(std::memory_order_acquire))
                        first->setKeyboardFollowMidiNoteNumber(monoNoteStack.top(), 1.0f, monoGate());
                    return;
                }
            }
            voice->startNote(note, velocity, sound, wheel);
            // findFreeVoice takes a negative current note as idle, so setting it here makes the
            // next unison pass choose another voice. With voices 0 to 7 idle and admitted, one
            // sound and three passes, voices 0, 1 and 2 start.
            voice->setCurrentNote(note);
            // The rising counter gives each start a later stamp than the one before, which is the
            // order stealing relies on.
            voice->setVoiceNoteOnTime(++noteOnCounter);
            voice->setCurrentSound(sound);
        }
}

void QorlSynthesizer::noteOff(int channel, int note, bool allowTailOff)
{
    const VoiceList& voices = getNoteVoices();
    if (!isMonoMode())
    {
        const VoiceList& modulation = getModulationVoices();
        // The loop covers every voice, not just those within the polyphony, so notes begun under a
        // higher setting are still released. It goes on after a match because unison may have put
        // the same note on several voices.
        for (int i = 0; i < voices.size(); ++i)
        {
            VoiceBase* voice = voices[i];
            // A sound removed since the note started (and perhaps freed) is not followed.
            SynthesizerSoundBase* sound = voice->getCurrentSound();
            // isPublishedSound must come before the two calls through the sound pointer, since the
            // short circuit keeps a stale pointer from being followed.
            if (voice->getCurrentNote() != note || !voice->getNoteOnSwitch() || !isPublishedSound(sound)
                || !sound->appliesToNote(note) || !sound->appliesToChannel(channel))
                continue;
            voice->stopNote(allowTailOff);
            if (modulation.size() > 0)
                modulation[0]->stopNote(allowTailOff);
        }
        return;
    }

    // The count is taken before any removal, and the tests below depend on that earlier value.
    const int held = monoNoteStack.size();
    if (held == 0)
        return;
    if (monoNoteStack.top() == note && held >= 2)
    {
        // The key beneath the top is read before the stack shrinks. With 60 and 64 held, releasing
        // 64 reads index 0, returns the pitch to 60 and leaves 60 stacked.
        if (SynthesizerVoice* first = firstNoteVoice.load(std::memory_order_acquire))
            first->setKeyboardFollowMidiNoteNumber(monoNoteStack.at(held - 2), 1.0f, monoGate());
        monoNoteStack.removeFirst(note);
        return;
    }
    // Releasing a key below the top changes no pitch: with 60 and 64 held, releasing 60 leaves 64
    // sounding because held is 2.
    monoNoteStack.removeFirst(note);
    if (held == 1 && voices.size() > 0)
        voices[0]->stopNote(allowTailOff);
}

// Compares addresses only and never dereferences its argument, so it can be asked about a sound
// that has already been freed.
bool QorlSynthesizer::isPublishedSound(const SynthesizerSoundBase* sound) const noexcept
{
    if (sound == nullptr)
        return false;
    const SoundList& list = getSounds();
    for (int s = 0; s < list.size(); ++s)
        if (list[s] == sound)
            return true;
    return false;
}

// A channel of zero or below addresses every note voice. The mono key stack is left as it is;
// clearMonoModeArray empties it.
void QorlSynthesizer::allNotesOff(int channel, bool allowTailOff)
{
    const VoiceList& voices = getNoteVoices();
    for (int i = 0; i < voices.size(); ++i)
        if (channel <= 0 || voices[i]->isPlayingChannel(channel))
            voices[i]->stopNote(allowTailOff);
}

void QorlSynthesizer::pitchWheelHasMoved(int channel, int value)
{
    // Stored whatever the channel, because noteOn passes this position to the voices it starts
    // later.
    pitchWheelPosition.store(value, std::memory_order_relaxed);
    const VoiceList& voices = getNoteVoices();
    for (int i = voices.size() - 1; i >= 0; --i)
        if (channel <= 0 || voices[i]->isPlayingChannel(channel))
            voices[i]->pitchWheelHasMoved(value);
    // Modulation voices follow the wheel without a channel test.
    const VoiceList& modulation = getModulationVoices();
    for (int i = 0; i < modulation.size(); ++i)
        modulation[i]->pitchWheelHasMoved(value);
}

void QorlSynthesizer::clearMonoModeArray()
{
    // Stops no voice. The next mono note-on finds an empty stack and therefore starts a voice
    // rather than retuning one.
    monoNoteStack.clear();
}
