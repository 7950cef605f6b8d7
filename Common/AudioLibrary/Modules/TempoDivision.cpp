#include "Modules/TempoDivision.h"

#include <cmath>

namespace TempoDivision
{
namespace
{
// Note lengths in beats, shortest first; the 15 echo rows are the first 15 of these.
constexpr float lengths[modulationRows] = { 1.0f / 64.0f, 1.0f / 48.0f, 1.0f / 32.0f, 1.0f / 24.0f, 1.0f / 16.0f,
                                            1.0f / 12.0f, 1.0f / 8.0f,  1.0f / 7.0f,  1.0f / 6.0f,  1.0f / 5.0f,
                                            1.0f / 4.0f,  1.0f / 3.0f,  1.0f / 2.0f,  1.0f,         2.0f,
                                            3.0f,         4.0f,         5.0f,         6.0f,         7.0f,
                                            8.0f,         12.0f,        16.0f,        24.0f,        32.0f,
                                            48.0f,        64.0f };
} // namespace

float lengthBeats(float normalised, int rows) noexcept
{
    if (rows < 1 || rows > modulationRows)
        rows = modulationRows;
    // Row k for the smallest k with d < k / rows; the last row otherwise (also for NaN).
    const float d = 1.0f - normalised;
    for (int k = 1; k < rows; ++k)
        if (d < static_cast<float>(k) / static_cast<float>(rows))
            return lengths[k - 1];
    return lengths[rows - 1];
}

double guardedBpm(double bpm) noexcept
{
    return bpm > 0.0 && std::isfinite(bpm) ? bpm : 120.0;
}

double lengthSeconds(float normalised, int rows, double bpm) noexcept
{
    return (60.0 / guardedBpm(bpm)) * static_cast<double>(lengthBeats(normalised, rows));
}

float rateHz(float normalised, int rows, double bpm) noexcept
{
    return 1.0f / static_cast<float>(lengthSeconds(normalised, rows, bpm));
}
} // namespace TempoDivision
