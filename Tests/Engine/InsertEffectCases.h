#pragma once

// The eight insert effects as test cases: each with settings that make its effect clearly audible,
// and small helpers to drive them through the module harness.

#include "Configs/GeneratedConfigs/CrusherConfig.h"
#include "Configs/GeneratedConfigs/FuzzDistortionConfig.h"
#include "Configs/GeneratedConfigs/MouthFilterConfig.h"
#include "Configs/GeneratedConfigs/OverDriveConfig.h"
#include "Configs/GeneratedConfigs/ParamEqConfig.h"
#include "Configs/GeneratedConfigs/PhaserFilterConfig.h"
#include "Configs/GeneratedConfigs/RingModConfig.h"
#include "Configs/GeneratedConfigs/ShelvingEqConfig.h"
#include "Modules/GeneratedModuleLibrary/Identifiers/CrusherIdentifier.h"
#include "Modules/GeneratedModuleLibrary/Identifiers/FuzzDistortionIdentifier.h"
#include "Modules/GeneratedModuleLibrary/Identifiers/MouthFilterIdentifier.h"
#include "Modules/GeneratedModuleLibrary/Identifiers/OverDriveIdentifier.h"
#include "Modules/GeneratedModuleLibrary/Identifiers/ParamEqIdentifier.h"
#include "Modules/GeneratedModuleLibrary/Identifiers/PhaserFilterIdentifier.h"
#include "Modules/GeneratedModuleLibrary/Identifiers/RingModIdentifier.h"
#include "Modules/GeneratedModuleLibrary/Identifiers/ShelvingEqIdentifier.h"
#include "Support/ModuleHarness.h"

#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

namespace insertcases
{
struct Setting
{
    int index;
    float mapped;
};

struct Effect
{
    const char* name;
    int kind;
    int volumeIndex;              // the output volume is the last parameter
    std::vector<Setting> strong;  // settings under which the effect changes the sound a lot
    std::vector<Setting> extreme; // the top of every frequency and gain the catalogue reaches
};

/** The eight effects in the order the insert slots offer them. */
inline const std::vector<Effect>& effects()
{
    static const std::vector<Effect> all = {
        { "MouthFilter",
          MouthFilterIdentifier::kind,
          5,
          { { MouthFilterConfig::shape1, 2 },
            { MouthFilterConfig::shape2, 4 },
            { MouthFilterConfig::shape3, 6 },
            { MouthFilterConfig::shapeFader, 0.3f } },
          { { MouthFilterConfig::shape1, 6 },
            { MouthFilterConfig::shape2, 1 },
            { MouthFilterConfig::shape3, 6 },
            { MouthFilterConfig::shapeFader, 1 } } },
        { "FuzzDistortion",
          FuzzDistortionIdentifier::kind,
          3,
          { { FuzzDistortionConfig::amount, 1 }, { FuzzDistortionConfig::tone, 0.5f } },
          { { FuzzDistortionConfig::amount, 1 }, { FuzzDistortionConfig::tone, 1 } } },
        { "OverDrive",
          OverDriveIdentifier::kind,
          3,
          { { OverDriveConfig::amount, 1 }, { OverDriveConfig::tone, 0.5f } },
          { { OverDriveConfig::amount, 1 }, { OverDriveConfig::tone, 1 } } },
        { "ParamEq",
          ParamEqIdentifier::kind,
          7,
          { { ParamEqConfig::band1Freq, 1000 },
            { ParamEqConfig::band1Q, 1 },
            { ParamEqConfig::band1Level, 20 },
            { ParamEqConfig::band2Freq, 5000 },
            { ParamEqConfig::band2Q, 0.3f },
            { ParamEqConfig::band2Level, -20 } },
          { { ParamEqConfig::band1Freq, 21024 },
            { ParamEqConfig::band1Q, 1 },
            { ParamEqConfig::band1Level, 20 },
            { ParamEqConfig::band2Freq, 21024 },
            { ParamEqConfig::band2Q, 0.00001f },
            { ParamEqConfig::band2Level, 20 } } },
        { "ShelvingEq",
          ShelvingEqIdentifier::kind,
          5,
          { { ShelvingEqConfig::lowFreq, 300 },
            { ShelvingEqConfig::lowLevel, 20 },
            { ShelvingEqConfig::highFreq, 3000 },
            { ShelvingEqConfig::highLevel, -20 } },
          { { ShelvingEqConfig::lowFreq, 21024 },
            { ShelvingEqConfig::lowLevel, 20 },
            { ShelvingEqConfig::highFreq, 21024 },
            { ShelvingEqConfig::highLevel, 20 } } },
        { "PhaserFilter",
          PhaserFilterIdentifier::kind,
          4,
          { { PhaserFilterConfig::phaserFreq, 800 }, { PhaserFilterConfig::res, 1 } },
          { { PhaserFilterConfig::phaserFreq, 18000 }, { PhaserFilterConfig::res, 1 } } },
        { "Crusher",
          CrusherIdentifier::kind,
          3,
          { { CrusherConfig::bitCrush, 0.85f }, { CrusherConfig::rateCrush, 1 } },
          { { CrusherConfig::bitCrush, 0.5f }, { CrusherConfig::rateCrush, 1 } } },
        { "RingMod",
          RingModIdentifier::kind,
          3,
          { { RingModConfig::sineFreq, 700 }, { RingModConfig::amount, 1 } },
          { { RingModConfig::sineFreq, 4000 }, { RingModConfig::amount, 1 } } },
    };
    return all;
}

inline void apply(ModuleHarness& harness, const std::vector<Setting>& settings)
{
    for (const Setting& s : settings)
        harness.setParameter(s.index, s.mapped);
}

/** Sets the mix, the output volume and the given settings. */
inline void configure(ModuleHarness& harness, const Effect& effect, float inputMix, float volume,
                      const std::vector<Setting>& settings)
{
    harness.setParameter(0, inputMix);
    harness.setParameter(effect.volumeIndex, volume);
    apply(harness, settings);
}

/** Deterministic white noise in -1..1, the same for every run. */
inline float noise(long long n)
{
    std::uint32_t h = static_cast<std::uint32_t>(n) * 2654435761u + 0x9e3779b9u;
    h ^= h >> 15;
    h *= 2246822519u;
    h ^= h >> 13;
    return static_cast<float>(h) / 2147483648.0f - 1.0f;
}

/** A sine of `amplitude` at `hz` for a harness running at `rateHz`. */
inline auto sine(double hz, double rateHz, float amplitude)
{
    return [=](long long n)
    { return amplitude * static_cast<float>(std::sin(6.283185307179586 * hz * static_cast<double>(n) / rateHz)); };
}

/** Blocks after which the mix law has settled: 0.995^4000 leaves 2e-9 of a step. */
constexpr int settleBlocks = 4000;
} // namespace insertcases
