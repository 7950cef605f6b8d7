#include "Synthesizer/Arpeggiator.h"

#include "Configs/GeneratedConfigs/ArpeggiatorConfig.h"
#include "Messaging/Qorl_MessageCodes.h"
#include "Misc/ValueCurves.h"
#include "Synthesizer/LimitedCount.h"
#include "Synthesizer/Qorl_Synthesizer.h"

#include <cmath>

namespace
{
// Tempo divisions in beats, picked by 1 - rate against the bounds k/15 (k = 1..14).
constexpr double syncedDivisionsBeats[15] = { 1.0 / 64, 1.0 / 48, 1.0 / 32, 1.0 / 24, 1.0 / 16,
                                              1.0 / 12, 1.0 / 8,  1.0 / 7,  1.0 / 6,  1.0 / 5,
                                              1.0 / 4,  1.0 / 3,  1.0 / 2,  1.0,      2.0 };

// The largest octave shift the octave table covers, either way.
constexpr int maximumShiftOctaves = 4;

// How often the message thread delivers the queued notices.
constexpr int noticePumpIntervalMilliseconds = 10;

bool isPlayingMode(float mode) noexcept
{
    return mode == 1.0f || mode == 2.0f || mode == 4.0f || mode == 6.0f;
}
} // namespace

Arpeggiator::Arpeggiator(QorlSynthesizer& owner) : synthesizer(owner) {}

Arpeggiator::~Arpeggiator() = default;

int Arpeggiator::initalizeInternal()
{
    for (int octave = -maximumShiftOctaves; octave <= maximumShiftOctaves; ++octave)
        octaveOffsets[octave + maximumShiftOctaves] = 12 * octave;
    swingSign = 1.0;
    lastEnabled = -1.0f;
    lastMode = -1.0f;
    direction = 1;
    lastHold = -1;
    return 0;
}

void Arpeggiator::configure(ConfigBase& newConfig)
{
    if (auto* arpeggiatorConfig = dynamic_cast<ArpeggiatorConfig*>(&newConfig))
        config.store(arpeggiatorConfig, std::memory_order_release);
}

void Arpeggiator::setSampleRate(float rateHz)
{
    // A zero or NaN rate would make every step time zero or NaN.
    if (std::isfinite(rateHz) && rateHz > 0.0f)
        sampleRate.store(rateHz, std::memory_order_relaxed);
}

void Arpeggiator::setCurrentBpm(float bpm)
{
    // A zero tempo would make the synced step infinite, and notes would never be released.
    if (std::isfinite(bpm) && bpm > 0.0f)
        currentBpm.store(bpm, std::memory_order_relaxed);
}

// ---- Control threads: requests for the audio thread ---------------------------------------------

void Arpeggiator::request(const Request& r)
{
    const juce::ScopedLock scope(lock);
    requests.push(r); // a full queue counts the request (getNumRefusedRequests)
}

void Arpeggiator::stopAllPlayingNotes(int keep)
{
    request({ Request::Kind::stopAll, keep });
}

void Arpeggiator::startAllPlayingNotes(int)
{
    request({ Request::Kind::startAll, 0 });
}

int Arpeggiator::addQorlASyncListener(QorlMessageListener* listener)
{
    // Started with the first listener: without one nothing is queued, and a synthesizer made
    // where no message loop runs (a benchmark) needs no timer.
    if (pump == nullptr && listener != nullptr)
        pump = std::make_unique<QorlMessageThreadPump>([this] { dispatchPendingMessages(); }, noticePumpIntervalMilliseconds);
    const int status = QorlMessageBroadcaster::addQorlASyncListener(listener);
    noticesWanted.store(getNumASyncListeners() > 0, std::memory_order_relaxed);
    return status;
}

int Arpeggiator::removeQorlASyncListener(QorlMessageListener* listener)
{
    const int status = QorlMessageBroadcaster::removeQorlASyncListener(listener);
    noticesWanted.store(getNumASyncListeners() > 0, std::memory_order_relaxed);
    return status;
}

// ---- Audio thread: the entry points ---------------------------------------------------------------

void Arpeggiator::applyPendingRequests()
{
    // Bounded by the ring's size, so that a producer that keeps asking cannot hold the block.
    Request r;
    for (int remaining = requests.getCapacity(); remaining > 0 && requests.pop(r); --remaining)
    {
        if (r.kind == Request::Kind::stopAll)
            applyStopAll(r.keep);
        else
            applyStartAll();
    }
}

void Arpeggiator::noteOn(int channel, int note, float velocity)
{
    if (note < 0 || note > 127)
        return;
    // Requests made earlier on control threads come first.
    applyPendingRequests();
    applyNoteOn(channel, note, velocity);
}

void Arpeggiator::noteOff(int channel, int note)
{
    applyPendingRequests();
    applyNoteOff(channel, note);
}

void Arpeggiator::stopAllPlayingNotesFromAudioThread(int keep)
{
    applyPendingRequests();
    applyStopAll(keep);
}

void Arpeggiator::startAllPlayingNotesFromAudioThread()
{
    applyPendingRequests();
    applyStartAll();
}

// ---- The operations themselves, on the audio thread ------------------------------------------

float Arpeggiator::parameter(int id) const noexcept
{
    const ArpeggiatorConfig* block = config.load(std::memory_order_acquire);
    return block != nullptr ? block->mapped(id) : 0.0f;
}

float Arpeggiator::normalisedRate() const noexcept
{
    const ArpeggiatorConfig* block = config.load(std::memory_order_acquire);
    return block != nullptr ? block->unmapped(ArpeggiatorParameter::rate) : 0.0f;
}

void Arpeggiator::addEvent(ArpeggiatorEventList& list, const ArpeggiatorEvent& event) noexcept
{
    if (!list.add(event))
        droppedEvents.fetch_add(1, std::memory_order_relaxed);
}

void Arpeggiator::post(int code, int channel, int note, float velocity) noexcept
{
    // Without a listener the queue would only fill.
    if (!noticesWanted.load(std::memory_order_relaxed))
        return;
    QorlMessage fields;
    fields.messageCode = code;
    fields.intValue1 = channel;
    fields.intValue2 = note;
    fields.floatValue1 = velocity;
    notices.post(fields); // a full queue counts the notice; the drain logs the count
}

void Arpeggiator::applyNoteOn(int channel, int note, float velocity)
{
    const ArpeggiatorEvent key { channel, note, 0, velocity, 0.0f };
    if (parameter(ArpeggiatorParameter::enabled) != 0.0f)
    {
        if (heldNotes.isEmpty())
        {
            startPending = 1;
            playIndex = 0;
        }
        else
            startPending = 0;
        addEvent(heldNotes, key);
        modeChange();
    }
    else
    {
        synthesizer.noteOn(channel, note, velocity);
        addEvent(heldNotes, key);
    }
}

void Arpeggiator::applyNoteOff(int channel, int note)
{
    const bool enabled = parameter(ArpeggiatorParameter::enabled) != 0.0f;
    if (enabled && parameter(ArpeggiatorParameter::hold) != 0.0f)
    {
        addEvent(holdReleasedNotes, { channel, note, 0, 0.0f, 0.0f });
        return;
    }
    if (!enabled)
        synthesizer.noteOff(channel, note, true);
    // A sounding arpeggio note ends by its length.
    heldNotes.removeNote(note);
    playOrder.removeNote(note);
}

void Arpeggiator::updateAfterHoldOff()
{
    for (int i = 0; i < holdReleasedNotes.size(); ++i)
    {
        heldNotes.removeNote(holdReleasedNotes[i].note);
        playOrder.removeNote(holdReleasedNotes[i].note);
    }
    holdReleasedNotes.clear();
}

void Arpeggiator::releaseSoundingNotes()
{
    soundingNotes.keepIf([this](ArpeggiatorEvent& event) {
        synthesizer.noteOff(event.channel, event.note, true);
        post(QorlMessageCode::arpeggiatorNoteReleased, event.channel, event.note, 0.0f);
        return false;
    });
}

void Arpeggiator::cutSoundingNotes()
{
    soundingNotes.keepIf([this](ArpeggiatorEvent& event) {
        synthesizer.noteOff(event.channel, event.note, false);
        return false;
    });
}

void Arpeggiator::modeChange()
{
    playOrder.clear();
    releaseSoundingNotes();
    if (lastMode == 1.0f)
    {
        for (int i = 0; i < heldNotes.size(); ++i)
            addEvent(playOrder, heldNotes[i]);
    }
    else if (lastMode == 2.0f || lastMode == 4.0f || lastMode == 6.0f)
    {
        direction = 1;
        buildAscendingPlayOrder();
    }
}

void Arpeggiator::buildAscendingPlayOrder()
{
    // One selection per held key: the lowest note above the one chosen last (the last such entry
    // among equal notes), or the last choice again when no note lies above. So the different notes
    // come in ascending order, and the highest repeats until the order is as long as the held list.
    int selected = -1;
    int selectedNote = -1;
    for (int pass = 0; pass < heldNotes.size(); ++pass)
    {
        int best = -1;
        for (int i = 0; i < heldNotes.size(); ++i)
        {
            const int candidate = heldNotes[i].note;
            if (candidate > selectedNote && (best < 0 || candidate <= heldNotes[best].note))
                best = i;
        }
        if (best >= 0)
        {
            selected = best;
            selectedNote = heldNotes[best].note;
        }
        if (selected >= 0)
            addEvent(playOrder, heldNotes[selected]);
    }
}

void Arpeggiator::applyStopAll(int keep)
{
    synthesizer.clearMonoModeArray();
    synthesizer.allNotesOff(0, false);
    updateAfterHoldOff();
    for (int i = 0; i < heldNotes.size(); ++i)
    {
        synthesizer.noteOff(heldNotes[i].channel, heldNotes[i].note, false);
        post(QorlMessageCode::arpeggiatorNoteReleased, heldNotes[i].channel, heldNotes[i].note, 0.0f);
    }
    for (int i = 0; i < soundingNotes.size(); ++i)
    {
        synthesizer.noteOff(soundingNotes[i].channel, soundingNotes[i].note, true);
        post(QorlMessageCode::arpeggiatorNoteReleased, soundingNotes[i].channel, soundingNotes[i].note, 0.0f);
    }
    soundingNotes.clear();
    holdReleasedNotes.clear();
    synthesizer.clearMonoModeArray();
    for (int i = 0; i < heldNotes.size(); ++i)
        synthesizer.noteOff(heldNotes[i].channel, heldNotes[i].note, false);
    playOrder.clear();
    if (keep != -2)
        heldNotes.clear();
    startPending = 1;
}

void Arpeggiator::applyStartAll()
{
    synthesizer.clearMonoModeArray();
    updateAfterHoldOff();
    applyStopAll(-2);
    if (parameter(ArpeggiatorParameter::enabled) != 0.0f)
        modeChange();
    else
        for (int i = 0; i < heldNotes.size(); ++i)
            synthesizer.noteOn(heldNotes[i].channel, heldNotes[i].note, heldNotes[i].velocity);
}

double Arpeggiator::stepSeconds(float sync, float rate) const noexcept
{
    if (sync != 0.0f)
    {
        const float v = 1.0f - rate;
        int row = 0;
        while (row < 14 && !(v < static_cast<float>(row + 1) / 15.0f))
            ++row;
        return (60.0 / static_cast<double>(currentBpm.load(std::memory_order_relaxed))) * syncedDivisionsBeats[row];
    }
    // 0.1 to 20 steps per second along the steep curve.
    const float stepsPerSecond = static_cast<float>(static_cast<double>(19.9f * mapValue(1.0f, CurveType::steepLogarithmic, rate)) + 0.1);
    return 1.0 / static_cast<double>(stepsPerSecond);
}

// ---- The render step ---------------------------------------------------------------------------------

void Arpeggiator::run()
{
    applyPendingRequests();

    const StepSettings settings = readSettings();
    followHold(settings.hold);
    const double stepTime = stepSeconds(settings.sync, normalisedRate());
    followEnabledSwitch(settings.enabled);

    const float rate = sampleRate.load(std::memory_order_relaxed);
    const float samplesPerStep = static_cast<float>(static_cast<double>(rate) * stepTime);
    float noteLengthSamples = static_cast<float>(static_cast<double>(settings.noteLength * rate) * stepTime);
    // A note length that is not a number (a value from outside the parameter's range) would hold
    // every arpeggio note for ever; such notes end at the next run instead.
    if (!std::isfinite(noteLengthSamples))
        noteLengthSamples = 0.0f;

    followMode(settings.mode);
    const OctaveRange octaves = octaveRange(settings.shift);

    if (settings.enabled != 0.0f && settings.mode != 3.0f)
    {
        if (startPending == 1)
            startArpeggio();
        else
            playStepWhenDue(samplesPerStep, settings.swing, octaves);
        releaseEndedNotes(noteLengthSamples);
        endPassWhenDone(octaves.count);
        sampleCounter += samplesPerRun;
    }

    lastEnabled = parameter(ArpeggiatorParameter::enabled);
}

Arpeggiator::StepSettings Arpeggiator::readSettings() const noexcept
{
    return { parameter(ArpeggiatorParameter::sync),  parameter(ArpeggiatorParameter::noteLength),
             parameter(ArpeggiatorParameter::shift), parameter(ArpeggiatorParameter::swing),
             parameter(ArpeggiatorParameter::mode),  parameter(ArpeggiatorParameter::hold),
             parameter(ArpeggiatorParameter::enabled) };
}

void Arpeggiator::followHold(float hold)
{
    if (hold == static_cast<float>(lastHold))
        return;
    if (hold == 0.0f && lastHold == 1)
        updateAfterHoldOff();
    lastHold = truncatedValue(hold);
}

void Arpeggiator::followEnabledSwitch(float enabled)
{
    if (enabled == lastEnabled)
        return;
    if (truncatedValue(enabled) == 2)
    {
        // The held keys sounded as plain notes: cut them, and start the arpeggio from them.
        cutSoundingNotes();
        applyStopAll(-2);
        modeChange();
    }
    else
    {
        playOrder.clear();
        cutSoundingNotes();
        updateAfterHoldOff();
        applyStopAll(-2);
        applyStartAll();
    }
}

void Arpeggiator::followMode(float mode)
{
    if (mode == lastMode)
        return;
    lastMode = mode;
    modeChange();
}

Arpeggiator::OctaveRange Arpeggiator::octaveRange(float shift) const noexcept
{
    // The shift is limited to the octave table's range, so that every offset index stays inside it.
    const int shiftOctaves = limitedCount(shift, -maximumShiftOctaves, maximumShiftOctaves);
    if (shiftOctaves < 0 && isPlayingMode(lastMode))
        return { -shiftOctaves, -1 };
    return { shiftOctaves, 1 };
}

void Arpeggiator::startArpeggio()
{
    if (!playOrder.isEmpty())
    {
        octaveIndex = 0;
        const ArpeggiatorEvent& first = playOrder[playIndex >= 0 && playIndex < playOrder.size() ? playIndex : 0];
        addEvent(soundingNotes, { first.channel, first.note, first.note, first.velocity, 0.0f });
        synthesizer.noteOn(first.channel, first.note, first.velocity);
    }
    playIndex = 1;
    sampleCounter = 0;
    startPending = 0;
    swingSign = 1.0;
    direction = 1;
}

void Arpeggiator::playStepWhenDue(float samplesPerStep, float swing, const OctaveRange& octaves)
{
    const float threshold = swingSign == -1.0
                                ? static_cast<float>((1.0 + 0.75 * static_cast<double>(swing)) * static_cast<double>(samplesPerStep))
                                : samplesPerStep;
    if (static_cast<float>(sampleCounter) < threshold)
        return;

    const int count = playOrder.size();
    if (count > 0)
    {
        const int position = direction == 1 ? playIndex : count - 1 - playIndex;
        const int octave = direction == 1 ? octaveIndex : octaves.count - octaveIndex;
        // A position outside the list (keys released since the last step) plays nothing.
        if (position >= 0 && position < count)
        {
            const ArpeggiatorEvent& key = playOrder[position];
            const int offsetIndex = juce::jlimit(0, 8, octaves.sign * octave + maximumShiftOctaves);
            const int played = key.note + octaveOffsets[offsetIndex];
            addEvent(soundingNotes, { key.channel, played, key.note, key.velocity, 0.0f });
            synthesizer.noteOn(key.channel, played, key.velocity);
            post(QorlMessageCode::arpeggiatorNotePlayed, key.channel, played, key.velocity);
        }
    }
    ++playIndex;
    swingSign = -swingSign;
    // The swung step moves by 0.75 x swing of a step and the next one back by as much, so two
    // steps still take two step times: the remainder is counter - K.
    const float remainder = static_cast<float>(sampleCounter) - threshold - (samplesPerStep - threshold);
    sampleCounter = std::isfinite(remainder) ? static_cast<std::int64_t>(remainder) : 0;
}

void Arpeggiator::releaseEndedNotes(float noteLengthSamples)
{
    soundingNotes.keepIf([this, noteLengthSamples](ArpeggiatorEvent& event) {
        if (event.elapsedSamples >= noteLengthSamples)
        {
            synthesizer.noteOff(event.channel, event.note, true);
            post(QorlMessageCode::arpeggiatorNoteReleased, event.channel, event.note, 0.0f);
            return false;
        }
        event.elapsedSamples += static_cast<float>(samplesPerRun);
        return true;
    });
}

void Arpeggiator::endPassWhenDone(int octaveCount)
{
    if (playIndex < playOrder.size())
        return;
    playIndex = 0;
    if (octaveIndex < octaveCount)
        ++octaveIndex;
    else if (lastMode == 1.0f || lastMode == 2.0f)
        octaveIndex = 0;
    else if (lastMode == 4.0f)
    {
        octaveIndex = 0;
        direction = -1;
    }
    else if (lastMode == 6.0f)
    {
        octaveIndex = 0;
        direction = direction == 1 ? -1 : 1;
    }
}
