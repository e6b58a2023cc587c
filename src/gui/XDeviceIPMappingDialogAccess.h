#pragma once
#include "foundation/XJuceHeaders.h"

class XDeviceGenericParameterID;
class XGenericParameterIDDescription;

// The road to the project's single device IP mapping dialog, where the operator enters the
// control IP of a device and the device attributes of its generic control protocol. The
// opener sizes the dialog's component and shows it in a modal window; the window's result is
// 0 for OK (the edited attributes copied back into the given parameter) and 1 otherwise.
class XDeviceIPMappingDialogAccess
{
public:
    virtual ~XDeviceIPMappingDialogAccess() = default;

    // Prepares the dialog: keeps the address text, edits a copy of the parameter and builds
    // one label and one editor per description. Parameter and descriptions may be null.
    virtual void XsetupDialog (const juce::String& address, XDeviceGenericParameterID* parameter,
                               const juce::OwnedArray<XGenericParameterIDDescription>* descriptions) = 0;
    // The component to show (not owned by the caller).
    virtual juce::Component* XgetDialogComponent() = 0;
    // The address text the dialog keeps, as the operator left it.
    virtual juce::String XgetAddressText() const = 0;

    // The dialog in use; null while none is installed.
    static XDeviceIPMappingDialogAccess* XgetInstance();
    // Installs the dialog (not owned); null removes it.
    static void XsetInstance (XDeviceIPMappingDialogAccess* access);
};
