#pragma once

// The four-stage ladder low-pass of the note voice's filters: its state, one step, the response
// rows that mix its input and stage outputs, and the per-block limits of its settings. The single
// and the dual filter run it; the closed forms (saturation curve, compensation, step gain) are in
// LadderFormulas.h. Everything here is pure or works on state the caller owns; real-time safe.

#include "Modules/LadderFormulas.h"
#include "Modules/SignalGuards.h"
#include "Modules/VectorMath.h"

#include <cmath>

namespace LadderCore
{
/** Weights of the ladder input u and the stage outputs s1..s4 for each response, in the order the
    editor labels them: "LP 2P", "BP 2P", "HP 2P", "LP 4P", "BP 4P", "HP 4P". The rows are the
    binomial expansions of the low-, band- and high-pass transfer functions of two or four poles. */
inline constexpr int responseCount = 6;
inline constexpr float responseTable[responseCount][5] = {
    { 0.0f, 0.0f, 1.0f, 0.0f, 0.0f },  { 0.0f, 2.0f, -2.0f, 0.0f, 0.0f },  { 1.0f, -2.0f, 1.0f, 0.0f, 0.0f },
    { 0.0f, 0.0f, 0.0f, 0.0f, 1.0f },  { 0.0f, 0.0f, 4.0f, -8.0f, 4.0f },  { 1.0f, -4.0f, 6.0f, -4.0f, 1.0f },
};

/** Highest smoothed cutoff in Hz, whatever the modulation adds. */
inline constexpr double highestCutoffHz = 12428.8477;
/** Lowest cutoff target in Hz, whatever the modulation takes away (the row starts at 6.875 Hz):
    at 0 Hz and below the step gain stops or turns negative and the stages grow without bound. */
inline constexpr double lowestCutoffHz = 1.0;
inline constexpr float lowestResonance = 0.0001f;
inline constexpr float highestResonance = 4.1f;

/** The row for a filter-type parameter, truncated to a whole number. Values outside the table
    (from presets or OSC) are held to its first or last row; NaN gives the first. */
[[nodiscard]] inline const float* responseWeights(float filterType) noexcept
{
    if (!(filterType >= 0.0f))
        return responseTable[0];
    if (filterType >= static_cast<float>(responseCount - 1))
        return responseTable[responseCount - 1];
    return responseTable[static_cast<int>(filterType)];
}

/** Resonance times (1 + modulation): a negative product (or NaN) becomes the lowest resonance, a
    product above the highest is held there. A zero product stays zero. */
[[nodiscard]] inline float limitedResonance(float resonance, float modulation) noexcept
{
    float r = resonance * (modulation + 1.0f);
    if (!(r >= 0.0f))
        r = lowestResonance;
    if (r > highestResonance)
        r = highestResonance;
    return r;
}

/** The rate of the ladder's steps at which the ceiling of highestCutoffHz is tuned (the note
    voices' rate at a 44.1 kHz device rate). */
inline constexpr double ceilingStepRateHz = 88200.0;

/** A smoothed cutoff held at or below highestCutoffHz and, when the ladder steps slower than
    ceilingStepRateHz (low device rates), at the same share of its step rate, far below the Nyquist
    frequency: beyond that share the stages amplify near the Nyquist frequency and full resonance
    turns the ladder unstable. The steps run at `rateHz`, twice that in economy mode. */
[[nodiscard]] inline double limitedCutoffHz(double cutoffHz, double rateHz, bool economy) noexcept
{
    const double stepRateHz = economy ? 2.0 * rateHz : rateHz;
    const double highestHz = stepRateHz < ceilingStepRateHz ? highestCutoffHz * (stepRateHz / ceilingStepRateHz) : highestCutoffHz;
    return cutoffHz > highestHz ? highestHz : cutoffHz;
}

/** Target of the step gain for a cutoff in Hz at the module's rate (stepGainTarget), or for their
    quotient `share`. In economy mode the ladder steps twice per sample at half the rate, so it
    takes the coefficients of the full rate. */
[[nodiscard]] inline double stepGainTargetOfShare(double share, bool economy) noexcept
{
    return economy ? LadderFormulas::stepGain(static_cast<float>(0.5 * share), static_cast<float>(0.25 * share))
                   : LadderFormulas::stepGain(static_cast<float>(share), static_cast<float>(0.5 * share));
}
[[nodiscard]] inline double stepGainTarget(double cutoffHz, double rateHz, bool economy) noexcept
{
    return stepGainTargetOfShare(cutoffHz / rateHz, economy);
}

/** The settings of one ladder for one block. `weights` points into responseTable. */
struct Settings
{
    double resonance = 0.0;
    double compensation = 1.0;
    const float* weights = responseTable[0];
};

/** The saturation of the resonance path: the rational curve, or the engine's own tanh
    (VectorMath.h), the same at every kernel level. */
enum class FeedbackCurve
{
    rational,
    libraryTanh
};

/** The memory of one ladder: feedback value, four stage outputs, stage 4 of the step before. */
struct Ladder
{
    double feedback = 0.0;
    double s1 = 0.0, s2 = 0.0, s3 = 0.0, s4 = 0.0;
    double previousS4 = 0.0;

    /** True when a stage has gone non-finite or run away; the ladder then starts again from
        silence (Ladder {}). */
    [[nodiscard]] bool isBroken() const noexcept
    {
        return SignalGuards::anyBroken(feedback, s1, s2, s3, s4, previousS4);
    }

    /** One step on input `x` with step gain `gain`; returns the response mix. A non-finite input
        or ladder input counts as silence, so the memory stays finite. */
    template <FeedbackCurve curve>
    float step(const Settings& settings, double gain, double x) noexcept
    {
        using LadderFormulas::rationalTanh;
        constexpr double scale = LadderFormulas::stageScale;
        if (!std::isfinite(x))
            x = 0.0;
        double u = x - settings.resonance * settings.compensation * (feedback - 0.5 * x);
        if (!std::isfinite(u))
            u = 0.0;
        // Only the first stage saturates; stages 2 to 4 are linear.
        s1 = s1 + gain * static_cast<double>(rationalTanh(static_cast<float>(scale * u)) - rationalTanh(static_cast<float>(scale * s1)));
        s2 = s2 + gain * (scale * s1 - scale * s2);
        s3 = s3 + gain * (scale * s2 - scale * s3);
        s4 = s4 + gain * (scale * s3 - scale * s4);
        // The feedback acts on the next step.
        const double drive = (previousS4 + s4) / 2.0 - 0.1;
        if constexpr (curve == FeedbackCurve::rational)
            feedback = rationalTanh(static_cast<float>(drive));
        else
            feedback = VectorMath::tanh(drive);
        previousS4 = s4;
        const float* w = settings.weights;
        return static_cast<float>(w[0] * u + w[1] * s1 + w[2] * s2 + w[3] * s3 + w[4] * s4);
    }
};
} // namespace LadderCore
