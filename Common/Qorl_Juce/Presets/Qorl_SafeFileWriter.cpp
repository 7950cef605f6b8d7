#include "Presets/Qorl_SafeFileWriter.h"

#include "Utils/Qorl_Status.h"

#include <cstdio>

juce::File QorlSafeFileWriter::temporaryFileFor(const juce::File& target)
{
    return target.getSiblingFile("." + target.getFileName() + ".saving");
}

int QorlSafeFileWriter::write(const juce::File& target, const juce::MemoryBlock& data)
{
    if (target == juce::File() || target.isDirectory())
        return QorlStatus::fileNotWritable;
    if (!target.getParentDirectory().createDirectory().wasOk())
        return QorlStatus::fileNotWritable;

    const juce::File temporary = temporaryFileFor(target);
    // A leftover of an interrupted save is replaced; anything else standing there stops the save.
    if (temporary.existsAsFile() || temporary.isSymbolicLink())
        temporary.deleteFile();
    if (temporary.exists())
        return QorlStatus::fileNotWritable;

    bool written = false;
    {
        juce::FileOutputStream stream(temporary);
        if (stream.openedOk())
        {
            written = stream.write(data.getData(), data.getSize());
            stream.flush();
            written = written && stream.getStatus().wasOk();
        }
    }
    // rename() replaces the target in one step; JUCE's move deletes the target first.
    if (!written || std::rename(temporary.getFullPathName().toRawUTF8(), target.getFullPathName().toRawUTF8()) != 0)
    {
        temporary.deleteFile();
        return QorlStatus::fileNotWritable;
    }
    return QorlStatus::ok;
}
