// The frame shared by the eight insert effects: the dry/wet law, passing the input at mix 0,
// stability at any rate, and what a switch keeps. Each test walks all eight effects, since a fault
// in the frame or in one effect's use of it could hide in any of them.

#include "Engine/InsertEffectCases.h"
#include "Misc/ValueCurves.h"
#include "Modules/InsertEffectFrame.h"
#include "Support/ModuleHarness.h"
#include "Support/SoundProbes.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace insertcases;

namespace
{
void runBlocks(InsertMixLaw& law, int blocks, float mix, float volume)
{
    for (int b = 0; b < blocks; ++b)
        law.advanceBlock(mix, volume);
}
} // namespace

TEST(InsertMixLaw, SettledGainsFollowTheFaderCurve)
{
    // F is 1 from 7/12 on and 0.999 at one half, so the dry path stays full up to a mix of 5/12.
    struct Case
    {
        float mix;
        float wet;
        float dry;
    };
    const Case cases[] = {
        { 0.0f, 0.0f, 1.0f },  { 0.25f, 0.2f, 1.0f }, { 0.5f, 0.999f, 0.999f },
        { 0.75f, 1.0f, 0.2f }, { 1.0f, 1.0f, 0.0f },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mix);
        InsertMixLaw law;
        law.reset();
        runBlocks(law, settleBlocks, c.mix, 1.2f);
        const InsertMixLaw::Gains g = law.gains();
        // The glide leaves 2e-9 of the step after settleBlocks; the fader table slope is at most 3.6.
        EXPECT_NEAR(g.wet, c.wet, 1e-6);
        EXPECT_NEAR(g.dry, c.dry, 1e-6);
        EXPECT_NEAR(g.volume, 1.2, 1e-6);
    }
}

TEST(InsertMixLaw, GlidesHalfAPercentPerBlockFromSilence)
{
    for (const auto comparison :
         { InsertMixLaw::MixComparison::singlePrecision, InsertMixLaw::MixComparison::doublePrecision })
    {
        InsertMixLaw law(comparison);
        law.reset();
        law.advanceBlock(1.0f, 1.0f);
        EXPECT_NEAR(law.getSmoothedMix(), 0.005, 1e-12);
        EXPECT_NEAR(law.gains().volume, 0.005, 1e-12);
        EXPECT_FLOAT_EQ(law.gains().wet, faderCurve(0.005f));
        EXPECT_FLOAT_EQ(law.gains().dry, 1.0f);

        runBlocks(law, 99, 1.0f, 1.0f);
        EXPECT_NEAR(law.getSmoothedMix(), 1.0 - std::pow(0.995, 100), 1e-9);
    }
}

TEST(InsertEffects, MixAtZeroPassesTheInputUnchanged)
{
    for (const Effect& effect : effects())
        for (const int econ : { 0, 1 })
        {
            SCOPED_TRACE(testing::Message() << effect.name << " economy " << econ);
            ModuleHarness h(effect.kind, 88200.0, econ);
            configure(h, effect, 0.0f, 1.0f, effect.strong);
            h.setInputSignal(0, [](long long n) { return 0.8f * noise(n); });
            const std::vector<float> out = h.render(0, settleBlocks * h.blockSize());
            double largestError = 0.0;
            for (size_t i = out.size() / 2; i < out.size(); ++i)
                largestError = std::max(
                    largestError, std::fabs(static_cast<double>(out[i]) - 0.8f * noise(static_cast<long long>(i))));
            // The dry gain is exactly 1 and the wet gain exactly 0 at mix 0. Only the ring modulator's
            // volume also scales the dry path; its glide leaves 0.995^2000 of the step at half time.
            const double tolerance = effect.kind == RingModIdentifier::kind ? 1e-4 : 0.0;
            EXPECT_LE(largestError, tolerance);
        }
}

TEST(InsertEffects, StayFiniteAndBoundedAtLowRates)
{
    // Nominal rate and economy mode: 4 kHz, 22.05 kHz and 88.2 kHz effective. At the lowest rate the
    // top of every frequency range lies far above the Nyquist frequency.
    const std::pair<double, int> rates[] = { { 8000.0, 1 }, { 44100.0, 1 }, { 88200.0, 0 } };
    for (const Effect& effect : effects())
        for (const auto& [rate, econ] : rates)
        {
            SCOPED_TRACE(testing::Message() << effect.name << " at " << rate << " economy " << econ);
            ModuleHarness h(effect.kind, rate, econ);
            configure(h, effect, 1.0f, 1.2f, effect.extreme);
            h.setInputValue(1, 48.0f); // pitch and frequency pins four octaves up, factors at their limits
            h.setInputSignal(0, [](long long n) { return noise(n); });
            const std::vector<float> out = h.render(0, static_cast<int>(h.sampleRate()));
            EXPECT_TRUE(probes::allFinite(out));
            // Two bands of +20 dB lift noise of peak 1 to about 100; an unstable section grows far
            // beyond any such bound within a second.
            EXPECT_LT(probes::peak(out), 1000.0f);
        }
}

TEST(InsertEffects, SwitchingKeepsTheStateExceptForThePhaserFilter)
{
    for (const Effect& effect : effects())
    {
        SCOPED_TRACE(effect.name);
        ModuleHarness kept(effect.kind);
        ModuleHarness switched(effect.kind);
        for (ModuleHarness* h : { &kept, &switched })
        {
            configure(*h, effect, 1.0f, 1.0f, effect.strong);
            h->setInputSignal(0, [](long long n) { return 0.5f * noise(n); });
            h->render(0, 500 * h->blockSize());
        }
        switched.module().setModuleOnOff(0);
        switched.module().setModuleOnOff(1);
        const std::vector<float> expected = kept.render(0, kept.blockSize());
        const std::vector<float> after = switched.render(0, switched.blockSize());

        if (effect.kind == PhaserFilterIdentifier::kind)
        {
            // Reset completely: the mix starts again from 0, so the first block is the dry input
            // with a wet part of at most F(0.005) x 0.005 of the effect.
            for (size_t i = 0; i < after.size(); ++i)
                EXPECT_NEAR(after[i], 0.5f * noise(static_cast<long long>(500 * 64 + i)), 1e-4);
        }
        else
        {
            EXPECT_EQ(after, expected);
        }
    }
}

TEST(InsertEffects, ANewEffectBringsItsWetPathInGradually)
{
    // At creation the mix and the volume start at 0: the first block is almost the dry input, and the
    // wet path needs hundreds of blocks to take over.
    for (const Effect& effect : effects())
    {
        SCOPED_TRACE(effect.name);
        ModuleHarness h(effect.kind);
        configure(h, effect, 1.0f, 1.0f, effect.strong);
        h.setInputSignal(0, [](long long n) { return 0.5f * noise(n); });
        const std::vector<float> first = h.render(0, h.blockSize());
        const float expectedFirst =
            effect.kind == RingModIdentifier::kind ? 0.0f : 1.0f; // ring: volume scales the dry path
        for (size_t i = 0; i < first.size(); ++i)
            EXPECT_NEAR(first[i], expectedFirst * 0.5f * noise(static_cast<long long>(i)), 0.01);

        h.render(0, settleBlocks * h.blockSize());
        const std::vector<float> settled = h.render(0, 64 * h.blockSize());
        double difference = 0.0;
        for (size_t i = 0; i < settled.size(); ++i)
            difference += std::fabs(settled[i] - 0.5f * noise(static_cast<long long>((settleBlocks + 1) * 64 + i)));
        EXPECT_GT(difference / static_cast<double>(settled.size()), 0.01)
            << "the settled output should differ from the dry input";
    }
}
