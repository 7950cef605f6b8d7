#pragma once

/** Names one pin of one module in a voice. A plain value; the pin of a connection is an input
    (`isInput` true), a cable's source pin an output. `uniqueModuleId` holds the module's slot in
    its voice. */
class PinIdentifier
{
public:
    void setUniqueModuleId(long id) noexcept { uniqueModuleId = id; }

    // The ints first (a block reads bufferSize of a connection's destination, which starts on the
    // last word of the connection's first cache line), then the longs and the flag: 40 bytes.
    int bufferSize = -1;
    int moduleKind = -1;
    long uniqueModuleId = -1;
    long pinIndex = -1;
    long pinType = -1;
    bool isInput = false;
};

/** Allocates a new pin identifier with the values above; the caller owns it. */
PinIdentifier* createPinIdentifier();
