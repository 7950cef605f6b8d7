#pragma once

#include "Synthesizer/ParameterToMidiCC.h"

#include <juce_core/juce_core.h>

#include <memory>

class ParameterInfoBaseInterface;

/** The global controller map file "CCMapping.vcm" in the support folder: a document with root
    `Vemlo_CCMapping` and one `map` element per global mapping, stored in the binary XML container.

    A mapping is stored by the position and name of its parameter (attributes "type", "kind",
    "instance", "param"), not by its index, so that maps survive changes of the parameter order:
    writing reads the parameter's catalogue row, reading looks the name up in ParameterDefs.

    Static functions for the message thread only (files, strings, allocation). */
class ControllerMapFile
{
public:
    static constexpr int numControllers = 128;
    using ControllerLists = juce::Array<ParameterToMidiCC>[numControllers];

    /** The file's name inside the support folder. */
    static constexpr const char* fileName = "CCMapping.vcm";
    /** Status of write when the file could not be written (the old file is kept). */
    static constexpr int fileNotWritten = -10240;
    /** Status of read and write when the support folder does not exist or is not a folder. */
    static constexpr int noSupportFolder = -10241;
    /** Status of read when the file is missing, unreadable, too large or holds no map document. */
    static constexpr int noMapDocument = -10242;

    /** Appends every valid `map` element of the file in `supportFolder`, in document order, as a
        global mapping to the list of its controller in `lists`. An element is skipped when it
        names no parameter, a controller outside 0..127, or a number that QorlNumberText refuses (a
        range must be finite as a float); `skipped` receives how many were. "min" and "max" are not
        limited to 0..1. Returns 0 when
        the document was read (even if every element was skipped), otherwise noSupportFolder or
        noMapDocument with `lists` unchanged. */
    static int read(const juce::File& supportFolder, ControllerLists& lists, int& skipped);

    /** Writes `lists` (controllers 0..127 in order, each list in order) to the file in
        `supportFolder` through a temporary file renamed over the old one, so a failed write keeps
        the stored map. Mappings whose parameter has no catalogue row are left out. Returns 0,
        noSupportFolder, or fileNotWritten. */
    static int write(const juce::File& supportFolder, const ControllerLists& lists,
                     const ParameterInfoBaseInterface& catalogue);

    /** The document that write stores, for the lists given. */
    static std::unique_ptr<juce::XmlElement> createDocument(const ControllerLists& lists,
                                                            const ParameterInfoBaseInterface& catalogue);
    /** Appends the valid `map` elements of `document` to `lists` (see read); returns the number of
        elements skipped, or -1 (nothing appended) when the root is not `Vemlo_CCMapping`. */
    static int readDocument(const juce::XmlElement& document, ControllerLists& lists);

    ControllerMapFile() = delete;
};
