#pragma once

/** Names one pin of one module in a voice. A plain value; the pin of a connection is an input
    (`isInput` true), a cable's source pin an output. `uniqueModuleId` holds the module's slot in
    its voice. */
class PinIdentifier
{
public:
    void setUniqueModuleId(long id) noexcept { uniqueModuleId = id; }

    long uniqueModuleId = -1;
    int moduleKind = -1;
    long pinIndex = -1;
    bool isInput = false;
    long pinType = -1;
    int bufferSize = -1;
};

/** Allocates a new pin identifier with the values above; the caller owns it. */
PinIdentifier* createPinIdentifier();
