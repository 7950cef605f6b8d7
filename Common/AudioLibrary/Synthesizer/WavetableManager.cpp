#include "Synthesizer/WavetableManager.h"

#include "Folders/Qorl_FolderListing.h"
#include "Folders/Qorl_FolderManager.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstring>
#include <memory>
#include <sys/stat.h>
#include <vector>

WavetableManager::WavetableManager() = default;

WavetableManager::~WavetableManager() = default;

int WavetableManager::loadWavetables()
{
    return loadWavetablesFrom(FolderManager::getInstance()->wavetablesFolder);
}

int WavetableManager::loadWavetablesFrom(const juce::File& folder)
{
    // Configs hold pointers into the list and presets hold positions in it: it never changes
    // once filled.
    if (loaded)
        return alreadyLoaded;
    loaded = true;
    if (!folder.isDirectory())
        return 0;

    const auto skip = [this](const juce::File& file, const juce::String& why) {
        const juce::String line = file.getFileName() + ": " + why;
        loadProblems.add(line);
        juce::Logger::writeToLog("Wavetable skipped: " + line);
    };

    struct Candidate
    {
        juce::File file;
        juce::String displayName;
        int number;
    };
    std::vector<Candidate> candidates;
    juce::Array<juce::File> files;
    QorlFolderListing::list(folder, QorlFolderListing::Kind::files, ".wdf", files);
    for (const juce::File& file : files)
    {
        // The extension is matched in its case, as the file system names it: a "*.WDF" file was
        // never part of the list, and presets hold positions in it.
        if (!file.getFileName().endsWith(".wdf"))
            continue;
        juce::String displayName;
        int number = 0;
        const juce::String stem = file.getFileNameWithoutExtension();
        // A name without leading digits sorts as number 0 and still loads; only digits whose value
        // an int cannot hold are refused, since no number would place them.
        if (getWavetableNumber(stem, displayName, number) != 0 && stem[0] >= '0' && stem[0] <= '9')
        {
            skip(file, "the name begins with a number too large for an int");
            continue;
        }
        candidates.push_back({ file, displayName, number });
    }
    // Equal numbers are ordered by file name, so that every machine lists the same folder alike
    // and presets, which store positions, find the same wavetables.
    std::sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
        if (a.number != b.number)
            return a.number < b.number;
        return a.file.getFileName().compare(b.file.getFileName()) < 0;
    });

    for (const Candidate& candidate : candidates)
    {
        if (wavetables.size() >= Wavetable::maximumNumberOfWavetables)
        {
            skip(candidate.file, "more wavetables than the index can reach ("
                                     + juce::String(Wavetable::maximumNumberOfWavetables) + ")");
            continue;
        }
        auto wavetable = std::make_unique<Wavetable>(candidate.displayName, candidate.number);
        juce::String problem;
        if (!readWavetableFile(candidate.file, *wavetable, problem))
        {
            skip(candidate.file, problem);
            continue;
        }
        wavetables.add(wavetable.release());
    }
    return loadProblems.isEmpty() ? 0 : filesSkipped;
}

int WavetableManager::addWavetablesToConfig(WavetableOscillatorConfig* config)
{
    if (config == nullptr)
        return nullConfig;
    for (const Wavetable* wavetable : wavetables)
        if (const int status = config->addWavetable(wavetable); status != 0)
            return status;
    return 0;
}

Wavetable* WavetableManager::getWavetable(int index) const noexcept
{
    return index >= 0 && index < wavetables.size() ? wavetables.getUnchecked(index) : nullptr;
}

juce::BigInteger* WavetableManager::getStickies(int oscillator, int wave) noexcept
{
    if (oscillator < 0 || oscillator > 3 || wave < 0 || wave > 1)
        return nullptr;
    return &marks[2 * oscillator + wave];
}

int WavetableManager::getWavetableNumber(const juce::String& fileName, juce::String& displayName, int& number)
{
    int digits = 0;
    long long value = 0;
    bool fits = true;
    for (auto character = fileName.getCharPointer(); *character >= '0' && *character <= '9'; ++character)
    {
        ++digits;
        value = value * 10 + (*character - '0');
        if (value > INT_MAX)
        {
            fits = false;
            value = INT_MAX;
        }
    }
    displayName = fileName.substring(digits + 1);
    number = fits ? static_cast<int>(value) : 0;
    return digits > 0 && fits ? 0 : notANumberName;
}

bool WavetableManager::readWavetableFile(const juce::File& file, Wavetable& wavetable, juce::String& problem)
{
    constexpr int size = Wavetable::fileSizeInBytes;

    // stat, not juce::File, so that a FIFO or device is refused before opening it (a read from
    // one could block forever).
    struct stat information {};
    if (::stat(file.getFullPathName().toRawUTF8(), &information) != 0)
    {
        problem = "it cannot be read";
        return false;
    }
    if (!S_ISREG(information.st_mode))
    {
        problem = "it is not a regular file";
        return false;
    }
    if (information.st_size != size)
    {
        problem = "it holds " + juce::String(static_cast<juce::int64>(information.st_size)) + " bytes, not "
                  + juce::String(size);
        return false;
    }

    juce::FileInputStream stream(file);
    if (stream.failedToOpen())
    {
        problem = "it cannot be opened";
        return false;
    }
    // One byte more than expected shows a file that changed size since it was measured.
    std::vector<unsigned char> bytes(static_cast<size_t>(size) + 1);
    const int bytesRead = stream.read(bytes.data(), size + 1);
    if (bytesRead != size)
    {
        problem = "it changed while being read (" + juce::String(bytesRead) + " bytes)";
        return false;
    }

    std::vector<float> values(static_cast<size_t>(Wavetable::totalValues));
    for (int i = 0; i < Wavetable::totalValues; ++i)
    {
        const juce::uint32 bits = juce::ByteOrder::littleEndianInt(bytes.data() + 4 * i);
        float value;
        std::memcpy(&value, &bits, sizeof value);
        if (!std::isfinite(value) || std::fabs(value) > maximumSampleMagnitude)
        {
            problem = "value " + juce::String(i) + " is not a sample (" + juce::String(value) + ")";
            return false;
        }
        values[static_cast<size_t>(i)] = value;
    }

    for (int level = 0; level < Wavetable::numberOfLevels; ++level)
        std::copy_n(values.data() + Wavetable::levelOffset(level), Wavetable::levelSize(level), wavetable.getLevel(level));
    return true;
}
