// The support folder: where it lies under HOME, which sub-folders it makes, and that no product
// name can lead it outside the maker folder.

#include "Engine/ScopedSupportHome.h"
#include "Folders/Qorl_FolderManager.h"

#include <gtest/gtest.h>

// Checks the folder manager against a temporary support home that each test sets up first, before
// it asks for the instance or the maker folder. Some tests read the paths held by the single
// instance, others call the static functions for the product name and the maker folder. The name
// is state shared through those static functions, so tests that depend on it set it explicitly.
TEST(FolderManager, BuildsTheProductFolderUnderHomeAndCreatesOnlyWhatMustExist)
{
    ScopedSupportHome home;
    FolderManager* folders = FolderManager::getInstance();
    // Stops the test here on null, since the lines below dereference the pointer.
    ASSERT_NE(folders, nullptr);
    EXPECT_EQ(folders, FolderManager::getInstance()) << "one instance per process";

    const juce::File root = home.folder().getChildFile(".local/share/Qorl/Vemlo");
    EXPECT_EQ(folders->supportRoot, root);
    EXPECT_EQ(folders->presetsFolder, root.getChildFile("Presets"));
    EXPECT_EQ(folders->subPresetsFolder, root.getChildFile("SubPresets"));
    EXPECT_EQ(folders->wavetablesFolder, root.getChildFile("Wavetables"));

    EXPECT_TRUE(folders->presetsFolder.getChildFile("User").isDirectory()) << "a fresh library gets the bank User";
    EXPECT_TRUE(folders->subPresetsFolder.isDirectory());
    EXPECT_FALSE(folders->wavetablesFolder.exists()) << "a missing wavetable folder means no wavetables";
}

TEST(FolderManager, AddsTheUserBankOnlyToALibraryWithoutBanks)
{
    ScopedSupportHome home;
    // The bank is made before the first getInstance() below, so the manager meets a library that
    // already has one.
    const juce::File presets = home.folder().getChildFile(".local/share/Qorl/Vemlo/Presets");
    presets.getChildFile("Factory").createDirectory();
    presets.getChildFile("loose.vpf").create();

    FolderManager* folders = FolderManager::getInstance();
    EXPECT_TRUE(folders->presetsFolder.getChildFile("Factory").isDirectory());
    EXPECT_FALSE(folders->presetsFolder.getChildFile("User").exists());
}

TEST(FolderManager, RefusesProductNamesThatCouldLeaveTheMakerFolder)
{
    ScopedSupportHome home;
    struct Case
    {
        const char* name;
        bool accepted;
    };
    // "a\\b" holds one backslash and "tab\there" a tab character followed by "here".
    const Case cases[] = {
        { "Vemlo", true }, { "My Synth 2", true }, { ".", false }, { "..", false }, { "../Elsewhere", false },
        { "a/b", false }, { "/etc", false }, { "a\\b", false }, { "x:y", false }, { "tab\there", false },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Starts each case from a known name: after "..", getProductName() must still give
        // "Vemlo", not the name accepted in an earlier case.
        ASSERT_EQ(FolderManager::setProductName("Vemlo"), 0);
        EXPECT_EQ(FolderManager::setProductName(c.name) == 0, c.accepted);
        EXPECT_EQ(FolderManager::getProductName(), c.accepted ? juce::String(c.name) : juce::String("Vemlo"))
            << "a refused name changes nothing";
    }

    // Whatever was named, the folders stay inside the maker folder.
    ASSERT_EQ(FolderManager::setProductName("Vemlo"), 0);
    // Drops the instance so that the next getInstance() builds its paths anew. isAChildOf() is
    // false for the folder itself, so the root must lie strictly below the maker folder.
    FolderManager::deleteInstance();
    EXPECT_TRUE(FolderManager::getInstance()->supportRoot.isAChildOf(FolderManager::getMakerFolder()));
}

TEST(FolderManager, WithoutAProductNameUsesTheMakerFolderItself)
{
    ScopedSupportHome home("");
    EXPECT_EQ(FolderManager::getInstance()->supportRoot, home.folder().getChildFile(".local/share/Qorl"));
}

TEST(FolderManager, TakesOnlyAnAbsoluteHome)
{
    ScopedSupportHome home;
    // juce::File asserts on a relative path; the account's home is taken instead.
    for (const char* badHome : { "relative/home", "" })
    {
        SCOPED_TRACE(badHome);
        setenv("HOME", badHome, 1);
        const juce::File maker = FolderManager::getMakerFolder();
        // The account's home differs between machines, so only the leading slash and the fixed
        // ending are compared.
        EXPECT_TRUE(maker.getFullPathName().startsWithChar('/'));
        EXPECT_TRUE(maker.getFullPathName().endsWith("/.local/share/Qorl"));
    }
}
