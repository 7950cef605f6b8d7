// The reverb: how long its tail lasts for a given size, and where its late lines first answer at
// each device rate and in economy mode.

#include "Configs/GeneratedConfigs/ReverbConfig.h"
#include "Engine/MasterEffectCases.h"
#include "Support/SoundProbes.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace mastereffects;

namespace
{

/** A wet-only reverb with wide cuts, fed an impulse on both inputs after `settle` samples of
    silence. Returns the outputs from the impulse on. */
void impulseResponse(double rate, int econ, float roomSize, float diffusion, float predelaySeconds, int settle,
                     int samples, std::vector<float>& left, std::vector<float>& right)
{
    auto h = makeEffect(reverbKind, rate);
    h->module().setAudioEngineEconMode(econ);
    h->setParameter(ReverbConfig::inputMix, 1.0f);
    h->setParameter(ReverbConfig::outputVol, 1.0f);
    h->setParameter(ReverbConfig::predelay, predelaySeconds);
    h->setParameter(ReverbConfig::diffuse, diffusion);
    h->setParameter(ReverbConfig::size, roomSize);
    h->setParameter(ReverbConfig::lowCut, 6.875f);
    h->setParameter(ReverbConfig::highCut, 9820.0f);
    h->setParameter(ReverbConfig::inputLowCut, 6.875f);
    h->setParameter(ReverbConfig::inputHighCut, 5000.0f);
    h->setInputSignal(0, impulseAt(settle));
    h->setInputSignal(1, impulseAt(settle));
    h->renderStereo(0, 1, settle + samples, left, right);
    left.erase(left.begin(), left.begin() + settle);
    right.erase(right.begin(), right.begin() + settle);
}

/** First sample from `from` on whose magnitude exceeds `threshold`; -1 if none. */
long long firstAbove(const std::vector<float>& x, float threshold, size_t from)
{
    for (size_t i = from; i < x.size(); ++i)
        if (std::fabs(x[i]) > threshold)
            return static_cast<long long>(i);
    return -1;
}
} // namespace

TEST(Reverb, LateLinesAnswerAfterTheirLengthAtEachRate)
{
    // The late lines take the pre-delayed input at the third left early tap (18.075 x size x 400
    // samples behind the pre-delay) and answer after their own length: the shortest line heard on
    // the left is 2143 samples, on the right 1933; at exactly 44.1 kHz the lines are half as long,
    // at 96 kHz as many samples as at 48 kHz. Economy mode drops the two shortest lines, leaving
    // 2473 (left) and 2767 (right). Diffuse 0.0001 keeps the early reflections far below the
    // threshold; three samples cover the interpolation's reach and the lines' starting offsets.
    // The impulse comes at once: each line keeps its starting offset until its first random step,
    // a full period (at least 5549 samples) later, and by the first answer the mix has glided
    // most of the way to full wet.
    struct Case
    {
        const char* name;
        double rate;
        int econ;
        int leftLine;
        int rightLine;
    };
    const Case cases[] {
        { "48 kHz", 48000.0, 0, 2143, 1933 },
        { "44.1 kHz halves the lines", 44100.0, 0, 1071, 966 },
        { "96 kHz keeps the sample lengths", 96000.0, 0, 2143, 1933 },
        { "economy mode runs six lines", 48000.0, 1, 2473, 2767 },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::vector<float> left, right;
        impulseResponse(c.rate, c.econ, 0.5f, 0.0001f, 0.001f, 0, 8000, left, right);
        const double lateInput = 18.075 * 0.5 * 400.0 + 0.001 * c.rate;
        // The impulse itself still passes the dry path at sample 0, before the mix has moved.
        EXPECT_NEAR(static_cast<double>(firstAbove(left, 1e-3f, 1)), lateInput + c.leftLine, 3.0);
        EXPECT_NEAR(static_cast<double>(firstAbove(right, 1e-3f, 1)), lateInput + c.rightLine, 3.0);
    }
}

TEST(Reverb, ALargerRoomRingsLonger)
{
    // Level in windows of 0.25 s after an impulse: the tail falls steadily, slower for a larger
    // size, and a size of 0.01 or less leaves only the early reflections, over after 0.2 s. The mix
    // has settled (1500 blocks) before the impulse.
    auto windowLevels = [](float roomSize) {
        std::vector<float> left, right;
        impulseResponse(48000.0, 0, roomSize, 0.5f, 0.01f, 48000, 4 * 48000, left, right);
        EXPECT_TRUE(probes::allFinite(left) && probes::allFinite(right));
        std::vector<double> levels;
        for (size_t w = 12000; w + 12000 <= left.size(); w += 12000)
            levels.push_back(probes::rms(left, w, w + 12000) + probes::rms(right, w, w + 12000));
        return levels;
    };
    const std::vector<double> small = windowLevels(0.5f);
    const std::vector<double> large = windowLevels(0.9f);
    for (size_t i = 1; i < small.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_LT(small[i], small[i - 1]);
        EXPECT_LT(large[i], large[i - 1]);
    }
    EXPECT_GT(large[0], 1e-3) << "the tail is heard";
    EXPECT_GT(large.back() / large.front(), 10.0 * small.back() / small.front()) << "decays much more slowly";

    std::vector<float> left, right;
    impulseResponse(48000.0, 0, 0.01f, 0.5f, 0.01f, 48000, 48000, left, right);
    EXPECT_GT(probes::peak(left, 0, 9600), 0.01f) << "early reflections remain";
    // What remains is the input high-pass's own tail, far below a late line's answer (about 1e-2).
    EXPECT_LT(probes::peak(left, 9600), 1e-4f);
    EXPECT_LT(probes::peak(right, 9600), 1e-4f);
}

TEST(Reverb, TapsWithoutDistanceHearTheInputAWholePreDelayLineLater)
{
    // No pre-delay and a size of 0: every early tap sits at the sample being written, and reads it
    // before the new sample lands there, so the first echo comes a whole line (96200 samples) late,
    // in both modes (economy runs the line at half the rate, the same samples). The late lines are
    // silent at this size.
    constexpr int lineLength = 96200;
    for (int econ : { 0, 1 })
    {
        SCOPED_TRACE(econ);
        std::vector<float> left, right;
        impulseResponse(48000.0, econ, 0.0f, 1.0f, 0.0f, 0, lineLength + 64, left, right);
        EXPECT_EQ(firstAbove(left, 0.0f, 1), lineLength);
        EXPECT_EQ(firstAbove(right, 0.0f, 1), lineLength);
        EXPECT_GT(probes::peak(left, lineLength), 0.1f);
    }
}
