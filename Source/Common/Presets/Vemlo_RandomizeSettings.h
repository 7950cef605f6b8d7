#pragma once

/** The randomizer's settings, edited in place by the randomize controls of the editor's voice
    page: which slot groups vary, by how much (0..1), and what is kept. Owned by the preset manager;
    not stored in presets or settings. [message] only. */
struct VemloRandomizeSettings
{
    bool randomizeSources = true;            ///< slots 1 to 6
    bool randomizeModifiers = true;          ///< slots 7 to 10 and 20
    bool randomizeModulations = true;        ///< slots 11 to 15
    bool randomizeMasterEffects = true;      ///< slots 17 to 19
    bool preserveTune = true;                ///< the oscillators' coarse and fine tune
    bool preserveLevelsModifiers = true;     ///< mixer, amplifier, the insert effects' mix and output
    bool preserveLevelsModulations = true;   ///< the envelopes' sustain, the LFOs' level
    bool preserveLevelsMasterEffects = true; ///< the master effects' mix and output
    float rangeSources = 0.1f;
    float rangeModifiers = 0.1f;
    float rangeModulations = 0.1f;
    float rangeMasterEffects = 0.1f;
};
