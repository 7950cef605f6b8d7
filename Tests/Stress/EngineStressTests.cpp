// Changing a voice while it renders: one thread renders blocks while another makes, rescales and
// removes cables, switches modules and writes config values. Built with ThreadSanitizer in CI, where
// any unsynchronised access is a failure; bounded in time, never synchronised by sleeps.

#include "Configs/GeneratedConfigs/VcaConfig.h"
#include "Connections/ConnectionManagerBase.h"
#include "Modules/GeneratedModuleLibrary/Identifiers/KeyboardFollowIdentifier.h"
#include "Modules/GeneratedModuleLibrary/Identifiers/VcaIdentifier.h"
#include "Support/ProbeModule.h"
#include "Voice/ModuleManagerBase.h"
#include "Voice/ModuleStore.h"
#include "Voice/SynthesizerVoice.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <memory>
#include <thread>
#include <vector>

// Two threads share one voice for two seconds: the renderer runs blocks back to back while the
// test thread edits the graph feeding the third module. The two threads meet only in the voice,
// its modules and config, and three atomics. Joining the renderer before the last collect is what
// allows the retired count to be checked against zero.
TEST(EngineStress, CablesSwitchesAndValuesChangeWhileAVoiceRenders)
{
    SynthesizerVoice voice;
    voice.createManagers();
    std::vector<std::unique_ptr<ModuleIdentifierBase>> identifiers;
    std::vector<ProbeModule*> modules;
    // Keeps identifiers and modules index-aligned, so one number picks both. The vector owns the
    // identifiers; its growth moves the pointers but not the objects, so raw pointers to them stay
    // valid.
    auto add = [&](ModuleIdentifierBase* identifier) {
        identifiers.emplace_back(identifier);
        auto* module = new ProbeModule();
        module->moduleIdentifier = identifier;
        module->setModuleOnOff(1);
        identifier->moduleSlot = voice.getModuleManager()->getModuleStore()->insertNewModule(module);
        voice.getConnectionManager()->addNewModulesConnections(identifier);
        modules.push_back(module);
    };
    add(createKeyboardFollowIdentifier());
    add(createVcaIdentifier());
    add(createVcaIdentifier());
    // Five outputs, because the loop below picks its source pin with step % 5.
    for (int pin = 0; pin < 5; ++pin)
        modules[0]->setOutput(pin, 0.5f);
    modules[1]->setOutput(0, 1.0f);
    VcaConfig config(identifiers[2].get());
    modules[2]->configure(config);

    ConnectionManagerBase& manager = *voice.getConnectionManager();
    std::atomic<bool> stop { false };
    std::atomic<long> blocks { 0 };
    std::atomic<bool> sawNonFinite { false };

    std::thread renderer([&] {
        while (!stop.load())
        {
            voice.doModules();
            // Read on the rendering thread between blocks, so the check itself adds no
            // cross-thread access to the module.
            if (!std::isfinite(modules[2]->sums[0][0]) || !std::isfinite(modules[2]->lastConfigValue))
                sawNonFinite = true;
            blocks.fetch_add(1);
        }
    });

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    std::vector<long> live;
    int step = 0;
    while (std::chrono::steady_clock::now() < deadline)
    {
        ++step;
        // Both branches end at input 0: step 7 connects the second module, step 8 connects pin 3
        // of the first.
        const long id = step % 2 == 0 ? manager.connectSourceToDestination(identifiers[0].get(), step % 5, identifiers[2].get(), step % 2)
                                      : manager.connectSourceToDestination(identifiers[1].get(), 0, identifiers[2].get(), 0);
        ASSERT_GE(id, 0);
        // Amounts run from 0 to 6/7, and step 7 gives 0.
        manager.setSourceCableAmount(id, static_cast<float>(step % 7) / 7.0f);
        live.push_back(id);
        // From the seventh cable on, each step also removes the oldest, leaving six.
        if (live.size() > 6)
        {
            manager.disconnectSourceToDestination(live.front());
            live.erase(live.begin());
        }
        // Only the two sources are switched: step 3 turns the second off, step 5 turns it on
        // again.
        voice.setModuleOnOff(identifiers[step % 2].get(), step % 3 == 0 ? 0 : 1);
        config.setMappedChunkValue(0, static_cast<float>(step));
        manager.getRenderEpoch().collect();
    }
    stop = true;
    renderer.join();

    EXPECT_GT(blocks.load(), 100) << "the renderer kept running while the graph changed";
    EXPECT_FALSE(sawNonFinite.load());
    manager.getRenderEpoch().collect();
    EXPECT_EQ(manager.getRenderEpoch().getNumRetired(), 0u) << "everything retired is freed once no block runs";
}
