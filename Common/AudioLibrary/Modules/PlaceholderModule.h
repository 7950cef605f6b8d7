#pragma once

#include "Modules/ModuleBase.h"

/** A silent module with the pins of its kind, standing in for a module kind that is not built yet:
    it keeps the graph, the cable ids and the seeds exactly as the real module will. Outputs stay
    zero; inputs are accepted and ignored. */
class PlaceholderModule : public ModuleBase
{
public:
    /** Most output pins of any kind (the input bus has 33). */
    static constexpr int maximumOutputs = 33;

    explicit PlaceholderModule(int kind);

    void initalizeInternal() override;
    void configure(ConfigBase&) override {}
    float* getOutputPin(int pin) override;
    void setInputPinConnection(int, const Connection*) override {}
    void processModule() override {}

    int getKind() const noexcept { return moduleKind; }

private:
    int moduleKind;
    int numberOfOutputs;
    float outputs[maximumOutputs][maximumSamplesPerRender] {};
};

/** A new, initialised placeholder of the kind; the caller owns it. */
ModuleBase* createPlaceholderModule(int kind);
