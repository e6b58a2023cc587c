#pragma once
#include "gui/surface/XGUICardConnectivityComponent.h"

class XBaseDevice;
class XOrvaneDSPDevice;
class XPhysicalDevice;

// The project-editor block of one design device: the card-connectivity block with the device's
// picture, up to two status lines at the bottom (the MAC address of the mapped physical device
// and the control IP), a paler body while a mappable device is not mapped, and the edit items
// that every device block's menu ends with. It follows the device only through the model's
// change messages and reads the mapping state again on every paint. The device kinds derive
// from it; it is also the block of a plain physical device. Message thread only.
class XDeviceGUIComponent : public XGUICardConnectivityComponent
{
public:
    explicit XDeviceGUIComponent (XComponent* modelObject);
    ~XDeviceGUIComponent() override;

    void XobjectInitialize() override;
    // The edit items (outside control mode and only with edit permission); true.
    bool XpreparePopup (juce::PopupMenu* menu) override;
    // 40 to 43 to the listeners, anything else to the GUI base.
    void XperformPopupAction (int itemID) override;
    void XobtainDataFromModel() override;
    void paint (juce::Graphics& g) override;

    // The model as design device, or null.
    XBaseDevice* XgetDevice() const;
    // Initialised, and the device names a physical device ID that it also holds.
    bool XisDeviceMapped() const;

    // One status line as paint draws it, bottom line first.
    struct XStatusLine
    {
        juce::String text;
        juce::Colour colour;
        juce::Rectangle<int> area;
    };
    // The lines paint draws now (none for a model that is not a design device).
    juce::Array<XStatusLine> XgetStatusLines() const;
    // The body colour paint uses now: the mappable colour at alpha 0x99 for an initialised,
    // mappable, unmapped device, else the block's body colour.
    juce::Colour XgetPaintBodyColour() const;

    // The MAC address text of the physical device's proxy; empty without proxy or address.
    static juce::String XgetPhysicalDeviceMacText (XPhysicalDevice* device);
    // The physical models the design device maps to: the non-empty accepted list of a
    // family device's definition, else the one physical model name.
    juce::StringArray XgetAcceptedPhysicalModels() const;
    // A mapping item's text: name, " (", proxy model, ") <", MAC, ">", and " [OFF]" when offline.
    static juce::String XgetModelMappingItemText (XPhysicalDevice* device);

    // Offline by the proxy's online state, or by the device's own without proxy; true for null.
    static bool XisPhysicalDeviceOffline (XPhysicalDevice* device);

    // Height added below the pins before the status-line allowance.
    juce::int32 bottomExtraBase = 0;
    bool initialised = false;
    // What the last mapping, import and association menus offered; read when an item is chosen.
    juce::Array<juce::int64> mappingCandidates;
    juce::Array<bool> mappingCompatibility;
    juce::Array<juce::int64> importCandidates;
    // Not owned.
    juce::Array<XOrvaneDSPDevice*> associableDSPDevices;

    static constexpr int C_deleteItem = 40;
    static constexpr int C_copyItem = 41;
    static constexpr int C_moveToTopItem = 42;
    static constexpr int C_moveToBackItem = 43;
    static constexpr int C_noDeviceItem = 1000;
    static constexpr int C_firstMappingItem = 1000001;
    static constexpr int C_statusLineHeight = 15;
    static constexpr int C_statusLineStep = 10;

protected:
    // Fills the mapping candidates with the devices of the accepted models and adds one item
    // per candidate the manager still knows (ticked when mapped to it) to the menu, or the
    // disabled item 1000 when none was found. True when any device was found.
    bool xaddModelMappingItems (juce::PopupMenu& menu);
    // Unmaps when mapped to candidate index, else maps to it; repaints. Other indices: nothing.
    void xtoggleModelMapping (int index);
    // The bottom extra height from the base and the device's two mapping kinds.
    void xupdateBottomExtraHeight();
    // Appends the edit items when the block is editable.
    void xaddEditItems (juce::PopupMenu& menu);
    // Whether the menu may offer editing: not in control mode and with edit permission.
    bool xisEditable() const;

private:
    JUCE_DECLARE_NON_COPYABLE (XDeviceGUIComponent)
};
