// Test entry point: every test binary runs with a JUCE message manager on the main thread and with
// HOME pointed at a fresh temporary folder, so no test ever reads or writes the real home.

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <cstdlib>
#include <string>

namespace
{
class JuceEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        char pattern[] = "/tmp/vemlo-test-home-XXXXXX";
        if (const char* folder = mkdtemp(pattern))
        {
            homeFolder = folder;
            setenv("HOME", folder, 1);
            setenv("XDG_CONFIG_HOME", (homeFolder + "/.config").c_str(), 1);
            setenv("XDG_DATA_HOME", (homeFolder + "/.local/share").c_str(), 1);
        }
        juce::MessageManager::getInstance();
    }

    void TearDown() override
    {
        // JUCE's own order: the timer thread (deleted at shutdown) stops before the message queue
        // it posts to goes.
        juce::DeletedAtShutdown::deleteAll();
        juce::MessageManager::deleteInstance();
        if (!homeFolder.empty())
            juce::File(homeFolder).deleteRecursively();
    }

private:
    std::string homeFolder;
};
} // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new JuceEnvironment());
    const int result = RUN_ALL_TESTS();
    // CTest counts a run in which every test skipped itself (a check that cannot work in this
    // build) as skipped, not as passed.
    const ::testing::UnitTest& run = *::testing::UnitTest::GetInstance();
    if (result == 0 && run.skipped_test_count() > 0 && run.successful_test_count() == 0)
        return VEMLO_ALL_SKIPPED_EXIT;
    return result;
}
