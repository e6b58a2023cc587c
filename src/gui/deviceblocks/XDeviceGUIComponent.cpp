/*
 * Base block for device models on the design surface. It sets the size limits and loads the
 * device's icon from binary resources. It offers copy, delete and move items, which are forwarded
 * to the listeners. A device that supports config mapping but is not yet mapped is painted in a
 * translucent mappable colour. Mac and control IP status lines are drawn from the bottom edge
 * upward. The initialised flag, set last in XobjectInitialize, gates the mapped and mappable
 * checks. mappingCandidates is filled when the model-mapping menu is built and is indexed when a
 * pick is toggled.
 */
#include "gui/deviceblocks/XDeviceGUIComponent.h"
#include "gui/surface/XGUIDeleteRequest.h"
#include "gui/look/XGUIConstant.h"
#include "gui/look/XLookAndFeel.h"
#include "devices/XBaseDevice.h"
#include "devices/XDSPBaseDevice.h"
#include "devices/XOrvaneBaseDevice.h"
#include "definitions/XOrvaneDeviceDefinition.h"
#include "live/XPhysicalDevice.h"
#include "live/XPhysicalDeviceManager.h"
#include "foundation/XUtility.h"
#include "localisation/XTextTables.h"
#include "BinaryData.h"

namespace
{
    constexpr int C_noDeviceLabelRow = 255;
    constexpr int C_copyLabelRow = 87, C_deleteLabelRow = 89, C_moveToTopLabelRow = 438, C_moveToBackLabelRow = 439;
    constexpr juce::uint8 C_mappableAlpha = 0x99;
    // Both status lines need this much more room below the pins.
    constexpr int C_secondLineAllowance = 10;
}

XDeviceGUIComponent::XDeviceGUIComponent (XComponent* modelObject)
    : XGUICardConnectivityComponent (modelObject)
{
    JUCE_ASSERT_MESSAGE_THREAD
    baseMinimumWidth = minimumWidth = 100;
    baseMinimumHeight = minimumHeight = 70;
    maximumWidth = 300;
    maximumHeight = 800;
}

XDeviceGUIComponent::~XDeviceGUIComponent() = default;

XBaseDevice* XDeviceGUIComponent::XgetDevice() const
{
    return dynamic_cast<XBaseDevice*> (model);
}

void XDeviceGUIComponent::xupdateBottomExtraHeight()
{
    auto* device = XgetDevice();
    if (device == nullptr)
        return;
    // The value is reset to the base on every call before the allowance is added, so repeated
    // calls never pile up. For example, a base of 20 becomes 30 when both mappings are supported.
    extraMinimumHeight = bottomExtraBase;
    if (device->XisSupportConfigMapping() && device->XisSupportControlMapping())
        extraMinimumHeight += C_secondLineAllowance;
}

void XDeviceGUIComponent::XobjectInitialize()
{
    // Runs before the base initialisation, so extraMinimumHeight is already current when that
    // runs.
    xupdateBottomExtraHeight();
    XGUICardConnectivityComponent::XobjectInitialize();
    // Set after the base initialisation, so any colour the base sets there is replaced.
    pinLabelColour = juce::Colours::black;

    if (auto* device = XgetDevice(); device != nullptr && iconEnabled)
    {
        int size = 0;
        // The icon comes from the resource named by the device's image name. If no such resource
        // exists, the icon and its size stay unchanged.
        if (const char* data = BinaryData::getNamedResource (device->XgetDeviceImageName().toRawUTF8(), size))
        {
            icon = juce::ImageCache::getFromMemory (data, size);
            iconWidth = icon.getWidth();
            iconHeight = icon.getHeight();
        }
    }

    borderColour = juce::Colours::black;
    bodyColour = XGUIConstant::C_deviceDefaultBaseColour;
    // Set last; until then XisDeviceMapped is false and the body keeps its normal colour.
    initialised = true;
}

void XDeviceGUIComponent::XobtainDataFromModel()
{
    // Both status lines depend on the mapping support, so the height allowance is recomputed on
    // every data pass.
    xupdateBottomExtraHeight();
    // The data pass takes the border colour from the model; the block keeps its body colour.
    const auto body = bodyColour;
    XGUICardConnectivityComponent::XobtainDataFromModel();
    bodyColour = body;
}

// ---- menu ----

bool XDeviceGUIComponent::xisEditable() const
{
    // Editing needs both a non-control mode and drag-and-drop support.
    return operatingMode != VELMAR_GUI_CONTROL_MODE && supportDragAndDrop;
}

void XDeviceGUIComponent::xaddEditItems (juce::PopupMenu& menu)
{
    if (! xisEditable())
        return;
    menu.addItem (C_copyItem, XLabelText::get (C_copyLabelRow), true);
    menu.addItem (C_deleteItem, XLabelText::get (C_deleteLabelRow), true);
    menu.addSeparator();
    menu.addItem (C_moveToTopItem, XLabelText::get (C_moveToTopLabelRow), true);
    menu.addItem (C_moveToBackItem, XLabelText::get (C_moveToBackLabelRow), true);
}

bool XDeviceGUIComponent::XpreparePopup (juce::PopupMenu* menu)
{
    if (menu != nullptr)
        xaddEditItems (*menu);
    // True even when no item was added.
    return true;
}

void XDeviceGUIComponent::XperformPopupAction (int itemID)
{
    JUCE_ASSERT_MESSAGE_THREAD
    switch (itemID)
    {
        case C_copyItem:
            xcallListeners ([] (XGUIComponentListener& l) { l.XguiComponentCopyRequestHandler(); });
            return;
        case C_deleteItem:
            // Delete goes through the selection-delete request with all listeners, not through a
            // single listener callback.
            XrequestSelectionDelete (*this, listeners);
            return;
        case C_moveToTopItem:
            xcallListeners ([] (XGUIComponentListener& l) { l.XguiComponentMoveToTopRequestHandler(); });
            return;
        case C_moveToBackItem:
            xcallListeners ([] (XGUIComponentListener& l) { l.XguiComponentMoveToBackRequestHandler(); });
            return;
        default:
            // Any other id goes to the generic component handler.
            XGUIComponent::XperformPopupAction (itemID);
    }
}

// ---- mapping state and painting ----

juce::String XDeviceGUIComponent::XgetPhysicalDeviceMacText (XPhysicalDevice* device)
{
    auto* proxy = device != nullptr ? device->XgetDeviceProxy() : nullptr;
    if (proxy == nullptr)
        return {};
    // Empty without a proxy or when the proxy reports no MAC.
    if (const auto mac = proxy->XgetDeviceMacAddress())
        return XUtility::XconvertMacAddressToString (mac->data());
    return {};
}

bool XDeviceGUIComponent::XisPhysicalDeviceOffline (XPhysicalDevice* device)
{
    if (device == nullptr)
        return true;
    // The proxy's online status takes precedence; the device's own status is used only without a
    // proxy.
    if (auto* proxy = device->XgetDeviceProxy())
        return ! proxy->XgetProxyOnlineStatus();
    return ! device->XgetOnlineStatus();
}

bool XDeviceGUIComponent::XisDeviceMapped() const
{
    auto* device = XgetDevice();
    // A mapping counts only once it has both a nonzero id and a resolved physical device.
    return initialised && device != nullptr && device->mappedDeviceID != 0 && device->mappedPhysicalDevice != nullptr;
}

juce::Colour XDeviceGUIComponent::XgetPaintBodyColour() const
{
    auto* device = XgetDevice();
    // Not while moving. The alpha 0x99 is 153 of 255, so the body is partly transparent.
    if (initialised && ! moving && device != nullptr && device->XisSupportConfigMapping() && ! XisDeviceMapped())
        return XGUIConstant::C_deviceMappableBaseColour.withAlpha (C_mappableAlpha);
    return bodyColour;
}

juce::Array<XDeviceGUIComponent::XStatusLine> XDeviceGUIComponent::XgetStatusLines() const
{
    juce::Array<XStatusLine> lines;
    auto* device = XgetDevice();
    if (device == nullptr || moving)
        return lines;
    const bool mapped = XisDeviceMapped();
    const juce::String controlIP = device->controlIPText;
    // Lines stack upward: the Mac line takes the bottom slot. The control IP line sits
    // C_statusLineStep above it, or takes the bottom slot when there is no Mac line.
    int top = height - C_statusLineHeight;
    if (device->XisSupportConfigMapping())
    {
        const auto text = "Mac : " + (mapped ? XgetPhysicalDeviceMacText (device->mappedPhysicalDevice) : juce::String ("Not Mapped"));
        // Grey when mapped, brown when not yet mapped.
        lines.add ({ text, mapped ? juce::Colours::grey : juce::Colours::brown, { 0, top, width, C_statusLineHeight } });
        top -= C_statusLineStep;
    }
    if (device->XisSupportControlMapping())
    {
        const bool defined = controlIP.isNotEmpty();
        lines.add ({ "Control IP : " + (defined ? controlIP : juce::String ("Not Defined")),
                     defined ? juce::Colours::grey : juce::Colours::brown, { 0, top, width, C_statusLineHeight } });
    }
    return lines;
}

void XDeviceGUIComponent::paint (juce::Graphics& g)
{
    // The whole body is filled in the body colour of this paint.
    const auto body = bodyColour, fill = fillColour;
    // Both colours are swapped in only for the base paint and then restored, so the stored colours
    // never change.
    bodyColour = fillColour = XgetPaintBodyColour();
    XGUICardConnectivityComponent::paint (g);
    bodyColour = body;
    fillColour = fill;

    const auto lines = XgetStatusLines();
    // No lines while moving or without a device.
    if (lines.isEmpty())
        return;
    g.setFont (XLookAndFeel::C_fontSizeSmall);
    for (const auto& line : lines)
    {
        g.setColour (line.colour);
        // Text that does not fit is shortened with an ellipsis.
        g.drawText (line.text, line.area, juce::Justification::centred, true);
    }
}

// ---- mapping by model ----

juce::StringArray XDeviceGUIComponent::XgetAcceptedPhysicalModels() const
{
    auto* device = XgetDevice();
    if (device == nullptr)
        return {};
    // The definition's accepted-model list wins when it is not empty; otherwise the device's
    // single physical model name is used.
    if (auto* family = dynamic_cast<XOrvaneBaseDevice*> (device))
        if (auto* definition = family->XgetDeviceDefinition())
            if (! definition->acceptedPhysicalModels.isEmpty())
                return definition->acceptedPhysicalModels;
    return juce::StringArray (device->XgetDevicePhysicalModelName());
}

juce::String XDeviceGUIComponent::XgetModelMappingItemText (XPhysicalDevice* device)
{
    if (device == nullptr)
        return {};
    auto* proxy = device->XgetDeviceProxy();
    // Format: name " (" model description ") <" MAC ">", plus " [OFF]" when offline.
    auto text = device->name + " (" + (proxy != nullptr ? proxy->XgetDeviceModelDescription() : juce::String())
                + ") <" + XgetPhysicalDeviceMacText (device) + ">";
    if (XisPhysicalDeviceOffline (device))
        text << " [OFF]";
    return text;
}

bool XDeviceGUIComponent::xaddModelMappingItems (juce::PopupMenu& menu)
{
    // Both lists are emptied but keep their storage; mappingCompatibility is not refilled here.
    mappingCandidates.clearQuick();
    mappingCompatibility.clearQuick();
    auto* device = XgetDevice();
    auto* manager = XPhysicalDeviceManager::XgetInstance();
    bool found = false;
    if (device != nullptr && manager != nullptr)
        for (const auto& modelName : XgetAcceptedPhysicalModels())
            found = manager->XgetDeviceListForModel (modelName, mappingCandidates) || found;

    if (! found)
    {
        // Without any candidate, the menu gets a single disabled "no device" item and the result
        // is false.
        menu.addItem (C_noDeviceItem, XLabelText::get (C_noDeviceLabelRow), false);
        return false;
    }
    for (int j = 0; j < mappingCandidates.size(); ++j)
    {
        const auto candidate = mappingCandidates.getUnchecked (j);
        // A candidate that vanished gets no item, but the others keep ids that match their list
        // index.
        if (auto* physical = manager->XgetDevice (candidate))
            menu.addItem (C_firstMappingItem + j, XgetModelMappingItemText (physical), true, device->mappedDeviceID == candidate);
    }
    return true;
}

void XDeviceGUIComponent::xtoggleModelMapping (int index)
{
    auto* device = XgetDevice();
    if (device == nullptr || index < 0 || index >= mappingCandidates.size())
        return;
    const auto candidate = mappingCandidates.getUnchecked (index);
    // Picking the current mapping unmaps it; any other candidate is mapped instead.
    if (device->mappedDeviceID == candidate)
        device->XunMapPhysicalDevice();
    else
        device->XmapPhysicalDevice (candidate);
    repaint();
}
