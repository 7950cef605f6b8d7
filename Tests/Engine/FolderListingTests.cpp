// The folder listing every scan of the support folder goes through: which entries it hands on, and
// that a name which is not valid UTF-8 never reaches JUCE (whose own listing corrupts the heap on
// one). The invalid name is made with the C library, and removed with it before the folder goes.

#include "Folders/Qorl_FolderListing.h"
#include "Utils/Qorl_Status.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{
const char* const invalidName = "Pad 5\x80 warm.wdf";

struct ListingFolder
{
    ListingFolder()
    {
        folder.createDirectory();
        outside.create();
        for (const char* name : { "1 Saw.wdf", "2 Upper.WDF", ".hidden.wdf", "notes.txt",
                                  "\xe6\x97\xa5\xe6\x9c\xac.wdf" })
            EXPECT_TRUE(file(name).create().wasOk()) << name;
        file("Bank").createDirectory();
        file("Bank.wdf").createDirectory();
        file("1 Saw.wdf").createSymbolicLink(file("inside.wdf"), true);
        outside.createSymbolicLink(file("outside.wdf"), true);
        file("missing").createSymbolicLink(file("dangling.wdf"), true);
        EXPECT_EQ(mkfifo(file("pipe.wdf").getFullPathName().toRawUTF8(), 0600), 0);
        const int descriptor = ::open(rawPath(invalidName).c_str(), O_CREAT | O_WRONLY, 0600);
        EXPECT_GE(descriptor, 0);
        ::close(descriptor);
    }
    ~ListingFolder()
    {
        ::unlink(rawPath(invalidName).c_str());
        folder.deleteRecursively();
        outside.deleteFile();
    }

    juce::File file(const char* name) const { return folder.getChildFile(juce::String::fromUTF8(name)); }
    std::string rawPath(const char* name) const { return folder.getFullPathName().toStdString() + "/" + name; }

    juce::File folder = juce::File::createTempFile("vemlo-listing");
    juce::File outside = juce::File::createTempFile(".wdf");
};

std::vector<std::string> namesOf(const juce::Array<juce::File>& entries)
{
    std::vector<std::string> names;
    for (const juce::File& entry : entries)
        names.push_back(entry.getFileName().toStdString());
    std::sort(names.begin(), names.end());
    return names;
}
} // namespace

TEST(QorlFolderListing, HandsOnOnlyValidNamesOfTheKindAskedForInsideTheFolder)
{
    ListingFolder listing;
    struct Case
    {
        const char* what;
        QorlFolderListing::Kind kind;
        const char* extension;
        std::vector<std::string> expected;
    };
    using Kind = QorlFolderListing::Kind;
    const Case cases[] = {
        // Hidden names, links leading out or nowhere, a FIFO and the invalid name are left out;
        // the extension is compared without regard to case.
        { "files by extension", Kind::files, ".wdf",
          { "1 Saw.wdf", "2 Upper.WDF", "inside.wdf", "\xe6\x97\xa5\xe6\x9c\xac.wdf" } },
        { "every file", Kind::files, "",
          { "1 Saw.wdf", "2 Upper.WDF", "inside.wdf", "notes.txt", "\xe6\x97\xa5\xe6\x9c\xac.wdf" } },
        { "folders", Kind::folders, "", { "Bank", "Bank.wdf" } },
        { "no match", Kind::files, ".vpf", {} },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        juce::Array<juce::File> entries;
        EXPECT_EQ(QorlFolderListing::list(listing.folder, c.kind, c.extension, entries),
                  static_cast<int>(c.expected.size()));
        EXPECT_EQ(namesOf(entries), c.expected);
    }

    juce::Array<juce::File> entries { juce::File("/left/over") };
    EXPECT_EQ(QorlFolderListing::list(listing.file("absent"), Kind::files, "", entries), QorlStatus::fileNotReadable);
    EXPECT_TRUE(entries.isEmpty());
}

TEST(QorlFolderListing, ValidUtf8IsStrict)
{
    struct Case
    {
        const char* bytes;
        bool valid;
    };
    const Case cases[] = {
        { "plain", true },
        { "caf\xc3\xa9", true },
        { "\xf0\x9f\x8e\xb9 keys", true },
        { "\xf4\x8f\xbf\xbf", true }, // U+10FFFF, the last code point
        { "Pad 5\x80 warm", false },  // a lone continuation byte
        { "\xc0\xaf", false },        // overlong '/'
        { "\xe0\x80\xaf", false },    // overlong '/' in three bytes
        { "\xed\xa0\x80", false },    // a surrogate
        { "\xf4\x90\x80\x80", false }, // above U+10FFFF
        { "\xe2\x82", false },        // truncated
        { "\xff", false },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(QorlFolderListing::isValidUtf8(c.bytes, std::strlen(c.bytes)), c.valid);
    }
}
