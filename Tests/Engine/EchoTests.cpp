// The three echoes: where their echoes land (free and synced), how feedback decays, and how the
// ping-pong echo alternates between the channels.

#include "Configs/GeneratedConfigs/DoubleEchoConfig.h"
#include "Configs/GeneratedConfigs/EchoConfig.h"
#include "Configs/GeneratedConfigs/PingPongEchoConfig.h"
#include "Engine/MasterEffectCases.h"
#include "Support/SoundProbes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace mastereffects;

namespace
{
// Smoothed delay times glide 0.00005 of the way per sample: after this many samples they sit within
// a thousandth of a sample of any target the tests use (e^-20 of at most 288000 samples).
constexpr int settleSamples = 400000;

// The double and the ping-pong echo keep their cuts, sync and volume at the same ids.
static_assert(int { DoubleEchoConfig::lowCut } == PingPongEchoConfig::lowCut &&
                  int { DoubleEchoConfig::highCut } == PingPongEchoConfig::highCut &&
                  int { DoubleEchoConfig::hostSync } == PingPongEchoConfig::hostSync &&
                  int { DoubleEchoConfig::outputVol } == PingPongEchoConfig::outputVol,
              "one layout for both two-time echoes");

/** Wet-only echo at `rate`, with a wide band limit and no feedback unless the test sets it. */
std::unique_ptr<ModuleHarness> wetEcho(int kind, double rate)
{
    auto h = makeEffect(kind, rate);
    h->setParameter(EchoConfig::inputMix, 1.0f);
    if (kind == echoKind)
    {
        h->setParameter(EchoConfig::lowCut, 6.875f);
        h->setParameter(EchoConfig::highCut, 18000.0f);
        h->setParameter(EchoConfig::outputVol, 1.0f);
    }
    else
    {
        h->setParameter(DoubleEchoConfig::lowCut, 6.875f);
        h->setParameter(DoubleEchoConfig::highCut, 20000.0f);
        h->setParameter(DoubleEchoConfig::outputVol, 1.0f);
    }
    return h;
}

/** Renders until the glides have settled, then an impulse on the left (and, if asked, the right)
    input; returns the outputs from the impulse on. */
void renderImpulse(ModuleHarness& h, int samples, bool rightToo, std::vector<float>& left, std::vector<float>& right)
{
    const long long start = settleSamples;
    h.setInputSignal(0, impulseAt(start));
    h.setInputSignal(1, rightToo ? impulseAt(start) : impulseAt(-1));
    h.renderStereo(0, 1, settleSamples + samples, left, right);
    left.erase(left.begin(), left.begin() + settleSamples);
    right.erase(right.begin(), right.begin() + settleSamples);
}
} // namespace

TEST(Echo, EchoesLandAtTheirDelayTimes)
{
    struct Case
    {
        const char* name;
        int kind;
        double rate;
        std::vector<Setting> settings;
        float timeModulation; // semitones at every time pin
        long long leftDelay;
        long long rightDelay;
        double leftGain; // the single and double echo scale the left wet path by 0.99
    };
    const std::vector<Case> cases {
        { "echo: right ring 1.5 ms longer", echoKind, 48000.0, { { 3, 0.25f } }, 0.0f, 12000, 12072, 0.99 },
        { "echo: +12 semitones doubles the time", echoKind, 48000.0, { { 3, 0.1f } }, 12.0f, 9600, 9672, 0.99 },
        { "echo: -12 semitones halves it", echoKind, 48000.0, { { 3, 0.1f } }, -12.0f, 2400, 2472, 0.99 },
        { "echo: times above 2 s stop at 2 s", echoKind, 48000.0, { { 3, 3.0f } }, 0.0f, 96000, 96072, 0.99 },
        { "double echo: a time per side", doubleEchoKind, 48000.0, { { 1, 0.25f }, { 2, 0.1f } }, 0.0f, 12000, 4800, 0.99 },
        { "double echo: a 2 s time stops at the ring at 192 kHz", doubleEchoKind, 192000.0, { { 1, 2.0f }, { 2, 0.1f } }, 0.0f, 288000, 19200, 0.99 },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto h = wetEcho(c.kind, c.rate);
        for (const Setting& s : c.settings)
            h->setParameter(s.index, s.mapped, s.normalised);
        h->setInputValue(2, c.timeModulation);
        if (c.kind != echoKind)
            h->setInputValue(3, c.timeModulation);
        std::vector<float> left, right;
        renderImpulse(*h, static_cast<int>(std::max(c.leftDelay, c.rightDelay)) + 100, true, left, right);

        EXPECT_EQ(loudestSample(left), c.leftDelay);
        EXPECT_EQ(loudestSample(right), c.rightDelay);
        // Whole-sample delays: the interpolation returns the sample itself; 0.03 covers the glide's rest.
        EXPECT_NEAR(left[static_cast<size_t>(c.leftDelay)], c.leftGain, 0.03);
        EXPECT_NEAR(right[static_cast<size_t>(c.rightDelay)], 1.0, 0.03);
        EXPECT_LT(probes::peak(left, 0, static_cast<size_t>(c.leftDelay) - 3), 1e-6f) << "nothing before the echo";
    }
}

TEST(Echo, SyncedTimesFollowTheTempo)
{
    // A normalised time of 0.3 picks a quarter beat: 0.125 s at 120 bpm, 6000 samples at 48 kHz.
    struct Case
    {
        const char* name;
        int kind;
        float hostSync;
        double bpm;
        long long expectedDelay;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] {
        { "echo at 120 bpm", echoKind, 1.0f, 120.0, 6000 },
        { "echo at 90 bpm", echoKind, 1.0f, 90.0, 8000 },
        { "echo syncs at any non-zero switch", echoKind, 0.5f, 90.0, 8000 },
        { "echo at a tempo of 0 uses 120", echoKind, 1.0f, 0.0, 6000 },
        { "echo at a NaN tempo uses 120", echoKind, 1.0f, nan, 6000 },
        { "double echo at 90 bpm", doubleEchoKind, 1.0f, 90.0, 8000 },
        { "double echo syncs only at exactly 1", doubleEchoKind, 0.5f, 90.0, 2400 },
        { "ping-pong echo at a negative tempo uses 120", pingPongEchoKind, 1.0f, -30.0, 6000 },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto h = wetEcho(c.kind, 48000.0);
        // Free times of 0.05 s show when sync is off; the normalised 0.3 picks the synced length.
        if (c.kind == echoKind)
        {
            h->setParameter(EchoConfig::echoTime, 0.05f, 0.3f);
            h->setParameter(EchoConfig::hostSync, c.hostSync);
        }
        else
        {
            h->setParameter(DoubleEchoConfig::time1, 0.05f, 0.3f);
            h->setParameter(DoubleEchoConfig::time2, 0.05f, 0.3f);
            h->setParameter(DoubleEchoConfig::hostSync, c.hostSync);
        }
        h->module().setCurrentBpm(c.bpm);
        std::vector<float> left, right;
        renderImpulse(*h, 9000, false, left, right);
        EXPECT_EQ(loudestSample(left), c.expectedDelay);
        EXPECT_TRUE(probes::allFinite(left) && probes::allFinite(right));
    }
}

TEST(Echo, FeedbackScalesEachRepeat)
{
    // A 1 kHz burst sits in the pass band of the band limit, so each repeat is Feedback times the one
    // before; 3 % covers the band limit's passband ripple and the burst's spectral spread.
    for (int kind : { echoKind, doubleEchoKind })
        for (float feedback : { 0.5f, 0.9f })
        {
            SCOPED_TRACE(std::to_string(kind) + " feedback " + std::to_string(feedback));
            auto h = wetEcho(kind, 48000.0);
            if (kind == echoKind)
            {
                h->setParameter(EchoConfig::echoTime, 0.1f);
                h->setParameter(EchoConfig::feedback, feedback);
            }
            else
            {
                h->setParameter(DoubleEchoConfig::time1, 0.1f);
                h->setParameter(DoubleEchoConfig::time2, 0.1f);
                h->setParameter(DoubleEchoConfig::feedback, feedback);
            }
            h->setInputSignal(0, burst(settleSamples, 48000.0));
            std::vector<float> left, right;
            h->renderStereo(0, 1, settleSamples + 4 * 4800 + 1000, left, right);

            double previous = 0.0;
            for (int k = 1; k <= 4; ++k)
            {
                const size_t from = static_cast<size_t>(settleSamples + k * 4800);
                const double level = probes::amplitudeAt(left, 48000.0, 1000.0, from, from + 480);
                if (k > 1)
                {
                    EXPECT_NEAR(level / previous, feedback, 0.03 * feedback) << "repeat " << k;
                }
                previous = level;
            }
            EXPECT_LT(probes::rms(left, settleSamples, settleSamples + 4700), 1e-6f) << "silence before the first echo";
        }
}

TEST(PingPongEcho, TheLeftInputAlternatesBetweenTheSides)
{
    // PongTime 0.1 s on the left, Ping_Time 0.05 s on the right: a left burst comes back on the left
    // after 4800 samples, on the right 2400 later, on the left again scaled by Feedback, and so on.
    // The right input reaches only the dry path, which is closed here.
    for (float feedback : { 0.0f, 0.5f })
    {
        SCOPED_TRACE(feedback);
        auto h = wetEcho(pingPongEchoKind, 48000.0);
        h->setParameter(PingPongEchoConfig::pongTime, 0.1f);
        h->setParameter(PingPongEchoConfig::pingTime, 0.05f);
        h->setParameter(PingPongEchoConfig::feedback, feedback);
        h->setInputSignal(0, burst(settleSamples, 48000.0));
        h->setInputSignal(1, burst(settleSamples + 100, 48000.0));
        std::vector<float> left, right;
        h->renderStereo(0, 1, settleSamples + 16000, left, right);

        auto level = [&](const std::vector<float>& x, int at) {
            const size_t from = static_cast<size_t>(settleSamples + at);
            return probes::amplitudeAt(x, 48000.0, 1000.0, from, from + 480);
        };
        const double first = level(left, 4800);
        ASSERT_GT(first, 0.1);
        EXPECT_NEAR(level(right, 7200) / first, 1.0, 0.03) << "every left echo returns once on the right";
        EXPECT_NEAR(level(left, 12000) / first, feedback, 0.03);
        EXPECT_NEAR(level(right, 14400) / first, feedback, 0.03);
        EXPECT_LT(level(right, 4800), 1e-4 * first) << "no right echo of the right input";
        EXPECT_LT(level(left, 7200), 1e-4 * first) << "the left side is quiet while the right answers";
    }
}
