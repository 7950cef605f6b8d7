#pragma once

class ModuleIdentifierBase;

/** Names one user cable of the instrument across voices and layers: the source as wired (after
    routing across layers), the source as the player chose it, the destination, the pins, the id
    the cable has in every voice of its layer, the editor socket's tag and the amount in the
    editor's range. Identifiers are borrowed, never owned. Made and kept by the synthesizer. */
class CableIdentifier
{
public:
    CableIdentifier() = default;
    CableIdentifier(ModuleIdentifierBase* source, ModuleIdentifierBase* destination)
        : sourceIdentifier(source), destinationIdentifier(destination) {}
    CableIdentifier(ModuleIdentifierBase* source, ModuleIdentifierBase* destination, int sourcePin,
                    int destinationPin, float cableAmount, int tag)
        : sourceIdentifier(source), destinationIdentifier(destination), sourcePinIndex(sourcePin),
          destinationPinIndex(destinationPin), sourceTag(tag), amount(cableAmount) {}
    CableIdentifier(const CableIdentifier&) = default;
    CableIdentifier& operator=(const CableIdentifier&) = default;

    ModuleIdentifierBase* sourceIdentifier = nullptr;
    ModuleIdentifierBase* destinationIdentifier = nullptr;
    ModuleIdentifierBase* userSourceIdentifier = nullptr;
    int sourcePinIndex = 0;
    int destinationPinIndex = 0;
    int userSourcePinIndex = 0;
    int cableId = 0;
    int sourceTag = 0;
    float amount = 0.0f;
};
