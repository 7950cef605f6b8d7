#pragma once

#include "PeldsOSCLib/OscBase.h"

#include <lo/lo_types.h>

#include <cstdint>
#include <string>
#include <vector>

namespace OSC
{
/** One OSC 1.0 message: an address and float32, int32 and string arguments, encoded by liblo
    (lo_message_serialise): the address and the type tags as zero-padded strings, numbers as four
    big-endian bytes. "/AdsrEnv1/Attack" with the float 0.5 is 28 bytes: 20 for the address, 4 for
    ",f" and 4 for the value.

    The argument lists hold the arguments of each type in the order added; the type tags give the
    order across types. Owned by its maker; any thread, one at a time. */
class Message : public OscBase
{
public:
    /** An empty address and the type tags ",". */
    Message();
    /** Parses a received datagram; a datagram that is not one well-formed OSC message gives the
        empty message and isValid() false. */
    Message(const char* data, int length);
    ~Message() override;

    /** True for a datagram that is one well-formed OSC message. */
    static bool isMessage(const char* data, int length);

    void setAddress(const std::string& address);
    void addFloat32(float value);
    void addInt32(std::int32_t value);
    void addOscString(const std::string& value);
    /** Type tags back to ",", argument lists emptied; the address stays. */
    void clearMessage();

    /** The encoded size; grows the buffer to it (the buffer never shrinks). */
    int getSize() override;
    /** Encodes into the buffer sized by the last getSize() and returns it; null before any
        getSize() or when the message has grown since. */
    char* getData() override;

    bool isValid() const noexcept { return valid; }
    const std::string& getAddress() const noexcept { return address; }
    const std::string& getTypeTags() const noexcept { return typeTags; }
    const std::vector<float>& getFloats() const noexcept { return floats; }
    const std::vector<std::int32_t>& getInts() const noexcept { return ints; }
    const std::vector<std::string>& getStrings() const noexcept { return strings; }

    /** liblo's form of the message, for sending on an address (lent, valid until it changes). */
    lo_message getLoMessage() const noexcept { return message; }

    Message(const Message&) = delete;
    Message& operator=(const Message&) = delete;

private:
    std::string address;
    std::string typeTags { "," };
    std::vector<float> floats;
    std::vector<std::int32_t> ints;
    std::vector<std::string> strings;
    lo_message message;
    std::vector<char> buffer;
    int encodedSize = 0;
    bool valid = true;
};
} // namespace OSC
