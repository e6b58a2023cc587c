/*
 * Builds the Dante block's "Map Physical Device" popup and carries out its picks. XpreparePopup
 * fills mappingCandidates with physical Dante devices whose input and output counts match the
 * design device, and XperformPopupAction turns a picked item id back into an index of that same
 * list. So the list must stay unchanged between building the menu and the pick. The control IP
 * item opens the IP mapping dialog. The block registers as a dialog-result listener only when that
 * dialog is shown, and unregisters on the first result it gets. The connection-detail subclass
 * reloads its model on each change broadcast and supplies the name the Dante view shows.
 */
#include "gui/danteview/XDanteDeviceGUIComponent.h"
#include "gui/XDialogOpeners.h"
#include "devices/XDanteConnectionDetailDevice.h"
#include "live/XPhysicalDeviceManager.h"
#include "foundation/XLogger.h"
#include "foundation/XUserPrompt.h"
#include "foundation/XUtility.h"
#include "localisation/XTextTables.h"

namespace
{
    constexpr int C_mapPhysicalDeviceRow = 246, C_danteMappingRow = 637, C_controlIPSettingRow = 638;
    constexpr int C_setupIPAddressRow = 639, C_ipSetupTitleRow = 640, C_noDeviceRow = 255;
    constexpr int C_warningTitleRow = 341, C_okRow = 79, C_cancelRow = 80;
    constexpr int C_invalidAddressMessage = 53;
    constexpr int C_dialogCancelResult = 1;
    constexpr int C_rowHeightPerDescription = 25, C_dialogBaseHeight = 180, C_dialogPlainHeight = 130;
}

XDanteDeviceGUIComponent::~XDanteDeviceGUIComponent()
{
    // Drops any registration an open IP dialog still holds, so a block that goes away before the
    // result is no longer listed.
    XModalDialog::XremoveDialogResultListener (this);
}

juce::String XDanteDeviceGUIComponent::XgetCandidateText (XPhysicalDevice* device)
{
    // A null device or proxy gives an empty name. The MAC text is then empty too and the device
    // counts as offline, so a null device yields " <> [OFF]".
    auto* proxy = device != nullptr ? device->XgetDeviceProxy() : nullptr;
    juce::String text = proxy != nullptr ? proxy->XgetDeviceName() : juce::String();
    text << " <" << XgetPhysicalDeviceMacText (device) << ">";
    if (XisPhysicalDeviceOffline (device))
        text << " [OFF]";
    return text;
}

bool XDanteDeviceGUIComponent::XpreparePopup (juce::PopupMenu* menu)
{
    if (menu == nullptr)
        return true;
    auto* device = XgetDevice();
    // In control mode, or when the model is not a base device, only the device block's own items
    // are added.
    if (operatingMode != VELMAR_GUI_CONTROL_MODE && device != nullptr)
    {
        const bool configMapping = device->XisSupportConfigMapping();
        const bool controlMapping = device->XisSupportControlMapping();
        juce::PopupMenu mappingMenu, controlMenu, mapMenu;

        if (configMapping)
        {
            // The list is rebuilt on every menu preparation, and mapping item ids are offsets into
            // it.
            mappingCandidates.clear();
            auto* manager = XPhysicalDeviceManager::XgetInstance();
            // Negative IO counts are clamped to 0 before the cast, so that -1 cannot wrap to a
            // huge unsigned count.
            const auto inputs = (unsigned int) juce::jmax (0, device->XgetNumIOPoints (C_danteIOType, VELMAR_IO_INPUT));
            const auto outputs = (unsigned int) juce::jmax (0, device->XgetNumIOPoints (C_danteIOType, VELMAR_IO_OUTPUT));
            if (manager->XgetDeviceListForDante (inputs, outputs, mappingCandidates))
            {
                // A candidate gone since the list was made gets no item; the others keep their index.
                for (int i = 0; i < mappingCandidates.size(); ++i)
                    if (auto* candidate = manager->XgetDevice (mappingCandidates.getUnchecked (i)))
                        mappingMenu.addItem (C_firstMappingItem + i, XgetCandidateText (candidate), true,
                                             mappingCandidates.getUnchecked (i) == device->mappedDeviceID);
            }
            else
            {
                mappingMenu.addItem (C_noDeviceItem, XLabelText::get (C_noDeviceRow), false, false);
            }
        }

        if (controlMapping)
        {
            const auto& address = device->controlIPText;
            // A defined control IP appears in the item text and is ticked. Otherwise the item
            // shows the set-up label unticked.
            if (address.isNotEmpty())
                controlMenu.addItem (C_controlIPItem, "(" + address + ") - Change IP setting ...", true, true);
            else
                controlMenu.addItem (C_controlIPItem, XLabelText::get (C_setupIPAddressRow), true, false);
        }

        if (configMapping)
            mapMenu.addSubMenu (XLabelText::get (C_danteMappingRow), mappingMenu);
        if (controlMapping)
            mapMenu.addSubMenu (XLabelText::get (C_controlIPSettingRow), controlMenu);
        // The outer submenu and its separator appear only when at least one of the two features is
        // supported.
        if (configMapping || controlMapping)
        {
            menu->addSubMenu (XLabelText::get (C_mapPhysicalDeviceRow), mapMenu);
            menu->addSeparator();
        }
    }
    return XDeviceGUIComponent::XpreparePopup (menu);
}

void XDanteDeviceGUIComponent::XperformPopupAction (int itemID)
{
    JUCE_ASSERT_MESSAGE_THREAD
    if (itemID > C_noDeviceItem)
    {
        auto* device = XgetDevice();
        if (device == nullptr)
            return;
        // For example, id C_firstMappingItem + 2 selects the third candidate. Ids outside the list
        // built by the last XpreparePopup do nothing.
        const int index = itemID - C_firstMappingItem;
        if (index < 0 || index >= mappingCandidates.size())
            return;
        const auto candidate = mappingCandidates.getUnchecked (index);
        if (candidate == device->mappedDeviceID)
            device->XunMapPhysicalDevice();
        else
            device->XmapPhysicalDevice (candidate);
        // Mapping changes the body colour and the status lines, so the block is repainted.
        repaint();
        return;
    }
    // The disabled "no device" item carries no action.
    if (itemID == C_noDeviceItem)
        return;
    if (itemID == C_controlIPItem)
    {
        if (auto* device = XgetDevice())
            xopenIPMappingDialog (device->controlIPText);
        return;
    }
    XDeviceGUIComponent::XperformPopupAction (itemID);
}

void XDanteDeviceGUIComponent::paint (juce::Graphics& g)
{
    XDeviceGUIComponent::paint (g);
}

void XDanteDeviceGUIComponent::xopenIPMappingDialog (const juce::String& address)
{
    auto* device = XgetDevice();
    if (device == nullptr)
        return;
    auto* dialogs = XDialogOpeners::XgetInstance();
    dialogs->XsetupDeviceIPMappingDialog (address, device->XgetGenericControlDeviceParameter(),
                                          device->XgetGenericControlDeviceParamDescription());
    auto* content = dialogs->XgetDeviceIPMappingDialog();
    if (content == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XDanteDeviceGUIComponent: no device IP mapping dialog available");
        return;
    }
    // The listener is registered only after the dialog content exists, so a missing dialog leaves
    // no stray registration.
    XModalDialog::XaddDialogResultListener (this);

    const auto* descriptions = device->XgetGenericControlDeviceParamDescription();
    const int count = descriptions != nullptr ? descriptions->size() : 0;
    // For example, 3 descriptions give 25 * 3 + 180 = 255; none give 130.
    const int dialogHeight = count > 0 ? C_rowHeightPerDescription * count + C_dialogBaseHeight : C_dialogPlainHeight;
    content->setBounds (content->getX(), content->getY(), C_ipDialogWidth, dialogHeight);
    XModalDialog::XdisplayModalDialog (content, XLabelText::get (C_ipSetupTitleRow), true, false, C_ipDialogID);
}

void XDanteDeviceGUIComponent::XmodalDialogResultCallback (int dialogID, int result)
{
    JUCE_ASSERT_MESSAGE_THREAD
    XModalDialog::XremoveDialogResultListener (this);
    if (dialogID != C_ipDialogID || result == C_dialogCancelResult)
        return;
    juce::String address = XDialogOpeners::XgetInstance()->XgetDeviceIPMappingAddress();

    // Only an XOrvaneBaseDevice model takes the address; any other model just repaints.
    auto* device = dynamic_cast<XOrvaneBaseDevice*> (model);
    if (device == nullptr)
    {
        repaint();
        return;
    }

    // This is the default warning text; the in-use check may replace it through its reference
    // argument.
    juce::String message = XLiteral::get (C_invalidAddressMessage);
    if (address.isEmpty())
    {
        device->XclearControlDeviceID();
        device->XpropagateParentModifiedState (true);
    }
    else if (address == device->controlIPText)
    {
        // The same address changes nothing on the device but still marks the project modified.
        device->XpropagateParentModifiedState (true);
    }
    else
    {
        juce::uint8 ip[4] {};
        // The in-use check runs only for an address that parses, because of the short-circuit &&.
        if (XUtility::XconvertStringToIPAddress (address, ip)
            && ! device->XpropagateParentCheckConfigIPUsedRequest (address, message))
        {
            device->XsetControlDeviceID (address);
            device->XpropagateParentModifiedState (true);
        }
        else
        {
            XUserPrompt::XgetInstance().XshowOkCancelNotice (XUserPrompt::XICON_WARNING, XLabelText::get (C_warningTitleRow),
                                                             message, XLabelText::get (C_okRow), XLabelText::get (C_cancelRow));
            // The dialog reopens with the device's unchanged address, so the rejected text is not
            // kept.
            xopenIPMappingDialog (device->controlIPText);
        }
    }
    repaint();
}

void XDanteConnectionDetailDeviceGUIComponent::changeListenerCallback (juce::ChangeBroadcaster*)
{
    // The model is read first, then this block is refreshed, and only then are the other pieces
    // asked to repaint.
    XobtainDataFromModel();
    XrefreshGUIObject();
    xrequestContainerRepaint();
}

void XDanteConnectionDetailDeviceGUIComponent::xrequestContainerRepaint()
{
    xcallListeners ([] (XGUIComponentListener& l) { l.XguiComponentParentContainerRepaintRequestHandler(); });
}

juce::String XDanteConnectionDetailDeviceGUIComponent::XgetViewName() const
{
    auto* detail = dynamic_cast<XDanteConnectionDetailDevice*> (model);
    if (detail == nullptr)
        return {};
    if (detail->danteLabel.isNotEmpty())
        return detail->danteLabel;
    auto* physical = detail->XgetMappedPhysicalDevice();
    // With no view label and no mapped physical device, the name is empty.
    return physical != nullptr ? physical->XgetDanteDeviceName() : juce::String();
}
