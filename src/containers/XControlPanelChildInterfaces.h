#pragma once
#include "foundation/XJuceHeaders.h"
#include "ids/XDSPParameterID.h"

class XDeviceGenericParameterID;
class XParameterDefinition;

// Outcome of a compile or image-list operation: 0 no problem, 1 a problem that does not stop
// it (set only while still 0), 2 a failure.
enum VelmarResultStatus : juce::int32
{
    VELMAR_RESULT_OK = 0,
    VELMAR_RESULT_WARNING = 1,
    VELMAR_RESULT_ERROR = 2
};

// The maps a panel compile re-binds controls with, keyed by the device project ID: physical
// device IDs, generic-protocol device attributes and processor kinds.
using XDeviceIDMap = juce::HashMap<juce::int16, juce::int64>;
using XGenericParameterMap = juce::HashMap<juce::int16, XDeviceGenericParameterID*>;
using XDSPTypeMap = juce::HashMap<juce::int16, VelmarDSPType>;

// What a page asks of a panel control it holds: to re-bind its parameter addresses to the
// mapped devices, its target kind and its addresses. The panel control model implements it.
// The other interfaces of a control derive from it virtually, so a control implementing
// several of them has one binding.
class XPanelControlBinding
{
public:
    // The target kinds of a control.
    enum
    {
        XTARGET_OWN_PARAMETERS = 1,
        XTARGET_3RD_PARTY = 2,
        XTARGET_GENERIC = 3
    };

    virtual ~XPanelControlBinding() = default;
    virtual void XupdateDSPParameterPhysicalDeviceID (XDeviceIDMap& deviceMap, XDeviceIDMap& secondDeviceMap,
                                                      XGenericParameterMap& genericMap, XDSPTypeMap& typeMap) = 0;
    virtual juce::int32 XgetControlTargetType() const = 0;
    // The control's parameter addresses in order; an entry may be null.
    virtual int XgetNumParameterIDs() const = 0;
    virtual XDSPParameterID* XgetParameterID (int index) const = 0;
};

// What the small-panel compile reads of a small-panel control besides its binding.
class XPanelMiniControl : public virtual XPanelControlBinding
{
public:
    virtual bool XisToAllDevices() const = 0;
    // MAX, MIN, STEP (2147483647 when unset) and VALUE.
    virtual juce::int32 XgetMaxValue() const = 0;
    virtual juce::int32 XgetMinValue() const = 0;
    virtual juce::int32 XgetStepValue() const = 0;
    virtual juce::int32 XgetValue() const = 0;
    // The parameter definition the control keeps cached, or null.
    virtual const XParameterDefinition* XgetCachedParameterDefinition() const = 0;
    // CONTROLLER_ID and REVERSE (0 for a dial).
    virtual juce::uint8 XgetControllerID() const = 0;
    virtual juce::uint8 XgetReverse() const = 0;
};

// One picture of a panel object: its name, its bytes and its system-image flag.
struct XPanelImage
{
    juce::String* name = nullptr;
    juce::MemoryBlock* bytes = nullptr;
    bool* systemImage = nullptr;
};

// A panel object with pictures that an older-family panel image list registers: a drawing
// image and a page button (one each) and a button control (off, then on).
class XPanelImageHolder
{
public:
    virtual ~XPanelImageHolder() = default;
    virtual juce::Array<XPanelImage> XgetPanelImages() = 0;
};
