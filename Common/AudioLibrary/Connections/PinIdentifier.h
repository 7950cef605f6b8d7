#pragma once

/** Names one pin of one module in a voice. A plain value; the pin of a connection is an input
    (`isInput` true), a cable's source pin an output. `uniqueModuleId` holds the module's slot in
    its voice. */
class PinIdentifier
{
public:
    void setUniqueModuleId(long id) noexcept { uniqueModuleId = id; }

    // The longs first, then the ints and the flag: 40 bytes instead of 48, so that a connection's
    // destination shares a cache line with what a block reads of the connection.
    long uniqueModuleId = -1;
    long pinIndex = -1;
    long pinType = -1;
    int moduleKind = -1;
    int bufferSize = -1;
    bool isInput = false;
};

/** Allocates a new pin identifier with the values above; the caller owns it. */
PinIdentifier* createPinIdentifier();
