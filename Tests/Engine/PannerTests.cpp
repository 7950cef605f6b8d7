// The panner's law: each output is its own input weighted by the fader curve of the pan (output 0)
// or of one minus the pan (output 1).

#include "Configs/GeneratedConfigs/PannerConfig.h"
#include "Engine/MasterEffectCases.h"
#include "Support/SoundProbes.h"

#include <gtest/gtest.h>

using namespace mastereffects;

TEST(Panner, GainsFollowTheFaderCurveOfThePan)
{
    // The pan glides 0.005 of the way per block from 0: 3000 blocks leave e^-15 of the distance.
    // Gains read from the 13-entry fader table: 0.25 lands on 0.2, 0.5 on 0.999 on both sides.
    struct Case
    {
        const char* name;
        float pan;
        float panModulation;
        double gain0;
        double gain1;
    };
    const Case cases[] {
        { "all on output 1", 0.0f, 0.0f, 0.0, 1.0 },
        { "a quarter", 0.25f, 0.0f, 0.2, 1.0 },
        { "centre", 0.5f, 0.0f, 0.999, 0.999 },
        { "three quarters", 0.75f, 0.0f, 1.0, 0.2 },
        { "all on output 0", 1.0f, 0.0f, 1.0, 0.0 },
        { "modulation -1 or below pans to 0", 0.8f, -1.5f, 0.0, 1.0 },
        { "a large modulation pans to 1", 0.3f, 4.0f, 1.0, 0.0 },
        { "modulation acts as a factor", 0.25f, 1.0f, 0.999, 0.999 },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto h = makeEffect(pannerKind, 48000.0);
        h->setParameter(PannerConfig::inputMix, 1.0f);
        h->setParameter(PannerConfig::pan, c.pan);
        h->setParameter(PannerConfig::outputVol, 1.0f);
        h->setInputValue(2, c.panModulation);
        h->setInputSignal(0, sine(300.0, 48000.0, 0.5f));
        h->setInputSignal(1, sine(500.0, 48000.0, 0.5f));
        std::vector<float> left, right;
        h->renderStereo(0, 1, 3000 * 32, left, right);
        // Amplitude of a 0.5 sine measured over the last 0.2 s; 1e-3 allows the Hann window's
        // estimate and the glide's remainder.
        const size_t from = left.size() - 9600;
        EXPECT_NEAR(probes::amplitudeAt(left, 48000.0, 300.0, from) / 0.5, c.gain0, 1e-3);
        EXPECT_NEAR(probes::amplitudeAt(right, 48000.0, 500.0, from) / 0.5, c.gain1, 1e-3);
        EXPECT_LT(probes::amplitudeAt(left, 48000.0, 500.0, from), 1e-6) << "nothing crosses to output 0";
        EXPECT_LT(probes::amplitudeAt(right, 48000.0, 300.0, from), 1e-6) << "nothing crosses to output 1";
    }
}

TEST(Panner, AFreshPannerStartsOnOutputOne)
{
    // Created with a centred pan, the smoothed pan starts at 0: in the first blocks the wet signal
    // is all on output 1 and moves to the centre from there. With the mix at 1 and a constant input
    // the outputs are the gains themselves (plus the gliding dry share).
    auto h = makeEffect(pannerKind, 48000.0);
    h->setParameter(PannerConfig::inputMix, 1.0f);
    h->setParameter(PannerConfig::pan, 0.5f);
    h->setParameter(PannerConfig::outputVol, 1.0f);
    h->setInputValue(0, 1.0f);
    h->setInputValue(1, 1.0f);
    std::vector<float> left, right;
    h->renderStereo(0, 1, 3000 * 32, left, right);
    EXPECT_LT(left[200 * 32] + 0.2f, right[200 * 32]) << "output 1 leads while the pan glides up";
    EXPECT_NEAR(left.back(), 0.999f, 1e-4f);
    EXPECT_NEAR(right.back(), 0.999f, 1e-4f);
    EXPECT_LT(probes::largestStep(left), 0.01f) << "the glide never jumps";
}
