#pragma once
#include "gui/deviceblocks/XDeviceGUIComponent.h"

class XOrvaneControlDevice;

// The block of a newer-family control device: maps its design device to one of the physical
// devices of the models it accepts, associates the control design with the project's
// newer-family DSP devices, and (for the super user) exports the design's panels as a
// universal control panel file. Message thread only.
class XOrvaneControlDeviceGUIComponent : public XDeviceGUIComponent
{
public:
    using XDeviceGUIComponent::XDeviceGUIComponent;

    // Outside control mode: the mapping and association submenus when the device can be
    // mapped, the export item for the super user, then the edit items; true.
    bool XpreparePopup (juce::PopupMenu* menu) override;
    // 1000001 + j: mapping; 2000001 + k: toggles the association with DSP device k; 61: export.
    void XperformPopupAction (int itemID) override;

    // Writes the device's children (its panels) and editing attributes between the common XML
    // header of a control panel file and its footer, through a temporary file in the
    // application data folder that is then moved onto the target. False, logged, on failure.
    static bool XexportUniversalControlDesign (XOrvaneControlDevice& device, const juce::File& target);

    static constexpr int C_exportItem = 61;
    static constexpr int C_firstAssociationItem = 2000001;
    static constexpr int C_lastMappingItem = 1000001 + 999998;

private:
    // The newer-family DSP devices among the children of the device's project, in child order.
    void xfillAssociableDSPDevices();
    // Asks for the file, exports and tells the user how it went.
    void xexportWithPrompt();
};
