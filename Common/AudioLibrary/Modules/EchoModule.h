#pragma once

// The block logic the three echo kinds share: where each kind keeps its parameters and modulation
// pins (EchoLayout), and the per-block steps from the config to EchoCore.

#include "Misc/ValueCurves.h"
#include "Modules/EchoCore.h"
#include "Modules/MasterEffect.h"
#include "Modules/SignalGuards.h"

#include <limits>

/** Where an echo kind keeps what it reads, and the points in which the kinds differ. Parameter
    ids and pin numbers index the kind's config and inputs. */
struct EchoLayout
{
    EchoRouting routing;
    int leftTimeParameter;
    /** Same as leftTimeParameter for the single echo. */
    int rightTimeParameter;
    int leftTimePin;
    int rightTimePin;
    int feedbackParameter;
    int lowCutParameter;
    int highCutParameter;
    int lowCutPin;
    int highCutPin;
    int hostSyncParameter;
    /** Sync is on when the parameter is not 0 (true) or when it equals 1 (false). */
    bool syncWhenNotZero;
    int outputVolParameter;
    int mixPin;
    int volumePin;
    float lowestCutHz;
    float highestCutHz;
    /** Time targets are limited to 0..this (and always to the ring). */
    double longestTimeSeconds;
    /** Smoothed delay time after creation and every full reset. */
    double startSeconds;
    /** True: switching resets everything; false: the rings and band-limit histories only. */
    bool switchResetsEverything;
};

/** The layout the two echoes with a time per ring share (their configs' Feedback, LowCut,
    HighCut, HostSync and OutputVol; mix and volume modulation at pins 7 and 8); they differ in
    routing, in which parameter times which ring and in which pins modulate the times and the
    cuts. */
template <class Config>
constexpr EchoLayout twoTimeEchoLayout(EchoRouting routing, int leftTimeParameter, int rightTimeParameter,
                                       int leftTimePin, int rightTimePin, int lowCutPin, int highCutPin) noexcept
{
    return EchoLayout {
        routing,
        leftTimeParameter, rightTimeParameter, leftTimePin, rightTimePin,
        Config::feedback,
        Config::lowCut, Config::highCut, lowCutPin, highCutPin,
        Config::hostSync, false, // on when exactly 1
        Config::outputVol, 7, 8,
        0.0f, 22000.0f, // cuts unlimited except at the top
        std::numeric_limits<double>::infinity(),
        static_cast<double>(0.01f),
        false,
    };
}

/** An echo kind: KindIdentifier and Config are its generated identifier and config. Owned by the
    effect voice; processModule runs on the audio thread, setModuleOnOff on the message thread (the
    reset it asks for runs at the start of the next block). */
template <class KindIdentifier, class Config>
class EchoModule : public MasterEffect<KindIdentifier, Config>
{
public:
    explicit EchoModule(const EchoLayout& kindLayout) noexcept : layout(kindLayout) {}

    /** Zeroes outputs, rings, filters, write position, dry/wet state and sets the smoothed times
        to their starting value. Not while a block runs. */
    void initalizeInternal() override
    {
        this->clearOutputs();
        core.reset(layout.startSeconds);
        this->dryWet.reset();
    }

    /** Zeroes both rings, keeping all other state. [audio], or before rendering starts. */
    void clearDelayLines() noexcept { core.clearRings(); }

    void processModule() override
    {
        if (this->takeSwitchRequest())
        {
            this->clearOutputs();
            if (layout.switchResetsEverything)
                initalizeInternal();
            else
            {
                // The filter histories go too: left alone, their last samples would re-seed the
                // cleared rings with a fragment of the old echo.
                core.clearRings();
                core.clearFilters();
            }
        }
        const Config* values = this->config;
        if (values == nullptr)
            return;
        this->sumInputs();

        this->dryWet.update(values->mapped(Config::inputMix), this->value(layout.mixPin), values->mapped(layout.outputVolParameter),
                            this->value(layout.volumePin));

        const float sync = values->mapped(layout.hostSyncParameter);
        const bool synced = layout.syncWhenNotZero ? sync != 0.0f : sync == 1.0f;
        const double rate = this->sampleRate;
        const double ringSeconds = EchoCore::longestSeconds(rate);
        const double longest = ringSeconds < layout.longestTimeSeconds ? ringSeconds : layout.longestTimeSeconds;

        EchoBlock block;
        const double leftSeconds = timeSeconds(*values, layout.leftTimeParameter, synced);
        const double rightSeconds = timeSeconds(*values, layout.rightTimeParameter, synced);
        block.leftTargetSeconds = delayWithin(leftSeconds * semitonesToRatio(this->value(layout.leftTimePin)), longest);
        block.rightTargetSeconds = delayWithin(rightSeconds * semitonesToRatio(this->value(layout.rightTimePin)), longest);
        // The feedback row: 0..1. Past it every echo is louder than the one before.
        block.feedback = SignalGuards::heldWithin(values->mapped(layout.feedbackParameter), 0.0f, 1.0f);
        block.wetGain = this->dryWet.wetGain;
        block.dryGain = this->dryWet.dryGain;
        block.volume = this->dryWet.smoothedVolume;
        block.sampleRateHz = rate;

        const float lowCut = values->mapped(layout.lowCutParameter) * semitonesToRatio(this->value(layout.lowCutPin));
        const float highCut = values->mapped(layout.highCutParameter) * semitonesToRatio(this->value(layout.highCutPin));
        core.setBand(cutHz(lowCut), cutHz(highCut), rate);

        const int n = this->samplesPerRender;
        if (n < 1)
            return;
        const float* inL = this->inputLeft;
        const float* inR = this->inputRight;
        float* outL = this->outputLeft;
        float* outR = this->outputRight;
        switch (layout.routing)
        {
            case EchoRouting::single:
                core.template render<EchoRouting::single>(inL, inR, outL, outR, n, block);
                break;
            case EchoRouting::dual:
                core.template render<EchoRouting::dual>(inL, inR, outL, outR, n, block);
                break;
            case EchoRouting::pingPong:
                core.template render<EchoRouting::pingPong>(inL, inR, outL, outR, n, block);
                break;
        }
        // What came out of a ring has gone non-finite or run away: the echo starts again from
        // silence rather than feeding it round for good.
        if (core.isBroken())
        {
            core.clearRings();
            core.clearFilters();
            this->clearOutputs();
        }
    }

private:
    /** The time parameter in seconds, or in sync its tempo division from its normalised value. */
    double timeSeconds(const Config& values, int parameter, bool synced) const noexcept
    {
        if (synced)
            return TempoDivision::lengthSeconds(values.unmapped(parameter), TempoDivision::echoRows, this->getCurrentBpm());
        return values.mapped(parameter);
    }

    /** A cut frequency limited to the kind's range, above 1 Hz and below the Nyquist frequency.
        At 0 Hz (and for NaN, which would give 0) the band-limit sections have a double pole at 1,
        and the slightest memory grows without bound. */
    float cutHz(float frequencyHz) const noexcept
    {
        float f = frequencyHz;
        if (f < layout.lowestCutHz)
            f = layout.lowestCutHz;
        if (f > layout.highestCutHz)
            f = layout.highestCutHz;
        if (!(f >= 1.0f))
            f = 1.0f;
        return cutoffBelowNyquistHz(f, this->sampleRate);
    }

    const EchoLayout& layout;
    EchoCore core;
};
