// The single and the dual ladder filter: responses against the analytic one-pole cascade, DC
// behaviour, resonance and its modulation, economy mode, serial against parallel, what a switch
// keeps, and hostile input that must leave the filter finite.

#include "Configs/GeneratedConfigs/DualFilterConfig.h"
#include "Configs/GeneratedConfigs/SingleFilterConfig.h"
#include "Modules/GeneratedModuleLibrary/ModuleKinds.h"
#include "Support/ModuleHarness.h"
#include "Support/SoundProbes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Builds filter modules inside ModuleHarness rigs, feeds them sines, constants or a fixed two-tone
// signal, and judges the rendered output. Settings travel as Ladder values into makeSingle or
// makeDual. From there gainDb measures one frequency and compares it within a tolerance, while
// renderWith returns raw samples that are often compared for exact equality. Each rig carries its
// own filter memory and sample count, so the tests build a new one for each measurement, except
// where continuing the sound is the point. The dual filter is checked against the measured single
// filter, which in turn is checked against the analytic cascade.
constexpr int singleFilterKind = ModuleKind::singleFilter;
constexpr int dualFilterKind = ModuleKind::dualFilter;
constexpr double fullRate = 88200.0;
// Default resonance of a Ladder, low enough that the feedback path barely disturbs the plain
// cascade. It is also the value that a negative modulated resonance is expected to fall back to.
constexpr float lowestRes = 0.0001f;
// Peak of the sine from feedSine. gainDb divides by the same constant, so both must keep using it
// for 0 dB to mean unity gain.
constexpr float amplitude = 0.1f;

// The numbers serve three purposes and must agree in all of them: the filter type parameter, the
// index into responseNames, and the index into the responses of analyticGainDb. The out-of-range
// cases also rely on lp2 being the first row and hp4 the last.
enum Response
{
    lp2 = 0,
    bp2 = 1,
    hp2 = 2,
    lp4 = 3,
    bp4 = 4,
    hp4 = 5
};
const char* const responseNames[] = { "LP 2P", "BP 2P", "HP 2P", "LP 4P", "BP 4P", "HP 4P" };

/** Settings of one ladder. */
struct Ladder
{
    float cutoffHz;
    // An int and not a Response, so that tests can also ask for rows that do not exist, such as 9
    // or -3.
    int type;
    float res = lowestRes;
};

// The type goes in as a float because parameters are floats; an out-of-range number reaches the
// module unchanged. Returning a pointer lets the case tables store factories and build each rig
// only when its case runs.
std::unique_ptr<ModuleHarness> makeSingle(const Ladder& l, int econ = 0, double rate = fullRate)
{
    auto rig = std::make_unique<ModuleHarness>(singleFilterKind, rate, econ);
    rig->setParameter(SingleFilterConfig::freq, l.cutoffHz);
    rig->setParameter(SingleFilterConfig::res, l.res);
    rig->setParameter(SingleFilterConfig::filterType, static_cast<float>(l.type));
    return rig;
}

// Runs at fullRate in every case. The tests expect a serialParallel of 1 to run the ladders side
// by side, and 0 or even 0.999 to chain the first into the second.
std::unique_ptr<ModuleHarness> makeDual(const Ladder& first, const Ladder& second, float serialParallel, int econ = 0)
{
    auto rig = std::make_unique<ModuleHarness>(dualFilterKind, fullRate, econ);
    rig->setParameter(DualFilterConfig::filter1Freq, first.cutoffHz);
    rig->setParameter(DualFilterConfig::filter1Res, first.res);
    rig->setParameter(DualFilterConfig::filter1Type, static_cast<float>(first.type));
    rig->setParameter(DualFilterConfig::filter2Freq, second.cutoffHz);
    rig->setParameter(DualFilterConfig::filter2Res, second.res);
    rig->setParameter(DualFilterConfig::filter2Type, static_cast<float>(second.type));
    rig->setParameter(DualFilterConfig::serialParallel, serialParallel);
    return rig;
}

void feedSine(ModuleHarness& rig, double frequencyHz)
{
    const double rate = rig.sampleRate();
    // The lambda outlives this call, so it captures by value. The phase is computed in double from
    // the sample index, and only the finished sine is narrowed to float, which keeps the frequency
    // exact late in a long render.
    rig.setInputSignal(0, [=](long long n) {
        return amplitude * static_cast<float>(std::sin(2.0 * M_PI * frequencyHz * static_cast<double>(n) / rate));
    });
}

/** Gain in dB at `frequencyHz` once the cutoff glides have settled (300 blocks). */
double gainDb(ModuleHarness& rig, double frequencyHz)
{
    feedSine(rig, frequencyHz);
    const size_t settled = static_cast<size_t>(300 * rig.blockSize());
    // The 16384 samples after the settling time are the ones measured. At 88200 Hz they last about
    // 0.19 s, or roughly nine periods of 50 Hz, the lowest frequency used here.
    const std::vector<float> out = rig.render(0, static_cast<int>(settled) + 16384);
    return probes::toDb(probes::amplitudeAt(out, rig.sampleRate(), frequencyHz, settled) / amplitude);
}

double singleGainDb(const Ladder& l, double frequencyHz, int econ = 0)
{
    return gainDb(*makeSingle(l, econ), frequencyHz);
}

/** The analytic response: four one-pole stages H = 1 / (1 + j f / fc), mixed by the row. */
double analyticGainDb(int type, double frequencyOverCutoff)
{
    const std::complex<double> h = 1.0 / std::complex<double>(1.0, frequencyOverCutoff);
    const std::complex<double> g = 1.0 - h;
    // The factors 2 and 4 bring the band-passes to 0 dB at the cutoff. There h and g both have
    // magnitude 0.707, so 2 * h * g gives 1 and 4 * h^2 * g^2 gives 1, while LP 2P gives 0.5 (-6
    // dB) and LP 4P 0.25 (-12 dB). The type indexes this array unchecked and must be 0 to 5.
    const std::complex<double> responses[] = { h * h, 2.0 * h * g, g * g, h * h * h * h, 4.0 * h * h * g * g, g * g * g * g };
    return probes::toDb(std::abs(responses[type]));
}

// A second call on the same rig continues the sound: the filter memory and the sample index passed
// to the input both carry on from the first call.
std::vector<float> renderWith(ModuleHarness& rig, const std::function<float(long long)>& input, int samples)
{
    rig.setInputSignal(0, input);
    return rig.render(0, samples);
}

// Depends on the sample index alone, so two rigs at the same position hear identical input. At
// 88200 Hz the two tones lie near 702 Hz and 4352 Hz, one on each side of the 1 kHz cutoff most
// cases use.
const auto testSignal = [](long long n) {
    return 0.3f * static_cast<float>(std::sin(0.05 * static_cast<double>(n)) + 0.5 * std::sin(0.31 * static_cast<double>(n)));
};
} // namespace

TEST(SingleFilter, EveryResponsePassesAndStopsLikeItsOnePoleCascade)
{
    struct Case
    {
        int type;
        double frequencyOverCutoff;
    };
    // Low-passes and high-passes are probed in the pass band, at the cutoff and in the stop band,
    // band-passes below, at and above their centre. For example, LP 4P at 4 x cutoff has a stage
    // gain of 1 / sqrt(17), so four stages give 1 / 289, about -49 dB.
    const Case cases[] = {
        { lp2, 0.1 }, { lp2, 1.0 }, { lp2, 8.0 }, { bp2, 0.05 }, { bp2, 1.0 }, { bp2, 10.0 },
        { hp2, 0.125 }, { hp2, 1.0 }, { hp2, 10.0 }, { lp4, 0.1 }, { lp4, 1.0 }, { lp4, 4.0 },
        { bp4, 0.1 }, { bp4, 1.0 }, { bp4, 10.0 }, { hp4, 0.25 }, { hp4, 1.0 }, { hp4, 10.0 },
    };
    const float cutoffHz = 1000.0f;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(responseNames[c.type]) + " at " + std::to_string(c.frequencyOverCutoff) + " x cutoff");
        // Each discrete stage sits about 3 % below the nominal cutoff at 1 kHz, and a high-pass
        // made from it keeps a factor of (1 - stage gain), -0.6 dB per stage at 1 kHz, in its
        // stop band; over four stages the response stays within 2 dB of the analog cascade.
        EXPECT_NEAR(singleGainDb({ cutoffHz, c.type }, cutoffHz * c.frequencyOverCutoff),
                    analyticGainDb(c.type, c.frequencyOverCutoff), 2.0);
    }
}

TEST(LadderFilters, ConstantInputSettlesThroughLowPassesAndVanishesThroughTheOthers)
{
    struct Case
    {
        const char* name;
        std::function<std::unique_ptr<ModuleHarness>()> make;
        // Settled output divided by the constant input. Serial low-passes give 1 * 1, and the
        // parallel pair averages 1 and 0 to 0.5.
        double expectedRatio;
    };
    const Case cases[] = {
        { "single LP 4P", [] { return makeSingle({ 800.0f, lp4 }); }, 1.0 },
        { "single LP 2P", [] { return makeSingle({ 800.0f, lp2 }); }, 1.0 },
        { "single HP 2P", [] { return makeSingle({ 800.0f, hp2 }); }, 0.0 },
        { "single HP 4P", [] { return makeSingle({ 800.0f, hp4 }); }, 0.0 },
        { "single BP 4P", [] { return makeSingle({ 800.0f, bp4 }); }, 0.0 },
        { "dual serial LP 4P twice (eight poles)", [] { return makeDual({ 800.0f, lp4 }, { 800.0f, lp4 }, 0.0f); }, 1.0 },
        { "dual parallel LP 4P and HP 4P", [] { return makeDual({ 800.0f, lp4 }, { 800.0f, hp4 }, 1.0f); }, 0.5 },
    };
    const float level = 0.25f;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto rig = c.make();
        rig->setInputValue(0, level);
        // Only the last 10000 samples are averaged, so the start-up transient, about the first
        // third of a second, does not count.
        const std::vector<float> out = rig->render(0, 40000);
        // The resonance path's small bias, at the lowest resonance, moves the level by under 0.1 %.
        EXPECT_NEAR(probes::mean(out, 30000) / level, c.expectedRatio, 0.001);
    }
}

TEST(SingleFilter, ResonanceRaisesTheCornerAndItsModulationScalesIt)
{
    const float cutoffHz = 1000.0f;
    // Far below any real gain, so the first resonance passes the comparison and sets the baseline.
    // Each later one must then beat its predecessor by more than 1 dB.
    double previousDb = -1000.0;
    for (const float res : { lowestRes, 1.0f, 2.0f, 3.0f, 3.8f })
    {
        SCOPED_TRACE("resonance " + std::to_string(res));
        const double cornerDb = singleGainDb({ cutoffHz, lp4, res }, cutoffHz);
        EXPECT_GT(cornerDb, previousDb + 1.0);
        previousDb = cornerDb;
    }
    // Four poles meet -12 dB at the corner; strong resonance lifts it well above the pass band.
    EXPECT_GT(previousDb, 6.0);

    struct Case
    {
        const char* name;
        float res;
        float modulation;
        float equivalentRes;
    };
    // The expected resonance is res * (1 + input 2), held between lowestRes and 4.1. So 1.5 * (1 +
    // 1) = 3, 2 * (1 - 3) = -4 becomes lowestRes, and 4.1 * 2 = 8.2 stops at 4.1.
    const Case cases[] = {
        { "input 2 doubles", 1.5f, 1.0f, 3.0f },
        { "input 2 of -1 leaves zero", 2.0f, -1.0f, 0.0f },
        { "negative product becomes the lowest", 2.0f, -3.0f, lowestRes },
        { "held at 4.1", 4.1f, 1.0f, 4.1f },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto modulated = makeSingle({ cutoffHz, lp4, c.res });
        modulated->setInputValue(2, c.modulation);
        auto reference = makeSingle({ cutoffHz, lp4, c.equivalentRes });
        // Exact equality is possible because both rigs should arrive at the same resonance value,
        // after which every step of the arithmetic is identical.
        EXPECT_EQ(renderWith(*modulated, testSignal, 8192), renderWith(*reference, testSignal, 8192));
    }
}

// Input 1 multiplies the cutoff by 2^(semitones / 12). 300 semitones are 25 octaves, far past the
// ceiling. Each pair is measured at the corner, where the analytic LP 4P changes by about 0.17 dB
// per 1 % of cutoff, so the 0.01 dB tolerance would expose an error of well under 0.1 %.
TEST(SingleFilter, CutoffInputMovesTheCutoffInSemitonesUpToTheCeiling)
{
    struct Case
    {
        const char* name;
        float freqHz;
        float semitones;
        float equivalentHz;
    };
    const Case cases[] = {
        // 2^(12/12) in the shared table is 1.9999979.
        { "+12 semitones doubles", 500.0f, 12.0f, 999.99895f },
        { "-24 semitones quarters", 4000.0f, -24.0f, 1000.0f },
        { "far above stops at 12428.848 Hz", 1000.0f, 300.0f, 12428.848f },
        { "a setting above the ceiling stops there too", 20000.0f, 0.0f, 12428.848f },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto modulated = makeSingle({ c.freqHz, lp4 });
        modulated->setInputValue(1, c.semitones);
        // The same cutoff by another path: only the float rounding of the target differs.
        EXPECT_NEAR(gainDb(*modulated, c.equivalentHz), singleGainDb({ c.equivalentHz, lp4 }, c.equivalentHz), 0.01);
    }
}

TEST(LadderFilters, EconomyModeKeepsTheResponse)
{
    struct Case
    {
        const char* name;
        // Takes the economy flag so that both renders of a case share every other setting.
        std::function<std::unique_ptr<ModuleHarness>(int econ)> make;
        double frequencyHz;
    };
    const Case cases[] = {
        { "single LP 4P pass band", [](int e) { return makeSingle({ 2000.0f, lp4 }, e); }, 300.0 },
        { "single LP 4P corner", [](int e) { return makeSingle({ 2000.0f, lp4 }, e); }, 2000.0 },
        { "single LP 4P stop band", [](int e) { return makeSingle({ 2000.0f, lp4 }, e); }, 6000.0 },
        { "single HP 2P pass band", [](int e) { return makeSingle({ 300.0f, hp2 }, e); }, 3000.0 },
        { "single LP 4P resonant corner", [](int e) { return makeSingle({ 2000.0f, lp4, 3.0f }, e); }, 2000.0 },
        { "dual serial", [](int e) { return makeDual({ 2000.0f, lp4 }, { 500.0f, hp2 }, 0.0f, e); }, 1000.0 },
        { "dual parallel", [](int e) { return makeDual({ 500.0f, lp2 }, { 3000.0f, hp4 }, 1.0f, e); }, 250.0 },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Half the rate, two ladder steps per sample with the same coefficients: the response
        // changes only by the half-rate sampling of the input, well under half a decibel.
        EXPECT_NEAR(gainDb(*c.make(1), c.frequencyHz), gainDb(*c.make(0), c.frequencyHz), 0.5);
    }
}

TEST(DualFilter, SerialMultipliesTheResponsesAndParallelAveragesThem)
{
    struct Case
    {
        const char* name;
        Ladder first, second;
        float serialParallel;
        double frequencyHz;
        // Combines the gains that two separate single filters show at this frequency. Measuring
        // them, and not using the analytic formula, cancels the deviations of the discrete stages
        // and allows the tight 0.1 dB tolerance.
        std::function<double(double firstDb, double secondDb)> expectedDb;
    };
    // Multiplied gains add in decibels: two LP 4P at twice their cutoff give about -28 dB each and
    // -56 dB together.
    const auto product = [](double a, double b) { return a + b; };
    const auto same = [](double a, double) { return a; };
    // Averaging with a silent partner halves the gain, a loss of 6.02 dB. This holds only while
    // the second ladder contributes next to nothing, as an HP 4P at 8 kHz does for a 50 Hz tone.
    const auto firstHalved = [](double a, double) { return a - 20.0 * std::log10(2.0); };
    const Case cases[] = {
        { "serial LP 4P twice", { 1000.0f, lp4 }, { 1000.0f, lp4 }, 0.0f, 2000.0, product },
        { "serial LP 4P into HP 4P", { 2000.0f, lp4 }, { 500.0f, hp4 }, 0.0f, 1000.0, product },
        { "serial BP 2P into LP 2P", { 1000.0f, bp2 }, { 3000.0f, lp2 }, 0.0f, 3000.0, product },
        { "0.999 is serial", { 1000.0f, lp4 }, { 1000.0f, lp4 }, 0.999f, 2000.0, product },
        { "parallel alike sounds like one", { 1000.0f, lp4 }, { 1000.0f, lp4 }, 1.0f, 2000.0, same },
        { "parallel alike, pass band", { 1000.0f, hp2 }, { 1000.0f, hp2 }, 1.0f, 8000.0, same },
        { "parallel low-pass beside a far high-pass", { 300.0f, lp4 }, { 8000.0f, hp4 }, 1.0f, 50.0, firstHalved },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const double expected = c.expectedDb(singleGainDb(c.first, c.frequencyHz), singleGainDb(c.second, c.frequencyHz));
        // The dual filter saturates its resonance path through tanh instead of the rational curve;
        // at the lowest resonance that changes the response by hundredths of a decibel.
        EXPECT_NEAR(gainDb(*makeDual(c.first, c.second, c.serialParallel), c.frequencyHz), expected, 0.1);
    }
}

TEST(LadderFilters, SingleRestartsOnASwitchWhileDualKeepsItsMemory)
{
    struct Case
    {
        const char* name;
        std::function<std::unique_ptr<ModuleHarness>()> make;
        bool restarts;
    };
    const Case cases[] = {
        { "single filter", [] { return makeSingle({ 1500.0f, lp4, 2.0f }); }, true },
        { "dual filter serial", [] { return makeDual({ 1500.0f, lp4, 2.0f }, { 900.0f, bp2 }, 0.0f); }, false },
        { "dual filter parallel", [] { return makeDual({ 1500.0f, lp4, 2.0f }, { 900.0f, bp2 }, 1.0f); }, false },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto fresh = c.make();
        auto uninterrupted = c.make();
        auto switched = c.make();
        const std::vector<float> firstSound = renderWith(*switched, testSignal, 6400);
        // Shows first that equal rigs render equal samples, which the later comparisons depend on.
        // It also brings the uninterrupted rig to sample 6400, level with the switched one, so
        // this render must come before the comparison at the end.
        EXPECT_EQ(renderWith(*uninterrupted, testSignal, 6400), firstSound);
        // Off and on follow each other with no block rendered in between, so any difference comes
        // from the switch itself and not from time spent switched off.
        switched->module().setModuleOnOff(0);
        switched->module().setModuleOnOff(1);
        // The harness counts samples from its creation: the fresh filter hears the same input the
        // switched one hears after the switch.
        const auto later = [](long long n) { return testSignal(n + 6400); };
        const std::vector<float> afterSwitch = renderWith(*switched, testSignal, 6400);
        if (c.restarts)
        {
            // Equality from the first sample on means that everything shaping the output began
            // anew, cutoff glides included.
            EXPECT_EQ(afterSwitch, renderWith(*fresh, later, 6400));
        }
        else
        {
            EXPECT_EQ(afterSwitch, renderWith(*uninterrupted, testSignal, 6400));
        }
    }
}

TEST(LadderFilters, HostileInputAndSettingsLeaveTheFilterFinite)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    // Replaces two neighbouring samples, one at an even and one at an odd index, so that
    // processing at half the rate still meets a bad value. About 19000 ordinary samples follow,
    // enough for a NaN stuck in the filter memory to show.
    const auto withGlitch = [](float glitch) {
        return [glitch](long long n) { return n == 1000 || n == 1001 ? glitch : testSignal(n); };
    };
    struct Case
    {
        const char* name;
        std::function<std::unique_ptr<ModuleHarness>()> make;
        std::function<float(long long)> input;
        std::function<std::unique_ptr<ModuleHarness>()> sameAs; // null: finite only
    };
    const Case cases[] = {
        { "single, NaN input samples", [] { return makeSingle({ 1000.0f, lp4, 3.0f }); }, withGlitch(nan), nullptr },
        { "single, infinite input samples", [] { return makeSingle({ 1000.0f, hp4, 3.0f }); }, withGlitch(infinity), nullptr },
        { "single, economy, NaN input", [] { return makeSingle({ 1000.0f, lp4, 3.0f }, 1); }, withGlitch(nan), nullptr },
        { "single, type 9 is the last row", [] { return makeSingle({ 1000.0f, 9 }); }, testSignal, [] { return makeSingle({ 1000.0f, hp4 }); } },
        { "single, type -3 is the first row", [] { return makeSingle({ 1000.0f, -3 }); }, testSignal, [] { return makeSingle({ 1000.0f, lp2 }); } },
        { "single, NaN type is the first row",
          [=] {
              auto rig = makeSingle({ 1000.0f, lp2 });
              // Set after construction because Ladder::type is an int and cannot carry a NaN.
              rig->setParameter(SingleFilterConfig::filterType, nan);
              return rig;
          },
          testSignal, [] { return makeSingle({ 1000.0f, lp2 }); } },
        { "single, NaN cutoff", [=] { return makeSingle({ nan, lp4 }); }, testSignal, nullptr },
        { "single, NaN resonance", [=] { return makeSingle({ 1000.0f, lp4, nan }); }, testSignal, nullptr },
        { "single, NaN cutoff input",
          [=] {
              auto rig = makeSingle({ 1000.0f, lp4 });
              // A NaN on the cutoff input is expected to act like no modulation at all, hence the
              // comparison with an unmodulated rig.
              rig->setInputValue(1, nan);
              return rig;
          },
          testSignal, [] { return makeSingle({ 1000.0f, lp4 }); } },
        { "single at a 16 kHz rate, cutoff past Nyquist", [] { return makeSingle({ 12000.0f, lp4, 4.1f }, 0, 16000.0); }, testSignal, nullptr },
        { "single at a 16 kHz rate, economy", [] { return makeSingle({ 12000.0f, hp2, 4.1f }, 1, 16000.0); }, testSignal, nullptr },
        { "dual serial, NaN input", [] { return makeDual({ 1000.0f, lp4, 3.0f }, { 500.0f, hp2, 3.0f }, 0.0f); }, withGlitch(nan), nullptr },
        { "dual parallel, NaN input", [] { return makeDual({ 1000.0f, lp4, 3.0f }, { 500.0f, hp2, 3.0f }, 1.0f); }, withGlitch(nan), nullptr },
        { "dual serial economy, NaN input", [] { return makeDual({ 1000.0f, bp4, 3.0f }, { 500.0f, lp2, 3.0f }, 0.0f, 1); }, withGlitch(nan), nullptr },
        { "dual parallel economy, infinite input", [] { return makeDual({ 1000.0f, bp4, 3.0f }, { 500.0f, lp2, 3.0f }, 1.0f, 1); }, withGlitch(infinity), nullptr },
        { "dual, types outside the rows", [] { return makeDual({ 1000.0f, 42 }, { 500.0f, -1 }, 0.0f); }, testSignal,
          [] { return makeDual({ 1000.0f, hp4 }, { 500.0f, lp2 }, 0.0f); } },
        { "dual, NaN cutoffs", [=] { return makeDual({ nan, lp4 }, { nan, hp4 }, 1.0f); }, testSignal, nullptr },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto rig = c.make();
        const std::vector<float> out = renderWith(*rig, c.input, 20000);
        // Covers the glitch samples themselves as well as what follows. A failure ends the whole
        // test here, since a peak or an equality check means little once the output holds a NaN.
        ASSERT_TRUE(probes::allFinite(out));
        // The input peaks at 0.45; even full resonance keeps the ladder within a few times that.
        EXPECT_LT(probes::peak(out), 5.0f);
        if (c.sameAs)
        {
            // Being finite is not enough for these cases: the odd setting must produce exactly the
            // sound of the valid setting it falls back to.
            EXPECT_EQ(out, renderWith(*c.sameAs(), c.input, 20000));
        }
    }
}
