/*
 * Moves a DSP device's design between the design device and design files or physical devices, all
 * through asynchronous prompts. xaddDesignTransferItems builds the menu items and fills
 * importCandidates. xchooseDeviceToImportFrom later turns that list into selection options in the
 * same order, so the dialog's selected index indexes importCandidates directly in
 * ximportDesignFromDevice. File import asks for confirmation, then a file, checks the signature
 * for fixed-architecture devices, closes the block's child editors and imports. Import from a
 * physical device has the device write a temporary file in the data folder, imports that file and
 * deletes it again.
 */
#include "gui/deviceblocks/XKalimbreDeviceGUIComponent.h"
#include "gui/widgets/XGenericDialogs.h"
#include "devices/XBaseDevice.h"
#include "devices/XDSPBaseDevice.h"
#include "live/XKalimbrePhysicalDevices.h"
#include "live/XOrvanePhysicalDevices.h"
#include "live/XPhysicalDeviceManager.h"
#include "ids/XDeviceID.h"
#include "foundation/XDesignFileSignature.h"
#include "foundation/XLogger.h"
#include "foundation/XSystemSetting.h"
#include "foundation/XUserPrompt.h"
#include "localisation/XTextTables.h"

// Moving a DSP device's design between the design device and design files or physical devices.

namespace xkalimbredeviceguidesigntransfer
{
    constexpr int C_importFileLabel = 248, C_importDeviceLabel = 249, C_exportFileLabel = 250, C_deviceLabel = 546;
    constexpr int C_selectLabel = 85, C_yesLabel = 81, C_noLabel = 82, C_warningLabel = 341, C_okLabel = 79;
    constexpr int C_cancelLabel = 80, C_informationLabel = 83;
    constexpr int C_confirmImportMessage = 138, C_chooseImportFileMessage = 139, C_fileNotAccessibleMessage = 395;
    constexpr int C_badSignatureMessage = 142, C_fileImportDoneMessage = 141, C_exportErrorMessage = 136;
    constexpr int C_exportDoneMessage = 137, C_deviceImportDoneMessage = 285, C_deviceOfflineMessage = 284;
    constexpr int C_chooseExportFileMessage = 135;
    // Design files are offered and chosen as XML files.
    const juce::String C_designFilePattern ("*.xml");

    static XUserPrompt& prompt() { return XUserPrompt::XgetInstance(); }

    static void xwarnTransfer (const juce::String& message)
    {
        prompt().XshowOkCancelNotice (XUserPrompt::XICON_WARNING, XLabelText::get (C_warningLabel), message,
                                      XLabelText::get (C_okLabel), XLabelText::get (C_cancelLabel));
    }

    static void xinformTransfer (const juce::String& message)
    {
        prompt().XshowMessage (XUserPrompt::XICON_INFO, XLabelText::get (C_informationLabel), message);
    }

    // A missing path and a folder both count as not a plain file.
    static bool xisPlainFile (const juce::File& file) { return file.existsAsFile(); }

    // The design file's signature; false for a missing file, a folder or an unreadable one.
    static bool xhasGoodSignature (const juce::File& file)
    {
        if (! xisPlainFile (file))
            return false;
        // Reads the whole file as text and hands it to the signature check.
        return XDesignFileSignature::XisSignatureValid (file.loadFileAsString());
    }

    static juce::File xhomeFolder() { return juce::File::getSpecialLocation (juce::File::userHomeDirectory); }
}

void XKalimbreDeviceGUIComponent::xaddDesignTransferItems (juce::PopupMenu& menu)
{
    using namespace xkalimbredeviceguidesigntransfer;
    auto* device = XgetDevice();
    if (device == nullptr)
        return;
    // Cleared for every menu, so the selection dialog later lists only the devices found now.
    importCandidates.clearQuick();
    const bool canImport = device->XisSupportImportDesign();
    if (canImport)
        menu.addItem (C_importFileItem, XLabelText::get (C_importFileLabel));
    // Import from a device is offered only when the manager lists at least one device of the
    // design's physical model. That list stays in importCandidates for the selection dialog.
    if (canImport)
        if (auto* manager = XPhysicalDeviceManager::XgetInstance();
            manager != nullptr && manager->XgetDeviceListForModel (device->XgetDevicePhysicalModelName(), importCandidates))
            menu.addItem (C_importDeviceItem, XLabelText::get (C_importDeviceLabel));
    if (device->XisSupportExportDesign())
        menu.addItem (C_exportFileItem, XLabelText::get (C_exportFileLabel));
}

void XKalimbreDeviceGUIComponent::xcloseChildEditors()
{
    // Asks each listener to close any editor it has open for this block.
    xcallListeners ([this] (XGUIComponentListener& l) { l.XguiComponentDestroyChildEditorRequestHandler (this); });
}

// ---- from a file ----

void XKalimbreDeviceGUIComponent::ximportDesignFromFile()
{
    using namespace xkalimbredeviceguidesigntransfer;
    // Only a design device whose model is a DSP device can import.
    if (XgetDevice() == nullptr || dynamic_cast<XDSPBaseDevice*> (model) == nullptr)
        return;
    // The prompts return at once and call back later, so the lambdas hold a SafePointer and stop
    // if the block has been deleted in the meantime.
    juce::Component::SafePointer<XKalimbreDeviceGUIComponent> self (this);
    prompt().XaskOkCancel (XUserPrompt::XICON_QUESTION, XLabelText::get (C_selectLabel), XLiteral::get (C_confirmImportMessage),
                           XLabelText::get (C_yesLabel), XLabelText::get (C_noLabel), [self] (bool yes)
    {
        // A No answer or a deleted block ends the import before any file is chosen.
        if (! yes || self == nullptr)
            return;
        prompt().XchooseFileToOpen (XLiteral::get (C_chooseImportFileMessage), xhomeFolder(), C_designFilePattern,
                                    [self] (const juce::File& file)
        {
            // An empty File means no file was chosen.
            if (self == nullptr || file == juce::File())
                return;
            auto* device = self->XgetDevice();
            // The device and the DSP model are looked up again when the callback runs rather than
            // captured.
            auto* dsp = dynamic_cast<XDSPBaseDevice*> (self->model);
            if (device == nullptr || dsp == nullptr)
                return;
            // A device of fixed architecture takes only signed designs.
            if (device->XisDeviceFixedArchitecture() && ! xhasGoodSignature (file))
            {
                // An existing file gets the bad-signature text; a missing path or a folder gets
                // the not-accessible text.
                xwarnTransfer (XLiteral::get (xisPlainFile (file) ? C_badSignatureMessage : C_fileNotAccessibleMessage));
                return;
            }
            // Open child editors are closed before the schematic is replaced.
            self->xcloseChildEditors();
            juce::String error;
            // On failure, the import's own error text becomes the warning.
            if (dsp->XimportSchematic (file, error))
                xinformTransfer (XLiteral::get (C_fileImportDoneMessage));
            else
                xwarnTransfer (error);
        });
    });
}

// ---- to a file ----

void XKalimbreDeviceGUIComponent::xexportDesignToFile()
{
    using namespace xkalimbredeviceguidesigntransfer;
    if (dynamic_cast<XDSPBaseDevice*> (model) == nullptr)
        return;
    juce::Component::SafePointer<XKalimbreDeviceGUIComponent> self (this);
    prompt().XchooseFileToSave (XLiteral::get (C_chooseExportFileMessage), xhomeFolder(), C_designFilePattern,
                                [self] (const juce::File& file)
    {
        // Null when the block is gone or its model is not a DSP device.
        auto* dsp = self != nullptr ? dynamic_cast<XDSPBaseDevice*> (self->model) : nullptr;
        if (dsp == nullptr || file == juce::File())
            return;
        // The export reports only success or failure, so a fixed message is shown either way.
        if (dsp->XexportSchematic (file))
            xinformTransfer (XLiteral::get (C_exportDoneMessage));
        else
            xwarnTransfer (XLiteral::get (C_exportErrorMessage));
    });
}

// ---- from a physical device ----

void XKalimbreDeviceGUIComponent::xchooseDeviceToImportFrom()
{
    using namespace xkalimbredeviceguidesigntransfer;
    auto* manager = XPhysicalDeviceManager::XgetInstance();
    juce::StringArray options;
    // One option per import candidate in the same order, so the dialog's index maps straight back
    // to importCandidates.
    for (auto id : importCandidates)
    {
        auto* physical = manager != nullptr ? manager->XgetDevice (id) : nullptr;
        if (physical == nullptr)
        {
            // The placeholder keeps that alignment for a device the manager no longer knows.
            options.add ("Unknown device !!!");
            continue;
        }
        auto* proxy = physical->XgetDeviceProxy();
        const auto name = proxy != nullptr ? proxy->XwithDeviceID ([] (const XDeviceID* d) { return d != nullptr ? d->name : juce::String(); })
                                           : juce::String();
        options.add (name + " <" + XgetPhysicalDeviceMacText (physical) + ">");
    }
    auto* dialog = XAsyncUserSelectionDialog::XgetInstance();
    dialog->XsetOptionList (XLabelText::get (C_importDeviceLabel), options);
    // Registered before display; the callback removes the listener and routes the result to
    // ximportDesignFromDevice.
    XModalDialog::XaddDialogResultListener (this);
    XModalDialog::XdisplayModalDialog (dialog, XLabelText::get (C_deviceLabel), false, false, C_deviceSelectionDialogID);
}

void XKalimbreDeviceGUIComponent::ximportDesignFromDevice (int selectedIndex)
{
    using namespace xkalimbredeviceguidesigntransfer;
    // A -1 from a non-zero result, or an index beyond the current candidate list, ends here.
    if (selectedIndex < 0 || selectedIndex >= importCandidates.size())
        return;
    const auto id = importCandidates.getUnchecked (selectedIndex);
    auto* manager = XPhysicalDeviceManager::XgetInstance();
    // ID 0 is treated as no device.
    auto* physical = id != 0 && manager != nullptr ? manager->XgetDevice (id) : nullptr;
    auto* dsp = dynamic_cast<XDSPBaseDevice*> (model);
    // A device that vanished since the menu ends the import silently.
    if (physical == nullptr || dsp == nullptr)
        return;

    auto* older = dynamic_cast<XKalimbreDSPPhysicalDevice*> (physical);
    auto* newer = dynamic_cast<XOrvaneDSPPhysicalDevice*> (physical);
    // An offline device, or one that is neither family's DSP physical type, gets the offline
    // warning.
    if (XisPhysicalDeviceOffline (physical) || (older == nullptr && newer == nullptr))
    {
        xwarnTransfer (XLiteral::get (C_deviceOfflineMessage));
        return;
    }

    // The temporary file gets a per-device name in the data folder: device 42 writes
    // temp_42_Schematic.xml.
    auto transfer = juce::File (XSystemSetting::C_Singleton.dataFolder).getChildFile ("temp_" + juce::String (id) + "_Schematic.xml");
    // Any leftover file is removed first, so the checks below see only what this export wrote.
    if (xisPlainFile (transfer))
        transfer.deleteFile();

    // The physical device of either family writes its schematic and presets into the file itself.
    const bool written = older != nullptr ? older->XexportDeviceSchamaticAndPresetToFile (transfer)
                                          : newer->XexportDeviceSchamaticAndPresetToFile (transfer);
    if (! written)
    {
        xinformTransfer (XLiteral::get (C_exportErrorMessage));
    }
    else
    {
        // Editors are closed only once the device's export has succeeded.
        xcloseChildEditors();
        juce::String error;
        // A device that reports success without leaving a file is logged as an error.
        if (! xisPlainFile (transfer))
        {
            XLogger::Xlog (XLOG_ERROR, "XKalimbreDeviceGUIComponent::XmodalDialogResultCallback: transfer file missing after the device's export");
            xwarnTransfer (error);
        }
        else if (! dsp->XimportSchematic (transfer, error))
        {
            xwarnTransfer (error);
        }
        else
        {
            xinformTransfer (XLiteral::get (C_deviceImportDoneMessage));
        }
    }
    // The temporary file is deleted whatever the outcome.
    if (xisPlainFile (transfer))
        transfer.deleteFile();
}
