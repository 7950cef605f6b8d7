/*
 * Owns a generic voice's modules and numbers them as they arrive. Lookup and removal compare ids
 * across the lists, since a module's position in its list does not give its id.
 */
#include "Voice/ModuleStore.h"

#include "Modules/ModuleBase.h"
#include "Modules/ModuleIdentifierBase.h"

ModuleStore::~ModuleStore()
{
    // Within a kind the newest module is destroyed first, an order a vector's own destructor does
    // not promise.
    for (int kind = numberOfModuleKinds - 1; kind >= 0; --kind)
        while (!moduleLists[kind].empty())
            moduleLists[kind].pop_back();
}

int ModuleStore::insertNewModule(ModuleBase* module)
{
    if (module == nullptr || module->moduleIdentifier == nullptr)
    {
        delete module;
        return -1;
    }
    ModuleIdentifierBase* identifier = module->moduleIdentifier;
    const int kind = identifier->moduleKind;
    if (kind < 0 || kind >= numberOfModuleKinds)
    {
        delete module;
        return -1;
    }
    moduleLists[kind].emplace_back(module);
    // With two modules of one kind and one of another stored, a third of the first kind gets id 3
    // and instance 2.
    identifier->uniqueModuleId = moduleCount;
    identifier->instance = instanceCounts[kind];
    ++instanceCounts[kind];
    return moduleCount++;
}

ModuleBase* ModuleStore::getModule(int uniqueModuleId) const
{
    for (const auto& list : moduleLists)
        for (const auto& module : list)
            if (module->moduleIdentifier->uniqueModuleId == uniqueModuleId)
                return module.get();
    return nullptr;
}

void ModuleStore::removeModule(int uniqueModuleId)
{
    for (auto& list : moduleLists)
        for (auto it = list.begin(); it != list.end(); ++it)
            if ((*it)->moduleIdentifier->uniqueModuleId == uniqueModuleId)
            {
                list.erase(it);
                return;
            }
}
