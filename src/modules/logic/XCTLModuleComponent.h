#pragma once
#include "modules/XCompilableComponent.h"
#include "modules/logic/XCTLClock.h"
#include "modules/logic/XCTLProcessRequestListener.h"
#include "ids/XDSPParameterID.h"
#include "foundation/XSharedListenerList.h"
#include <atomic>

// Base of every logic (CTL) module of a control schematic: the parameter address an IO module
// is bound to, the compiled ID, and the processing contract by which a driver evaluates the
// module pass by pass. Values travel in IO buffers: one juce::var per buffer number with a
// present and a changed flag each; a module reports every value it sees change as a pair of
// one of its own target strings ("/CTL/...") and a value text.
class XCTLModuleComponent : public XCompilableComponent
{
public:
    XCTLModuleComponent();
    ~XCTLModuleComponent() override;

    void XobjectInitialize() override;
    void XobjectClone (XBaseObject* target, bool flag) override;
    bool XloadXML (juce::XmlElement* element) override;
    bool XloadXMLAttribute (juce::XmlElement* element) override;
    bool XupdateXML (juce::FileOutputStream* stream, bool full, bool second, bool third) override;
    bool XupdateXMLAttribute (juce::FileOutputStream* stream, bool second, bool third) override;
    bool XloadPropertyAttributes (XPropertyDataList& list, bool first, bool second) override;
    bool XupdatePropertyAttributes (VelmarPropertyID property, juce::var& value) override;
    juce::String XgetModuleDefinitionName() override;
    XOrvaneProcessType XdetermineOrvaneProcessType (VelmarValueDataType type) override;
    XComponentEditingAttributes* XcreateEditingAttributes() override;

    // ---- Processing contract ----
    // Builds the run-time state and requests the first pass.
    virtual void XinitializeProcessControl();
    // Releases what initialisation built.
    virtual void XcleanupProcessControl();
    // Whether the pass must call XprocessControlModule, from the changed flags.
    virtual bool XneedToProcessModule (const bool* changed);
    // One pass: reads inputs, writes outputs, appends (target, text) reports.
    virtual void XprocessControlModule (juce::var** values, bool* present, bool* changed, int count,
                                        juce::Array<juce::String*>& targets, juce::StringArray& texts);
    // A network write of one of the module's parameters (key bytes without the module type).
    virtual void XupdateModuleParamFromNetwork (juce::uint8 channel, juce::uint8 aux, juce::uint8 parameter,
                                                const juce::String& text);

    // Process-request listeners (the driver's); told last registered first, over a snapshot.
    void XaddProcessRequestListener (XCTLProcessRequestListener* listener);
    void XremoveProcessRequestListener (XCTLProcessRequestListener* listener);
    int XgetNumProcessRequestListeners() const;

    bool XisProcessRequested() const { return processRequest.load(); }
    // The time base the module reads; null restores the monotonic clock.
    void XsetClock (XCTLClock* newClock) { clock.store (newClock != nullptr ? newClock : &XCTLClock::XgetMonotonicClock()); }

    // Owned; null unless the module is bound to a device parameter.
    std::unique_ptr<XDSPParameterID> binding;
    juce::uint16 compiledID = 0;

    // Report texts of logic, numeric and byte-stream values.
    static const juce::String& XlogicText (bool state);
    static juce::String XnumericText (double value) { return juce::String (value); }
    static juce::String XbytesText (const juce::var& value);
    static juce::String XbytesText (const juce::MemoryBlock& bytes)
    {
        return juce::String::toHexString (bytes.getData(), (int) juce::jmin (bytes.getSize(), (size_t) 0x7fffffff), 0);
    }
    // The bytes a value holds, or null when it holds no byte block.
    static const juce::MemoryBlock* XbytesOf (const juce::var& value) { return value.getBinaryData(); }

    static juce::CriticalSection C_updatePendingLock;
    static const juce::String C_compileModIDTag;
    static const juce::MemoryBlock C_emptyMemoryBlock;

protected:
    // A target of this module: definition name, component ID and the four key bytes.
    juce::String xbuildTarget (juce::uint8 moduleType, juce::uint8 channel, juce::uint8 aux, juce::uint8 parameter);
    // A current value; a key the current values lack reads as the parameter's default (void
    // without a definition), and everything reads void when the module has no current values.
    juce::var xreadCurrentValue (juce::uint8 moduleType, juce::uint8 channel, juce::uint8 aux, juce::uint8 parameter) const;
    void xsetProcessRequest (bool requested);
    // Calls every process-request listener, last registered first.
    void xrequestProcessing();
    juce::int64 xnow() { return clock.load()->XgetMilliseconds(); }

    // Replaces the value of buffer o in place and marks it present and changed.
    static void xwriteOutput (juce::var** values, bool* present, bool* changed, int o, const juce::var& value);
    static void xreport (juce::Array<juce::String*>& targets, juce::StringArray& texts, juce::String& target,
                         const juce::String& text);

    // Recursive; held by the processing hooks.
    mutable juce::CriticalSection moduleLock;
    std::atomic<bool> processRequest { false };

private:
    bool xloadBindings (juce::XmlElement* element);

    std::atomic<XCTLClock*> clock { &XCTLClock::XgetMonotonicClock() };
    XSharedListenerList<XCTLProcessRequestListener> processRequestListeners;
};
