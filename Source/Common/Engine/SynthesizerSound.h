#pragma once

/** A sound with no data and no operation of its own. Nothing creates one; the instrument's sound is
    VemloSynthesizerSound. */
class SynthesizerSound
{
public:
    virtual ~SynthesizerSound() = default;
};
