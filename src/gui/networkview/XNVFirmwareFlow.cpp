#include "gui/networkview/XNVFirmwareFlow.h"
#include "gui/networkview/XNVOrvaneDeviceGUIComponent.h"
#include "gui/widgets/XGenericDialogs.h"
#include "gui/widgets/XModalDialog.h"
#include "live/XKalimbrePhysicalDevices.h"
#include "live/XOrvanePhysicalDevices.h"
#include "live/XKalimbreDeviceProxy.h"
#include "definitions/XOrvaneDeviceDefinition.h"
#include "ids/XVelmarFirmware.h"
#include "foundation/XUserPrompt.h"
#include "localisation/XTextTables.h"

namespace
{
    constexpr int C_fwOptionLabelRow = 747, C_fwOptionTitleLabelRow = 750;
    constexpr int C_fwChooserTitleRow = 215, C_fwLoadErrorRow = 214, C_fwTouchPanelRow = 209, C_fwRecoveryQuestionRow = 328;
    constexpr int C_fwWarningTitleLabelRow = 341, C_fwInfoTitleLabelRow = 83, C_fwQuestionTitleLabelRow = 85;
    constexpr int C_fwOkLabelRow = 79, C_fwCancelLabelRow = 80;

    juce::File xhome()
    {
        return juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    }

    // A chosen path the device can be given: named, existing and not a folder.
    bool xisUsableFile (const juce::File& file)
    {
        return file.getFullPathName().isNotEmpty() && file.existsAsFile();
    }

    // The device's refusal; a refusal without a text gets the loading error.
    void xwarnRefused (const juce::String& errorText)
    {
        XUserPrompt::XgetInstance().XshowOkCancelNotice (XUserPrompt::XICON_WARNING, XLabelText::get (C_fwWarningTitleLabelRow),
                                                         errorText.isNotEmpty() ? errorText : XLiteral::get (C_fwLoadErrorRow),
                                                         XLabelText::get (C_fwOkLabelRow), XLabelText::get (C_fwCancelLabelRow));
    }

    XNVDeviceGUIComponent* xboxOf (const juce::Component::SafePointer<juce::Component>& alive)
    {
        return dynamic_cast<XNVDeviceGUIComponent*> (alive.getComponent());
    }
}

int XNVFirmwareFlow::XgetDialogID (XBoxKind kind)
{
    return kind == XBOX_PROCESSOR ? 1 : 3;
}

XNVFirmwareFlow::XBoxKind XNVFirmwareFlow::XgetBoxKind (const XNVDeviceGUIComponent* box)
{
    if (dynamic_cast<const XNVOrvaneDSPDeviceGUIComponent*> (box) != nullptr)
        return XBOX_PROCESSOR;
    if (dynamic_cast<const XNVOrvaneControlDeviceGUIComponent*> (box) != nullptr)
        return XBOX_CONTROL;
    return XBOX_OLDER_FAMILY;
}

int XNVFirmwareFlow::XgetFirmwareType (const XNVDeviceGUIComponent* box)
{
    auto* device = box != nullptr ? dynamic_cast<XKalimbrePhysicalDevice*> (box->XgetPhysicalDevice()) : nullptr;
    auto* proxy = device != nullptr ? dynamic_cast<XKalimbreDeviceProxy*> (device->XgetDeviceProxy()) : nullptr;
    const auto* definition = proxy != nullptr ? proxy->XgetDeviceDefinitionCache() : nullptr;
    return definition != nullptr ? definition->firmwareType : VELMAR_FIRMWARE_NONE;
}

juce::String XNVFirmwareFlow::XgetFilePattern (XBoxKind kind, int firmwareType)
{
    switch (firmwareType)
    {
        case VELMAR_FIRMWARE_KALIMBRE_IMG:
            return kind == XBOX_PROCESSOR ? juce::String() : juce::String ("*.img");
        case VELMAR_FIRMWARE_KALIMBRE_ZIP:
        case VELMAR_FIRMWARE_ANDROID_ZIP:
            return kind == XBOX_PROCESSOR ? juce::String() : juce::String ("*.zip");
        case VELMAR_FIRMWARE_ORVANE_XFW:
            return kind == XBOX_OLDER_FAMILY ? juce::String() : juce::String ("*.zip");
        default:
            return {};
    }
}

void XNVFirmwareFlow::XstartUpgrade (XNVDeviceGUIComponent* box)
{
    auto* listener = dynamic_cast<XModalDialogResultListener*> (box);
    if (listener == nullptr)
        return;
    // The selection offers one option; it is not shown, its choice is answered at once.
    XAsyncUserSelectionDialog::XgetInstance()->XsetOptionList (XLabelText::get (C_fwOptionTitleLabelRow),
                                                              juce::StringArray (XLabelText::get (C_fwOptionLabelRow)));
    listener->XmodalDialogResultCallback (XgetDialogID (XgetBoxKind (box)), 0);
}

void XNVFirmwareFlow::XcontinueUpgrade (XNVDeviceGUIComponent* box, int dialogID, int result)
{
    if (box == nullptr)
        return;
    const auto kind = XgetBoxKind (box);
    if (dialogID != XgetDialogID (kind) || result == C_cancelResult)
        return;
    const int type = XgetFirmwareType (box);
    const auto pattern = XgetFilePattern (kind, type);
    if (pattern.isEmpty())
        return;

    const juce::Component::SafePointer<juce::Component> alive (box);
    XUserPrompt::XgetInstance().XchooseFileToOpen (XLiteral::get (C_fwChooserTitleRow), xhome(), pattern,
                                                   [alive, kind, type] (const juce::File& chosen)
    {
        auto* shown = xboxOf (alive);
        auto* device = shown != nullptr ? dynamic_cast<XKalimbrePhysicalDevice*> (shown->XgetPhysicalDevice()) : nullptr;
        if (device == nullptr || ! xisUsableFile (chosen))
            return;
        juce::File file (chosen);
        juce::String errorText;
        if (! device->XperformDeviceFirmwareUpgrade ((VelmarFirmwareType) type, file, errorText))
        {
            xwarnRefused (errorText);
            return;
        }
        if (type == VELMAR_FIRMWARE_ANDROID_ZIP && kind != XBOX_PROCESSOR)
            XUserPrompt::XgetInstance().XshowMessage (XUserPrompt::XICON_INFO, XLabelText::get (C_fwInfoTitleLabelRow),
                                                      XLiteral::get (C_fwTouchPanelRow));
    });
}

void XNVFirmwareFlow::XstartRecovery (XNVDeviceGUIComponent* box)
{
    if (box == nullptr || dynamic_cast<XOrvanePhysicalDevice*> (box->XgetPhysicalDevice()) == nullptr)
        return;
    const juce::Component::SafePointer<juce::Component> alive (box);
    XUserPrompt::XgetInstance().XaskOkCancel (XUserPrompt::XICON_QUESTION, XLabelText::get (C_fwQuestionTitleLabelRow),
                                              XLiteral::get (C_fwRecoveryQuestionRow),
                                              XLabelText::get (C_fwOkLabelRow), XLabelText::get (C_fwCancelLabelRow),
                                              [alive] (bool ok)
    {
        if (! ok || xboxOf (alive) == nullptr)
            return;
        XUserPrompt::XgetInstance().XchooseFileToOpen (XLiteral::get (C_fwChooserTitleRow), xhome(), "*.xfw",
                                                       [alive] (const juce::File& chosen)
        {
            auto* shown = xboxOf (alive);
            auto* device = shown != nullptr ? dynamic_cast<XOrvanePhysicalDevice*> (shown->XgetPhysicalDevice()) : nullptr;
            if (device == nullptr || ! xisUsableFile (chosen))
                return;
            juce::File file (chosen);
            juce::String errorText;
            if (! device->XperformDeviceNetworkRecovery (VELMAR_FIRMWARE_ORVANE_XFW, file, errorText))
                xwarnRefused (errorText);
        });
    });
}
