/*
 * Adds the mapping, DSP association and export entries to a control device block's context menu
 * and carries out the chosen entry. XpreparePopup fills associableDSPDevices from the project, and
 * XperformPopupAction later indexes that same list with the item ID, so the list must not change
 * between showing the menu and handling the answer. Export goes through a file chooser whose
 * callback holds a SafePointer. The callback writes the design with XexportUniversalControlDesign,
 * which builds the file under a temporary name and then moves it onto the target.
 */
#include "gui/deviceblocks/XOrvaneControlDeviceGUIComponent.h"
#include "devices/XOrvaneControlDevice.h"
#include "devices/XOrvaneDSPDevice.h"
#include "containers/XProjectContainer.h"
#include "foundation/XLogger.h"
#include "foundation/XSystemSetting.h"
#include "foundation/XUserPrompt.h"
#include "foundation/XXMLUtility.h"
#include "localisation/XTextTables.h"

namespace xorvanecontroldeviceguicomponent
{
    // Rows of the label and literal text tables, used for submenu titles, the file prompt and the
    // result messages.
    constexpr int C_mapSubmenuLabelRow = 246, C_physicalSubmenuLabelRow = 827, C_associateSubmenuLabelRow = 828;
    constexpr int C_infoTitleLabelRow = 83, C_warningTitleLabelRow = 341, C_okLabelRow = 79, C_cancelLabelRow = 80;
    constexpr int C_chooseFileLiteral = 135, C_saveErrorLiteral = 136, C_savedLiteral = 137;
    const char* const C_exportItemText = "Export Universal Control Panel";
    const char* const C_tempFileName = "temp_PanelDevice.xml";
    // Buffer size in bytes of the export stream.
    constexpr int C_streamBufferSize = 32768;

    // Logs the failure with the export method's prefix and returns false, so a failing step can
    // end the export in one return statement.
    static bool xfail (const char* what)
    {
        XLogger::Xlog (XLOG_ERROR, juce::String ("XOrvaneControlDevice::XexportUniversalControlDesign: ") + what);
        return false;
    }

    // The first project met walking up from the object through its parents.
    static XProjectContainer* xfindProject (const XBaseObject* object)
    {
        // The walk starts at the object's parent, not at the object itself. A null object, or a
        // chain with no project in it, gives null. The const_cast only removes the const that the
        // const parameter put on the walk.
        for (auto* up = object != nullptr ? object->parent : nullptr; up != nullptr; up = up->parent)
            if (auto* project = dynamic_cast<const XProjectContainer*> (up))
                return const_cast<XProjectContainer*> (project);
        return nullptr;
    }
}

void XOrvaneControlDeviceGUIComponent::xfillAssociableDSPDevices()
{
    // The list is cleared on each call so its indexes match the menu built now. Without a project
    // the list stays empty and no association items appear.
    associableDSPDevices.clearQuick();
    if (auto* project = xorvanecontroldeviceguicomponent::xfindProject (model))
        for (auto* child : project->children)
            if (auto* dsp = dynamic_cast<XOrvaneDSPDevice*> (child))
                associableDSPDevices.add (dsp);
}

bool XOrvaneControlDeviceGUIComponent::XpreparePopup (juce::PopupMenu* menu)
{
    // A null menu or control mode adds nothing and still reports success.
    if (menu == nullptr || operatingMode == VELMAR_GUI_CONTROL_MODE)
        return true;
    if (auto* device = XgetDevice(); device != nullptr && device->XisSupportConfigMapping())
    {
        juce::PopupMenu physical, associations;
        // Whether any mapping item was added decides, together with the DSP list, which submenu
        // layout follows.
        const bool found = xaddModelMappingItems (physical);
        xfillAssociableDSPDevices();
        for (int k = 0; k < associableDSPDevices.size(); ++k)
        {
            auto* dsp = associableDSPDevices.getUnchecked (k);
            const auto definitionName = dsp->definition != nullptr ? dsp->definition->name : juce::String();
            // The item ID is C_firstAssociationItem plus the list index, which XperformPopupAction
            // turns back into the index. The item is ticked when the DSP already associates this
            // device. Example: the third DSP gets ID 2000003.
            associations.addItem (C_firstAssociationItem + k, dsp->name + " (" + definitionName + ")", true,
                                  dsp->associatedDevices.contains (device));
        }
        const bool dspDevices = ! associableDSPDevices.isEmpty();
        // With both kinds present, one map submenu holds the physical and association submenus.
        // With only DSPs, the association submenu stands alone. Otherwise the mapping submenu
        // stands alone.
        if (found && dspDevices)
        {
            juce::PopupMenu both;
            both.addSubMenu (XLabelText::get (xorvanecontroldeviceguicomponent::C_physicalSubmenuLabelRow), physical, true);
            both.addSubMenu (XLabelText::get (xorvanecontroldeviceguicomponent::C_associateSubmenuLabelRow), associations, true);
            menu->addSubMenu (XLabelText::get (xorvanecontroldeviceguicomponent::C_mapSubmenuLabelRow), both, true);
        }
        else if (dspDevices)
            menu->addSubMenu (XLabelText::get (xorvanecontroldeviceguicomponent::C_associateSubmenuLabelRow), associations, true);
        else
            menu->addSubMenu (XLabelText::get (xorvanecontroldeviceguicomponent::C_mapSubmenuLabelRow), physical, true);
        menu->addSeparator();
    }
    // Makes sure the settings singleton is loaded before its superUser flag is read.
    XSystemSetting::XguardInitialized();
    if (XSystemSetting::C_Singleton.superUser)
    {
        menu->addItem (C_exportItem, xorvanecontroldeviceguicomponent::C_exportItemText, true);
        menu->addSeparator();
    }
    xaddEditItems (*menu);
    return true;
}

void XOrvaneControlDeviceGUIComponent::XperformPopupAction (int itemID)
{
    JUCE_ASSERT_MESSAGE_THREAD
    if (itemID == C_noDeviceItem)
        return;
    // Mapping IDs run from 1000001 to 1999999. They are tested before the open-ended association
    // range that starts at 2000001.
    if (itemID >= C_firstMappingItem && itemID <= C_lastMappingItem)
    {
        xtoggleModelMapping (itemID - C_firstMappingItem);
        return;
    }
    if (itemID >= C_firstAssociationItem)
    {
        const int k = itemID - C_firstAssociationItem;
        // Indexes the list filled by the last XpreparePopup. An index beyond its end yields null,
        // and the item is then ignored.
        auto* dsp = associableDSPDevices[k];
        if (dsp == nullptr)
            return;
        // Drops a held association; adds one only for a control device not held by object or ID.
        if (auto* device = XgetDevice(); device != nullptr
            && (dsp->associatedDevices.contains (device) || dynamic_cast<XOrvaneControlDevice*> (model) != nullptr))
            dsp->XtoggleAssociatedControlDevice (device);
        // Repaints even when nothing was toggled.
        repaint();
        return;
    }
    if (itemID == C_exportItem)
    {
        // Export runs only when the model really is a control device.
        if (dynamic_cast<XOrvaneControlDevice*> (model) != nullptr)
            xexportWithPrompt();
        return;
    }
    XDeviceGUIComponent::XperformPopupAction (itemID);
}

// ---- universal control panel export ----

void XOrvaneControlDeviceGUIComponent::xexportWithPrompt()
{
    // The chooser answers later. The SafePointer becomes null if the block is deleted in the
    // meantime, and the callback checks that before touching the model.
    juce::Component::SafePointer<XOrvaneControlDeviceGUIComponent> self (this);
    XUserPrompt::XgetInstance().XchooseFileToSave (
        XLiteral::get (xorvanecontroldeviceguicomponent::C_chooseFileLiteral),
        juce::File::getSpecialLocation (juce::File::userHomeDirectory), "*.xml",
        [self] (const juce::File& chosen)
        {
            // Nothing happens when the chosen file is a default File or when the block is gone.
            if (chosen == juce::File() || self == nullptr)
                return;
            auto* device = dynamic_cast<XOrvaneControlDevice*> (self->model);
            if (device == nullptr)
                return;
            namespace rows = xorvanecontroldeviceguicomponent;
            auto& prompt = XUserPrompt::XgetInstance();
            // Success shows an information message; failure shows a warning notice with OK and
            // Cancel.
            if (XexportUniversalControlDesign (*device, chosen))
                prompt.XshowMessage (XUserPrompt::XICON_INFO, XLabelText::get (rows::C_infoTitleLabelRow),
                                     XLiteral::get (rows::C_savedLiteral));
            else
                prompt.XshowOkCancelNotice (XUserPrompt::XICON_WARNING, XLabelText::get (rows::C_warningTitleLabelRow),
                                            XLiteral::get (rows::C_saveErrorLiteral), XLabelText::get (rows::C_okLabelRow),
                                            XLabelText::get (rows::C_cancelLabelRow));
        });
}

bool XOrvaneControlDeviceGUIComponent::XexportUniversalControlDesign (XOrvaneControlDevice& device, const juce::File& target)
{
    XSystemSetting::XguardInitialized();
    // The temp file lives in the application data folder. An old copy is removed first so that the
    // new file starts empty.
    const juce::File temp (XSystemSetting::C_Singleton.dataFolder + "/" + xorvanecontroldeviceguicomponent::C_tempFileName);
    if (temp.existsAsFile())
        temp.deleteFile();
    temp.create();
    if (! temp.existsAsFile())
        return xorvanecontroldeviceguicomponent::xfail ("Error creating temp file");

    {
        // The inner scope destroys the stream, closing the temp file, before the file is moved
        // onto the target.
        auto stream = std::make_unique<juce::FileOutputStream> (temp, xorvanecontroldeviceguicomponent::C_streamBufferSize);
        if (! stream->openedOk())
            return false;
        if (! XXMLUtility::XwriteXMLHeader (stream.get(), VELMAR_XML_CONTROL_PANEL))
            return xorvanecontroldeviceguicomponent::xfail ("Error writing header");
        bool written = true;
        for (auto* child : device.XgetChildrenSnapshot())
            written = written && child != nullptr && child->XupdateXML (stream.get(), false, false, false);
        // Editing attributes are written after the children, and only when they are present.
        if (written && device.editingAttributes != nullptr)
            written = device.editingAttributes->XupdateXML (stream.get(), false, false, false);
        if (! written)
            return xorvanecontroldeviceguicomponent::xfail ("Error writing panel XML");
        if (! XXMLUtility::XwriteXMLFooter (stream.get()))
            return xorvanecontroldeviceguicomponent::xfail ("Error writing footer");
        // Flushing pushes the buffered data to the file, so write errors show up in the status
        // checked next.
        stream->flush();
        if (stream->getStatus().failed())
            return xorvanecontroldeviceguicomponent::xfail ("Error writing footer");
    }
    // Moving rather than copying means the temp file no longer exists after success. A failed move
    // returns false.
    if (! temp.moveFileTo (target))
        return xorvanecontroldeviceguicomponent::xfail ("Error copying temp file");
    return true;
}
