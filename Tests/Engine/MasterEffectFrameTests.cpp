// The rules every master effect shares: tempo divisions, the dry/wet stage, the volume limit, the
// switch reset and stability at any device rate. Where a fault could sit in any one of the seven
// kinds, the seven are walked in one table.

#include "Configs/GeneratedConfigs/DoubleEchoConfig.h"
#include "Configs/GeneratedConfigs/EchoConfig.h"
#include "Configs/GeneratedConfigs/PhaserConfig.h"
#include "Configs/GeneratedConfigs/PingPongEchoConfig.h"
#include "Configs/GeneratedConfigs/ReverbConfig.h"
#include "Engine/MasterEffectCases.h"
#include "Modules/MasterEffect.h"
#include "Support/SoundProbes.h"

#include <gtest/gtest.h>

#include <limits>

using namespace mastereffects;

TEST(TempoDivision, LargerNormalisedValuesPickShorterNotes)
{
    struct Case
    {
        const char* name;
        float normalised;
        int rows;
        float expectedBeats;
    };
    const Case cases[] {
        { "top picks 1/64", 1.0f, TempoDivision::echoRows, 1.0f / 64.0f },
        { "bottom of the echo table is 2 beats", 0.0f, TempoDivision::echoRows, 2.0f },
        { "0.5 lies below 8/15: 1/7", 0.5f, TempoDivision::echoRows, 1.0f / 7.0f },
        { "0.3 gives a quarter beat", 0.3f, TempoDivision::echoRows, 0.25f },
        { "bottom of the long table is 64 beats", 0.0f, TempoDivision::modulationRows, 64.0f },
        { "0.5 of the long table is one beat", 0.5f, TempoDivision::modulationRows, 1.0f },
        { "above 1 stays at the shortest", 1.5f, TempoDivision::modulationRows, 1.0f / 64.0f },
        { "NaN gives the longest, never an index", std::numeric_limits<float>::quiet_NaN(), TempoDivision::echoRows, 2.0f },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TempoDivision::lengthBeats(c.normalised, c.rows), c.expectedBeats);
    }
}

TEST(TempoDivision, AnUnusableTempoCountsAs120)
{
    // 1/7 beat at 120 bpm; 1e-8 s covers the single-precision 1/7 of the table.
    const double expectedSeconds = 0.5 / 7.0;
    for (double bpm : { 120.0, 0.0, -60.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity() })
    {
        SCOPED_TRACE(bpm);
        EXPECT_NEAR(TempoDivision::lengthSeconds(0.5f, TempoDivision::echoRows, bpm), expectedSeconds, 1e-8);
    }
    EXPECT_NEAR(TempoDivision::lengthSeconds(0.5f, TempoDivision::echoRows, 60.0), 2.0 * expectedSeconds, 2e-8);
    EXPECT_NEAR(TempoDivision::rateHz(0.5f, TempoDivision::modulationRows, 120.0), 2.0f, 1e-6f) << "one beat at 120 bpm";
}

TEST(MasterEffectFrame, MixZeroPassesTheInputFromTheFirstBlock)
{
    // A wet path that leaked, or a wet NaN times a zero gain, would show in either channel.
    for (const EffectCase& effect : allEffects())
    {
        SCOPED_TRACE(effect.name);
        auto h = makeEffect(effect, 48000.0, 0.0f);
        h->setInputSignal(0, noise(0.5f, 1u));
        h->setInputSignal(1, sine(440.0, 48000.0, 0.5f));
        const auto left0 = noise(0.5f, 1u);
        const auto right0 = sine(440.0, 48000.0, 0.5f);
        std::vector<float> left, right;
        h->renderStereo(0, 1, 48000, left, right);
        size_t differing = 0;
        for (size_t i = 0; i < left.size(); ++i)
        {
            const auto n = static_cast<long long>(i);
            differing += left[i] != static_cast<float>(effect.dryScale * left0(n));
            differing += right[i] != static_cast<float>(effect.dryScale * right0(n));
        }
        EXPECT_EQ(differing, 0u) << "samples that are not exactly the dry input";
    }
}

TEST(MasterEffectFrame, FullMixGlidesInFromDry)
{
    // The mix starts at 0 and moves 0.005 of the way per block: the first block is still dry (the dry
    // gain of 0.995 is 1 on the fader curve, the wet one 0.003), so switching an effect in never clicks.
    for (const EffectCase& effect : allEffects())
    {
        SCOPED_TRACE(effect.name);
        auto h = makeEffect(effect, 48000.0, 1.0f);
        h->setInputValue(0, 0.5f);
        h->setInputValue(1, -0.5f);
        std::vector<float> left, right;
        h->renderStereo(0, 1, 32, left, right);
        // 0.003 of a wet signal of at most a few times the input.
        EXPECT_NEAR(left[31], effect.dryScale * 0.5, 0.01);
        EXPECT_NEAR(right[31], effect.dryScale * -0.5, 0.01);
    }
}

TEST(MasterEffectFrame, VolumeAboveOneActsAsOne)
{
    for (const EffectCase& effect : allEffects())
    {
        SCOPED_TRACE(effect.name);
        auto loud = makeEffect(effect, 48000.0, 0.7f, 1.2f);
        auto unity = makeEffect(effect, 48000.0, 0.7f, 1.0f);
        for (auto* h : { loud.get(), unity.get() })
        {
            h->setInputSignal(0, noise(0.5f, 7u));
            h->setInputSignal(1, noise(0.5f, 8u));
        }
        std::vector<float> loudLeft, loudRight, unityLeft, unityRight;
        loud->renderStereo(0, 1, 24000, loudLeft, loudRight);
        unity->renderStereo(0, 1, 24000, unityLeft, unityRight);
        EXPECT_EQ(loudLeft, unityLeft);
        EXPECT_EQ(loudRight, unityRight);
        EXPECT_GT(probes::rms(unityLeft, 12000) + probes::rms(unityRight, 12000), 0.05f) << "the effect sounds";
    }
}

TEST(MasterEffectFrame, EachKindRoutesTheSidesItsOwnWay)
{
    // Fed on one side only, an output of the other side is silent unless the kind crosses over: the
    // reverb's late lines are fed from one side and heard on the other, the ping-pong echo sends
    // the left echo to the right and passes its right input only on the dry path. 1e-12 allows the
    // echoes' 1e-20 denormal guard.
    struct Routing
    {
        int kind;
        bool leftReachesRight;
        bool rightReachesLeft;
    };
    const Routing routings[] {
        { phaserKind, false, false }, { reverbKind, true, true },   { echoKind, false, false },
        { doubleEchoKind, false, false }, { pingPongEchoKind, true, false }, { chorusKind, false, false },
        { pannerKind, false, false },
    };
    for (const EffectCase& effect : allEffects())
        for (int fed : { 0, 1 })
        {
            SCOPED_TRACE(effect.name + (fed == 0 ? " fed left" : " fed right"));
            bool crosses = false;
            for (const Routing& r : routings)
                if (r.kind == effect.kind)
                    crosses = fed == 0 ? r.leftReachesRight : r.rightReachesLeft;
            auto h = makeEffect(effect, 48000.0, 1.0f);
            h->setInputSignal(fed, noise(0.5f, 9u));
            std::vector<float> left, right;
            h->renderStereo(0, 1, 48000, left, right);
            const float other = probes::peak(fed == 0 ? right : left);
            if (crosses)
            {
                EXPECT_GT(other, 1e-3f);
            }
            else
            {
                EXPECT_LT(other, 1e-12f);
            }
        }
}

TEST(MasterEffectFrame, SwitchingOnStartsFromSilentMemory)
{
    // Each case has a long tail (echo feedback 0.9, a large room, chorus feedback 0.9). After a
    // switch off and on, silent input must give silence: the delay memory was cleared (on the audio
    // thread, at the first block after the switch). 1e-12 allows the echoes' 1e-20 denormal guard.
    for (const EffectCase& effect : allEffects())
    {
        SCOPED_TRACE(effect.name);
        auto h = makeEffect(effect, 48000.0, 1.0f);
        h->setInputSignal(0, noise(0.5f, 3u));
        h->setInputSignal(1, noise(0.5f, 4u));
        std::vector<float> left, right;
        h->renderStereo(0, 1, 48000, left, right);
        EXPECT_GT(probes::rms(left, 24000) + probes::rms(right, 24000), 0.05f) << "the tail to be cleared";

        h->module().setModuleOnOff(0);
        h->module().setModuleOnOff(1);
        h->setInputValue(0, 0.0f);
        h->setInputValue(1, 0.0f);
        h->renderStereo(0, 1, 96000, left, right);
        EXPECT_LT(probes::peak(left), 1e-12f);
        EXPECT_LT(probes::peak(right), 1e-12f);
    }
}

TEST(MasterEffectFrame, EveryCutStaysStableAtLowDeviceRates)
{
    // Cuts far above the Nyquist frequency of a 16 kHz or 22.05 kHz device would make tangent and
    // series coefficients unstable; they are limited below it, so the output stays bounded.
    struct Raise
    {
        int kind;
        std::vector<Setting> settings;
    };
    const std::vector<Raise> raises {
        { phaserKind, { { PhaserConfig::sweepStart, 18000.0f }, { PhaserConfig::amount, 1.0f } } },
        { reverbKind,
          { { ReverbConfig::lowCut, 14000.0f },
            { ReverbConfig::highCut, 14000.0f },
            { ReverbConfig::inputLowCut, 14000.0f },
            { ReverbConfig::inputHighCut, 14000.0f } } },
        { echoKind, { { EchoConfig::lowCut, 18000.0f }, { EchoConfig::highCut, 18000.0f } } },
        { doubleEchoKind, { { DoubleEchoConfig::lowCut, 22000.0f }, { DoubleEchoConfig::highCut, 22000.0f } } },
        { pingPongEchoKind, { { PingPongEchoConfig::lowCut, 22000.0f }, { PingPongEchoConfig::highCut, 22000.0f } } },
        { chorusKind, {} },
        { pannerKind, {} },
    };
    for (double rate : { 16000.0, 22050.0 })
        for (const EffectCase& effect : allEffects())
        {
            SCOPED_TRACE(effect.name + " at " + std::to_string(rate));
            auto h = makeEffect(effect, rate, 1.0f);
            for (const Raise& raise : raises)
                if (raise.kind == effect.kind)
                    for (const Setting& s : raise.settings)
                        h->setParameter(s.index, s.mapped, s.normalised);
            h->setInputSignal(0, noise(0.5f, 5u));
            h->setInputSignal(1, noise(0.5f, 6u));
            std::vector<float> left, right;
            h->renderStereo(0, 1, static_cast<int>(2.0 * rate), left, right);
            EXPECT_TRUE(probes::allFinite(left) && probes::allFinite(right));
            // Feedback of 0.9 can build up a few times the input, never without bound.
            EXPECT_LT(probes::peak(left), 20.0f);
            EXPECT_LT(probes::peak(right), 20.0f);
        }
}
