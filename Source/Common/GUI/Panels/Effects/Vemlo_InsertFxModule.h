#pragma once

#include "Common/GUI/Panels/Vemlo_ModuleComponent.h"
#include "Common/GUI/Panels/Vemlo_PanelControls.h"

#include <cstddef>

/** One insert effect as data: what its panel shows for the first insert chain. The second chain's
    parameter indices are all `chainStride` higher. */
struct VemloInsertFxKind
{
    const char* title;
    int firstChainModuleId;
    int mixIndex, outIndex;
    const VemloPanelControl* controls;
    std::size_t numControls;
};

/** The base of the eight insert-effect panels: the framed "mix" and "out" faders (bubbles in
    percent) and the effect's own controls from its kind's rows, every one bound to the parameters
    of the panel's chain (the first chain's when the module id is the kind's first-chain id, else
    the second's) and fading with the panel. Every insert panel has the sub-preset menu. Built by
    an insert slot. Message thread only. */
class VemloInsertFxModule : public VemloModuleComponent
{
public:
    static constexpr int chainStride = 50;
    static constexpr int numKinds = 8;
    /** The first chain's modules are 16 to 23, the second's 28 to 35, in kind order. */
    static constexpr int firstModuleIdOfChain[2] = { 16, 28 };

    ~VemloInsertFxModule() override = default;

    /** The kinds in the order of the slots' alternatives. */
    static const VemloInsertFxKind& kind(int index);
    /** A new panel of kind `index` (0..7) for module `moduleId`; null for another index. */
    static VemloInsertFxModule* create(int index, QorlEditorInterface* editor, int moduleId);

    void setPopupDisplay(bool enabled, juce::Component* host) override;

    /** 0 for the first chain, 1 for the second. */
    int getChain() const noexcept { return chain; }
    const VemloPanelControls& getControls() const noexcept { return controls; }
    /** Row of the "mix" and "out" faders among the controls; the effect's own follow. */
    static constexpr int mixRow = 0, outRow = 1;

protected:
    VemloInsertFxModule(QorlEditorInterface* editor, int moduleId, const VemloInsertFxKind& kind);

private:
    int chain;
    VemloPanelControls controls;
};

// The eight panels, in the order of the slots' alternatives; each is its kind's rows.
class MouthFilterModule : public VemloInsertFxModule
{
public:
    MouthFilterModule(QorlEditorInterface* editor, int moduleId);
};
class FuzzModule : public VemloInsertFxModule
{
public:
    FuzzModule(QorlEditorInterface* editor, int moduleId);
};
class OverdriveModule : public VemloInsertFxModule
{
public:
    OverdriveModule(QorlEditorInterface* editor, int moduleId);
};
class ParamEqModule : public VemloInsertFxModule
{
public:
    ParamEqModule(QorlEditorInterface* editor, int moduleId);
};
class ShelvingEqModule : public VemloInsertFxModule
{
public:
    ShelvingEqModule(QorlEditorInterface* editor, int moduleId);
};
class PhaserFilterModule : public VemloInsertFxModule
{
public:
    PhaserFilterModule(QorlEditorInterface* editor, int moduleId);
};
class CrusherModule : public VemloInsertFxModule
{
public:
    CrusherModule(QorlEditorInterface* editor, int moduleId);
};
class RingmodModule : public VemloInsertFxModule
{
public:
    RingmodModule(QorlEditorInterface* editor, int moduleId);
};
