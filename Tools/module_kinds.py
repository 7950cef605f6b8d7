"""The 48 module kinds, shared by Tools/generate_module_library.py and
Tools/generate_instrument_tables.py: one list, so that the kind numbers and names of the module
library and of the instrument's tables cannot drift apart.

A kind's number is its identity everywhere (identifiers, factories, name tables) and its name is
stored in presets and controller maps, so neither ever changes.
"""

MODULE, BLOCK, NAME = "module", "block", "name"

# kind, name, made as, input types, input buffer flags, output types, output buffer flags, parameters
KINDS = [
    (0, "SimpleOscillator", NAME, "-", "-", "-", "-", 0),
    (1, "SineGenerator", NAME, "-", "-", "-", "-", 0),
    (2, "AlgoTester", NAME, "-", "-", "-", "-", 0),
    (3, "SimpleEnvelope", NAME, "-", "-", "-", "-", 0),
    (4, "SimpleVca", NAME, "-", "-", "-", "-", 0),
    (5, "KeyboardFollow", MODULE, "0", "0", "2, 2, 0, 0, 6", "0, 0, 0, 0, 0", 23),
    (6, "SimpleFilter", NAME, "-", "-", "-", "-", 0),
    (7, "InputBus", MODULE, "0, 0", "1, 1", "0 x33", "1 x2, 0 x31", 0),
    (8, "OutputBus", MODULE, "0 x31", "1 x2, 0 x29", "0 x31", "1 x2, 0 x29", 0),
    (9, "Mixer", MODULE, "0 x12", "1 x6, 0 x6", "0", "1", 6),
    (10, "Arpeggiator", BLOCK, "-", "-", "-", "-", 11),
    (11, "Lfo", NAME, "-", "-", "-", "-", 0),
    (12, "StereoMixer", MODULE, "0, 0", "1, 1", "0, 0", "1, 1", 0),
    (13, "ExternalAudioIn", NAME, "-", "-", "-", "-", 0),
    (14, "LoopingEnvelope", NAME, "-", "-", "-", "-", 0),
    (15, "AdsrEnvelope", MODULE, "0", "0", "4, 0", "0, 0", 5),
    (16, "BounceEnvelope", NAME, "-", "-", "-", "-", 0),
    (17, "WavetableOscillator", MODULE, "5, 0, 0, 0, 0", "1, 0, 1, 0, 0", "0, 0", "1, 1", 7),
    (18, "AnalogOscillator", MODULE, "5, 0, 0, 0", "1, 0, 0, 1", "0, 0", "1, 1", 6),
    (19, "Noise", MODULE, "6, 0", "0, 0", "0", "1", 4),
    (20, "Feedback", MODULE, "5, 0, 0", "0, 0, 1", "0", "1", 2),
    (21, "MouthFilter", MODULE, "0, 0, 0", "1, 0, 0", "0", "1", 6),
    (22, "FuzzDistortion", MODULE, "0, 0, 0", "1, 0, 0", "0", "1", 4),
    (23, "OverDrive", MODULE, "0, 0, 0", "1, 0, 0", "0", "1", 4),
    (24, "ParamEq", MODULE, "0 x7", "1, 0 x6", "0", "1", 8),
    (25, "PhaserFilter", MODULE, "0, 6, 0", "1, 0, 0", "0", "1", 5),
    (26, "Crusher", MODULE, "0, 0, 0", "1, 0, 0", "0", "1", 4),
    (27, "RingMod", MODULE, "0, 5, 0", "1, 0, 0", "0", "1", 4),
    (28, "ShelvingEq", MODULE, "0 x5", "1, 0 x4", "0", "1", 6),
    (29, "SingleFilter", MODULE, "0, 6, 0", "1, 1, 0", "0", "1", 3),
    (30, "DualFilter", MODULE, "0, 6, 6, 0, 0", "1, 1, 1, 0, 0", "0", "1", 7),
    (31, "Vca", MODULE, "0, 0", "1, 0", "0", "1", 1),
    (32, "Sequencer", MODULE, "0, 8, 0", "0, 0, 0", "5, 0", "0, 0", 25),
    (33, "WavetableLfo", MODULE, "0, 8, 8, 0 x6", "0 x9", "5, 0", "0, 0", 12),
    (34, "Phaser", MODULE, "0 x6, 8", "1, 1, 0 x5", "0, 0", "1, 1", 9),
    (35, "Reverb", MODULE, "0 x7", "1, 1, 0 x5", "0, 0", "1, 1", 9),
    (36, "RhythmDelay", NAME, "-", "-", "-", "-", 0),
    (37, "Echo", MODULE, "0, 0, 7, 0, 0, 6, 6, 0", "1, 1, 0 x6", "0, 0", "1, 1", 7),
    (38, "DoubleEcho", MODULE, "0, 0, 7, 7, 0 x5", "1, 1, 0 x7", "0, 0", "1, 1", 8),
    (39, "PingPongEcho", MODULE, "0, 0, 7, 7, 0 x5", "1, 1, 0 x7", "0, 0", "1, 1", 8),
    (40, "Chorus", MODULE, "0 x6", "1, 1, 0 x4", "0, 0", "1, 1", 9),
    (41, "SynthesizerModule", BLOCK, "-", "-", "-", "-", 11),
    (42, "MultiModeFilter", NAME, "-", "-", "-", "-", 0),
    (43, "StereoBypass", MODULE, "0, 0", "1, 1", "0, 0", "1, 1", 0),
    (44, "MonoBypass", MODULE, "0", "1", "0", "1", 0),
    (45, "GlobalConfigurationSaved", BLOCK, "-", "-", "-", "-", 5),
    (46, "GlobalConfigurationUnSaved", BLOCK, "-", "-", "-", "-", 1),
    (47, "Panner", MODULE, "0 x5", "1, 1, 0 x3", "0, 0", "1, 1", 3),
]

KIND_NAMES = [kind[1] for kind in KINDS]
PARAMETER_COUNTS = {kind[1]: kind[7] for kind in KINDS}

assert [kind[0] for kind in KINDS] == list(range(48))
assert sum(1 for kind in KINDS if kind[2] == MODULE) == 32
assert sum(1 for kind in KINDS if kind[2] == BLOCK) == 4


def expand(text):
    """'0 x31' -> 31 zeros; '1 x2, 0 x29' -> [1, 1, 0 * 29]; '-' -> []."""
    if text.strip() == "-":
        return []
    values = []
    for part in text.split(","):
        part = part.strip()
        if " x" in part:
            value, count = part.split(" x")
            values += [int(value)] * int(count)
        else:
            values.append(int(part))
    return values


def code_name(name):
    """The C++ name of a stored name: lower camel case, a leading run of capitals lowered as one
    word ("Vca" -> "vca", "OSCReceivePort" -> "oscReceivePort", "Glide1_Time" -> "glide1Time")."""
    name = name.replace("_", "")
    head = 0
    while head < len(name) and name[head].isupper():
        head += 1
    if head > 1 and head < len(name) and name[head].islower():
        head -= 1  # the capital that starts the next word stays
    result = name[:max(head, 1)].lower() + name[max(head, 1):]
    assert result.isidentifier(), name
    return result
