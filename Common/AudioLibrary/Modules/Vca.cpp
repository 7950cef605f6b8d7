#include "Modules/Vca.h"

#include "Connections/Connection.h"
#include "Modules/GeneratedModuleLibrary/ModuleKinds.h"
#include "Modules/GeneratedModuleLibrary/Modules/ModuleCreationFunctions.h"

#include <algorithm>

namespace
{
constexpr int audioInput = 0;
constexpr int levelInput = 1;

bool isEnvelopeKind(int kind) noexcept
{
    return kind == ModuleKind::loopingEnvelope || kind == ModuleKind::adsrEnvelope ||
           kind == ModuleKind::bounceEnvelope;
}

/** True when a switched-on envelope feeds the connection: only then does the amplifier's summing
    differ from the framework's. */
bool carriesEnvelope(const Connection* connection) noexcept
{
    if (connection == nullptr || !connection->mayCarry())
        return false;
    const CableTap* sole = nullptr;
    if (connection->findSoleTap(sole))
        return sole != nullptr && isEnvelopeKind(sole->sourceModuleKind);
    const CableTapList& cables = *connection->getRenderCables();
    for (const CableTap& tap : cables)
        if (isEnvelopeKind(tap.sourceModuleKind) && cables.isOn(tap))
            return true;
    return false;
}
} // namespace

ModuleBase* createModuleVca()
{
    auto* module = new Vca();
    module->initalizeInternal();
    return module;
}

Vca::Vca()
{
    bindOutputPin(0, output);
}

void Vca::initalizeInternal()
{
    cleanBuffer(output);
    gainMemory = 0.0;
}

void Vca::processInputConnection(const Connection* connection, float* destination)
{
    envelopeSourceCount = 0;
    float envelopeSum = 0.0f;
    sumCables(connection, destination, [&](const CableTap& tap, float amount) {
        if (!isEnvelopeKind(tap.sourceModuleKind))
            return false;
        ++envelopeSourceCount;
        envelopeSum += amount * tap.source[0];
        return true;
    });
    if (destination == nullptr)
        return;

    // Envelopes gate the other modulators; other sources summing to exactly 0 leave the envelope alone.
    if (envelopeSourceCount != 0)
        destination[0] = destination[0] != 0.0f ? envelopeSum * destination[0] : envelopeSum;
}

void Vca::switchChanged(int)
{
    cleanBuffer(output);
}

void Vca::processModule()
{
    if (config == nullptr)
        return;
    const float* audio = input;
    if (carriesEnvelope(inputConnections[audioInput]))
    {
        cleanBuffer(input);
        processInputConnection(inputConnections[audioInput], input);
    }
    else
        audio = blockInput(inputConnections[audioInput], input);
    float levelModulation = 0.0f;
    processInputConnection(inputConnections[levelInput], &levelModulation);

    float gain = config->mapped(VcaConfig::level);
    if (envelopeSourceCount >= 1)
        gain *= levelModulation;
    // std::max keeps 0 first so that a NaN product also closes the amplifier.
    gain = std::max(0.0f, gain);
    const float target = gain > maximumGain ? maximumGain : gain;

    const int n = samplesPerRender;
    double rampedGain = gainMemory;
    const double step = (target - rampedGain) / n;
    if (step == 0.0)
    {
        // A gain at rest: adding a zero step leaves it as it is (it is never -0), so the samples
        // need no chain of additions and run in vector lanes.
        const double gain = rampedGain;
        for (int i = 0; i < n; ++i)
            output[i] = static_cast<float>(audio[i] * gain);
    }
    else
        for (int i = 0; i < n; ++i)
        {
            output[i] = static_cast<float>(audio[i] * rampedGain);
            rampedGain += step;
        }
    gainMemory = target;
}
