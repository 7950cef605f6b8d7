#pragma once

#include "Configs/GeneratedConfigs/MouthFilterConfig.h"
#include "Modules/GeneratedModuleLibrary/Identifiers/MouthFilterIdentifier.h"
#include "Modules/InsertEffectFrame.h"

/** The vowel filter insert effect: three resonant band-passes, each a four-stage ladder, tuned to
    the three formants of a vowel and summed. A fader morphs the formants from Shape1 through Shape2
    to Shape3.

    Inputs: 0 audio; 1 a value that is summed and not used; 2 shape-fader modulation, a factor
    (1 + value) on ShapeFader. Parameters (mapped): 0 InputMix, 1..3 Shape1..Shape3 (rows of the
    formant table, truncated; rows beyond the table are held to its first or last row), 4 ShapeFader
    0..1, 5 OutVol. Switching keeps the ladders, the fader and the mix state.

    Owned by its note voice; processModule runs on the audio thread and allocates nothing. */
class MouthFilter : public InsertEffectFrame<MouthFilterIdentifier, MouthFilterConfig>
{
public:
    /** Rows of the formant table. */
    static constexpr int formantRows = 9;

    /** Clears the output, the three ladders and the fader, and starts the mix law again. */
    void initalizeInternal() override;
    void processModule() override;

private:
    struct FormantLadder
    {
        float feedback = 0.0f;
        float stage1 = 0.0f;
        float stage2 = 0.0f;
        float stage3 = 0.0f;
        float stage4 = 0.0f;
        float previousStage4 = 0.0f;
    };

    FormantLadder ladders[3];
    double smoothedFader = 0.0;
};
