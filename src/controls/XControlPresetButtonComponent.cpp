/*
 * Keeps a preset button's name in step with the project's preset list, and saves, loads and
 * exports its preset number and name. Initialising registers the button as a preset and
 * destruction listener on the project's preset list. The destructor, a move to another list or
 * that list's destruction notice ends the link, and registeredList is the only record of it. When
 * the list reports a change, the name is read again for presetId and a change message goes out.
 * Web export writes a script entry with the preset fields and a set of nested divs.
 */
#include "controls/XControlPresetButtonComponent.h"
#include "controls/XControlWebFragment.h"
#include "containers/XProjectContainer.h"
#include "containers/XProjectPresetContainer.h"
#include "foundation/XLogger.h"
#include "foundation/XPropertyDataList.h"
#include "foundation/XUtility.h"
#include "foundation/XXMLUtility.h"

const juce::String XControlPresetButtonComponent::C_presetButtonNameTag = XmakeAttributeTag ("PRESET_NAME");
const juce::String XControlPresetButtonComponent::C_presetButtonIDTag = XmakeAttributeTag ("PRESET_ID");

XControlPresetButtonComponent::XControlPresetButtonComponent() = default;

XControlPresetButtonComponent::~XControlPresetButtonComponent()
{
    // Deregisters so that the list keeps no pointer to this button once it is destroyed.
    xleavePresetList();
}

void XControlPresetButtonComponent::xleavePresetList()
{
    // Nothing to do when not registered, or when the list has already announced its own
    // destruction.
    if (registeredList == nullptr)
        return;
    registeredList->XremovePresetListener (this);
    registeredList->XremoveComponentDestroyedListener (this);
    registeredList = nullptr;
}

void XControlPresetButtonComponent::xregisterWithProject()
{
    auto* project = xfindProjectContainer();
    // Without a project or a preset list the button stays unregistered, and a later call can still
    // register it.
    if (project == nullptr || project->presetList == nullptr)
        return;
    auto* list = project->presetList.get();
    // Already registered with this list, so nothing changes.
    if (list == registeredList)
        return;
    // Leaves any earlier list before joining the new one.
    xleavePresetList();
    list->XaddPresetListener (this);
    // Told when the list goes first, so that this button does not leave a list that is gone.
    list->XaddComponentDestroyedListener (this);
    registeredList = list;
}

void XControlPresetButtonComponent::XcomponentDestroyedHandler (XBaseObject* component)
{
    // Only the destruction of the registered list clears the link; other components are ignored.
    if (registeredList != nullptr && component == static_cast<XBaseObject*> (registeredList))
        registeredList = nullptr;
}

void XControlPresetButtonComponent::XobjectInitialize()
{
    presetName.clear();
    // These fields are reset before the base initialise runs. forceWrite, onlineState and the 80
    // by 40 size are set after it, so they override whatever the base sets.
    presetId = C_defaultPresetID;
    XControlBaseComponent::XobjectInitialize();
    forceWrite = true;
    onlineState = false;
    width = 80;
    height = 40;
    // Registration comes last, once the object is initialised.
    xregisterWithProject();
}

void XControlPresetButtonComponent::XobjectClone (XBaseObject* target, bool flag)
{
    XControlBaseComponent::XobjectClone (target, flag);
    auto* other = dynamic_cast<XControlPresetButtonComponent*> (target);
    if (other == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XControlPresetButtonComponent::XobjectClone: Invalid object type!");
        return;
    }
    other->presetName = presetName;
    other->presetId = presetId;
}

bool XControlPresetButtonComponent::XloadXMLAttribute (juce::XmlElement* element)
{
    if (! XControlBaseComponent::XloadXMLAttribute (element))
        return false;
    presetName = element->getStringAttribute ("PRESET_NAME");
    // A missing PRESET_ID gives C_defaultPresetID, while a present one keeps only the low 16 bits
    // of its parsed number.
    presetId = element->hasAttribute ("PRESET_ID")
                   ? (juce::uint16) XUtility::XparseLeadingInt (element->getStringAttribute ("PRESET_ID"))
                   : C_defaultPresetID;
    return true;
}

bool XControlPresetButtonComponent::XupdateXMLAttribute (juce::FileOutputStream* stream, bool resolved, bool olderFamily)
{
    if (! XControlBaseComponent::XupdateXMLAttribute (stream, resolved, olderFamily))
        return false;
    if (presetName.isNotEmpty()
        && ! XXMLUtility::XappendText (stream, C_presetButtonNameTag + XXMLUtility::XconvertTextForXML (presetName) + C_endQuote))
        return false;
    // The preset ID is always written, even when it is the default, while the name is written only
    // when it is not empty.
    return XXMLUtility::XappendText (stream, C_presetButtonIDTag + juce::String (presetId) + C_endQuote);
}

bool XControlPresetButtonComponent::XloadPropertyAttributes (XPropertyDataList& list, bool editingState,
                                                             bool supportDragAndDrop)
{
    XControlBaseComponent::XloadPropertyAttributes (list, editingState, supportDragAndDrop);
    // The base's maximum, minimum and step rows are removed from the sheet.
    list.XresetPropertyData (VELMAR_PROP_UI_MAX_VALUE);
    list.XresetPropertyData (VELMAR_PROP_UI_MIN_VALUE);
    list.XresetPropertyData (VELMAR_PROP_UI_STEP_SIZE);
    return true;
}

void XControlPresetButtonComponent::XpresetModified (XBaseObject* presetList)
{
    // A sender that is not a preset container clears the name.
    if (auto* list = dynamic_cast<XProjectPresetContainer*> (presetList))
        presetName = list->XgetPresetName (presetId);
    else
        presetName.clear();
    // The widget redraws; without listeners the broadcaster posts nothing.
    xsendChangeMessage();
}

bool XControlPresetButtonComponent::XgenerateWebFiles (juce::FileOutputStream* html, juce::FileOutputStream* script,
                                                       XWebControlHash& controlHash, int& pageIndex, int& objectIndex)
{
    using Fragment = XControlWebFragment;
    const auto webID = Fragment::XwebID (componentID);
    // The script entry opens before the base writes its own fields into it.
    Fragment::XopenEntry (script, objectIndex, "PresetButton", webID);
    if (! XControlBaseComponent::XgenerateWebFiles (html, script, controlHash, pageIndex, objectIndex))
        return false;
    // With no parameter IDs the export returns false before the preset fields and HTML are
    // written.
    if (parameterIds.isEmpty())
        return false;
    XXMLUtility::XappendText (script, ",\n");
    if (toAllDevices && ! allDeviceIds.isEmpty())
    {
        juce::StringArray devices;
        // Each device ID is written as 0x followed by twelve zero-padded uppercase hex digits, so
        // 255 becomes 0x0000000000FF.
        for (auto deviceID : allDeviceIds)
            devices.add ("0x" + juce::String::formatted ("%012llX", (unsigned long long) deviceID));
        XXMLUtility::XappendText (script, "toAllDevice:true, deviceList:[" + devices.joinIntoString (", ") + "],\n");
    }
    // presetName goes through XquotedScriptText before it enters the script.
    XXMLUtility::XappendText (script, "presetID:" + juce::String ((int) presetId) + ", presetNameString:"
                                          + Fragment::XquotedScriptText (presetName) + "\n");
    Fragment::XcloseEntry (script);

    XXMLUtility::XappendText (html, Fragment::XcommentLine ("<!-- Preset Button -->"));
    // An outer div opened with XOPEN holds the number, name and action divs, and the text appended
    // after the last one closes it.
    XXMLUtility::XappendText (html, Fragment::XdivLine ("XPresetObject", webID + "_Obj", Fragment::XOPEN));
    XXMLUtility::XappendText (html, Fragment::XdivLine ("XPresetNumber", webID + "_Number", Fragment::XTIGHT));
    XXMLUtility::XappendText (html, Fragment::XdivLine ("XPresetName", webID + "_Name", Fragment::XTIGHT));
    XXMLUtility::XappendText (html, Fragment::XdivLine ("XPresetAction", webID + "_Action", Fragment::XTIGHT) + "   </div>\n");
    return true;
}
