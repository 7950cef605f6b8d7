#pragma once

/** Module seeds: the module factory gives each module it builds the next entry, in creation order,
    as the module's `seed` (the oscillators spread their tuning by it). The table repeats one
    32-entry cycle, so entry n equals entry n % randomSeedCycleLength: the creation order, not the
    table size, decides which modules share a seed. A factory that built more than randomSeedCount
    modules would read past the end, so it must stop or wrap there.

    Constant-initialised; read from [any] thread. Written by Tools/generate_instrument_tables.py. */
constexpr int randomSeedCount = 2048;
constexpr int randomSeedCycleLength = 32;
extern const float randomSeeds[randomSeedCount];
