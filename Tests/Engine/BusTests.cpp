// The modules that carry signals without changing them: the input bus (outside channels into a
// voice), the output bus, the stereo mixer and the two bypasses (summed inputs out).

#include "Engine/HandWiredInput.h"
#include "Modules/GeneratedModuleLibrary/ModuleKinds.h"
#include "Support/ModuleHarness.h"
#include "Support/SoundProbes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{
constexpr int inputBusKind = ModuleKind::inputBus;
constexpr int outputBusKind = ModuleKind::outputBus;
constexpr int stereoMixerKind = ModuleKind::stereoMixer;
constexpr int stereoBypassKind = ModuleKind::stereoBypass;
constexpr int monoBypassKind = ModuleKind::monoBypass;

// One module kind whose output n repeats the summed input n. pins is the number of inputs that the
// identifier must report and also the number of outputs that get checked; output(pins) is then the
// first one that must not exist.
struct PassThroughKind
{
    std::string name;
    int kind;
    int pins;
};
// The input bus is not in this table because its outputs come from bound outside channels and not
// from its inputs. The switching test adds it to a copy of its own.
const std::vector<PassThroughKind> passThroughKinds {
    { "OutputBus", outputBusKind, 31 },
    { "StereoMixer", stereoMixerKind, 2 },
    { "StereoBypass", stereoBypassKind, 2 },
    { "MonoBypass", monoBypassKind, 1 },
};

/** A distinct signal per pin, so that crossed pins show. */
float signalOf(int pin, long long n)
{
    // Worked out in double and rounded to float once, so the expected value is made in the same
    // way as the one fed in and can be compared exactly. The pin sets both the frequency and the
    // offset: at n = 0 every sine is 0, but pin 3 still gives 0.3 and pin 4 gives 0.4.
    return static_cast<float>(std::sin(0.01 * (pin + 1) * static_cast<double>(n)) + 0.1 * pin);
}
} // namespace

// With a single source on each pin there is no sum to round, so the outputs must equal the inputs
// exactly. The sample number runs on over three blocks, which makes a module that publishes an old
// block fail from the second block on.
TEST(Buses, PassThroughKindsPublishEachSummedInputOnTheOutputOfItsNumber)
{
    for (const PassThroughKind& k : passThroughKinds)
        for (int econ : { 0, 1 })
        {
            SCOPED_TRACE(k.name + (econ == 1 ? ", economy mode" : ""));
            ModuleHarness harness(k.kind, 88200.0, econ);
            // An ASSERT, because the loops below use k.pins as their bound and a wrong count would
            // send them to pins that are not there.
            ASSERT_EQ(harness.identifier().numberOfInputs, k.pins);
            for (int pin = 0; pin < k.pins; ++pin)
                harness.setInputSignal(pin, [pin](long long n) { return signalOf(pin, n); });

            for (int block = 0; block < 3; ++block)
            {
                harness.processBlock();
                const long long first = static_cast<long long>(block) * harness.blockSize();
                for (int pin = 0; pin < k.pins; ++pin)
                {
                    // A size of 1 marks a pin that carries a whole block; it is not a length.
                    // Other pins hold one value per block, and that value has to be the signal at
                    // the block's first sample.
                    const bool isBuffer = harness.identifier().getModuleOutputPinBufferSize(pin) == 1;
                    const int samples = isBuffer ? harness.blockSize() : 1;
                    for (int i = 0; i < samples; ++i)
                        ASSERT_EQ(harness.output(pin)[i], signalOf(pin, first + i)) << "pin " << pin << ", sample " << i;
                }
            }
            EXPECT_EQ(harness.output(k.pins), nullptr) << "no pin past the last";
            EXPECT_EQ(harness.output(-1), nullptr);
        }
}

// Pin 0 gets four cables, the last from a switched-off source. At sample 10 the first three give
// 1.0 + 0.5 - 0.5 = 1.0; once the fourth counts, b is weighted 0.5 + 1.0 = 1.5 and the sum is 2.0.
TEST(Buses, SeveralCablesIntoOnePinAddByTheirAmountsAndSwitchedOffSourcesAddNothing)
{
    for (const PassThroughKind& k : passThroughKinds)
    {
        SCOPED_TRACE(k.name);
        ModuleHarness harness(k.kind);
        float a[maximumSamplesPerRender], b[maximumSamplesPerRender], c[maximumSamplesPerRender];
        for (int i = 0; i < maximumSamplesPerRender; ++i)
        {
            a[i] = 0.1f * i;
            b[i] = 1.0f;
            c[i] = -0.05f * i;
        }
        HandWiredInput left(harness, 0);
        left.addCable(a, true, 1.0f);
        left.addCable(b, true, 0.5f);
        left.addCable(c, true, 1.0f);
        // addCable hands back the switch of the cable's source, so the source can be turned off
        // and on between blocks without wiring the pin again.
        std::atomic<int>& offSource = left.addCable(b, true, 1.0f);
        offSource.store(0);
        // The mono bypass has only pin 0, so there is no second pin to feed or to read.
        if (k.pins > 1)
            harness.setInputValue(1, 0.25f); // the other pin is summed on its own

        harness.processBlock();
        for (int i = 0; i < harness.blockSize(); ++i)
            EXPECT_NEAR(harness.output(0)[i], a[i] + 0.5f * b[i] + c[i], 1e-6) << "sample " << i; // float sum of three
        if (k.pins > 1)
        {
            EXPECT_EQ(harness.output(1)[0], 0.25f);
        }

        offSource.store(1);
        harness.processBlock();
        EXPECT_NEAR(harness.output(0)[10], a[10] + 1.5f * b[10] + c[10], 1e-6) << "switched on, it adds again";
    }
}

// Each pass first gets 0.5 out of the module, then switches it and looks at the outputs without
// rendering again, so the zeros can only come from the switch. The second pass starts with the
// module off; processBlock still produces 0.5 then, which gives switching on something to clear.
TEST(Buses, SwitchingEitherWayZeroesEveryOutputBeforeTheNextBlock)
{
    std::vector<PassThroughKind> kinds = passThroughKinds;
    kinds.push_back({ "InputBus", inputBusKind, 33 });
    for (const PassThroughKind& k : kinds)
    {
        SCOPED_TRACE(k.name);
        ModuleHarness harness(k.kind);
        float channels[2][maximumSamplesPerRender];
        float values[31];
        for (int pin = 0; pin < harness.identifier().numberOfInputs; ++pin)
            harness.setInputValue(pin, 0.5f);
        for (int c = 0; c < 2; ++c)
            for (float& x : channels[c])
                x = 0.5f;
        for (float& v : values)
            v = 0.5f;
        if (k.kind == inputBusKind)
        {
            harness.module().setInputBusChannel(channels[0][0], 0);
            harness.module().setInputBusChannel(channels[1][0], 1);
            // Channels 2 to 32 carry one value each, hence 31 values: channel c reads values[c -
            // 2], and channel 32 reads values[30].
            for (int c = 2; c < 33; ++c)
                harness.module().setInputBusChannel(values[c - 2], c);
        }
        const int outputs = harness.identifier().numberOfOutputs;
        for (int onOff : { 0, 1 })
        {
            SCOPED_TRACE(onOff == 1 ? "on" : "off");
            harness.processBlock();
            ASSERT_EQ(harness.output(0)[0], 0.5f);
            harness.module().setModuleOnOff(onOff);
            harness.module().serviceSwitchRequest(); // the voice's next block applies the switch
            for (int pin = 0; pin < outputs; ++pin)
            {
                const bool isBuffer = harness.identifier().getModuleOutputPinBufferSize(pin) == 1;
                // Block pins are checked over maximumSamplesPerRender and not just over the
                // harness's block size, so that samples left in the tail would show too.
                const std::vector<float> block(harness.output(pin), harness.output(pin) + (isBuffer ? maximumSamplesPerRender : 1));
                EXPECT_EQ(probes::peak(block), 0.0f) << "pin " << pin;
            }
        }
    }
}

// The channels are bound once, while the arrays behind them change before every block. The bus
// therefore has to keep the addresses and read them anew each time; a copy taken at binding would
// fail at block 1.
TEST(Buses, InputBusCopiesItsOutsideChannelsOncePerBlockAndIgnoresItsInputs)
{
    ModuleHarness harness(inputBusKind);
    // Its own inputs carry loud signals that must not reach any output.
    harness.setInputValue(0, 9.0f);
    harness.setInputValue(1, -9.0f);

    {
        SCOPED_TRACE("no channel bound: silence, not a null read");
        harness.processBlock();
        for (int pin = 0; pin < 33; ++pin)
            EXPECT_EQ(harness.output(pin)[0], 0.0f) << "pin " << pin;
        // The last sample of a block output, to show that the silence covers the block and not
        // only its start.
        EXPECT_EQ(harness.output(1)[harness.blockSize() - 1], 0.0f);
    }

    float left[maximumSamplesPerRender], right[maximumSamplesPerRender];
    float values[31];
    // Gives each block its own numbers: value v of block 2 is 200 + v, so neither an old block nor
    // a neighbouring channel can match by chance. The right channel is the left one inverted,
    // which makes swapped channels show.
    auto fill = [&](int block) {
        for (int i = 0; i < maximumSamplesPerRender; ++i)
        {
            left[i] = std::sin(0.1f * (i + 64 * block));
            right[i] = -left[i];
        }
        for (int v = 0; v < 31; ++v)
            values[v] = static_cast<float>(block * 100 + v);
    };
    fill(0);
    harness.module().setInputBusChannel(left[0], 0);
    harness.module().setInputBusChannel(right[0], 1);
    for (int channel = 2; channel < 33; ++channel)
        harness.module().setInputBusChannel(values[channel - 2], channel);
    float stray = 7.0f;
    harness.module().setInputBusChannel(stray, 33); // no such channel: ignored
    harness.module().setInputBusChannel(stray, -1);

    for (int block = 0; block < 3; ++block)
    {
        SCOPED_TRACE("block " + std::to_string(block));
        fill(block);
        harness.processBlock();
        for (int i = 0; i < harness.blockSize(); ++i)
        {
            ASSERT_EQ(harness.output(0)[i], left[i]);
            ASSERT_EQ(harness.output(1)[i], right[i]);
        }
        for (int channel = 2; channel < 33; ++channel)
            EXPECT_EQ(harness.output(channel)[0], values[channel - 2]) << "channel " << channel;
        // A change after the block is seen at the next block only.
        values[5] = -1.0f;
        // values[5] feeds channel 7. In block 2 this output must still read 205, although its
        // source already holds -1.
        EXPECT_EQ(harness.output(7)[0], static_cast<float>(block * 100 + 5));
    }
    EXPECT_EQ(harness.output(33), nullptr);
}
