/*
 * Deletes depth first through open directory descriptors: each folder is emptied before it is
 * removed, and its entries are addressed relative to the parent's descriptor instead of by a full
 * path. A failure is remembered while the remaining entries are still tried, and it travels up
 * through the return values to become the final status.
 */
#include "Folders/Qorl_FolderRemoval.h"

#include "Utils/Qorl_Status.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
/** Empties the folder open as `folderDescriptor` (closed here); true when it is empty. */
bool emptyFolder(int folderDescriptor, int depth)
{
    // On success the stream owns the descriptor and closedir closes it; on failure it is still
    // ours to close.
    DIR* directory = fdopendir(folderDescriptor);
    if (directory == nullptr)
    {
        close(folderDescriptor);
        return false;
    }
    // Names first, removal after: a folder changed while it is read may list entries twice or not at all.
    std::vector<std::string> names;
    while (const dirent* entry = readdir(directory))
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
            names.emplace_back(entry->d_name);

    bool emptied = true;
    const int descriptor = dirfd(directory);
    for (const std::string& name : names)
    {
        struct stat info
        {
        };
        if (fstatat(descriptor, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0)
        {
            emptied = false;
            continue;
        }
        if (S_ISDIR(info.st_mode))
        {
            // A folder at the depth limit gets -1 in place of a descriptor, which counts as a
            // failure. The order of the tests below matters, since AT_REMOVEDIR succeeds only on
            // an empty folder.
            const int child = depth < QorlFolderRemoval::maximumDepth
                                  ? openat(descriptor, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC)
                                  : -1;
            if (child < 0 || !emptyFolder(child, depth + 1) || unlinkat(descriptor, name.c_str(), AT_REMOVEDIR) != 0)
                emptied = false;
        }
        else if (unlinkat(descriptor, name.c_str(), 0) != 0)
            emptied = false;
    }
    closedir(directory);
    return emptied;
}
} // namespace

int QorlFolderRemoval::deleteTree(const juce::File& folder)
{
    const juce::String path = folder.getFullPathName();
    struct stat info
    {
    };
    // A path that does not exist also reports fileNotWritable, so a second deletion of the same
    // folder fails.
    if (lstat(path.toRawUTF8(), &info) != 0)
        return QorlStatus::fileNotWritable;
    if (!S_ISDIR(info.st_mode))
        return unlink(path.toRawUTF8()) == 0 ? QorlStatus::ok : QorlStatus::fileNotWritable;

    const int descriptor = open(path.toRawUTF8(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (descriptor < 0 || !emptyFolder(descriptor, 1))
        return QorlStatus::fileNotWritable;
    return rmdir(path.toRawUTF8()) == 0 ? QorlStatus::ok : QorlStatus::fileNotWritable;
}
