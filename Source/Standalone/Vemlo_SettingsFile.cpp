/*
 * Opens the user's settings and reads single values from them, treating the stored text as
 * untrusted. Opening first checks the file's size, its XML structure and its root tag; a file that
 * fails is renamed, and if that fails too, saving is turned off. Only then are the storage options
 * handed to JUCE, whose own reader gets a second say. The value readers check again and answer
 * with null, a fallback or false instead of an error. No state is kept between calls.
 */
#include "Standalone/Vemlo_SettingsFile.h"

#include "Utils/Qorl_NumberText.h"
#include "Utils/Qorl_Status.h"
#include "Utils/Qorl_Utils.h"
#include "Utils/Qorl_XmlGate.h"

namespace
{
// JUCE's root element of an XML properties file.
const char* const propertiesTag = "PROPERTIES";
const char* const valueAttribute = "val";
constexpr int maximumSetAside = 1000;

// The whole file and the XML text stored inside a value go through the same limits. The gate has
// to run before juce::parseXML, which recurses with the nesting depth.
bool passesGate(const char* text, size_t length)
{
    return QorlXmlGate::isWellFormed(text, length, QorlUtils::maximumNestingDepth,
                                     QorlUtils::maximumAttributesPerElement, QorlUtils::maximumAttributes);
}

// The options come in by value, so the caller's copy still allows saving.
juce::PropertiesFile::Options withoutSaving(juce::PropertiesFile::Options options)
{
    options.doNotSave = true;
    return options;
}
} // namespace

juce::PropertiesFile::Options VemloSettingsFile::getOptions()
{
    juce::PropertiesFile::Options options;
    options.applicationName = "Vemlo";
    options.filenameSuffix = "settings";
    // On Linux JUCE puts "<folderName>/<applicationName>.<suffix>" under the home folder.
    options.folderName = ".config/Vemlo";
    options.osxLibrarySubFolder = "Preferences";
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    return options;
}

int VemloSettingsFile::open(juce::ApplicationProperties& properties)
{
    const juce::PropertiesFile::Options options = getOptions();
    const juce::File file = options.getDefaultFile();
    int status = QorlStatus::ok;
    if (!isReadable(file))
        status = setAside(file) != juce::File() ? QorlStatus::fileNotReadable : QorlStatus::fileNotWritable;

    // With saving off, a file that could not be moved is not overwritten by defaults on exit.
    properties.setStorageParameters(status == QorlStatus::fileNotWritable ? withoutSaving(options) : options);
    // JUCE's own reader may still refuse what the gate let through (a file replaced meanwhile).
    if (status == QorlStatus::ok && !properties.getUserSettings()->isValidFile())
    {
        // getUserSettings has already built a settings object on the refused file. Closing it
        // makes the next call build a new one with the parameters set below.
        properties.closeFiles();
        status = setAside(file) != juce::File() ? QorlStatus::fileNotReadable : QorlStatus::fileNotWritable;
        properties.setStorageParameters(status == QorlStatus::fileNotWritable ? withoutSaving(options) : options);
    }
    if (status != QorlStatus::ok)
        juce::Logger::writeToLog("Vemlo: the settings file " + file.getFullPathName() + " could not be read; " +
                                 (status == QorlStatus::fileNotReadable ? "it was renamed and defaults are used"
                                                                        : "defaults are used and nothing is saved"));
    return status;
}

bool VemloSettingsFile::isReadable(const juce::File& file)
{
    if (!file.exists())
        return true;
    // The size is checked before loading, so an oversized file is never read into memory.
    if (file.isDirectory() || file.getSize() > QorlUtils::maximumDocumentBytes)
        return false;
    juce::MemoryBlock bytes;
    // A missing file is acceptable, but an existing file of zero bytes is not and gets set aside.
    if (!file.loadFileAsData(bytes) || bytes.isEmpty())
        return false;
    const auto* text = static_cast<const char*>(bytes.getData());
    if (!passesGate(text, bytes.getSize()))
        return false;
    const auto document = juce::parseXML(juce::String::fromUTF8(text, static_cast<int>(bytes.getSize())));
    if (document == nullptr || !document->hasTagName(propertiesTag))
        return false;
    // JUCE parses every value that looks like XML again when it saves the file: a value nested
    // past its parser's depth would crash every shutdown.
    for (const auto* value : document->getChildIterator())
    {
        const juce::String stored = value->getStringAttribute(valueAttribute);
        // Only text with a '<' can be XML: a plain value such as "120" skips the gate.
        if (stored.containsChar('<') && !passesGate(stored.toRawUTF8(), stored.getNumBytesAsUTF8()))
            return false;
    }
    return true;
}

juce::File VemloSettingsFile::setAside(const juce::File& file)
{
    // Earlier files set aside are kept: the first free name of ".unreadable", ".unreadable-2", ...
    const juce::String name = file.getFileName() + setAsideSuffix;
    juce::File target = file.getSiblingFile(name);
    // With ".unreadable" and ".unreadable-2" taken, number reaches 3 and the third file becomes
    // ".unreadable-3". If "-1000" is taken as well, the loop ends on an existing target.
    for (int number = 2; target.exists() && number <= maximumSetAside; ++number)
        target = file.getSiblingFile(name + "-" + juce::String(number));
    // moveFileTo deletes an existing target first, so without this check an earlier file set aside
    // would be lost.
    if (target.exists())
        return {};
    return file.moveFileTo(target) ? target : juce::File();
}

std::unique_ptr<juce::XmlElement> VemloSettingsFile::getXml(const juce::PropertiesFile& settings, const char* key)
{
    const juce::String value = settings.getValue(key);
    if (value.isEmpty())
        return nullptr;
    // The pointer refers to value's own storage, so value must stay alive and unchanged while the
    // gate reads it.
    const char* text = value.toRawUTF8();
    if (!passesGate(text, value.getNumBytesAsUTF8()))
        return nullptr;
    return juce::parseXML(value);
}

int VemloSettingsFile::getInt(const juce::PropertiesFile& settings, const char* key, int fallback)
{
    int value = fallback;
    // On failure the fallback is returned explicitly, so whatever parseInt left in value does not
    // matter.
    if (!QorlNumberText::parseInt(settings.getValue(key), value))
        return fallback;
    return value;
}

bool VemloSettingsFile::getWindowPosition(const juce::PropertiesFile& settings, int& x, int& y)
{
    // A missing or malformed coordinate falls back to -100, so one test covers both cases. With
    // "windowX" 120 and no "windowY", storedY is -100 and x and y stay untouched.
    const int storedX = getInt(settings, windowXKey, centredPosition);
    const int storedY = getInt(settings, windowYKey, centredPosition);
    if (storedX == centredPosition || storedY == centredPosition)
        return false;
    x = storedX;
    y = storedY;
    return true;
}
