/*
 * Runs the firmware upgrade and the recovery a device box starts, each as a chain of user prompts.
 * XstartUpgrade fills the selection dialog with its one option and answers the box's result
 * callback with result 0. XcontinueUpgrade then checks the dialog ID and result and derives the
 * firmware type and file pattern from the proxy's cached definition. The chooser's callback finds
 * the box again, hands the file to the physical device and warns on refusal. XstartRecovery asks
 * first, then chooses an .xfw file. No state survives between steps; each callback re-checks
 * through a SafePointer that the box still exists.
 */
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
#include "gui/networkview/XNetworkViewTextRows.h"

namespace
{
    juce::File xhome()
    {
        return juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    }

    // A chosen path the device can be given: named, existing and not a folder.
    bool xisUsableFile (const juce::File& file)
    {
        // An empty path is rejected first; existsAsFile is false both for a missing path and for a
        // folder.
        return file.getFullPathName().isNotEmpty() && file.existsAsFile();
    }

    // The device's refusal; a refusal without a text gets the loading error.
    void xwarnRefused (const juce::String& errorText)
    {
        // An empty error text falls back to the generic file-loading error.
        XUserPrompt::XgetInstance().XshowOkCancelNotice (XUserPrompt::XICON_WARNING, XLabelText::get (xnvtext::label::warningDetected),
                                                         errorText.isNotEmpty() ? errorText : XLiteral::get (xnvtext::literal::firmwareFileLoadError),
                                                         XLabelText::get (xnvtext::label::ok), XLabelText::get (xnvtext::label::cancel));
    }

    XNVDeviceGUIComponent* xboxOf (const juce::Component::SafePointer<juce::Component>& alive)
    {
        // Null when the box has been deleted since the SafePointer was made, or when the component
        // is not a device box.
        return dynamic_cast<XNVDeviceGUIComponent*> (alive.getComponent());
    }
}

int XNVFirmwareFlow::XgetDialogID (XBoxKind kind)
{
    // Only processor boxes get 1; control and older-family boxes share 3.
    return kind == XBOX_PROCESSOR ? 1 : 3;
}

XNVFirmwareFlow::XBoxKind XNVFirmwareFlow::XgetBoxKind (const XNVDeviceGUIComponent* box)
{
    if (dynamic_cast<const XNVOrvaneDSPDeviceGUIComponent*> (box) != nullptr)
        return XBOX_PROCESSOR;
    if (dynamic_cast<const XNVOrvaneControlDeviceGUIComponent*> (box) != nullptr)
        return XBOX_CONTROL;
    // Anything that is neither newer-family box counts as older family, a null box included.
    return XBOX_OLDER_FAMILY;
}

int XNVFirmwareFlow::XgetFirmwareType (const XNVDeviceGUIComponent* box)
{
    // Each link is null-checked, so any missing box, device, proxy or definition yields
    // VELMAR_FIRMWARE_NONE.
    auto* device = box != nullptr ? dynamic_cast<XKalimbrePhysicalDevice*> (box->XgetPhysicalDevice()) : nullptr;
    auto* proxy = device != nullptr ? dynamic_cast<XKalimbreDeviceProxy*> (device->XgetDeviceProxy()) : nullptr;
    const auto* definition = proxy != nullptr ? proxy->XgetDeviceDefinitionCache() : nullptr;
    return definition != nullptr ? definition->firmwareType : VELMAR_FIRMWARE_NONE;
}

juce::String XNVFirmwareFlow::XgetFilePattern (XBoxKind kind, int firmwareType)
{
    // For example, ORVANE_XFW gives "*.zip" on a control box but an empty pattern on an
    // older-family box; KALIMBRE_IMG on a processor box is empty too. An empty result stops
    // XcontinueUpgrade.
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
    // A box that is not also a dialog result listener gets no upgrade.
    if (listener == nullptr)
        return;
    // The selection offers one option; it is not shown, its choice is answered at once.
    XAsyncUserSelectionDialog::XgetInstance()->XsetOptionList (XLabelText::get (xnvtext::label::selectFirmwareVersion),
                                                              juce::StringArray (XLabelText::get (xnvtext::label::selectFromFileSystem)));
    // Result 0 is the index of the single option; it differs from C_cancelResult (1), so
    // XcontinueUpgrade goes on.
    listener->XmodalDialogResultCallback (XgetDialogID (XgetBoxKind (box)), 0);
}

void XNVFirmwareFlow::XcontinueUpgrade (XNVDeviceGUIComponent* box, int dialogID, int result)
{
    if (box == nullptr)
        return;
    const auto kind = XgetBoxKind (box);
    // A callback carrying another flow's ID, such as 1 reaching a control box, is ignored.
    if (dialogID != XgetDialogID (kind) || result == C_cancelResult)
        return;
    const int type = XgetFirmwareType (box);
    const auto pattern = XgetFilePattern (kind, type);
    if (pattern.isEmpty())
        return;

    // The chooser answers later, so the box is held weakly rather than as a raw pointer.
    const juce::Component::SafePointer<juce::Component> alive (box);
    XUserPrompt::XgetInstance().XchooseFileToOpen (XLiteral::get (xnvtext::literal::chooseFirmwareFile), xhome(), pattern,
                                                   [alive, kind, type] (const juce::File& chosen)
    {
        // The device is looked up again from the live box, not captured earlier.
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
        // The touch-panel note appears only after the device accepted an Android zip on a
        // non-processor box.
        if (type == VELMAR_FIRMWARE_ANDROID_ZIP && kind != XBOX_PROCESSOR)
            XUserPrompt::XgetInstance().XshowMessage (XUserPrompt::XICON_INFO, XLabelText::get (xnvtext::label::applicationInformation),
                                                      XLiteral::get (xnvtext::literal::followTouchPanelAfterUpgrade));
    });
}

void XNVFirmwareFlow::XstartRecovery (XNVDeviceGUIComponent* box)
{
    // Only devices of the newer family can be recovered.
    if (box == nullptr || dynamic_cast<XOrvanePhysicalDevice*> (box->XgetPhysicalDevice()) == nullptr)
        return;
    const juce::Component::SafePointer<juce::Component> alive (box);
    XUserPrompt::XgetInstance().XaskOkCancel (XUserPrompt::XICON_QUESTION, XLabelText::get (xnvtext::label::pleaseSelect),
                                              XLiteral::get (xnvtext::literal::firmwareRecoveryWarning),
                                              XLabelText::get (xnvtext::label::ok), XLabelText::get (xnvtext::label::cancel),
                                              [alive] (bool ok)
    {
        // Cancel, or a box deleted while the question was open, ends the flow before the chooser.
        if (! ok || xboxOf (alive) == nullptr)
            return;
        XUserPrompt::XgetInstance().XchooseFileToOpen (XLiteral::get (xnvtext::literal::chooseFirmwareFile), xhome(), "*.xfw",
                                                       [alive] (const juce::File& chosen)
        {
            auto* shown = xboxOf (alive);
            auto* device = shown != nullptr ? dynamic_cast<XOrvanePhysicalDevice*> (shown->XgetPhysicalDevice()) : nullptr;
            if (device == nullptr || ! xisUsableFile (chosen))
                return;
            juce::File file (chosen);
            juce::String errorText;
            // Recovery always passes the XFW type, whatever definition the proxy caches.
            if (! device->XperformDeviceNetworkRecovery (VELMAR_FIRMWARE_ORVANE_XFW, file, errorText))
                xwarnRefused (errorText);
        });
    });
}
