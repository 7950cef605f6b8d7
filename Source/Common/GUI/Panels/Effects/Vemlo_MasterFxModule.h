#pragma once

#include "Common/GUI/Panels/Vemlo_ModuleComponent.h"
#include "Common/GUI/Panels/Vemlo_PanelControls.h"

#include <cstddef>

/** One master effect as data: what its panel shows for the first master chain. Chain c's module is
    `moduleStride` x c further and its parameters `chainStride` x c. */
struct VemloMasterFxKind
{
    const char* title;
    int firstChainModuleId;
    int mixIndex, outIndex; ///< the first chain's, which the slot shifts to its own chain
    int mixInput, outInput; ///< the module inputs the sockets under the faders feed
    const VemloPanelControl* controls;
    std::size_t numControls;
};

/** The base of the seven master-effect panels of the Effects page: the framed "mix" and "out"
    faders (bubbles in percent), each with one modulation socket under it, bound to the indices the
    slot passes; and the effect's own controls from its kind's rows, bound to the parameters of the
    panel's chain (the first or second chain's when the module id is that chain's, else the
    third's). Everything fades with the panel; every master panel has the sub-preset menu. Built by
    a master slot. Message thread only. */
class VemloMasterFxModule : public VemloModuleComponent
{
public:
    static constexpr int moduleStride = 9;
    static constexpr int chainStride = 53;
    static constexpr int numChains = 3;
    static constexpr int numKinds = 7;
    /** The first chain's modules are 55 to 61, in kind order. */
    static constexpr int firstModuleId = 55;

    VemloMasterFxModule(QorlEditorInterface* editor, int moduleId, juce::String title, int mixIndex, int outIndex,
                        int mixInput, int outInput);
    ~VemloMasterFxModule() override = default;

    /** The kinds in the order of the slots' alternatives. */
    static const VemloMasterFxKind& kind(int index);
    /** A new panel of kind `index` (0..6) for module `moduleId` with its faders on `mixIndex` and
        `outIndex`; null for another index. */
    static VemloMasterFxModule* create(int index, QorlEditorInterface* editor, int moduleId, int mixIndex,
                                       int outIndex);

    void setPopupDisplay(bool enabled, juce::Component* host) override;

    /** The chain whose parameters the effect's own controls follow, 0..2. */
    int getChain() const noexcept { return chain; }
    const VemloPanelControls& getControls() const noexcept { return controls; }
    /** Rows of the faders and their sockets among the controls; the effect's own follow. */
    static constexpr int mixRow = 0, mixSocketRow = 1, outRow = 2, outSocketRow = 3;

protected:
    /** Builds the effect's own controls of `kind` for the panel's chain. */
    void buildOwnControls(const VemloMasterFxKind& kind);

private:
    int chain = 2;
    VemloPanelControls controls;
};

// The seven panels, in the order of the slots' alternatives; each is its kind's rows.
class PhaserModule : public VemloMasterFxModule
{
public:
    PhaserModule(QorlEditorInterface* editor, int moduleId, int mixIndex, int outIndex);
};
class ReverbModule : public VemloMasterFxModule
{
public:
    ReverbModule(QorlEditorInterface* editor, int moduleId, int mixIndex, int outIndex);
};
class EchoModule : public VemloMasterFxModule
{
public:
    EchoModule(QorlEditorInterface* editor, int moduleId, int mixIndex, int outIndex);
};
class DoubleEchoModule : public VemloMasterFxModule
{
public:
    DoubleEchoModule(QorlEditorInterface* editor, int moduleId, int mixIndex, int outIndex);
};
class PingPongEchoModule : public VemloMasterFxModule
{
public:
    PingPongEchoModule(QorlEditorInterface* editor, int moduleId, int mixIndex, int outIndex);
};
class ChorusModule : public VemloMasterFxModule
{
public:
    ChorusModule(QorlEditorInterface* editor, int moduleId, int mixIndex, int outIndex);
};
class PannerModule : public VemloMasterFxModule
{
public:
    PannerModule(QorlEditorInterface* editor, int moduleId, int mixIndex, int outIndex);
};
