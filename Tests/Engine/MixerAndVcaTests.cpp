// The two gain stages of the note voice: the six-channel mixer and the output amplifier, whose
// level input lets envelope sources gate the other modulators.

#include "Configs/GeneratedConfigs/VcaConfig.h"
#include "Engine/HandWiredInput.h"
#include "Modules/GeneratedModuleLibrary/ModuleKinds.h"
#include "Support/ModuleHarness.h"
#include "Support/SoundProbes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace
{
constexpr int mixerKind = ModuleKind::mixer;
constexpr int vcaKind = ModuleKind::vca;
// This kind and the next are not built as modules here; they label the source of a cable, and the
// amplifier treats a source differently depending on that label.
constexpr int adsrKind = ModuleKind::adsrEnvelope;
constexpr int lfoKind = ModuleKind::wavetableLfo;
constexpr double pi = 3.14159265358979323846;

// Captures its arguments by value, so the returned function stays valid after this call. The phase
// comes from the absolute sample index in double precision, so no error builds up over long
// renders and a test can recompute the same wave from the index.
std::function<float(long long)> sine(double frequencyHz, double rate, float amplitude = 1.0f)
{
    return [=](long long n) { return amplitude * static_cast<float>(std::sin(2.0 * pi * frequencyHz * n / rate)); };
}
} // namespace

// Each sample moves the gain by 0.015 of the remaining distance, which leaves 0.985^n after n
// samples. Economy mode must follow the same curve sample for sample, so both modes share one set
// of expectations.
TEST(Mixer, GainsGlideOnePointFivePercentPerSampleAtEitherRate)
{
    for (int econ : { 0, 1 })
    {
        SCOPED_TRACE(econ == 1 ? "economy mode" : "full rate");
        ModuleHarness harness(mixerKind, 88200.0, econ);
        // All six levels go to 1, but only the first input carries a signal, a constant 1, so the
        // output is the first channel's gain itself.
        for (int c = 0; c < 6; ++c)
            harness.setParameter(c, 1.0f);
        harness.setInputValue(0, 1.0f);
        const std::vector<float> out = harness.render(0, 1000);

        EXPECT_NEAR(out[0], 0.015, 1e-7) << "from gain 0, 1.5 % of the way at the first sample";
        EXPECT_NEAR(out[63], 1.0 - std::pow(0.985, 64.0), 1e-6); // about 0.62, per sample, not per block
        // After 1000 samples about 3e-7 of the way is left, which is within the tolerance.
        EXPECT_NEAR(out[999], 1.0, 1e-6);
        EXPECT_LE(probes::largestStep(out), 0.015f + 1e-7f) << "a level jump never steps";
    }
}

// The gain is level * (1 + modulation): 0.5 * (1 + 1) = 1 and 1 * (1 - 2) = -1. A negative gain is
// legal here and flips the phase, unlike in the output amplifier, which stops at 0.
TEST(Mixer, EachChannelPlaysAtItsLevelTimesOnePlusItsModulation)
{
    struct Case
    {
        std::string name;
        float level;
        float modulation;
        double expectedGain;
    };
    const std::vector<Case> cases {
        { "full", 1.0f, 0.0f, 1.0 },
        { "half level", 0.5f, 0.0f, 0.5 },
        { "closed", 0.0f, 0.0f, 0.0 },
        { "modulation doubles", 0.5f, 1.0f, 1.0 },
        { "modulation -1 closes", 1.0f, -1.0f, 0.0 },
        { "modulation -2 inverts", 1.0f, -2.0f, -1.0 },
    };
    const double rate = 88200.0;
    const size_t settled = 2048;  // the glide leaves 0.985^2048 of a step, far below 1e-9
    const size_t window = 8820;   // 0.1 s: whole periods of every tone below, so tones stay orthogonal
    // The tested channel plays 1000 Hz and the others lie between 2000 and 4500 Hz in steps of 500
    // Hz, so no two channels share a tone and each one can be measured out of the sum.
    auto toneHz = [](int channel, int tested) { return channel == tested ? 1000.0 : 2000.0 + 500.0 * channel; };
    // Signed gain of the tone at `frequencyHz` in the output: its projection on the input tone.
    auto gainOf = [&](const std::vector<float>& out, double frequencyHz, float amplitude) {
        double sum = 0.0;
        for (size_t i = settled; i < settled + window; ++i)
            sum += out[i] * std::sin(2.0 * pi * frequencyHz * static_cast<double>(i) / rate);
        return 2.0 * sum / static_cast<double>(window) / amplitude;
    };
    for (int channel = 0; channel < 6; ++channel)
        for (const Case& c : cases)
        {
            SCOPED_TRACE("channel " + std::to_string(channel + 1) + ": " + c.name);
            ModuleHarness harness(mixerKind);
            // The other channels carry their own tones at full level, to show channels stay apart.
            for (int other = 0; other < 6; ++other)
            {
                harness.setParameter(other, other == channel ? c.level : 1.0f);
                harness.setInputSignal(other, sine(toneHz(other, channel), rate, 0.5f));
            }
            // Inputs 0 to 5 carry audio; inputs 6 to 11 are the modulation of the same channels in
            // the same order.
            harness.setInputValue(6 + channel, c.modulation);
            const std::vector<float> out = harness.render(0, static_cast<int>(settled + window));

            // Float samples summed over 8820 products: errors near 1e-6.
            EXPECT_NEAR(gainOf(out, 1000.0, 0.5f), c.expectedGain, 1e-4);
            // The neighbours must still measure 1 whatever the tested channel does, which shows
            // that neither its level nor its modulation spills over.
            for (int other = 0; other < 6; ++other)
            {
                if (other == channel)
                    continue;
                EXPECT_NEAR(gainOf(out, toneHz(other, channel), 0.5f), 1.0, 1e-4) << "channel " << other + 1;
            }
        }
}

TEST(Mixer, SkippingSilentChannelsAndRestingGainsChangesNoBit)
{
    // The mixer skips the sum of a silent channel and the glide of a gain at rest; the result must
    // be the plain per-sample glide and sum to the bit. The model here is that plain loop, with the
    // targets held as the mixer holds them.
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    constexpr float infinity = std::numeric_limits<float>::infinity();
    using Signal = std::function<float(long long)>;
    const Signal silence = [](long long) { return 0.0f; };
    const Signal tone = sine(440.0, 88200.0, 0.5f);
    // Silent for 640 samples, then enters in mid-wave. By then the gain has all but reached its
    // target, so a mixer that froze the gain along with the skipped sum would come in far too
    // quiet.
    const Signal lateTone = [tone](long long n) { return n < 640 ? 0.0f : tone(n); };
    // Equal to 0 in a comparison but different in its bits, so a silence check done on the bits
    // would treat it as signal.
    const Signal negativeZero = [](long long) { return -0.0f; };
    struct Case
    {
        std::string name;
        // The cases may list fewer than six values, or none; aggregate initialisation sets the
        // rest to 0.
        float levels[6];
        float modulations[6];
        Signal inputs[6];
    };
    // Traced examples: modulations 7 and -9 at level 1 give 8 and -8, held at 4 and -4. The
    // infinite modulation is held at 4 as well, so silence times gain stays 0, where 0 times
    // infinity would be NaN.
    const std::vector<Case> cases {
        { "two tones, four silent channels whose gains glide", { 1, 0.5f, 0.7f, 0.2f, 0.1f, 0 }, {}, { tone, silence, tone, silence, silence, silence } },
        { "a silent channel starts after its gain moved", { 0.3f, 0.9f, 0, 0, 0, 0 }, {}, { tone, lateTone, silence, silence, silence, silence } },
        { "-0 input counts as silence", { 1, 1, 0, 0, 0, 0 }, {}, { tone, negativeZero, negativeZero, silence, silence, silence } },
        { "a NaN level closes its channel", { 1, nan, 0, 0, 0, 0 }, {}, { tone, tone, silence, silence, silence, silence } },
        { "an infinite modulation on a silent channel", { 1, 0.5f, 0, 0, 0, 0 }, { 0, infinity }, { tone, silence, silence, silence, silence, silence } },
        { "gains past +-4 are held there", { 1, 1, 1, 0, 0, 0 }, { 0, 7, -9 }, { tone, tone, tone, silence, silence, silence } },
    };
    const int samples = 64 * 300; // long enough for every gain to come to rest
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ModuleHarness harness(mixerKind);
        for (int ch = 0; ch < 6; ++ch)
        {
            harness.setParameter(ch, c.levels[ch]);
            harness.setInputSignal(ch, c.inputs[ch]);
            harness.setInputValue(6 + ch, c.modulations[ch]);
        }
        const std::vector<float> out = harness.render(0, samples);

        // Declared outside the sample loop, because the gains carry over from sample to sample;
        // they start at 0 as in a fresh mixer.
        double gains[6] {};
        for (int i = 0; i < samples; ++i)
        {
            double sum = 0.0;
            for (int ch = 0; ch < 6; ++ch)
            {
                // A target is held to +-4 and a NaN one closes the channel.
                const float product = c.levels[ch] * (1.0f + c.modulations[ch]);
                // NaN is tested first because std::clamp would hand it back unchanged, and one NaN
                // target would keep that gain NaN from then on.
                const auto target = static_cast<double>(std::isnan(product) ? 0.0f : std::clamp(product, -4.0f, 4.0f));
                // Keep this exact form. An algebraically equal one such as gain * 0.985 + target *
                // 0.015 rounds differently and would break the bit comparison.
                gains[ch] = gains[ch] - (gains[ch] - target) * 0.015;
                // Channels are added in ascending order in double and rounded to float once at the
                // end; another order or an earlier rounding could change the last bit.
                sum += c.inputs[ch](i) * gains[ch];
            }
            const auto expected = static_cast<float>(sum);
            // The byte comparison also tells 0 from -0. NaN has many bit patterns, so two NaNs
            // count as equal whatever their bits.
            const bool same = std::memcmp(&expected, &out[static_cast<size_t>(i)], sizeof expected) == 0 ||
                              (std::isnan(expected) && std::isnan(out[static_cast<size_t>(i)]));
            if (!same)
            {
                ADD_FAILURE() << "sample " << i << ": " << out[static_cast<size_t>(i)] << " instead of " << expected;
                // One report per case is enough, since a gain that has gone wrong once would make
                // the following samples differ too.
                break;
            }
        }
    }
}

// The gain is Level * (sum of envelopes) * (sum of other sources), held to 0..1.3. Without a
// switched-on envelope it is Level alone, and others summing to exactly 0 are left out of the
// product. So 1 * 0.5 * 0.5 = 0.25, 1.2 * 1.2 = 1.44 is cut to 1.3, and 1 * 0.5 * -1 is raised to
// 0.
TEST(Vca, GainIsTheLevelGatedByEnvelopesAndLimitedToZeroToOnePointThree)
{
    struct Source
    {
        float value;
        int kind;
        bool on;
    };
    struct Case
    {
        std::string name;
        float level;
        std::vector<Source> levelSources;
        double expectedGain;
    };
    // Kinds 14 and 16 are expected to act as envelopes just as adsrKind does, so a check against
    // that single kind would fail here.
    const std::vector<Case> cases {
        { "no level cable plays at Level", 0.8f, {}, 0.8 },
        { "an LFO alone is ignored", 0.8f, { { 0.5f, lfoKind, true } }, 0.8 },
        { "an envelope opens the level", 1.0f, { { 0.5f, adsrKind, true } }, 0.5 },
        { "a closed envelope silences", 1.0f, { { 0.0f, adsrKind, true } }, 0.0 },
        { "the envelope scales Level", 0.6f, { { 0.5f, adsrKind, true } }, 0.3 },
        { "an LFO multiplies the envelope", 1.0f, { { 0.5f, adsrKind, true }, { 0.5f, lfoKind, true } }, 0.25 },
        { "other sources summing to exactly 0 leave the envelope alone", 1.0f,
          { { 0.3f, lfoKind, true }, { 0.5f, adsrKind, true }, { -0.3f, lfoKind, true } }, 0.5 },
        { "envelopes add", 1.0f, { { 0.3f, adsrKind, true }, { 0.4f, 14, true } }, 0.7 },
        { "any envelope kind counts", 1.0f, { { 0.4f, 16, true } }, 0.4 },
        { "limited to 1.3", 1.2f, { { 1.2f, adsrKind, true } }, 1.3 },
        { "a negative product closes, never inverts", 1.0f, { { 0.5f, adsrKind, true }, { -1.0f, lfoKind, true } }, 0.0 },
        { "a switched-off envelope counts as none", 0.7f, { { 0.5f, adsrKind, false } }, 0.7 },
        { "a NaN envelope closes", 1.0f, { { std::numeric_limits<float>::quiet_NaN(), adsrKind, true } }, 0.0 },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ModuleHarness harness(vcaKind);
        harness.setParameter(VcaConfig::level, c.level);
        // A constant 1 at the audio input makes the output equal to the gain.
        harness.setInputValue(0, 1.0f);
        HandWiredInput levelInput(harness, 1);
        std::vector<float> values;
        // Required, not an optimisation: each cable is given the address of an element, and a
        // reallocation during the loop would leave the earlier cables pointing at freed memory.
        values.reserve(c.levelSources.size());
        for (const Source& s : c.levelSources)
        {
            values.push_back(s.value);
            // addCable hands back the cable's on/off flag, which is set here for this case. A
            // source switched off stays wired, so the amplifier has to look at the flag and not
            // just at the presence of a cable.
            levelInput.addCable(&values.back(), false, 1.0f, s.kind).store(s.on ? 1 : 0);
        }
        const std::vector<float> out = harness.render(0, 128);
        // The first block ramps from 0; the second holds the gain exactly.
        EXPECT_NEAR(out[127], c.expectedGain, 1e-6);
        EXPECT_NEAR(out[64], c.expectedGain, 1e-6);
    }
}

TEST(Vca, GainRampsLinearlyAcrossOneBlockInEitherMode)
{
    for (int econ : { 0, 1 })
    {
        SCOPED_TRACE(econ == 1 ? "economy mode" : "full rate");
        ModuleHarness harness(vcaKind, 88200.0, econ);
        // The block length is asked for, not assumed, as the ramp is spread over one block and its
        // slope depends on it.
        const int n = harness.blockSize();
        harness.setParameter(VcaConfig::level, 1.0f);
        harness.setInputValue(0, 1.0f);
        std::vector<float> out = harness.render(0, n);
        EXPECT_EQ(out[0], 0.0f) << "the first block starts from gain 0";
        // Sample i has gain i / n, so the block ends one step short of its target and the first
        // sample of the next block reaches it.
        for (int i = 0; i < n; ++i)
            EXPECT_NEAR(out[static_cast<size_t>(i)], static_cast<double>(i) / n, 1e-6) << "sample " << i;

        // A level change glides over the next block and holds after it.
        harness.setParameter(VcaConfig::level, 0.2f);
        // The first block falls from 1.0 to 0.2: halfway it is at 1 - 0.8 / 2 = 0.6, and sample n
        // starts the second block at 0.2.
        out = harness.render(0, 2 * n);
        EXPECT_NEAR(out[0], 1.0, 1e-6);
        EXPECT_NEAR(out[static_cast<size_t>(n / 2)], 0.6, 1e-6);
        EXPECT_NEAR(out[static_cast<size_t>(n)], 0.2, 1e-6);
        EXPECT_LE(probes::largestStep(out), 0.8f / n + 1e-6f) << "no step larger than one ramp step";

        // Switching off clears the output; switched on again it glides from the gain it had.
        harness.module().setModuleOnOff(0);
        harness.module().serviceSwitchRequest(); // the voice's next block applies the switch
        EXPECT_EQ(harness.output(0)[0], 0.0f);
        harness.module().setModuleOnOff(1);
        harness.setParameter(VcaConfig::level, 1.0f);
        out = harness.render(0, n);
        // The ramp towards 1.0 begins at 0.2, the gain held before the switch-off; starting from 0
        // would mean that the off state had reset it.
        EXPECT_NEAR(out[0], 0.2, 1e-6);
    }
}

TEST(Vca, PassesAudioUnchangedInShapeAtItsGain)
{
    const double rate = 88200.0;
    ModuleHarness harness(vcaKind);
    harness.setParameter(VcaConfig::level, 0.5f);
    harness.setInputSignal(0, sine(440.0, rate));
    const std::vector<float> out = harness.render(0, 16384);
    // Drops the first block, where the gain is still ramping up from 0 and would pull the RMS
    // value down.
    const std::vector<float> tail(out.begin() + 64, out.end());
    EXPECT_NEAR(probes::zeroCrossingFrequency(tail, rate), 440.0, 0.5); // interpolated crossings over 0.18 s
    // A sine of amplitude 0.5 has an RMS value of 0.5 / sqrt(2), about 0.354.
    EXPECT_NEAR(probes::rms(tail), 0.5 / std::sqrt(2.0), 1e-3);
    EXPECT_TRUE(probes::allFinite(out));
}
