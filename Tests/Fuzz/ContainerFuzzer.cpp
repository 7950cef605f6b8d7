// Feeds arbitrary bytes to the binary XML container reader: presets, maps and saved state all come
// through it from disk, so no input may crash it, read outside the block or hang it.

#include "Utils/Qorl_NumberText.h"
#include "Utils/Qorl_Utils.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > static_cast<size_t>(16 * 1024 * 1024))
        return 0;
    // Exercise both paths: the bytes as given, and the bytes behind a valid header, so that the
    // fuzzer reaches the parser without first having to discover the magic.
    auto direct = QorlUtils::getXmlFromBinary(data, static_cast<int>(size));

    juce::MemoryBlock block(size + 8, false);
    auto* bytes = static_cast<uint8_t*>(block.getData());
    const uint32_t magic = QorlUtils::binaryMagic;
    const auto length = static_cast<uint32_t>(size);
    for (int i = 0; i < 4; ++i)
    {
        bytes[i] = static_cast<uint8_t>(magic >> (8 * i));
        bytes[4 + i] = static_cast<uint8_t>(length >> (8 * i));
    }
    if (size > 0)
        std::memcpy(bytes + 8, data, size);
    auto wrapped = QorlUtils::getXmlFromBinary(block.getData(), static_cast<int>(block.getSize()));
    if (wrapped != nullptr)
    {
        // Walk what was parsed the way the preset reader will.
        double value = 0.0;
        for (auto* child : wrapped->getChildIterator())
            for (int i = 0; i < child->getNumAttributes(); ++i)
                (void) QorlNumberText::parseDouble(child->getAttributeValue(i), value);
    }
    return 0;
}
