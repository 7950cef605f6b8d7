#pragma once

/** The catalogue row of one parameter: its names, unit, curve, range and owner.

    A plain record, copied freely. The texts are never owned by the record: they point at characters
    of static storage duration (the catalogue's literals), so a copy costs nothing, filling a row
    never allocates, and a text pointer taken from a row (the OSC path travels as a message's
    `pointerValue`) stays valid for the life of the program, after the row itself is gone. The
    texts are never null; a fresh row holds five empty texts and zero numbers until
    ParameterInfoBaseInterface::getParameterInfo fills it. */
struct ParameterInfo
{
    const char* shortName = "";    ///< host name, e.g. "ADSR1 Attack"
    const char* unitText = "";     ///< unit put after a value text, e.g. "seconds"; may be " " or ""
    const char* displayLabel = ""; ///< title over a control's value, e.g. "Attack Time"
    const char* oscPath = "";      ///< position prefix, "/", attribute name, e.g. "AdsrEnv1/Attack"
    const char* auxText = "";      ///< "None" in every catalogue row; read by nothing
    int mappingType = 0;           ///< curve of ParameterMapper::mapParameter, 0..33
    float minValue = 0.0f;         ///< lower end of the real range, or the base of the curve
    float maxValue = 0.0f;         ///< upper end of the real range, or the span of the curve
    float defaultValue = 0.0f;     ///< normalised 0..1; read by nothing
    int automatable = 0;           ///< 1: controls bracket drags with host change gestures
    float stepCount = 0.0f;        ///< whole steps of a stepped parameter; 1 means continuous
    int uniqueModuleId = 0;        ///< owning module position, 1..85
    int moduleParameterId = 0;     ///< index in the owner's config and in its kind's name table
    int moduleType = 0;            ///< layer of the owner: 0 Voice, 1 ProgramVoice, 2 ProgramEffect, 3 Synthesizer
};
