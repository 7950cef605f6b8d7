/*
 * Works out the support paths once, when the instance is built, and keeps them as plain members
 * for callers to read. The product name is held statically because it has to be known before the
 * instance exists. Construction also touches the disk, creating the preset folders that are
 * missing.
 */
#include "Folders/Qorl_FolderManager.h"

#include "Folders/Qorl_FolderListing.h"
#include "Utils/Qorl_Status.h"
#include "Utils/Qorl_Utils.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

juce::String FolderManager::mProductName;
FolderManager* FolderManager::mFolderManagerStaticInstance = nullptr;

// A product name set after the first call does not move an existing instance; its paths stay until
// deleteInstance is called.
FolderManager* FolderManager::getInstance()
{
    if (mFolderManagerStaticInstance == nullptr)
        mFolderManagerStaticInstance = new FolderManager(mProductName);
    return mFolderManagerStaticInstance;
}

void FolderManager::deleteInstance()
{
    delete mFolderManagerStaticInstance;
    mFolderManagerStaticInstance = nullptr;
}

int FolderManager::setProductName(const juce::String& productName)
{
    if (productName.isNotEmpty() && !isSafeFolderName(productName))
        return unsafeFolderName;
    mProductName = productName;
    return QorlStatus::ok;
}

juce::String FolderManager::getProductName()
{
    return mProductName;
}

bool FolderManager::isSafeFolderName(const juce::String& name)
{
    if (name.isEmpty() || QorlUtils::checkFilenameForForbiddenCharacter(name))
        return false;
    // The forbidden set already rules out "." and ".."; control characters make names that
    // shells and file managers show wrongly or not at all.
    for (auto character : name)
        if (character < 0x20 || character == 0x7f)
            return false;
    return true;
}

juce::File FolderManager::getMakerFolder()
{
#if JUCE_MAC
    return juce::File("/Library/Application Support/Qorl");
#else
    // juce::File asserts on relative paths, so only an absolute HOME is taken.
    juce::String home;
    if (const char* fromEnvironment = std::getenv("HOME"))
        home = juce::String::fromUTF8(fromEnvironment);
    // An unset, empty or relative HOME ends up here. The account's directory is tried next, and
    // /tmp is the last resort, so the path built below is absolute in every case.
    if (!home.startsWithChar('/'))
    {
        home.clear();
        if (const passwd* account = getpwuid(getuid()))
            if (account->pw_dir != nullptr)
                home = juce::String::fromUTF8(account->pw_dir);
    }
    if (!home.startsWithChar('/'))
        home = "/tmp";
    return juce::File(home).getChildFile(".local").getChildFile("share").getChildFile("Qorl");
#endif
}

FolderManager::FolderManager(const juce::String& productName)
{
    const juce::File makerFolder = getMakerFolder();
    // "Vemlo" gives the folder Vemlo inside the maker folder. An empty name fails the check too,
    // which is how no product comes to mean the maker folder itself.
    supportRoot = isSafeFolderName(productName) ? makerFolder.getChildFile(productName) : makerFolder;

    presetsFolder = supportRoot.getChildFile("Presets");
    if (!presetsFolder.isDirectory())
        presetsFolder.createDirectory();
    // A library always has at least one bank, so a fresh or emptied one gets "User".
    juce::Array<juce::File> banks;
    // An unreadable folder gives a negative status, not 0, so "User" is attempted just when the
    // listing succeeded and found nothing. Folders whose names start with a dot do not count as
    // banks.
    if (QorlFolderListing::list(presetsFolder, QorlFolderListing::Kind::folders, {}, banks) == 0)
        presetsFolder.getChildFile("User").createDirectory();

    wavetablesFolder = supportRoot.getChildFile("Wavetables");

    subPresetsFolder = supportRoot.getChildFile("SubPresets");
    if (!subPresetsFolder.isDirectory())
        subPresetsFolder.createDirectory();
}
