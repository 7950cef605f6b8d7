// The wavetable manager: file names to numbers and names, reading good files in number order,
// skipping every bad file without changing anything, and handing the list to the oscillators.

#include "Engine/RepositoryFolder.h"
#include "Engine/ScopedSupportHome.h"
#include "Engine/WavetableTestTables.h"
#include "Folders/Qorl_FolderListing.h"
#include "Synthesizer/WavetableManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
/** A fresh folder for one test's files, deleted afterwards. */
struct TemporaryFolder
{
    // createTempFile only picks an unused name, so the directory has to be made here. The member's
    // initialiser has run by the time this body does, although it is declared further down.
    TemporaryFolder() { folder.createDirectory(); }
    ~TemporaryFolder() { folder.deleteRecursively(); }
    juce::File file(const juce::String& name) const { return folder.getChildFile(name); }
    juce::File folder = juce::File::createTempFile("vemlo-wavetables");
};

// The ASSERT macros need a function returning void. A failure ends only this helper, and the
// calling test goes on without the file.
void writeTable(const juce::File& file, const Wavetable& table)
{
    ASSERT_TRUE(file.replaceWithData(wavetableTestTables::fileBytes(table).getData(), Wavetable::fileSizeInBytes));
}

/** A table whose value i is i / 4094 in file order, so any misplaced value shows. */
std::unique_ptr<Wavetable> rampTable()
{
    // The levels are filled one after another, starting with level 0, as they follow each other in
    // the file. All 4094 values differ and stay below 1, so the loader accepts them and any two
    // that are swapped or shifted compare unequal.
    auto table = std::make_unique<Wavetable>("Ramp", 0);
    int i = 0;
    for (int k = 0; k < Wavetable::numberOfLevels; ++k)
        for (int j = 0; j < Wavetable::levelSize(k); ++j)
            table->getLevel(k)[j] = static_cast<float>(i++) / Wavetable::totalValues;
    return table;
}
} // namespace

TEST(WavetableManager, SplitsFileNamesIntoNumberAndName)
{
    struct Case
    {
        const char* fileName;
        int status;
        int number;
        const char* name;
    };
    // The leading digits form the number, the one character after them is dropped whatever it is,
    // and the rest is the name. So "1.5 Half" gives 1 and "5 Half", and "Saw" without digits still
    // loses its first letter. 2147483647 is the largest int; one more is refused with number 0,
    // yet the name is still filled in.
    const Case cases[] = {
        { "007 Organ", 0, 7, "Organ" },
        { "12-Saw", 0, 12, "Saw" },
        { "42", 0, 42, "" },
        { "3 Pulse 25", 0, 3, "Pulse 25" },
        { "1.5 Half", 0, 1, "5 Half" },
        { "2147483647 Last", 0, 2147483647, "Last" },
        { "Saw", WavetableManager::notANumberName, 0, "aw" },
        { "", WavetableManager::notANumberName, 0, "" },
        { "2147483648 Over", WavetableManager::notANumberName, 0, "Over" },
        { "99999999999999999999 Huge", WavetableManager::notANumberName, 0, "Huge" },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.fileName);
        // No case expects these starting values, so an output the function leaves unset fails the
        // test.
        juce::String name = "unchanged";
        int number = -1;
        EXPECT_EQ(WavetableManager::getWavetableNumber(c.fileName, name, number), c.status);
        EXPECT_EQ(number, c.number);
        EXPECT_EQ(name, juce::String(c.name));
    }
}

TEST(WavetableManager, ReadsGoodFilesInNumberOrderWithEveryValueInPlace)
{
    TemporaryFolder files;
    // The files are written out of order, so the order found below must come from their numbers
    // and not from when they were created.
    writeTable(files.file("3 Third.wdf"), *wavetableTestTables::harmonic(3));
    writeTable(files.file("1 First.wdf"), *rampTable());
    writeTable(files.file("2 Second.wdf"), *wavetableTestTables::harmonic(2));
    // No leading digits: number 0, and the first character is dropped from the name.
    writeTable(files.file("Saw.wdf"), *wavetableTestTables::saw());
    // Its extension keeps it out of the listing, so it must not appear among the load problems
    // either.
    files.file("4 Notes.txt").replaceWithText("not a wavetable, and not a .wdf file either");

    WavetableManager manager;
    EXPECT_EQ(manager.loadWavetablesFrom(files.folder), 0);
    EXPECT_TRUE(manager.getLoadProblems().isEmpty()) << manager.getLoadProblems().joinIntoString("; ");
    ASSERT_EQ(manager.getNumberOfWavetables(), 4);
    const char* names[] = { "aw", "First", "Second", "Third" };
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(manager.getWavetable(i)->number, i);
        EXPECT_EQ(manager.getWavetable(i)->name, juce::String(names[i]));
    }

    // Every value of the ramp comes back at its file position; level 10 holds the last two.
    const auto expected = rampTable();
    for (int k = 0; k < Wavetable::numberOfLevels; ++k)
        for (int j = 0; j < Wavetable::levelSize(k); ++j)
            ASSERT_EQ(manager.getWavetable(1)->getLevel(k)[j], expected->getLevel(k)[j]) << "level " << k << " value " << j;
    EXPECT_EQ(manager.getWavetable(1)->getLevel(10)[1], 4093.0f / 4094.0f);

    EXPECT_EQ(manager.getWavetable(-1), nullptr);
    EXPECT_EQ(manager.getWavetable(4), nullptr);
}

TEST(WavetableManager, SkipsEveryBadFileAndKeepsTheGoodOnes)
{
    const juce::MemoryBlock good = wavetableTestTables::fileBytes(*wavetableTestTables::saw());
    // Replaces one sample of a valid file. The index counts four-byte floats from the start, so
    // 4093 is the last one, at byte 16372. The bytes are written lowest first whatever the
    // machine's own order: -4.5 is 0xC0900000 and is stored as 00 00 90 C0.
    const auto withValue = [&good](int index, float value) {
        juce::MemoryBlock bytes(good);
        juce::uint32 bits;
        std::memcpy(&bits, &value, sizeof bits);
        auto* at = static_cast<unsigned char*>(bytes.getData()) + 4 * index;
        for (int b = 0; b < 4; ++b)
            at[b] = static_cast<unsigned char>(bits >> (8 * b));
        return bytes;
    };
    // Shrinking keeps the leading bytes and growing appends zeros, which are valid samples, so the
    // length is the only thing wrong with the file.
    const auto resized = [&good](size_t size) {
        juce::MemoryBlock bytes(good);
        bytes.setSize(size, true);
        return bytes;
    };

    struct Case
    {
        const char* fileName;
        juce::MemoryBlock bytes;
        const char* why;
    };
    // Each row has a single defect. The file with too large a number holds good bytes, so only its
    // name can be the reason, and the bad samples include the first and the last position of the
    // file.
    const Case cases[] = {
        { "5 Empty.wdf", {}, "bytes" },
        { "5 Truncated.wdf", resized(8192), "bytes" },
        { "5 One Short.wdf", resized(Wavetable::fileSizeInBytes - 1), "bytes" },
        { "5 One Long.wdf", resized(Wavetable::fileSizeInBytes + 1), "bytes" },
        { "5 Double.wdf", resized(2 * Wavetable::fileSizeInBytes), "bytes" },
        { "2147483648 Over.wdf", good, "too large" },
        { "5 Not A Number.wdf", withValue(100, std::numeric_limits<float>::quiet_NaN()), "not a sample" },
        { "5 Infinite.wdf", withValue(4093, std::numeric_limits<float>::infinity()), "not a sample" },
        { "5 Huge.wdf", withValue(0, 1.0e30f), "not a sample" },
        { "5 Loud.wdf", withValue(7, -4.5f), "not a sample" }, // beyond four times full scale
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.fileName);
        TemporaryFolder files;
        // A good file sits beside each bad one to show that the loader goes on after a refusal and
        // that the skipped file leaves no gap in the positions.
        writeTable(files.file("1 Good.wdf"), *wavetableTestTables::saw());
        // replaceWithData deletes the file for no data.
        ASSERT_TRUE(c.bytes.isEmpty() ? files.file(c.fileName).create().wasOk()
                                      : files.file(c.fileName).replaceWithData(c.bytes.getData(), c.bytes.getSize()));

        WavetableManager manager;
        EXPECT_EQ(manager.loadWavetablesFrom(files.folder), WavetableManager::filesSkipped);
        ASSERT_EQ(manager.getNumberOfWavetables(), 1);
        EXPECT_EQ(manager.getWavetable(0)->name, "Good");
        // This has to stop the test on failure, because the lines after it read entry 0.
        ASSERT_EQ(manager.getLoadProblems().size(), 1);
        EXPECT_TRUE(manager.getLoadProblems()[0].startsWith(c.fileName));
        EXPECT_TRUE(manager.getLoadProblems()[0].contains(c.why)) << manager.getLoadProblems()[0];
    }
}

TEST(WavetableManager, RefusesEntriesThatAreNotRegularFilesWithoutOpeningThem)
{
    TemporaryFolder files;
    writeTable(files.file("1 Good.wdf"), *wavetableTestTables::saw());
    // Reading a FIFO would block the start-up for ever; the folder listing already leaves it out.
    ASSERT_EQ(mkfifo(files.file("2 Pipe.wdf").getFullPathName().toRawUTF8(), 0600), 0);
    files.file("3 Folder.wdf").createDirectory();
    // The link is created at "4 Dangling.wdf" and points to "missing", which does not exist.
    files.file("missing").createSymbolicLink(files.file("4 Dangling.wdf"), true);

    WavetableManager manager;
    // The status is 0 and not filesSkipped: entries that the listing leaves out are not reported
    // as problems, unlike regular files with bad contents.
    EXPECT_EQ(manager.loadWavetablesFrom(files.folder), 0) << manager.getLoadProblems().joinIntoString("\n");
    ASSERT_EQ(manager.getNumberOfWavetables(), 1);
    EXPECT_EQ(manager.getWavetable(0)->name, "Good");

    // A FIFO that passed the listing is still refused by the reader before it opens it.
    Wavetable table("Pipe", 2);
    juce::String problem;
    // The reader is called directly because the listing would keep the pipe from ever reaching it.
    // Opening a FIFO for reading waits for a writer, so a reader that opened it first would hang
    // here instead of failing.
    EXPECT_FALSE(WavetableManager::readWavetableFile(files.file("2 Pipe.wdf"), table, problem));
    EXPECT_EQ(problem, "it is not a regular file");
}

TEST(WavetableManager, SkipsAFileWhoseNameIsNotValidUtf8)
{
    // JUCE's own listing sizes such a name by decoding it and copies the raw bytes: a heap overrun.
    TemporaryFolder files;
    writeTable(files.file("1 Good.wdf"), *wavetableTestTables::saw());
    // 0x80 is a UTF-8 continuation byte with no lead byte before it, which makes the name invalid.
    // The space after it also ends the hex escape, which would otherwise take in further hex
    // digits. The path is a std::string passed to POSIX calls so that the raw byte reaches the
    // file system.
    const std::string invalid = files.folder.getFullPathName().toStdString() + "/Pad 5\x80 warm.wdf";
    const juce::MemoryBlock bytes = wavetableTestTables::fileBytes(*wavetableTestTables::saw());
    const int descriptor = ::open(invalid.c_str(), O_CREAT | O_WRONLY, 0600);
    ASSERT_GE(descriptor, 0);
    // The contents are a complete valid table, so only the name can keep this file out.
    ASSERT_EQ(::write(descriptor, bytes.getData(), bytes.getSize()), static_cast<ssize_t>(bytes.getSize()));
    ::close(descriptor);

    WavetableManager manager;
    // The status is kept and checked after the unlink, so that no failed check can leave the file
    // behind for the folder's destructor.
    const int status = manager.loadWavetablesFrom(files.folder);
    ::unlink(invalid.c_str()); // before the folder is deleted through JUCE
    EXPECT_EQ(status, 0);
    ASSERT_EQ(manager.getNumberOfWavetables(), 1);
    EXPECT_EQ(manager.getWavetable(0)->name, "Good");
}

TEST(WavetableManager, TakesAnExtensionOnlyInLowerCase)
{
    TemporaryFolder files;
    writeTable(files.file("1 Good.wdf"), *wavetableTestTables::saw());
    // Number 0 would sort before "1 Good", so accepting this file would move the good table from
    // position 0 to 1.
    writeTable(files.file("0 Upper.WDF"), *wavetableTestTables::saw());
    WavetableManager manager;
    EXPECT_EQ(manager.loadWavetablesFrom(files.folder), 0);
    ASSERT_EQ(manager.getNumberOfWavetables(), 1) << "positions that presets hold stay where they were";
    EXPECT_EQ(manager.getWavetable(0)->name, "Good");
}

TEST(WavetableManager, LoadsOnceAndAMissingFolderLoadsNothing)
{
    TemporaryFolder files;
    writeTable(files.file("1 Good.wdf"), *wavetableTestTables::saw());

    WavetableManager missing;
    // A folder that does not exist counts as an empty one, not as an error.
    EXPECT_EQ(missing.loadWavetablesFrom(files.file("absent")), 0);
    EXPECT_EQ(missing.getNumberOfWavetables(), 0);

    WavetableManager manager;
    ASSERT_EQ(manager.loadWavetablesFrom(files.folder), 0);
    const Wavetable* first = manager.getWavetable(0);
    // A second load that took this file in would put it at position 0. The unchanged pointer below
    // shows that the table already handed out was neither moved nor replaced.
    writeTable(files.file("0 Newer.wdf"), *wavetableTestTables::saw());
    EXPECT_EQ(manager.loadWavetablesFrom(files.folder), WavetableManager::alreadyLoaded);
    EXPECT_EQ(manager.getNumberOfWavetables(), 1) << "positions held by presets and configs stay valid";
    EXPECT_EQ(manager.getWavetable(0), first);
}

TEST(WavetableManager, ReadsTheSupportFolderOfTheFolderManager)
{
    ScopedSupportHome home;
    const juce::File folder = FolderManager::getInstance()->wavetablesFolder;
    ASSERT_TRUE(folder.createDirectory());
    // loadWavetables takes no folder, so the file has to lie where the folder manager points.
    writeTable(folder.getChildFile("8 Home.wdf"), *wavetableTestTables::saw());

    WavetableManager manager;
    EXPECT_EQ(manager.loadWavetables(), 0);
    ASSERT_EQ(manager.getNumberOfWavetables(), 1);
    EXPECT_EQ(manager.getWavetable(0)->name, "Home");
}

TEST(WavetableManager, HandsTheListToConfigsInOrder)
{
    TemporaryFolder files;
    for (int number : { 20, 10, 30 })
        writeTable(files.file(juce::String(number) + " T.wdf"), *wavetableTestTables::saw());
    WavetableManager manager;
    ASSERT_EQ(manager.loadWavetablesFrom(files.folder), 0);

    WavetableOscillatorConfig config;
    EXPECT_EQ(manager.addWavetablesToConfig(&config), 0);
    ASSERT_EQ(config.getNumberOfWavetables(), 3);
    // The pointers are compared, not the contents: the config refers to the manager's own tables,
    // so the manager must outlive it. Here it does, being declared first. The files were written
    // as 20, 10, 30, so the order is the sorted one.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(config.getWavetable(i), manager.getWavetable(i));
    EXPECT_EQ(config.getWavetable(3), nullptr);
    EXPECT_EQ(config.getWavetable(-1), nullptr);
    EXPECT_EQ(manager.addWavetablesToConfig(nullptr), WavetableManager::nullConfig);
}

TEST(WavetableManager, KeepsEightPickerMarkSets)
{
    WavetableManager manager;
    struct Case
    {
        int oscillator, wave;
        bool exists;
    };
    // Four oscillators with two waves each make the eight sets. The rows test both corners of that
    // range and one step beyond each end, where the answer is a null pointer.
    const Case cases[] = { { 0, 0, true }, { 3, 1, true }, { 4, 0, false }, { 0, 2, false }, { -1, 0, false }, { 0, -1, false } };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.oscillator << "/" << c.wave);
        EXPECT_EQ(manager.getStickies(c.oscillator, c.wave) != nullptr, c.exists);
    }
    // The bit is set through the returned pointer and read back through a fresh call, so the
    // manager must return its stored set and not a temporary copy.
    manager.getStickies(3, 1)->setBit(5);
    EXPECT_TRUE(manager.getStickies(3, 1)->isZero() == false);
    EXPECT_TRUE(manager.getStickies(3, 0)->isZero()) << "each picker has its own marks";
}

TEST(WavetableManager, FactoryWavetablesAllLoad)
{
    // The committed factory set.
    const juce::File factory = repositoryFolder("Resources/Wavetables");
    ASSERT_TRUE(factory.isDirectory()) << "the repository is not above the working directory or the test binary";

    WavetableManager manager;
    EXPECT_EQ(manager.loadWavetablesFrom(factory), 0) << manager.getLoadProblems().joinIntoString("; ");
    EXPECT_GE(manager.getNumberOfWavetables(), 12);
    juce::Array<juce::File> files;
    // The count is compared with the folder listing, so a file that was dropped without a reported
    // problem would show up here.
    EXPECT_EQ(manager.getNumberOfWavetables(), QorlFolderListing::list(factory, QorlFolderListing::Kind::files, ".wdf", files));
    // A strict rise between neighbours proves both the order and that no two factory files share a
    // number, which would leave their relative position open.
    for (int i = 1; i < manager.getNumberOfWavetables(); ++i)
        EXPECT_LT(manager.getWavetable(i - 1)->number, manager.getWavetable(i)->number) << "distinct numbers";
}
