#pragma once

#include "Configs/GeneratedConfigs/OverDriveConfig.h"
#include "Modules/GeneratedModuleLibrary/Identifiers/OverDriveIdentifier.h"
#include "Modules/DriveEffect.h"

/** The overdrive insert effect: the drive stage with an asymmetric clip of the driven signal to
    -0.1..0.6; the output high-pass removes the offset the asymmetry leaves. Pins, parameters and
    ownership as DriveEffect. */
class OverDrive : public DriveEffect<OverDriveIdentifier, OverDriveConfig>
{
public:
    static constexpr float lowestDriven = -0.1f;
    static constexpr float highestDriven = 0.6f;

    OverDrive() noexcept : DriveEffect(lowestDriven, highestDriven) {}
};
