#pragma once
#include "modules/XCompilableComponent.h"

// Installs the two IO buffer numberings of one compile where every module of the compile
// reaches them (XCompilableComponent's statics) and takes them out again when it ends. It
// clears the exhaustion flag when it opens. While one scope is open a second one installs
// nothing: a compile started from inside another (a modal box runs the message loop) is
// refused.
class XIOBufferSequenceScope
{
public:
    XIOBufferSequenceScope (XUniqueAudioIOBufferID* audio, XUniqueLogicIOBufferID* logic);
    ~XIOBufferSequenceScope();

    bool XisInstalled() const { return installed; }

private:
    bool installed = false;
    // Whether a scope is open (message thread only).
    static bool C_scopeOpen;

    JUCE_DECLARE_NON_COPYABLE (XIOBufferSequenceScope)
};
