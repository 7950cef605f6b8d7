#pragma once

#include "Configs/GeneratedConfigs/FuzzDistortionConfig.h"
#include "Modules/GeneratedModuleLibrary/Identifiers/FuzzDistortionIdentifier.h"
#include "Modules/DriveEffect.h"

/** The fuzz insert effect: the drive stage with a symmetric clip of the driven signal to
    -0.28..0.28. Pins, parameters and ownership as DriveEffect. */
class FuzzDistortion : public DriveEffect<FuzzDistortionIdentifier, FuzzDistortionConfig>
{
public:
    static constexpr float lowestDriven = -0.28f;
    static constexpr float highestDriven = 0.28f;

    FuzzDistortion() noexcept : DriveEffect(lowestDriven, highestDriven) {}
};
