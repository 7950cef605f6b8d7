#pragma once

#include "Modules/GeneratedModuleLibrary/ModuleKindCatalogue.h"

#include <memory>
#include <vector>

class ModuleBase;
class ModuleManagerBase;

/** The generic voices' module storage: one list per kind, in insertion order; running numbers as
    unique ids. The instrument's voices keep modules in fixed slots instead. [message] */
class ModuleStore
{
public:
    explicit ModuleStore(ModuleManagerBase* manager) : moduleManager(manager) {}
    ~ModuleStore();

    /** Takes ownership; numbers the module (unique id = running count, instance = count of its
        kind) and returns the unique id; -1 (module not kept) without identifier or valid kind. */
    int insertNewModule(ModuleBase* module);
    /** The module with that unique id, searched kind by kind; null when none. */
    ModuleBase* getModule(int uniqueModuleId) const;
    /** Deletes the module with that id; the counts stay. */
    void removeModule(int uniqueModuleId);
    int getModuleCount() const noexcept { return moduleCount; }

private:
    ModuleManagerBase* moduleManager;
    std::vector<std::unique_ptr<ModuleBase>> moduleLists[numberOfModuleKinds];
    int instanceCounts[numberOfModuleKinds] {};
    int moduleCount = 0;
};
