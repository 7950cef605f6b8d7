/*
 * Sends each stereo channel through a chain of first-order all-pass stages and mixes a tap of that
 * chain with the dry input. Once per block, processModule reads the parameters, advances one
 * oscillator, converts the swept frequency into stage coefficients and runs processChannel for
 * left and right. Both channels share the sweep and the mix gains, but each keeps its own stage
 * memories and feedback. Order matters: the inputs, mix gains and coefficients must be ready
 * before the channels run.
 */
#include "Modules/Phaser.h"

#include "Misc/ValueCurves.h"
#include "Modules/GeneratedModuleLibrary/Modules/ModuleCreationFunctions.h"
#include "Modules/SignalGuards.h"

#include <cmath>

namespace
{
enum Parameter
{
    inputMix = PhaserConfig::inputMix,
    lfoShape = PhaserConfig::lfoShape,
    amountParameter = PhaserConfig::amount,
    sweepStartParameter = PhaserConfig::sweepStart,
    resonanceParameter = PhaserConfig::resonance,
    rateParameter = PhaserConfig::rate,
    numStages = PhaserConfig::numStages,
    hostSync = PhaserConfig::hostSync,
    outputVol = PhaserConfig::outputVol
};
enum Pin
{
    mixPin = 2,
    volumePin,
    sweepStartPin,
    amountPin,
    ratePin
};

constexpr float lowestResonance = 0.0001f;
constexpr float highestResonance = 0.98f;
constexpr float lowestSweepHz = 6.0f;
constexpr float highestSweepHz = 18000.0f;
// Semitones of sweep at full amount and full oscillator swing.
constexpr float sweepSemitones = 72.0f;
// Input scaling of both the dry and the effect path.
constexpr double inputScale = 0.55;
// -2/3 as the stage update is written: the state moves by k times this share of its inputs.
constexpr double stageShare = -1000.0 * 0.0006666666595265269;

/** Soft saturation u (u^2 + 27) / (9 u^2 + 27): linear near 0, tending to u / 9 for large u. */
inline float saturate(float u) noexcept
{
    const float u2 = u * u;
    return u * (u2 + 27.0f) / (9.0f * u2 + 27.0f);
}
} // namespace

void Phaser::initalizeInternal()
{
    clearOutputs();
    dryWet.reset();
    for (Channel& channel : channels)
        channel = Channel {};
    sinePhase = 0.0f;
    squarePhase = 0.0f;
    squareValue = 1.0f;
    rampPhase = 0.0f;
}

// Advances the chosen oscillator by n samples and returns a single value for the whole block.
// Shape 1 is a sine within about -0.5..0.5, 3 a square of -1 or 1, 5 a ramp, and other shapes give
// 0. Only the chosen shape's phase moves; the others wait where they stopped.
float Phaser::oscillatorValue(float shape, float rateHz, int n) noexcept
{
    if (shape == 1.0f)
    {
        float omega = static_cast<float>(static_cast<double>(rateHz * twoPiFloat) * inverseSampleRate);
        // An infinite or NaN step would spoil the stored phase for all later blocks, so the sine
        // stands still instead.
        if (!std::isfinite(omega))
            omega = 0.0f;
        // Two-term sine recursion over the block, seeded from the stored phase.
        const float c2 = static_cast<float>(2.0 * std::cos(omega));
        // Seeding with the sines one and two steps back makes the first pass yield sin(sinePhase)
        // itself. The last pass yields the sine at n - 1 steps, and the stored phase at n steps
        // lets the next block follow on.
        float ya = std::sin(sinePhase - omega);
        float yb = std::sin(sinePhase - 2.0f * omega);
        float phase = reducedRadians(sinePhase);
        float y = 0.0f;
        for (int i = 0; i < n; ++i)
        {
            y = c2 * ya - yb;
            yb = ya;
            ya = y;
            phase += omega;
        }
        sinePhase = phase;
        return n < 1 ? 0.0f : 0.5f * y;
    }
    // Cycles covered by the block: 2 Hz over 64 samples at 48 kHz gives about 0.00267.
    const float delta = static_cast<float>(static_cast<double>(rateHz) * n * inverseSampleRate);
    if (shape == 3.0f)
    {
        // One sign change per phase cycle: the square's period is two cycles of the rate.
        if (advanceCycles(squarePhase, delta))
            squareValue = -squareValue;
        return squareValue;
    }
    if (shape == 5.0f)
    {
        advanceCycles(rampPhase, delta);
        return rampPhase;
    }
    return 0.0f;
}

// Runs one channel through the stages and writes its mixed output. tapStage counts from 1 and
// chooses the stage that is heard; the feedback comes from the last stage whatever the tap.
template <bool saturatingSecondStage>
void Phaser::processChannel(Channel& channel, const float* input, float* output, int n, double k1, double k2,
                            float resonance, int tapStage) noexcept
{
    const float wet = dryWet.wetGain;
    const double volume = dryWet.smoothedVolume;
    const double dry = dryWet.dryGain;
    double* s = channel.state;
    double* h = channel.previousInput;
    float feedback = channel.feedback;

    for (int i = 0; i < n; ++i)
    {
        const double x = inputScale * input[i];
        double y[numberOfStages];

        // Each stage adds its previous input, present input and state, so h[0] may be overwritten
        // only after this sum.
        const float u1 = static_cast<float>((h[0] + x + s[0]) * stageShare);
        s[0] += k1 * saturate(u1);
        h[0] = x;
        // The feedback is the last stage's output from the previous sample, since this sample's is
        // not known yet. It is saturated and enters after the first stage.
        y[0] = s[0] + x - saturate(feedback * resonance);

        for (int j = 1; j < numberOfStages; ++j)
        {
            const double u = (h[j] + y[j - 1] + s[j]) * stageShare;
            if (saturatingSecondStage && j == 1)
                s[j] += k2 * saturate(static_cast<float>(u));
            else
                s[j] += k2 * u;
            h[j] = y[j - 1];
            y[j] = s[j] + y[j - 1];
        }
        feedback = static_cast<float>(y[numberOfStages - 1]);

        const float tap = static_cast<float>(y[tapStage - 1]);
        // The dry part uses the scaled x rather than the raw input, which keeps it level with the
        // effect path.
        output[i] = static_cast<float>(static_cast<double>(wet * tap) * volume + dry * x);
    }
    channel.feedback = feedback;
}

void Phaser::processModule()
{
    // A switch restarts everything here: outputs, mix smoothing, stage memories and oscillator
    // phases.
    if (takeSwitchRequest())
        initalizeInternal();
    if (config == nullptr)
        return;
    sumInputs();

    float resonance = config->mapped(resonanceParameter);
    // Written as a negation so that NaN also falls to the lower limit.
    if (!(resonance > lowestResonance))
        resonance = lowestResonance;
    float rate = config->mapped(rateParameter);
    // With host sync the unmapped parameter selects a tempo division and replaces the rate in
    // hertz. The rate modulation below still applies, so 12 semitones double a synced rate too.
    if (config->mapped(hostSync) == 1.0f)
        rate = TempoDivision::rateHz(config->unmapped(rateParameter), TempoDivision::modulationRows, getCurrentBpm());
    if (resonance > highestResonance)
        resonance = highestResonance;

    dryWet.update(config->mapped(inputMix), value(mixPin), config->mapped(outputVol), value(volumePin));

    rate *= semitonesToRatio(value(ratePin));
    const float sweepStartHz = config->mapped(sweepStartParameter) * (1.0f + value(sweepStartPin));
    const float amount = config->mapped(amountParameter) * (1.0f + value(amountPin));

    const int n = samplesPerRender;
    const float lfo = oscillatorValue(config->mapped(lfoShape), rate, n);

    // At amount 1 the sine's peak of 0.5 gives 36 semitones, raising a start of 200 Hz to 1600 Hz;
    // its trough lowers it to 25 Hz.
    float sweepHz = sweepStartHz * semitonesToRatio(sweepSemitones * lfo * amount);
    if (!(sweepHz > lowestSweepHz))
        sweepHz = lowestSweepHz;
    if (sweepHz > highestSweepHz)
        sweepHz = highestSweepHz;
    sweepHz = cutoffBelowNyquistHz(sweepHz, sampleRate);

    if (n < 1)
        return;

    // g = 1 - exp(A) by the fifth-order series, Horner's rule in single precision.
    const float a = static_cast<float>(-6.283185307179586 * sweepHz / sampleRate);
    // The nested form equals 120 exp(a), and the factor below is -1/120. For a = -0.1 the series
    // is about 108.58 and g about 0.0952.
    const float series = ((((a + 5.0f) * a + 20.0f) * a + 60.0f) * a + 120.0f) * a + 120.0f;
    const float g = 1.0f + series * -0.00833333283662796f;
    // The stage share of about 2/3 turns 1.5 g into g for small signals, and 1.35 g into 0.9 g, so
    // the later stages turn over slightly lower than the first.
    const double k1 = 1.5 * g;
    const double k2 = 1.35 * g;

    const float stages = config->mapped(numStages);
    // Fractions are cut off, so 3.7 taps stage 3. Values below 1, from 6 up, or NaN tap the last
    // stage.
    const int tapStage = stages >= 1.0f && stages < 6.0f ? static_cast<int>(stages) : numberOfStages;

    // Only the left channel saturates in its second stage.
    processChannel<true>(channels[0], inputLeft, outputLeft, n, k1, k2, resonance, tapStage);
    processChannel<false>(channels[1], inputRight, outputRight, n, k1, k2, resonance, tapStage);

    // A NaN that came in would stay in the stages for good: that channel starts again from silence.
    float* outputs[2] = { outputLeft, outputRight };
    for (int c = 0; c < 2; ++c)
    {
        Channel& channel = channels[c];
        bool broken = SignalGuards::isBroken(channel.feedback);
        for (int j = 0; j < numberOfStages; ++j)
            broken |= SignalGuards::anyBroken(channel.state[j], channel.previousInput[j]);
        // The block's output is silenced along with the memories because it may already hold the
        // bad values. The other channel plays on.
        if (broken)
        {
            channel = Channel {};
            cleanBuffer(outputs[c]);
        }
    }
}

ModuleBase* createModulePhaser()
{
    auto* module = new Phaser();
    module->initalizeInternal();
    return module;
}
