#pragma once
#include "gui/deviceblocks/XDeviceGUIComponent.h"
#include "gui/widgets/XModalDialog.h"

// The project-editor block of a Dante node: the device block with a "Map Physical Device ..."
// submenu that maps the design device to a physical Dante device with the same channel counts
// (or unmaps it) and sets its control IP through the device IP mapping dialog. The block
// listens for dialog results only between opening the dialog and its result.
// Message thread only.
class XDanteDeviceGUIComponent : public XDeviceGUIComponent,
                                 public XModalDialogResultListener
{
public:
    using XDeviceGUIComponent::XDeviceGUIComponent;
    ~XDanteDeviceGUIComponent() override;

    // The mapping submenu first (not in control mode, only for a design device), then the
    // device block's items; true.
    bool XpreparePopup (juce::PopupMenu* menu) override;
    // Mapping candidates, the control IP item, else the device block's action.
    void XperformPopupAction (int itemID) override;
    void paint (juce::Graphics& g) override;
    // The IP mapping dialog's result: a confirmed address is checked (empty clears it, the
    // same one only marks the project modified, a malformed or used one warns and reopens the
    // dialog with the unchanged address) before the device takes it.
    void XmodalDialogResultCallback (int dialogID, int result) override;

    // The text of a mapping candidate: identity name, " <" MAC ">", " [OFF]" when offline.
    static juce::String XgetCandidateText (XPhysicalDevice* device);

    static constexpr int C_controlIPItem = 999;
    static constexpr int C_ipDialogID = 100;
    static constexpr int C_ipDialogWidth = 640;
    static constexpr int C_danteIOType = 2;

private:
    // Prepares the IP mapping dialog with the address and shows it; the block listens for
    // its result. Nothing without a design device or without a dialog.
    void xopenIPMappingDialog (const juce::String& address);

    JUCE_DECLARE_NON_COPYABLE (XDanteDeviceGUIComponent)
};

// The common base of the Dante view's pieces, whose model is a connection-detail device. The
// pieces of one device lie in different places of the view, so after each model change the
// block also asks its display to repaint.
class XDanteConnectionDetailDeviceGUIComponent : public XDanteDeviceGUIComponent
{
public:
    using XDanteDeviceGUIComponent::XDanteDeviceGUIComponent;

    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    // The name the pieces show: the device's view label, else the Dante name its physical
    // device reports; empty for a model that is not a connection-detail device.
    juce::String XgetViewName() const;

protected:
    // Every listener's parent-container repaint request, last registered first.
    void xrequestContainerRepaint();

private:
    JUCE_DECLARE_NON_COPYABLE (XDanteConnectionDetailDeviceGUIComponent)
};
