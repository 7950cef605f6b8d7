#pragma once

class ModuleIdentifierBase;

/** A modulation source socket as the connection manager sees it. Two sources are the same when
    their modules' unique module ids and their output indices are equal. Message thread only;
    sources are never deleted through this interface. */
class GUIConnectionSourceListener
{
public:
    /** Light up if this is the source (module, output). */
    virtual void highlight(const ModuleIdentifierBase* module, int output) = 0;
    /** Darken if this is the source (module, output). */
    virtual void unHighlight(const ModuleIdentifierBase* module, int output) = 0;
    /** Darken whatever the source. */
    virtual void unHighlight() = 0;

protected:
    ~GUIConnectionSourceListener() = default;
};
