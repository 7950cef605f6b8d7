#pragma once

class ModuleBase;
class ModuleFactory;
class ModuleIdentifierBase;
class ModuleIdentifierFactory;
class ModuleStore;
class VoiceBase;

/** Makes the modules of a generic voice and keeps them in its store. One per generic voice,
    owned by the voice. [message] */
class ModuleManagerBase
{
public:
    explicit ModuleManagerBase(VoiceBase* owner) : voice(owner) {}
    ~ModuleManagerBase();

    ModuleFactory* createModuleFactory();
    ModuleStore* createModuleStore();
    ModuleIdentifierFactory* createModuleIdentifierFactory();

    /** Makes a module of the kind and its identifier, stores the module and returns the identifier
        (owned by the caller), or null for a kind without a module. */
    ModuleIdentifierBase* addNewModule(int kind);
    void removeModule(long uniqueModuleId);
    ModuleBase* getModule(int uniqueModuleId) const;
    ModuleStore* getModuleStore() const noexcept { return moduleStore; }

private:
    ModuleFactory* moduleFactory = nullptr;
    ModuleStore* moduleStore = nullptr;
    ModuleIdentifierFactory* moduleIdentifierFactory = nullptr;
    VoiceBase* voice;
};
