#pragma once

class ModuleBase;
class ModuleIdentifierBase;
class ModuleManagerBase;

/** Builds a module of a given kind and gives it the next seed of the seed table.

    The counter moves only when a module is built, so the order in which modules are created fixes
    every module's seed. Used by one thread at a time (the thread that builds the graph). */
class ModuleFactory
{
public:
    ModuleFactory() = default;
    explicit ModuleFactory(ModuleManagerBase* manager) : moduleManager(manager) {}

    /** A new module of the kind (owned by the caller) with its seed set, or null for a kind without
        a module (parameter blocks, names only, numbers outside 0..47). The counter wraps around the
        table, which repeats its 32-entry cycle, so the seed is the same as without a bound. */
    ModuleBase* createNewModule(int kind);

    int getSeedCounter() const noexcept { return seedCounter; }

private:
    ModuleManagerBase* moduleManager = nullptr;
    int seedCounter = 0;
};

/** Builds the generated identifier of a kind. Holds nothing. */
class ModuleIdentifierFactory
{
public:
    /** A new identifier (owned by the caller) with kind, name and pin table, or null for a kind
        without one. Placement fields are left for the caller. */
    ModuleIdentifierBase* createNewModuleIdentifier(int kind);
};
