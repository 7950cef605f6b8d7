#pragma once

// A config that counts its own deletion, for tests of who deletes which config.

#include "Configs/ConfigBase.h"

class CountedConfig : public ModuleConfigValues<11>
{
public:
    /** `deletions` is incremented when this config is deleted; it must outlive the config. */
    CountedConfig(ModuleIdentifierBase* identifier, int& deletions) : ModuleConfigValues(identifier), deleted(deletions) {}
    ~CountedConfig() override { ++deleted; }

private:
    int& deleted;
};
