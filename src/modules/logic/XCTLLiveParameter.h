#pragma once
#include "foundation/XJuceHeaders.h"
#include <memory>

class XCTLModuleComponent;
class XDSPParameterID;

// The live mirror of the device parameter an IO module is bound to, as the module uses it
// during a pass: online state, whether a value was read from the device, a consistent copy of
// that value, and the operator's write (sent by the mirror only when it differs from the value
// it holds, unless forced).
class XCTLLiveParameter
{
public:
    virtual ~XCTLLiveParameter() = default;

    virtual bool XisOnline() = 0;
    // Set once a value has been read from the device; clear while offline.
    virtual bool XhasDeviceValue() = 0;
    // A copy taken under the mirror's own lock, so a write in progress has finished.
    virtual juce::var XgetValue() = 0;
    virtual bool XupdateNetwork (const juce::var& value, bool force) = 0;
};

// Finds the live mirror of a module's binding for a processing driver; null when there is
// none. The mirror stays valid for as long as the returned pointer is held. The binding may
// have its lazily made proxy key filled in.
class XCTLLiveParameterSource
{
public:
    virtual ~XCTLLiveParameterSource() = default;
    virtual std::shared_ptr<XCTLLiveParameter> XobtainLiveParameter (XCTLModuleComponent& module,
                                                                     XDSPParameterID& binding) = 0;
};
