/*
 * Keeps each OSC message in two forms at once: lists of typed arguments with their type tags for
 * readers, and a liblo message for encoding and sending. The add methods and clearMessage() change
 * both forms together to keep them in step. Encoding takes two calls: getSize() makes room in the
 * buffer, then getData() writes into it.
 */
#include "PeldsOSCLib/OscMessage.h"

#include <lo/lo_lowlevel.h>

#include <cstring>

namespace OSC
{
Message::Message() : message(lo_message_new()) {}

Message::Message(const char* data, int length) : message(nullptr)
{
    int result = 0;
    lo_message parsed = data != nullptr && length > 0
                            ? lo_message_deserialise(const_cast<char*>(data), static_cast<size_t>(length), &result)
                            : nullptr;
    if (parsed == nullptr)
    {
        message = lo_message_new();
        valid = false;
        return;
    }
    // The arguments are added again one by one instead of keeping liblo's parsed message, so that
    // the lists and type tags are filled too.
    message = lo_message_new();
    // liblo checked that the address is a terminated string inside the datagram.
    address.assign(data, strnlen(data, static_cast<size_t>(length)));
    const char* types = lo_message_get_types(parsed);
    lo_arg** arguments = lo_message_get_argv(parsed);
    const int count = lo_message_get_argc(parsed);
    for (int i = 0; i < count; ++i)
    {
        switch (types[i])
        {
        case LO_FLOAT:
            addFloat32(arguments[i]->f);
            break;
        case LO_INT32:
            addInt32(arguments[i]->i);
            break;
        case LO_STRING:
            addOscString(&arguments[i]->s);
            break;
        default: // other OSC types are not part of this encoder
            // The argument is left out but the loop goes on: a message with tags ",fTi" keeps its
            // float and int as ",fi" and is marked invalid.
            valid = false;
            break;
        }
    }
    lo_message_free(parsed);
}

Message::~Message()
{
    lo_message_free(message);
}

bool Message::isMessage(const char* data, int length)
{
    if (data == nullptr || length <= 0)
        return false;
    int result = 0;
    lo_message parsed = lo_message_deserialise(const_cast<char*>(data), static_cast<size_t>(length), &result);
    if (parsed == nullptr)
        return false;
    lo_message_free(parsed);
    return true;
}

void Message::setAddress(const std::string& newAddress)
{
    address = newAddress;
}

void Message::addFloat32(float value)
{
    typeTags += 'f';
    floats.push_back(value);
    lo_message_add_float(message, value);
}

void Message::addInt32(std::int32_t value)
{
    typeTags += 'i';
    ints.push_back(value);
    lo_message_add_int32(message, value);
}

void Message::addOscString(const std::string& value)
{
    typeTags += 's';
    strings.push_back(value);
    lo_message_add_string(message, value.c_str());
}

void Message::clearMessage()
{
    typeTags = ",";
    floats.clear();
    ints.clear();
    strings.clear();
    // A handle taken earlier from getLoMessage() dangles after this.
    lo_message_free(message);
    message = lo_message_new();
}

int Message::getSize()
{
    encodedSize = static_cast<int>(lo_message_length(message, address.c_str()));
    if (buffer.size() < static_cast<size_t>(encodedSize))
        buffer.resize(static_cast<size_t>(encodedSize));
    return encodedSize;
}

char* Message::getData()
{
    // The length is worked out again because arguments may have been added since getSize(). A
    // buffer longer than the message is accepted, so the byte count to send is getSize(), not the
    // buffer's size.
    if (buffer.empty() ||
        static_cast<int>(lo_message_length(message, address.c_str())) > static_cast<int>(buffer.size()))
        return nullptr;
    size_t size = buffer.size();
    lo_message_serialise(message, address.c_str(), buffer.data(), &size);
    return buffer.data();
}
} // namespace OSC
