#pragma once

class QorlSynthesizerInterface;

/** What the parameter manager asks of its owner, the audio processor: the synthesizer whose
    configs hold the parameter values. Implemented by the processor; tests fake it. */
class ParameterManagerOwnerInterface
{
public:
    /** The synthesizer (not owned by the caller), valid while the owner lives; null while there is
        none. [any] */
    virtual QorlSynthesizerInterface* getQorlSynthesizerInterface() = 0;

protected:
    ~ParameterManagerOwnerInterface() = default;
};
