#pragma once

#include <atomic>

class ModuleIdentifierBase;

/** The values of the parameters of one module position, each held twice: mapped to real units and
    normalised to 0..1. One config per position, owned by the sound, shared by the module at that
    position in every voice of its layer.

    Threads: written by parameter changes (message thread, or the audio thread for learned
    controllers) while blocks read it on the audio thread. Every value is a lock-free atomic float
    read and written with relaxed order: a block sees each value whole, either old or new. */
class ConfigBase
{
public:
    virtual ~ConfigBase() = default;
    virtual void initalizeInternal() {}
    /** Hands out the normalised values (owned by the config) and their count, in parameter order. */
    virtual void getChunk(const std::atomic<float>*& values, int& count) = 0;
    virtual ModuleIdentifierBase* getModuleIdentifier() = 0;

    static_assert(std::atomic<float>::is_always_lock_free, "configs are read on the audio thread");
};

/** The interface every generated config implements. Indices are not checked: callers pass
    parameter ids below the kind's parameter count. [any] */
class ModuleConfig : public ConfigBase
{
public:
    void initalizeInternal() override = 0;
    void getChunk(const std::atomic<float>*& values, int& count) override = 0;
    ModuleIdentifierBase* getModuleIdentifier() override = 0;
    virtual float getUnmappedChunkValue(int index) = 0;
    virtual float getMappedChunkValue(int index) = 0;
    virtual void setMappedChunkValue(int index, float value) = 0;
    virtual void setUnmappedChunkValue(int index, float value) = 0;
};

/** The fixed pattern of every generated config: N mapped and N normalised values, all starting at
    zero, and the identifier of the position (not owned). */
template <int parameterCount>
class ModuleConfigValues : public ModuleConfig
{
public:
    static constexpr int numberOfParameters = parameterCount;

    ModuleConfigValues() = default;
    explicit ModuleConfigValues(ModuleIdentifierBase* identifier) : moduleIdentifier(identifier) {}

    void initalizeInternal() override {}
    void getChunk(const std::atomic<float>*& values, int& count) override
    {
        values = unmappedValues;
        count = parameterCount;
    }
    ModuleIdentifierBase* getModuleIdentifier() override { return moduleIdentifier; }
    float getUnmappedChunkValue(int index) override { return unmappedValues[index].load(std::memory_order_relaxed); }
    float getMappedChunkValue(int index) override { return mappedValues[index].load(std::memory_order_relaxed); }
    void setMappedChunkValue(int index, float value) override { mappedValues[index].store(value, std::memory_order_relaxed); }
    void setUnmappedChunkValue(int index, float value) override { unmappedValues[index].store(value, std::memory_order_relaxed); }

    /** Non-virtual read for the module's own block: the mapped value of parameter `index`. [audio] */
    float mapped(int index) const noexcept { return mappedValues[index].load(std::memory_order_relaxed); }
    /** Non-virtual read of the normalised value of parameter `index`. [audio] */
    float unmapped(int index) const noexcept { return unmappedValues[index].load(std::memory_order_relaxed); }

private:
    // One spare entry keeps the arrays legal for kinds without parameters.
    std::atomic<float> mappedValues[parameterCount + 1] {};
    std::atomic<float> unmappedValues[parameterCount + 1] {};
    ModuleIdentifierBase* moduleIdentifier = nullptr;
};
