// The settings file as the application opens it: a file it cannot read is set aside unchanged and
// the program starts with defaults, a good one is kept, and the values read from it are checked.

#include "Engine/ScopedSupportHome.h"
#include "Standalone/Vemlo_SettingsFile.h"
#include "Utils/Qorl_Status.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Works the path out on each call. It depends on the home folder in force, so call it while a
// ScopedSupportHome is alive.
juce::File settingsFile()
{
    return VemloSettingsFile::getOptions().getDefaultFile();
}

/** `depth` elements, each inside the last; with `escaped`, as the text of an attribute value. */
juce::String nested(int depth, bool escaped = false)
{
    // nested(2) gives "<a><a></a></a>". The escaped form turns into the same markup once the
    // attribute around it has been parsed, so the depth appears only when the value itself is
    // parsed.
    std::string text;
    for (int i = 0; i < depth; ++i)
        text += escaped ? "&lt;a&gt;" : "<a>";
    for (int i = 0; i < depth; ++i)
        text += escaped ? "&lt;/a&gt;" : "</a>";
    return juce::String(text);
}

// The windowX of 150 and windowY of 90 are what AGoodFileIsKeptAndRead expects back, and the first
// half of this text serves as the file that was cut short.
const juce::String goodFile = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PROPERTIES>\n"
                              "  <VALUE name=\"windowX\" val=\"150\"/>\n  <VALUE name=\"windowY\" val=\"90\"/>\n"
                              "</PROPERTIES>\n";

TEST(SettingsFile, LivesInTheUsersConfigFolder)
{
    ScopedSupportHome home;
    EXPECT_EQ(settingsFile(), home.folder().getChildFile(".config/Vemlo/Vemlo.settings"));
}

TEST(SettingsFile, AnUnreadableFileIsSetAsideAndTheSettingsStartEmpty)
{
    struct Case
    {
        const char* name;
        juce::MemoryBlock bytes;
    };
    // getNumBytesAsUTF8 leaves out the terminating zero, so the block holds exactly the bytes of
    // the text.
    const auto text = [](const juce::String& s) { return juce::MemoryBlock(s.toRawUTF8(), s.getNumBytesAsUTF8()); };
    const char binaryProperties[] = { 'P', 'R', 'O', 'P', 1, 0, 0, 0, 7, 0, 0, 0 }; // JUCE's binary form
    // The byte 0xC0 occurs in no valid UTF-8 text. Both arrays are lists of characters without a
    // terminating zero, so sizeof gives their exact length.
    const char badUtf8[] = { '<', 'P', 'R', 'O', 'P', 'E', 'R', 'T', 'I', 'E', 'S', ' ', 'a', '=', '"',
                             '\xc0', '\xbc', '"', '/', '>' };
    const std::vector<Case> cases = {
        { "not XML", text("this is not a settings file") },
        { "cut short", text(goodFile.substring(0, goodFile.length() / 2)) },
        { "another root", text("<OTHER><VALUE name=\"windowX\" val=\"1\"/></OTHER>") },
        { "nested deeper than a stored document may be", text("<PROPERTIES>" + nested(1000) + "</PROPERTIES>") },
        // JUCE would parse this value when it saves the file, at every shutdown.
        { "a value nested deeper than a stored document may be",
          text("<PROPERTIES><VALUE name=\"x\" val=\"" + nested(1000, true) + "\"/></PROPERTIES>") },
        { "a document type", text("<!DOCTYPE PROPERTIES [<!ENTITY a \"b\">]><PROPERTIES/>") },
        { "binary properties", juce::MemoryBlock(binaryProperties, sizeof(binaryProperties)) },
        { "invalid UTF-8", juce::MemoryBlock(badUtf8, sizeof(badUtf8)) },
        { "empty", juce::MemoryBlock() },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new home for each case. In a shared one the name for the file set aside would be taken
        // from the second case on, and open would choose a numbered name.
        ScopedSupportHome home;
        const juce::File file = settingsFile();
        // The fresh home has no settings folder yet, and the file cannot be created without it.
        ASSERT_TRUE(file.getParentDirectory().createDirectory());
        ASSERT_TRUE(file.create()); // replaceWithData deletes the file for no bytes
        ASSERT_TRUE(c.bytes.isEmpty() || file.replaceWithData(c.bytes.getData(), c.bytes.getSize()));

        // Declared after `home`, so it is destroyed first, and anything it still saves goes into
        // the temporary folder while that exists.
        juce::ApplicationProperties properties;
        // The status reports the trouble, yet `properties` is usable afterwards: the checks below
        // read, change and save it.
        EXPECT_EQ(VemloSettingsFile::open(properties), QorlStatus::fileNotReadable);
        juce::MemoryBlock aside;
        ASSERT_TRUE(file.getSiblingFile("Vemlo.settings.unreadable").loadFileAsData(aside));
        // Compares byte for byte, so setting the file aside must not convert or repair it.
        EXPECT_EQ(aside, c.bytes);
        EXPECT_TRUE(properties.getUserSettings()->getAllProperties().size() == 0);

        // The defaults are saved into a file the next start reads.
        properties.getUserSettings()->setValue(VemloSettingsFile::windowXKey, 7);
        ASSERT_TRUE(properties.getUserSettings()->saveIfNeeded());
        EXPECT_TRUE(VemloSettingsFile::isReadable(file));
    }
}

TEST(SettingsFile, AFolderInThePlaceOfTheFileIsSetAside)
{
    ScopedSupportHome home;
    // Makes a folder at the very path where the settings file belongs.
    ASSERT_TRUE(settingsFile().createDirectory());
    juce::ApplicationProperties properties;
    EXPECT_EQ(VemloSettingsFile::open(properties), QorlStatus::fileNotReadable);
    EXPECT_TRUE(settingsFile().getSiblingFile("Vemlo.settings.unreadable").isDirectory());
    // Nothing may be left at the path, or a later save could not create the file there.
    EXPECT_FALSE(settingsFile().exists());
}

TEST(SettingsFile, AnEarlierSetAsideFileIsKept)
{
    ScopedSupportHome home;
    const juce::File file = settingsFile();
    ASSERT_TRUE(file.getParentDirectory().createDirectory());
    const juce::File earlier = file.getSiblingFile("Vemlo.settings.unreadable");
    // The two texts tell the files apart: "first" must stay under its name and "second" must land
    // under the numbered one.
    ASSERT_TRUE(earlier.replaceWithText("first"));
    ASSERT_TRUE(file.replaceWithText("second"));

    juce::ApplicationProperties properties;
    EXPECT_EQ(VemloSettingsFile::open(properties), QorlStatus::fileNotReadable);
    EXPECT_EQ(earlier.loadFileAsString(), "first");
    EXPECT_EQ(file.getSiblingFile("Vemlo.settings.unreadable-2").loadFileAsString(), "second");
}

TEST(SettingsFile, AGoodFileIsKeptAndRead)
{
    ScopedSupportHome home;
    ASSERT_TRUE(settingsFile().getParentDirectory().createDirectory());
    ASSERT_TRUE(settingsFile().replaceWithText(goodFile));
    juce::ApplicationProperties properties;
    EXPECT_EQ(VemloSettingsFile::open(properties), QorlStatus::ok);
    // The fallback of -100 differs from both stored values, so 150 and 90 can only have come from
    // the file.
    EXPECT_EQ(VemloSettingsFile::getInt(*properties.getUserSettings(), VemloSettingsFile::windowXKey, -100), 150);
    EXPECT_EQ(VemloSettingsFile::getInt(*properties.getUserSettings(), VemloSettingsFile::windowYKey, -100), 90);
    EXPECT_FALSE(settingsFile().getSiblingFile("Vemlo.settings.unreadable").exists());
}

TEST(SettingsFile, StoredValuesAreCheckedWhereTheyAreRead)
{
    ScopedSupportHome home;
    juce::ApplicationProperties properties;
    // No file was put into this home, and open still answers ok: a missing file does not count as
    // an unreadable one.
    ASSERT_EQ(VemloSettingsFile::open(properties), QorlStatus::ok);
    juce::PropertiesFile& settings = *properties.getUserSettings();

    // The fallback is 5, so a 5 means refused. "12abc" must not be read as 12 nor "0x10" as 16,
    // and 99999999999 is above 2147483647, the largest 32-bit int. "-100" is an ordinary number
    // here, whatever it means for the window.
    const struct
    {
        const char* text;
        int expected;
    } integers[] = { { "150", 150 }, { "-100", -100 }, { "12abc", 5 }, { "99999999999", 5 }, { "", 5 },
                     { "1e3", 5 },   { "0x10", 5 } };
    for (const auto& c : integers)
    {
        SCOPED_TRACE(c.text);
        settings.setValue("number", juce::String(c.text));
        EXPECT_EQ(VemloSettingsFile::getInt(settings, "number", 5), c.expected);
    }

    settings.setValue("xml", "<DEVICESETUP deviceType=\"JACK\"/>");
    const auto device = VemloSettingsFile::getXml(settings, "xml");
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(device->getStringAttribute("deviceType"), "JACK");
    // Empty text, text that is no XML and XML nested 1000 deep all give null, so a caller has one
    // case to handle.
    for (const juce::String& refused : { juce::String(), juce::String("not xml <"), nested(1000) })
    {
        settings.setValue("xml", refused);
        EXPECT_EQ(VemloSettingsFile::getXml(settings, "xml"), nullptr);
    }
    settings.removeValue("xml"); // JUCE's own saving would parse the deep one
}

TEST(SettingsFile, TheWindowIsCentredUnlessBothCoordinatesAreStored)
{
    ScopedSupportHome home;
    juce::ApplicationProperties properties;
    ASSERT_EQ(VemloSettingsFile::open(properties), QorlStatus::ok);
    juce::PropertiesFile& settings = *properties.getUserSettings();
    // A coordinate of -100 counts as not stored, while other negative ones such as -20 are real
    // positions. One missing, unreadable or -100 coordinate is enough to refuse the pair.
    const struct
    {
        const char* x;
        const char* y;
        bool placed;
    } cases[] = { { "150", "90", true },  { "-100", "90", false }, { "150", "-100", false }, { nullptr, "90", false },
                  { "150", nullptr, false }, { "abc", "90", false }, { "-20", "0", true } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(juce::String(c.x != nullptr ? c.x : "missing") + ", " + (c.y != nullptr ? c.y : "missing"));
        // Drops the previous case's values; otherwise a coordinate that is meant to be missing
        // would still be there.
        settings.clear();
        if (c.x != nullptr)
            settings.setValue(VemloSettingsFile::windowXKey, juce::String(c.x));
        if (c.y != nullptr)
            settings.setValue(VemloSettingsFile::windowYKey, juce::String(c.y));
        // No placed case expects 1, so a call that returns true without writing the coordinates is
        // caught.
        int x = 1, y = 1;
        EXPECT_EQ(VemloSettingsFile::getWindowPosition(settings, x, y), c.placed);
        if (c.placed)
        {
            EXPECT_EQ(x, juce::String(c.x).getIntValue());
            EXPECT_EQ(y, juce::String(c.y).getIntValue());
        }
    }
}
} // namespace
