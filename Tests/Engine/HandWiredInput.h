#pragma once

// Replaces the harness's single test cable of one input by a connection wired by hand: several
// cables with their own amounts, sources of a chosen module kind (the amplifier treats envelopes
// apart), sources that can be switched off, or the outputs of other modules. The connection goes
// through the real publishing path (Connection::addSourceCable), so modules read it as in a voice.

#include "Connections/Connection.h"
#include "Support/ModuleHarness.h"

#include <atomic>
#include <memory>
#include <vector>

class HandWiredInput
{
public:
    /** Hands a connection without cables to input `pin` of the harness's module. */
    HandWiredInput(ModuleHarness& harness, int pin) : connection(std::make_unique<Connection>())
    {
        ModuleIdentifierBase& identifier = harness.identifier();
        connection->destination.setUniqueModuleId(0);
        connection->destination.pinIndex = pin;
        connection->destination.isInput = true;
        connection->destination.pinType = identifier.getModuleInputPinType(pin);
        connection->destination.bufferSize = identifier.getModuleInputPinBufferSize(pin);
        harness.module().setInputPinConnection(pin, connection.get());
    }

    /** Adds a cable reading `source` (a block when `sourceIsBuffer`, else one value) scaled by
        `amount`, from a module of `sourceKind`. `sourceSwitch` is the source module's switch; null
        gives the cable a switch of its own, switched on, which the returned reference controls. */
    std::atomic<int>& addCable(const float* source, bool sourceIsBuffer, float amount, int sourceKind = -1,
                               const std::atomic<int>* sourceSwitch = nullptr)
    {
        switches.push_back(std::make_unique<std::atomic<int>>(1));
        auto* cable = new SourceCable();
        cable->sourcePin = std::make_unique<PinIdentifier>();
        cable->sourcePin->bufferSize = sourceIsBuffer ? 1 : 0;
        cable->sourcePin->moduleKind = sourceKind;
        cable->sourceBuffer = source;
        cable->sourceOnOff = sourceSwitch != nullptr ? sourceSwitch : switches.back().get();
        cable->setAmount(amount);
        cable->cableId = static_cast<long>(switches.size());
        connection->addSourceCable(cable);
        return *switches.back();
    }

    /** A cable from output `pin` of another harness's module, through that module's own switch. */
    void addCableFrom(ModuleHarness& source, int pin, float amount)
    {
        const bool isBuffer = source.identifier().getModuleOutputPinBufferSize(pin) == 1;
        addCable(source.output(pin), isBuffer, amount, source.identifier().moduleKind,
                 source.module().getOnOffSwitch());
    }

private:
    std::unique_ptr<Connection> connection;
    std::vector<std::unique_ptr<std::atomic<int>>> switches;
};
