#pragma once

#include "Modules/GeneratedModuleLibrary/ModuleKinds.h"

class ModuleBase;
class ModuleConfig;
class ModuleIdentifierBase;

constexpr int numberOfModuleKinds = ModuleKind::count;

enum class ModuleKindGroup
{
    module,         // a module class, an identifier and a config
    parameterBlock, // an identifier without pins and a config; never a module
    nameOnly        // a number and a name; nothing is made
};

/** The facts of one kind that its generated identifier and config fix. */
struct ModuleKindFacts
{
    const char* name;
    ModuleKindGroup group;
    int numberOfInputs;
    int numberOfOutputs;
    int numberOfParameters;
};

/** Indexed by kind 0..47; constant, readable from any thread. */
extern const ModuleKindFacts moduleKindCatalogue[numberOfModuleKinds];

/** A new generated identifier of the kind (owned by the caller), or null for a kind without one. */
ModuleIdentifierBase* createIdentifierOfKind(int kind);

/** A new generated config of the kind for the position `identifier` names (not owned by the
    config), with every value zero; the caller owns it. Null for a kind without one. */
ModuleConfig* createConfigOfKind(int kind, ModuleIdentifierBase* identifier);

/** A new module of the kind, made by the kind's creation function (owned by the caller, its seed
    still unset), or null for a kind without a module. */
ModuleBase* createModuleOfKind(int kind);
