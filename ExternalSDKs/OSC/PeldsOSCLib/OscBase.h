#pragma once

namespace OSC
{
/** An encodable OSC packet: its size in bytes and its encoding. */
class OscBase
{
public:
    virtual ~OscBase() = default;

    /** The encoded size in bytes; makes room for the encoding. Call before getData(). */
    virtual int getSize() = 0;
    /** The encoding, owned by the packet and valid until it changes; null while there is none. */
    virtual char* getData() = 0;
};
} // namespace OSC
