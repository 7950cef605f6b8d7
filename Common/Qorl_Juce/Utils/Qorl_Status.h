#pragma once

/** Status codes: operations return 0 for success and one of these on failure. */
namespace QorlStatus
{
constexpr int ok = 0;
constexpr int nullListener = -10200;
constexpr int nullArgument = -10203;
constexpr int negativeModuleParameterId = -10204;
constexpr int controllerRangeOutsideUnit = -10205;
constexpr int controllerNumberAbove127 = -10206;
constexpr int messageNotHandled = -10207;
constexpr int noControllerMapping = -10208;
constexpr int mappingTypeOutOfRange = -10209;
constexpr int oscPortNotAvailable = -10211;
constexpr int invalidPostingMode = -10214;
constexpr int oscServerStarted = -10215;
constexpr int indexOutOfRange = -10991;
constexpr int layerOutOfRange = -10993;
// The program's own codes for files and stored documents.
constexpr int fileNotReadable = -10300;
constexpr int fileNotWritable = -10301;
constexpr int nameRefused = -10302;
constexpr int badDocument = -10303;
constexpr int badNumber = -10304;
constexpr int noSuchPreset = -10305;
} // namespace QorlStatus
