#pragma once

// What the master-effect tests share: the seven kinds with settings that make each of them sound,
// a harness set up the way the effect voice runs them (device rate, 32-sample blocks), and a few
// test signals.

#include "Configs/GeneratedConfigs/ChorusConfig.h"
#include "Configs/GeneratedConfigs/DoubleEchoConfig.h"
#include "Configs/GeneratedConfigs/EchoConfig.h"
#include "Configs/GeneratedConfigs/PannerConfig.h"
#include "Configs/GeneratedConfigs/PhaserConfig.h"
#include "Configs/GeneratedConfigs/PingPongEchoConfig.h"
#include "Configs/GeneratedConfigs/ReverbConfig.h"
#include "Modules/GeneratedModuleLibrary/ModuleKinds.h"
#include "Support/ModuleHarness.h"

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace mastereffects
{
constexpr int phaserKind = ModuleKind::phaser;
constexpr int reverbKind = ModuleKind::reverb;
constexpr int echoKind = ModuleKind::echo;
constexpr int doubleEchoKind = ModuleKind::doubleEcho;
constexpr int pingPongEchoKind = ModuleKind::pingPongEcho;
constexpr int chorusKind = ModuleKind::chorus;
constexpr int pannerKind = ModuleKind::panner;
constexpr double pi = 3.14159265358979323846;

/** One parameter as the sound writes it: mapped and normalised value. */
struct Setting
{
    int index;
    float mapped;
    float normalised = 0.0f;
};

/** A kind, the parameters that make it sound with a long tail, and where its mix and volume are. */
struct EffectCase
{
    std::string name;
    int kind;
    std::vector<Setting> settings;
    int outputVolParameter;
    /** The dry path's scale (the phaser scales its whole input by 0.55, in double). */
    double dryScale = 1.0;
};

inline const std::vector<EffectCase>& allEffects()
{
    static const std::vector<EffectCase> cases {
        { "Phaser",
          phaserKind,
          { { PhaserConfig::lfoShape, 1.0f },
            { PhaserConfig::amount, 0.8f },
            { PhaserConfig::sweepStart, 300.0f },
            { PhaserConfig::resonance, 0.9f },
            { PhaserConfig::rate, 0.5f },
            { PhaserConfig::numStages, 6.0f } },
          8,
          0.55 },
        { "Reverb",
          reverbKind,
          { { ReverbConfig::predelay, 0.02f },
            { ReverbConfig::diffuse, 0.7f },
            { ReverbConfig::size, 0.9f },
            { ReverbConfig::lowCut, 20.0f },
            { ReverbConfig::highCut, 8000.0f },
            { ReverbConfig::inputLowCut, 20.0f },
            { ReverbConfig::inputHighCut, 12000.0f } },
          6 },
        { "Echo",
          echoKind,
          { { EchoConfig::lowCut, 20.0f },
            { EchoConfig::highCut, 12000.0f },
            { EchoConfig::echoTime, 0.15f },
            { EchoConfig::feedback, 0.9f } },
          6 },
        { "DoubleEcho",
          doubleEchoKind,
          { { DoubleEchoConfig::time1, 0.15f },
            { DoubleEchoConfig::time2, 0.2f },
            { DoubleEchoConfig::feedback, 0.9f },
            { DoubleEchoConfig::lowCut, 20.0f },
            { DoubleEchoConfig::highCut, 12000.0f } },
          7 },
        { "PingPongEcho",
          pingPongEchoKind,
          { { PingPongEchoConfig::pongTime, 0.15f },
            { PingPongEchoConfig::pingTime, 0.1f },
            { PingPongEchoConfig::feedback, 0.9f },
            { PingPongEchoConfig::lowCut, 20.0f },
            { PingPongEchoConfig::highCut, 12000.0f } },
          7 },
        { "Chorus",
          chorusKind,
          { { ChorusConfig::rate, 0.8f },
            { ChorusConfig::depth, 0.5f },
            { ChorusConfig::modShape, 0.0f },
            { ChorusConfig::feedback, 0.9f },
            { ChorusConfig::delayTime, 0.01f },
            { ChorusConfig::spread, 0.5f } },
          8 },
        { "Panner", pannerKind, { { PannerConfig::pan, 0.8f } }, 2 },
    };
    return cases;
}

/** A harness for `kind` at `rateHz` with the effect voice's 32-sample blocks. */
inline std::unique_ptr<ModuleHarness> makeEffect(int kind, double rateHz)
{
    auto harness = std::make_unique<ModuleHarness>(kind, rateHz);
    harness->module().samplesPerRender = 32;
    return harness;
}

/** A harness for the case with its settings, `mix` as InputMix and `volume` as OutputVol. */
inline std::unique_ptr<ModuleHarness> makeEffect(const EffectCase& effect, double rateHz, float mix, float volume = 1.0f)
{
    auto harness = makeEffect(effect.kind, rateHz);
    for (const Setting& s : effect.settings)
        harness->setParameter(s.index, s.mapped, s.normalised);
    harness->setParameter(0, mix);
    harness->setParameter(effect.outputVolParameter, volume);
    return harness;
}

/** Deterministic white noise in -amplitude..amplitude (its own generator per call of the factory). */
inline std::function<float(long long)> noise(float amplitude, unsigned seed = 12345u)
{
    auto state = std::make_shared<unsigned>(seed);
    return [state, amplitude](long long) {
        *state = *state * 1664525u + 1013904223u;
        return amplitude * (static_cast<float>(*state >> 8) / 8388608.0f - 1.0f);
    };
}

inline std::function<float(long long)> sine(double frequencyHz, double rateHz, float amplitude = 1.0f)
{
    return [=](long long n) { return amplitude * static_cast<float>(std::sin(2.0 * pi * frequencyHz * n / rateHz)); };
}

/** A 1 kHz tone burst of 10 ms under a Hann window, starting at sample `start`. */
inline std::function<float(long long)> burst(long long start, double rateHz)
{
    const long long length = static_cast<long long>(0.01 * rateHz);
    return [=](long long n) {
        if (n < start || n >= start + length)
            return 0.0f;
        const double t = static_cast<double>(n - start);
        const double window = 0.5 - 0.5 * std::cos(2.0 * pi * t / static_cast<double>(length));
        return static_cast<float>(window * std::sin(2.0 * pi * 1000.0 * t / rateHz));
    };
}

inline std::function<float(long long)> impulseAt(long long start)
{
    return [start](long long n) { return n == start ? 1.0f : 0.0f; };
}

/** Index of the largest magnitude in x[from, to). */
inline long long loudestSample(const std::vector<float>& x, size_t from = 0, size_t to = 0)
{
    if (to == 0 || to > x.size())
        to = x.size();
    size_t best = from;
    for (size_t i = from; i < to; ++i)
        if (std::fabs(x[i]) > std::fabs(x[best]))
            best = i;
    return static_cast<long long>(best);
}
} // namespace mastereffects
