#pragma once

/** One controller mapping: controller `ccNumber` moves parameter `parameterIndex` through the range
    min..max. A plain value record, copied into and out of the controller lists; trivially copyable,
    so the audio thread copies it freely. */
struct ParameterToMidiCC
{
    /** Mapping kinds. */
    static constexpr int globalMapping = 0;
    static constexpr int presetMapping = 1;

    float min = 0.0f;       ///< normalised value sent for controller value 0; 0..1
    float max = 1.0f;       ///< end of the range (controller value 128 would reach it); may be below min
    int parameterIndex = 0; ///< global parameter index 0..599
    int mappingKind = 0;    ///< globalMapping (0) or presetMapping (1)
    int ccNumber = 0;       ///< controller number 0..127
};
