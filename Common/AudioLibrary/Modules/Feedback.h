#pragma once

#include "Configs/GeneratedConfigs/FeedbackConfig.h"
#include "Modules/GeneratedModuleLibrary/Identifiers/FeedbackIdentifier.h"
#include "Modules/ModuleOfKind.h"
#include "Modules/VectorKernels.h"

class Connection;

/** The pitched feedback loop of a note voice: writes the voice's amplified output into a ring and
    reads it back one loop period later through a tanh saturator driven by the feedback level.

    The loop frequency is 110 Hz times the tune ratio times the pitch input's semitone ratio. The
    voice's output comes back to this module one block after it was made, so the read trails the
    write by the period less one block, and the whole loop repeats at the tuned period. The period
    is held between one block plus three samples (the shortest loop the four-point read can serve
    from samples already written) and the ring's length less three samples, and the read position
    wraps into the ring by a true modulo, so every read lands on written samples whatever the
    pitch.

    Inputs: 0 pitch offset in semitones (a value), 1 accepted and unused (a value), 2 the signal to
    feed back (a block). Output 0: the saturated delayed signal.

    Owned by its voice; the ring (44,100 floats) lives inside the module. processModule runs on the
    audio thread and allocates nothing; the switch may change from the message thread at any time
    (the output is cleared, and after switching off the ring emptied, at the next block). */
class Feedback : public ModuleOfKind<FeedbackIdentifier, FeedbackConfig>
{
public:
    static constexpr int ringLength = 44100;
    static constexpr double baseFrequencyHz = 110.0;
    /** Samples the four-point read needs between the read position and the write position. */
    static constexpr int readMarginSamples = 3;

    Feedback();

    void initalizeInternal() override;
    void processModule() override;

    /** Loop period in samples at the current rate for a loop frequency, held within the bounds
        above; a frequency of 0 or NaN gives the longest period. */
    [[nodiscard]] double loopPeriodSamples(float loopFrequencyHz) const noexcept;

protected:
    void switchChanged(int onOff) override;

private:
    /** The saturator's arguments of the block's `n` samples, read `delaySamples` behind the write
        position `w` (the block's input already in the ring), one sample at a time. */
    void readDrive(double* drive, int w, double delaySamples, float level, int n) const noexcept;
    /** Asks the cache for the ring's lines the next block reads and writes. */
    void prefetchNextBlock(double delaySamples, int n) const noexcept;
#if VECTOR_KERNELS
    /** readDrive eight samples per vector, each lane its arithmetic, with the tangents; compiled for
        the instruction set of the function it is inlined into. */
    void readSaturatedDriveOctets(double* drive, int w, double delaySamples, float level, int n) const noexcept;
    AVX512_KERNEL_TARGET void readSaturatedDriveAvx512(double* drive, int w, double delaySamples, float level,
                                                       int n) const noexcept;
#endif
#if AVX_KERNELS
    /** readDrive four samples per vector, each lane its arithmetic; also takes the tangents. */
    AVX_KERNEL_TARGET void readSaturatedDriveAvx(double* drive, int w, double delaySamples, float level,
                                                 int n) const noexcept;
#endif

    float output[maximumSamplesPerRender] {};
    // Floats: the ring only ever holds the input's samples, which widen to double exactly where
    // they are read; half the memory of doubles for the reads to go through.
    float ring[ringLength] {};
    int writeIndex = 1;
};
