#pragma once

#include <juce_core/juce_core.h>

/** Knows where the shared support folder and its sub-folders lie: one object per process.

    The support root is the product's folder inside the maker's folder: on macOS
    "/Library/Application Support/Qorl/<product>", elsewhere "$HOME/.local/share/Qorl/<product>".
    Below the root the layout is fixed: "Presets" (one folder per bank), "SubPresets", "Wavetables"
    and the global controller map "CCMapping.vcm" directly in the root.

    Threads: the singleton is made on the message thread during start-up and only read afterwards;
    nothing here locks, and nothing here may be called on the audio thread (files, strings). */
class FolderManager
{
public:
    /** Status of setProductName for a name that could leave the maker folder. */
    static constexpr int unsafeFolderName = -10250;

    /** The single instance, made at the first call from the product name set before; never null.
        [message] */
    static FolderManager* getInstance();
    /** Destroys the instance (if any); the next getInstance builds it again from the current HOME
        and product name. The program never calls it; tests use it to re-root. Pointers to the old
        instance dangle afterwards. [message] */
    static void deleteInstance();

    /** Names the product folder used by the next construction of the instance (the processor sets
        "Vemlo" before anything asks for folders); an empty name means no product folder. Returns 0,
        or unsafeFolderName (nothing changed) for a name that is neither empty nor a safe folder
        name (see isSafeFolderName). [message] */
    static int setProductName(const juce::String& productName);
    static juce::String getProductName();

    /** True when `name` can be used as one folder or file name inside a folder without leaving it:
        not empty, none of  * . " / \ [ ] : ; | = ,  and no control character. */
    static bool isSafeFolderName(const juce::String& name);

    /** The maker's folder that holds every product folder: "/Library/Application Support/Qorl" on
        macOS, "$HOME/.local/share/Qorl" elsewhere (HOME that is unset or not an absolute path gives
        way to the account's home directory). */
    static juce::File getMakerFolder();

    /** "Presets" in the root; created when missing, with a "User" bank when it holds no folder. */
    juce::File presetsFolder;
    /** "Wavetables" in the root; never created here (a missing one means no wavetables). */
    juce::File wavetablesFolder;
    /** "SubPresets" in the root; created when missing. */
    juce::File subPresetsFolder;
    /** The product folder in the maker folder (the maker folder itself while no product is named). */
    juce::File supportRoot;

    FolderManager(const FolderManager&) = delete;
    FolderManager& operator=(const FolderManager&) = delete;

private:
    /** Builds the four folders and creates the ones that must exist (results ignored). An unsafe
        name counts as no name. */
    explicit FolderManager(const juce::String& productName);

    static juce::String mProductName;
    static FolderManager* mFolderManagerStaticInstance;
};
