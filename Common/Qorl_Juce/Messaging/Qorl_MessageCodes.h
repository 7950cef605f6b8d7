#pragma once

/** The codes of the bus messages (QorlMessage::messageCode), one name per code. What each code
    carries, who posts it, in which mode, and who acts on it is said beside its name. */
namespace QorlMessageCode
{
/** Set a parameter of a module in layer 0: intValue1 unique module id, intValue2 module parameter
    id, floatValue1 normalised value, floatValue2 mapped value, intValue3 postedOnAudioThread when
    the parameter object posts it on the audio thread (a learned controller), else 0. Parameter
    object, mode 0. */
constexpr int setVoiceParameter = -20102;
/** The same for layer 2 (effect voice). */
constexpr int setProgramEffectParameter = -20103;
/** The same for layer 1 (modulation voice). */
constexpr int setProgramVoiceParameter = -20104;
/** The same for layer 3 (parameter blocks). */
constexpr int setSynthesizerParameter = -20105;
/** intValue3 of the four set-parameter messages when they are posted on the audio thread: the
    synthesizer then routes the value without its lock. */
constexpr int postedOnAudioThread = 1;
/** Note on: intValue1 channel, intValue2 note, floatValue1 velocity 0..1. MIDI processor, mode 2. */
constexpr int noteOn = -20106;
/** Note off: intValue1 channel, intValue2 note. MIDI processor, mode 2. */
constexpr int noteOff = -20107;
/** Value of a learned controller: intValue1 parameter index, floatValue1 value. MIDI processor, mode 0. */
constexpr int learnedControllerValue = -20108;
/** Pitch wheel: intValue1 0, intValue2 position 0..16383. MIDI processor, mode 2. */
constexpr int pitchWheel = -20109;
/** Controller assigned by MIDI learn. MIDI processor, mode 1. */
constexpr int controllerAssigned = -20110;
/** Controller mapping removed. MIDI processor, mode 1. */
constexpr int controllerRemoved = -20111;
/** Parameter changed: intValue1 index, floatValue1 normalised, floatValue2 mapped, pointerValue the
    OSC path. Parameter manager, mode 1. */
constexpr int parameterChanged = -20112;
/** Parameter value received by OSC. OSC server, mode 1. */
constexpr int oscParameterValue = -20114;
/** User cable made: intValue2 show-popup flag, pointerValue the stored cable. Synthesizer, mode 0. */
constexpr int userCableMade = -20115;
/** User cable removed: pointerValue a copy valid during delivery. Synthesizer, mode 0. */
constexpr int userCableRemoved = -20116;
/** Range of a preset controller mapping changed. MIDI processor, mode 1. */
constexpr int controllerRangeChanged = -20118;
/** Mapping kind changed. MIDI processor, mode 1. */
constexpr int mappingKindChanged = -20119;
/** The current preset's controller map was loaded. MIDI processor, mode 1. */
constexpr int presetMappingLoaded = -20120;
/** Program change: intValue1 program 0..127. MIDI processor, mode 1. */
constexpr int programChange = -20121;
/** Bank select: intValue1 controller value 0..127. MIDI processor, mode 1. */
constexpr int bankSelect = -20122;
/** Arpeggiator played a note: intValue1 channel, intValue2 note, floatValue1 velocity. Mode 1. */
constexpr int arpeggiatorNotePlayed = -20123;
/** Arpeggiator released a note: intValue1 channel, intValue2 note, floatValue1 0. Mode 1. */
constexpr int arpeggiatorNoteReleased = -20124;
} // namespace QorlMessageCode
