#pragma once

// Points HOME at a fresh temporary folder and rebuilds the support-folder singleton under it, for
// one test; restores HOME, the product name and the singleton afterwards, so that other tests see
// the folder they had before.

#include "Folders/Qorl_FolderManager.h"

#include <juce_core/juce_core.h>

#include <cstdlib>
#include <string>

class ScopedSupportHome
{
public:
    explicit ScopedSupportHome(const juce::String& productName = "Vemlo")
        : savedProductName(FolderManager::getProductName())
    {
        if (const char* home = std::getenv("HOME"))
        {
            savedHome = home;
            hadHome = true;
        }
        home = juce::File::createTempFile("vemlo-home");
        home.createDirectory();
        setenv("HOME", home.getFullPathName().toRawUTF8(), 1);
        FolderManager::setProductName(productName);
        FolderManager::deleteInstance();
    }

    ~ScopedSupportHome()
    {
        FolderManager::deleteInstance();
        if (hadHome)
            setenv("HOME", savedHome.c_str(), 1);
        else
            unsetenv("HOME");
        FolderManager::setProductName(savedProductName);
        home.deleteRecursively();
    }

    const juce::File& folder() const { return home; }

    ScopedSupportHome(const ScopedSupportHome&) = delete;
    ScopedSupportHome& operator=(const ScopedSupportHome&) = delete;

private:
    juce::String savedProductName;
    std::string savedHome;
    bool hadHome = false;
    juce::File home;
};
