"""What the application stores: its settings file and the processor's state block inside it, read
and written as the application does. Only the standard library is used."""

import os
import struct
import xml.etree.ElementTree as ElementTree

from vemlo_harness import Failure


def settings_path(home):
    return os.path.join(home, ".config", "Vemlo", "Vemlo.settings")


def read_settings(home):
    """The settings file's values by key; JUCE stores an XML value as a child element."""
    values = {}
    for entry in ElementTree.parse(settings_path(home)).getroot().iter("VALUE"):
        child = list(entry)
        values[entry.get("name")] = ElementTree.tostring(child[0], encoding="unicode") if child else entry.get("val")
    return values


def write_settings(home, values):
    root = ElementTree.Element("PROPERTIES")
    for name, value in values.items():
        ElementTree.SubElement(root, "VALUE", name=name, val=value)
    os.makedirs(os.path.dirname(settings_path(home)), exist_ok=True)
    ElementTree.ElementTree(root).write(settings_path(home), encoding="UTF-8", xml_declaration=True)


# JUCE's MemoryBlock base64: "<byte count>.<characters>", six bits per character, low bits first.
JUCE_BASE64 = ".ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+"


def juce_base64_decode(text):
    count, characters = text.split(".", 1)
    number = 0
    for index, character in enumerate(characters):
        number |= JUCE_BASE64.index(character) << (6 * index)
    return (number & ((1 << (8 * int(count))) - 1)).to_bytes(int(count), "little")


def juce_base64_encode(data):
    number = int.from_bytes(data, "little")
    characters = (len(data) * 8 + 5) // 6
    return "%d.%s" % (len(data), "".join(JUCE_BASE64[(number >> (6 * i)) & 63] for i in range(characters)))


def state_xml(block):
    """The document of a state block: the tag "VC2!", a little-endian length, the UTF-8 text."""
    if block[:4] != b"VC2!":
        raise Failure("the state block does not start with VC2!")
    length = struct.unpack("<I", block[4:8])[0]
    return ElementTree.fromstring(block[8:8 + length].rstrip(b"\0").decode())


def state_block(document):
    text = ElementTree.tostring(document, encoding="unicode").encode()
    return b"VC2!" + struct.pack("<I", len(text)) + text + b"\0\0"
