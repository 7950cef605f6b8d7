#include "Modules/KeyboardFollow.h"

#include "Modules/GeneratedModuleLibrary/Modules/ModuleCreationFunctions.h"
#include "Modules/SignalGuards.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

namespace
{
constexpr int numberOfParameters = KeyboardFollowConfig::numberOfParameters;
constexpr int glide1TimeParameter = KeyboardFollowConfig::glide1Time;
constexpr int glide2TimeParameter = KeyboardFollowConfig::glide2Time;
constexpr int curve1FirstPointParameter = KeyboardFollowConfig::glide1X1;
constexpr int curve2FirstPointParameter = KeyboardFollowConfig::glide2X1;
constexpr int pitchWheelAmountParameter = KeyboardFollowConfig::pitchWheelAmount;
constexpr double highestKey = KeyboardFollow::numberOfKeys - 1;

constexpr std::array<double, KeyboardFollow::numberOfKeys> makeDefaultFollowTable()
{
    std::array<double, KeyboardFollow::numberOfKeys> table {};
    for (int key = 0; key < KeyboardFollow::numberOfKeys; ++key)
        table[static_cast<std::size_t>(key)] = (key - 60) / 48.0;
    return table;
}

/** A key or table index, already truncated, limited to 0..127; NaN counts as below the range. */
int limitToKeys(double value) noexcept
{
    if (!(value > 0.0))
        return 0;
    return value >= highestKey ? static_cast<int>(highestKey) : static_cast<int>(value);
}
} // namespace

const std::array<double, KeyboardFollow::numberOfKeys> KeyboardFollow::defaultFollowTable = makeDefaultFollowTable();

ModuleBase* createModuleKeyboardFollow()
{
    auto* module = new KeyboardFollow();
    module->initalizeInternal();
    return module;
}

KeyboardFollow::KeyboardFollow()
{
    for (int pin = 0; pin < numberOfOutputs; ++pin)
        bindOutputPin(pin, &outputs[pin]);
}

void KeyboardFollow::initalizeInternal()
{
    for (float& output : outputs)
        output = 0.0f;
    glideMemory1 = glideMemory2 = 0.0f;
    velocity = gateState = pitchWheel = 0.0f;
    note = 0;
    std::copy(defaultFollowTable.begin(), defaultFollowTable.end(), curve1);
    std::copy(defaultFollowTable.begin(), defaultFollowTable.end(), curve2);
    curvesDrawn = false;
}

void KeyboardFollow::setNoteOn(int newNote, float newVelocity, int gate)
{
    note = std::clamp(newNote, 0, numberOfKeys - 1);
    velocity = newVelocity;
    gateState = static_cast<float>(gate);
}

void KeyboardFollow::setNoteOff()
{
    gateState = 3.0f;
}

void KeyboardFollow::killVoice()
{
    gateState = 4.0f;
}

void KeyboardFollow::pitchWheelHasMoved(int value)
{
    // 0.020833333333333 is 1/48: the wheel spans one semitone either way before the bend range.
    const float centred = static_cast<float>(value / 8192.0 - 1.0);
    pitchWheel = static_cast<float>(centred * 0.020833333333333);
}

void KeyboardFollow::rebuildCurve(double* curve, const float* points) noexcept
{
    for (int segment = 0; segment < pointsPerCurve - 1; ++segment)
    {
        const float startKey = points[2 * segment];
        const float startIndex = points[2 * segment + 1];
        const float endKey = points[2 * segment + 2];
        const float endIndex = points[2 * segment + 3];
        const float dX = endKey - startKey;
        const float dY = endIndex - startIndex;
        // Points from presets or OSC reach here unchecked: a non-finite one draws nothing.
        if (!std::isfinite(dX) || !std::isfinite(dY))
            continue;
        const double steps = std::trunc(static_cast<double>(dX));
        if (dX == 0.0f || steps < 0.0)
            continue;
        const double slope = static_cast<double>(dY / dX);
        const double key0 = std::trunc(static_cast<double>(startKey));
        const double index0 = std::trunc(static_cast<double>(startIndex));

        auto draw = [&](double n) {
            const int key = limitToKeys(key0 + n);
            const int index = limitToKeys(std::trunc(n * slope) + index0);
            curve[key] = defaultFollowTable[static_cast<std::size_t>(index)];
        };

        // Steps n = 0 .. steps draw key0 + n, limited to the keys. Steps that fall below key 0 or
        // above key 127 all land on the end key and only the last of them stays, so only steps
        // inside the keyboard and that last one are drawn: at most 129 writes however far apart
        // the points are.
        const double first = std::min(steps, std::max(0.0, -key0));
        const double lastInside = std::min(steps, highestKey - key0);
        if (lastInside >= first)
        {
            const int count = static_cast<int>(std::min(highestKey, lastInside - first));
            for (int j = 0; j <= count; ++j)
                draw(first + j);
        }
        if (lastInside < steps)
            draw(steps);
    }
}

void KeyboardFollow::switchChanged(int)
{
    for (int pin = 0; pin < 4; ++pin)
        outputs[pin] = 0.0f;
}

void KeyboardFollow::processModule()
{
    if (config == nullptr)
        return;
    float parameters[numberOfParameters];
    for (int i = 0; i < numberOfParameters; ++i)
        parameters[i] = config->mapped(i);

    const float* points1 = parameters + curve1FirstPointParameter;
    const float* points2 = parameters + curve2FirstPointParameter;
    constexpr std::size_t pointBytes = sizeof(drawnPoints1);
    if (!curvesDrawn || std::memcmp(points1, drawnPoints1, pointBytes) != 0)
    {
        rebuildCurve(curve1, points1);
        std::memcpy(drawnPoints1, points1, pointBytes);
    }
    if (!curvesDrawn || std::memcmp(points2, drawnPoints2, pointBytes) != 0)
    {
        rebuildCurve(curve2, points2);
        std::memcpy(drawnPoints2, points2, pointBytes);
    }
    curvesDrawn = true;

    // The bend range and the glide coefficients are held to their rows: a coefficient past 1 or
    // below 0 makes the glide diverge, a NaN one keeps the memory a NaN for good.
    const float bendRange = SignalGuards::heldWithin(parameters[pitchWheelAmountParameter], -12.0f, 12.0f, 0.0f);
    const float glide1 = SignalGuards::heldWithin(parameters[glide1TimeParameter], 0.0f, 0.99999f);
    const float glide2 = SignalGuards::heldWithin(parameters[glide2TimeParameter], 0.0f, 0.99999f);
    const double bend = static_cast<double>(bendRange * pitchWheel);
    const float target1 = static_cast<float>(curve1[note] + bend);
    const float target2 = static_cast<float>(curve2[note] + bend);
    if (SignalGuards::isBroken(glideMemory1))
        glideMemory1 = target1;
    if (SignalGuards::isBroken(glideMemory2))
        glideMemory2 = target2;
    glideMemory1 = glideMemory1 - glide1 * (glideMemory1 - target1);
    glideMemory2 = glideMemory2 - glide2 * (glideMemory2 - target2);

    outputs[0] = glideMemory1;
    outputs[1] = glideMemory2;
    outputs[2] = gateState;
    outputs[3] = velocity;
    outputs[4] = pitchWheel;

    // Started and released are published for one block each.
    if (gateState == 1.0f)
        gateState = 2.0f;
    else if (gateState == 3.0f)
        gateState = 0.0f;
}
