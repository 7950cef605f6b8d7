/*
 * Reads a folder with the POSIX directory calls, so that raw names can be checked before a
 * juce::String is made from them. Each entry passes through the tests in turn: hidden name, UTF-8,
 * extension, then the kind reported by the file system. The first failed test drops that entry
 * alone and the scan goes on.
 */
#include "Qorl_FolderListing.h"

#include "Utils/Qorl_Status.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cstring>

bool QorlFolderListing::isValidUtf8(const char* bytes, size_t length)
{
    const auto* s = reinterpret_cast<const unsigned char*>(bytes);
    size_t i = 0;
    while (i < length)
    {
        const unsigned char lead = s[i];
        if (lead < 0x80)
        {
            ++i;
            continue;
        }
        int extra = 0;
        juce::uint32 code = 0;
        if (lead >= 0xc2 && lead <= 0xdf)
        {
            extra = 1;
            code = lead & 0x1f;
        }
        else if (lead >= 0xe0 && lead <= 0xef)
        {
            extra = 2;
            code = lead & 0x0f;
        }
        else if (lead >= 0xf0 && lead <= 0xf4)
        {
            extra = 3;
            code = lead & 0x07;
        }
        else
            return false;  // a continuation byte, an overlong lead (C0, C1) or beyond F4
        // The lead byte itself needs a place too: a three-byte lead with two bytes left gives 2 <=
        // 2 and is refused before anything past the end is read.
        if (length - i <= static_cast<size_t>(extra))
            return false;
        for (int k = 1; k <= extra; ++k)
        {
            const unsigned char next = s[i + static_cast<size_t>(k)];
            if ((next & 0xc0) != 0x80)
                return false;
            code = (code << 6) | (next & 0x3f);
        }
        // Indexed by the number of continuation bytes. C3 A9 gives (3 << 6) | 0x29 = 0xE9, which
        // is at least 0x80 and passes; E0 80 80 gives 0, below 0x800, and is refused as overlong.
        static constexpr juce::uint32 smallestOfLength[] = { 0, 0x80, 0x800, 0x10000 };
        if (code < smallestOfLength[extra] || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff))
            return false;
        i += static_cast<size_t>(extra) + 1;
    }
    return true;
}

int QorlFolderListing::list(const juce::File& folder, Kind kind, const juce::String& extension,
                            juce::Array<juce::File>& entries)
{
    entries.clearQuick();
    const juce::String folderPath = folder.getFullPathName();
    DIR* directory = opendir(folderPath.toRawUTF8());
    if (directory == nullptr)
        return QorlStatus::fileNotReadable;

    // When the folder is itself a link, targets are compared with the folder it points to.
    const juce::String realFolder = folder.getLinkedTarget().getFullPathName();
    while (const dirent* entry = readdir(directory))
    {
        const char* name = entry->d_name;
        const size_t length = std::strlen(name);
        if (length == 0 || name[0] == '.')
            continue;
        if (! isValidUtf8(name, length))
        {
            juce::Logger::writeToLog("Skipped an entry of " + folderPath
                                     + " whose name is not valid UTF-8");
            continue;
        }
        const juce::File child = folder.getChildFile(juce::String::fromUTF8(name, static_cast<int>(length)));
        if (extension.isNotEmpty() && ! child.getFileName().endsWithIgnoreCase(extension))
            continue;

        // lstat describes the link itself, which is how links are recognised. For an accepted link
        // the later stat overwrites info, so the kind test sees the target, while the entry added
        // keeps the link's own path.
        struct stat info {};
        if (lstat(child.getFullPathName().toRawUTF8(), &info) != 0)
            continue;
        if (S_ISLNK(info.st_mode))
        {
            // A link is taken only when it stays inside the folder; one pointing out is ignored.
            const juce::File target = child.getLinkedTarget();
            if (! target.isAChildOf(juce::File(realFolder)) || stat(target.getFullPathName().toRawUTF8(), &info) != 0)
                continue;
        }
        // Sockets, pipes and devices match neither kind and are left out.
        const bool wanted = kind == Kind::files ? S_ISREG(info.st_mode) : S_ISDIR(info.st_mode);
        if (wanted)
            entries.add(child);
    }
    closedir(directory);
    return entries.size();
}
