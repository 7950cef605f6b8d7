#pragma once

#include "Connections/ConnectionManagerBase.h"

/** The connection manager of the note and modulation voices: the generic manager with the
    fixed-capacity store (VemloConnectionStore). Owned by its voice; threads as the base. */
class VemloConnectionManager : public ConnectionManagerBase
{
public:
    explicit VemloConnectionManager(VoiceBase* owner) : ConnectionManagerBase(owner) {}

    /** Makes (and keeps, replacing any earlier one) a VemloConnectionStore for this manager. */
    ConnectionStore* createConnectionStore() override;
};
