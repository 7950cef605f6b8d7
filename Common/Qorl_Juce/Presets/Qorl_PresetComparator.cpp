#include "Presets/Qorl_PresetComparator.h"

#include "Presets/Qorl_Preset.h"

namespace
{
bool isAsciiAlphanumeric(unsigned char c) noexcept
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

unsigned char asciiLower(unsigned char c) noexcept
{
    return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c - 'A' + 'a') : c;
}

const unsigned char* skipLeadingSigns(const char* name) noexcept
{
    auto* s = reinterpret_cast<const unsigned char*>(name);
    // Bytes of multi-byte UTF-8 characters are no ASCII letters or digits either: a name starting
    // with "é" is compared from its first ASCII letter or digit on.
    while (*s != 0 && !isAsciiAlphanumeric(*s))
        ++s;
    return s;
}
} // namespace

int QorlPresetComparator::compareNames(const char* a, const char* b)
{
    const unsigned char* x = skipLeadingSigns(a);
    const unsigned char* y = skipLeadingSigns(b);
    for (;; ++x, ++y)
    {
        const int difference = static_cast<int>(asciiLower(*x)) - static_cast<int>(asciiLower(*y));
        if (difference != 0 || *x == 0)
            return difference;
    }
}

int QorlPresetComparator::compareElements(const QorlPreset* a, const QorlPreset* b)
{
    return compareNames(a->name.toRawUTF8(), b->name.toRawUTF8());
}
