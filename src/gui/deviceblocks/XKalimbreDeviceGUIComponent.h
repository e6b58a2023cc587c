#pragma once
#include "gui/deviceblocks/XDeviceGUIComponent.h"
#include "gui/surface/XGUIPresetHolder.h"
#include "gui/widgets/XModalDialog.h"
#include <array>

class XOrvaneDevice;
class XOrvanePhysicalDevice;
class XProjectPresetContainer;

// The project-editor block of the older-family devices (and, through XOrvaneDeviceGUIComponent,
// the base of the newer-family DSP block). For DSP devices its menu copies the device's values
// into the project's presets, removes them from the current preset, removes all 3rd-party
// control configurations (older family) and moves the device's design to and from design
// files and physical devices. For a mappable device it offers the physical devices of its
// model found on the network, marking those whose fitted IO cards do not suit the design.
// Dialogs are shown through XModalDialog and the block waits for their results as a result
// listener until the first one arrives. Message thread only.
class XKalimbreDeviceGUIComponent : public XDeviceGUIComponent,
                                    public XModalDialogResultListener,
                                    public XGUIPresetHolder
{
public:
    explicit XKalimbreDeviceGUIComponent (XComponent* modelObject) : XDeviceGUIComponent (modelObject) {}
    // Stops waiting for any dialog result.
    ~XKalimbreDeviceGUIComponent() override;

    // The display's preset requests: a DSP device (XisDSPDevice) copies its current values
    // into the preset. Only the DSP processor blocks below remove values from a preset; a DSP
    // console's block leaves them.
    void XcopyCurrentValuesToPreset (juce::uint16 preset) override;
    void XremoveValuesFromPreset (juce::uint16) override {}

    // Nothing of the family's own in control mode or for a model that is not a design device;
    // the base's edit items always end the menu. True.
    bool XpreparePopup (juce::PopupMenu* menu) override;
    void XperformPopupAction (int itemID) override;
    // Leaves the result listeners first, then acts on the new-preset dialog (1), the device
    // selection of an import from a physical device (2) and the import message (3).
    void XmodalDialogResultCallback (int dialogID, int result) override;

    // The cards a design offers for comparison: one card ID per slot below the slot count (0
    // for no card), and the Dante option card (0 for none).
    struct XCardSet
    {
        int slotCount = 0;
        std::array<juce::int32, 24> slots {};
        juce::int32 dante = 0;
    };
    // The cards of a design device; no slots unless it is a card-configurable device.
    static XCardSet XgetDesignCards (XComponent* designDevice);
    // Whether the cards fitted in a newer-family physical device do not suit the design: a
    // fitted card that is not the design's card of its slot and does not name it among its
    // related boards. Always false for a device of another kind or without card-configurable
    // definition; an empty slot never mismatches.
    static bool XisCardMismatch (const XCardSet& design, XPhysicalDevice* device);

    // Menu items.
    static constexpr int C_firstPresetItem = 200;
    static constexpr int C_newPresetItem = 401;
    static constexpr int C_removePresetItem = 50;
    static constexpr int C_remove3rdPartyItem = 51;
    static constexpr int C_importFileItem = 53;
    static constexpr int C_importDeviceItem = 54;
    static constexpr int C_exportFileItem = 55;
    // Dialog result IDs.
    static constexpr int C_newPresetDialogID = 1;
    static constexpr int C_deviceSelectionDialogID = 2;
    static constexpr int C_importMessageDialogID = 3;

protected:
    // The project's preset list; null outside a project or for a project without one.
    XProjectPresetContainer* xfindPresetList() const;
    // 200 for a newer-family DSP type, 70 for the older family's.
    int xgetPresetCount() const;
    void xaddPresetItems (juce::PopupMenu& menu, XProjectPresetContainer& presets);
    void xaddMappingMenu (juce::PopupMenu& menu);
    void xperformMapping (int candidate);
    void xopenNewPresetDialog();

    // ---- design transfer (XKalimbreDeviceGUIDesignTransfer.cpp) ----
    // Items 53, 54 and 55 as the device supports them; fills the import candidates.
    void xaddDesignTransferItems (juce::PopupMenu& menu);
    void ximportDesignFromFile();
    void xexportDesignToFile();
    void xchooseDeviceToImportFrom();
    // The device chosen in the selection dialog (its index, -1 after Cancel).
    void ximportDesignFromDevice (int selectedIndex);
    // Asks every listener to close an editor open for this block.
    void xcloseChildEditors();

private:
    JUCE_DECLARE_NON_COPYABLE (XKalimbreDeviceGUIComponent)
};

// The older-family DSP block: draws the 3rd-party marker while the block's 3rd-party control
// highlight is set in edit mode.
class XKalimbreDSPDeviceGUIComponent : public XKalimbreDeviceGUIComponent
{
public:
    using XKalimbreDeviceGUIComponent::XKalimbreDeviceGUIComponent;
    void paint (juce::Graphics& g) override;
    // A DSP device (XisDSPDevice) drops its values from the preset.
    void XremoveValuesFromPreset (juce::uint16 preset) override;
};

class XKalimbreMiniDeviceGUIComponent : public XKalimbreDeviceGUIComponent
{
public:
    using XKalimbreDeviceGUIComponent::XKalimbreDeviceGUIComponent;
};

class XKalimbreTouchDeviceGUIComponent : public XKalimbreDeviceGUIComponent
{
public:
    using XKalimbreDeviceGUIComponent::XKalimbreDeviceGUIComponent;
};

class XKalimbrePCDeviceGUIComponent : public XKalimbreDeviceGUIComponent
{
public:
    using XKalimbreDeviceGUIComponent::XKalimbreDeviceGUIComponent;
    bool XpreparePopup (juce::PopupMenu* menu) override { return XKalimbreDeviceGUIComponent::XpreparePopup (menu); }
    void XperformPopupAction (int itemID) override { XKalimbreDeviceGUIComponent::XperformPopupAction (itemID); }
};

class XKalimbreSMDeviceGUIComponent : public XKalimbreDeviceGUIComponent
{
public:
    using XKalimbreDeviceGUIComponent::XKalimbreDeviceGUIComponent;
};

// Base of the newer-family DSP block; adds nothing to the family block.
class XOrvaneDeviceGUIComponent : public XKalimbreDeviceGUIComponent
{
public:
    using XKalimbreDeviceGUIComponent::XKalimbreDeviceGUIComponent;
};
