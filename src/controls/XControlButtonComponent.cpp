/*
 * Implements a panel button control and its attributes. Its type number (1 to 13) decides which
 * fields matter. Action types carry a configured value, toggle types on and off labels, momentary
 * types a hold time and a repeat time, and some types off and on images. Panel XML attributes load
 * into the fields and are written back only when they carry something, after the base control's
 * attributes in both directions. The same fields are published as property records and changed by
 * record edits, which mark the parents modified. Image data is read from files, and the control
 * writes its entry into generated web page script and HTML.
 */
#include "controls/XControlButtonComponent.h"
#include "controls/XControlWebFragment.h"
#include "definitions/XParameterDefinition.h"
#include "foundation/XFileConfinement.h"
#include "foundation/XLogger.h"
#include "foundation/XResources.h"
#include "foundation/XSystemSetting.h"
#include "foundation/XUtility.h"
#include "foundation/XXMLUtility.h"
#include "localisation/XTextTables.h"

namespace
{
    // Types 7, 8 and 12 carry an off image, and only 8 and 12 also an on image. Image attributes
    // of other types are never written, even when set.
    bool xhasOffImage (juce::int32 type) { return type == 7 || type == 8 || type == 12; }
    bool xhasOnImage (juce::int32 type) { return type == 8 || type == 12; }
    // Only these types get an off-colour property record. The web entry still writes objOffColor
    // for every known non-action type.
    bool xhasOffColourRecord (juce::int32 type) { return type == 5 || type == 6 || type == 10 || type == 11 || type == 13; }

    // A name is embedded when the binary-resource table has an entry for it. The data of such an
    // image is then left out of the saved attributes.
    bool xisEmbeddedResource (const juce::String& name)
    {
        int size = 0;
        return name.isNotEmpty() && BinaryData::getNamedResource (name.toRawUTF8(), size) != nullptr;
    }

}

// Each tag wraps the same attribute name that XloadXMLAttribute reads as a plain string, so a name
// changed in one place must change in the other.
const juce::String XControlButtonComponent::C_buttonOffTextTag = XmakeAttributeTag ("BUTTON_TEXT");
const juce::String XControlButtonComponent::C_buttonOnTextTag = XmakeAttributeTag ("BUTTON_ON_TEXT");
const juce::String XControlButtonComponent::C_buttonOffColorTag = XmakeAttributeTag ("BUTTON_OFF_COLOR");
const juce::String XControlButtonComponent::C_buttonImageNameTag = XmakeAttributeTag ("BUTTON_IMG_NAME");
const juce::String XControlButtonComponent::C_buttonOnImageNameTag = XmakeAttributeTag ("BUTTON_ON_IMG_NAME");
const juce::String XControlButtonComponent::C_buttonImageDataTag = XmakeAttributeTag ("BUTTON_IMG_DATA");
const juce::String XControlButtonComponent::C_buttonOnImageDataTag = XmakeAttributeTag ("BUTTON_ON_IMG_DATA");
const juce::String XControlButtonComponent::C_buttonImgLocationTag = XmakeAttributeTag ("IMG_SYS");
const juce::String XControlButtonComponent::C_buttonOnImgLocationTag = XmakeAttributeTag ("ON_IMG_SYS");
const juce::String XControlButtonComponent::C_buffonTypeTag = XmakeAttributeTag ("BUTTON_TYPE");
const juce::String XControlButtonComponent::C_buttonNameTag = XmakeAttributeTag ("NAME");
const juce::String XControlButtonComponent::C_buttonReverseTag = XmakeAttributeTag ("REVERSE");
const juce::String XControlButtonComponent::C_buttonMomentaryMinHoldTimeTag = XmakeAttributeTag ("BUTTON_MIN_HOLD_TIME");
const juce::String XControlButtonComponent::C_buttonMomentaryRepeatTimeTag = XmakeAttributeTag ("BUTTON_REPEAT_TIME");
const juce::String XControlButtonComponent::C_kalconsoleButtonTypeTag = XmakeAttributeTag ("DEF_NAME");

// Action types are 1, 2, 3, 7 and 9, toggle types 4, 5, 6, 8 and 10, and momentary types 11 to 13.
// The three sets don't overlap, and 0 or a number above 13 belongs to none of them.
bool XControlButtonComponent::XisActionType (juce::int32 type)
{
    return type == 1 || type == 2 || type == 3 || type == 7 || type == 9;
}

bool XControlButtonComponent::XisToggleType (juce::int32 type)
{
    return type == 4 || type == 5 || type == 6 || type == 8 || type == 10;
}

bool XControlButtonComponent::XisMomentaryType (juce::int32 type)
{
    return type >= 11 && type <= 13;
}

//==============================================================================
void XControlButtonComponent::XobjectInitialize()
{
    // Type 1 is an action type, which is why forceWrite ends up true below.
    buttonType = 1;
    offText.clear();
    onText.clear();
    offImageName.clear();
    onImageName.clear();
    offColor.clear();
    offImageIsSystem = onImageIsSystem = true;
    offImageChanged = onImageChanged = false;
    offImageNamePicked = onImageNamePicked = false;
    reverse = false;
    minHoldTime = C_defaultMinHoldTime;
    repeatTime = 0;
    // The base runs after the button's own fields are set and before forceWrite and onlineState,
    // so these two values win over whatever the base sets.
    XControlBaseComponent::XobjectInitialize();
    forceWrite = true;
    onlineState = false;
}

void XControlButtonComponent::XobjectClone (XBaseObject* target, bool flag)
{
    // The base fields are copied first. A target that is not a button is logged and keeps only
    // those base fields.
    XControlBaseComponent::XobjectClone (target, flag);
    auto* other = dynamic_cast<XControlButtonComponent*> (target);
    if (other == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XControlButtonComponent::XobjectClone: Invalid object type!");
        return;
    }
    other->buttonType = buttonType;
    other->offText = offText;
    other->onText = onText;
    other->offImageName = offImageName;
    other->onImageName = onImageName;
    other->offColor = offColor;
    // A clone into itself skips the block copies.
    if (other != this)
    {
        // An empty block is emptied rather than copied: the framework's copy hands memcpy a null pointer.
        auto copyBlock = [] (juce::MemoryBlock& to, const juce::MemoryBlock& from)
        {
            if (from.isEmpty())
                to.reset();
            else
                to = from;
        };
        copyBlock (other->offImageData, offImageData);
        copyBlock (other->onImageData, onImageData);
    }
    other->offImageIsSystem = offImageIsSystem;
    other->onImageIsSystem = onImageIsSystem;
    other->offImageChanged = offImageChanged;
    other->onImageChanged = onImageChanged;
    other->offImageNamePicked = offImageNamePicked;
    other->onImageNamePicked = onImageNamePicked;
    other->reverse = reverse;
    other->minHoldTime = minHoldTime;
    other->repeatTime = repeatTime;
}

bool XControlButtonComponent::XloadXMLAttribute (juce::XmlElement* element)
{
    // When the base load fails, no button attribute is read and the fields keep their previous
    // values.
    if (! XControlBaseComponent::XloadXMLAttribute (element))
        return false;
    const auto& e = *element;
    offText = e.getStringAttribute ("BUTTON_TEXT");
    onText = e.getStringAttribute ("BUTTON_ON_TEXT");
    offImageName = e.getStringAttribute ("BUTTON_IMG_NAME");
    onImageName = e.getStringAttribute ("BUTTON_ON_IMG_NAME");
    // Clearing the picked flags makes names from the file go through the data-folder confinement
    // in xloadImage.
    offImageNamePicked = onImageNamePicked = false;
    offColor = e.getStringAttribute ("BUTTON_OFF_COLOR");

    // An absent value, or one without the ".", leaves the block as it was.
    auto readBlock = [&e] (const char* name, juce::MemoryBlock& block)
    {
        const auto text = e.getStringAttribute (name);
        // JUCE's base64 form starts with the byte count and a '.', which is what this test looks
        // for. Decoding is capped at C_maxImageBytes. A decode failure is only logged, and loading
        // still returns true.
        if (text.containsChar ('.') && ! XUtility::XdecodeBase64Block (text, block, (size_t) C_maxImageBytes))
            XLogger::Xlog (XLOG_ERROR, "XControlButtonComponent::XloadXMLAttribute: Invalid " + juce::String (name) + " ignored");
    };
    readBlock ("BUTTON_IMG_DATA", offImageData);
    readBlock ("BUTTON_ON_IMG_DATA", onImageData);

    // Only the exact text "TRUE" sets a flag, so an absent attribute gives false, unlike the true
    // default of XobjectInitialize.
    offImageIsSystem = e.getStringAttribute ("IMG_SYS") == "TRUE";
    onImageIsSystem = e.getStringAttribute ("ON_IMG_SYS") == "TRUE";
    // NAME fills both labels only when neither label attribute gave any text.
    if (offText.isEmpty() && onText.isEmpty())
        offText = onText = e.getStringAttribute ("NAME");
    reverse = e.getStringAttribute ("REVERSE") == "TRUE";
    // A present hold time is taken as parsed, even below the default. Only the property edit
    // raises it.
    minHoldTime = e.hasAttribute ("BUTTON_MIN_HOLD_TIME") ? XUtility::XparseLeadingInt (e.getStringAttribute ("BUTTON_MIN_HOLD_TIME"))
                                                          : C_defaultMinHoldTime;
    repeatTime = XUtility::XparseLeadingInt (e.getStringAttribute ("BUTTON_REPEAT_TIME"));
    buttonType = XUtility::XparseLeadingInt (e.getStringAttribute ("BUTTON_TYPE"));
    definitionName = e.getStringAttribute ("DEF_NAME");

    // A type that parses to 0 is looked up by DEF_NAME, mapping each name to its position plus
    // one. For example, "ToggleButton" at index 3 gives type 4. An unknown name leaves the type at
    // 0.
    if (buttonType == 0 && definitionName.isNotEmpty())
    {
        static const char* const names[] = { "ActionButton", "ActionColourButton", "ActionRoundButton",
                                             "ToggleButton", "ToggleColorButton", "ToggleRoundButton" };
        for (int i = 0; i < (int) std::size (names); ++i)
            if (definitionName == names[i])
                buttonType = i + 1;
    }
    // A non-action type keeps the forceWrite it already had.
    if (XisActionType (buttonType))
        forceWrite = true;
    return true;
}

bool XControlButtonComponent::XupdateXMLAttribute (juce::FileOutputStream* stream, bool resolved, bool olderFamily)
{
    if (! XControlBaseComponent::XupdateXMLAttribute (stream, resolved, olderFamily))
        return false;

    // The write lambda returns true when its condition is false. The && chain stops at the first
    // failed append, returns false, and writes none of the later attributes.
    auto write = [stream] (bool condition, const juce::String& tag, const juce::String& value)
    {
        return ! condition || XXMLUtility::XappendText (stream, tag + value + C_endQuote);
    };
    auto escaped = [] (const juce::String& text) { return XXMLUtility::XconvertTextForXML (text); };

    return write (offText.isNotEmpty(), C_buttonOffTextTag, escaped (offText))
        && write (onText.isNotEmpty(), C_buttonOnTextTag, escaped (onText))
        && write (offColor.isNotEmpty(), C_buttonOffColorTag, escaped (offColor))
        && write (xhasOffImage (buttonType) && offImageName.isNotEmpty(), C_buttonImageNameTag, escaped (offImageName))
        && write (xhasOnImage (buttonType) && onImageName.isNotEmpty(), C_buttonOnImageNameTag, escaped (onImageName))
        && write (xhasOffImage (buttonType) && ! xisEmbeddedResource (offImageName) && offImageData.getSize() > 0,
                  C_buttonImageDataTag, offImageData.toBase64Encoding())
        && write (xhasOnImage (buttonType) && ! xisEmbeddedResource (onImageName) && onImageData.getSize() > 0,
                  C_buttonOnImageDataTag, onImageData.toBase64Encoding())
        && write (xhasOffImage (buttonType) && offImageIsSystem, C_buttonImgLocationTag, "TRUE")
        && write (xhasOnImage (buttonType) && onImageIsSystem, C_buttonOnImgLocationTag, "TRUE")
        && write (buttonType != 0, C_buffonTypeTag, juce::String (buttonType))
        && write (olderFamily && onText.isNotEmpty(), C_buttonNameTag, escaped (onText))
        && write (reverse, C_buttonReverseTag, "TRUE")
        && write (minHoldTime > C_defaultMinHoldTime, C_buttonMomentaryMinHoldTimeTag, juce::String (minHoldTime))
        && write (repeatTime > 0, C_buttonMomentaryRepeatTimeTag, juce::String (repeatTime))
        && write (olderFamily && definitionName.isNotEmpty(), C_kalconsoleButtonTypeTag, escaped (definitionName));
}

//==============================================================================
bool XControlButtonComponent::XloadPropertyAttributes (XPropertyDataList& list, bool editingState, bool supportDragAndDrop)
{
    XControlBaseComponent::XloadPropertyAttributes (list, editingState, supportDragAndDrop);
    // Every button record is read-only unless editing with drag and drop is on and the control is
    // editable.
    const bool readOnly = ! (editingState && supportDragAndDrop) || nonEditable;
    auto add = [&list, readOnly] (int property, const juce::var& value)
    {
        list.XaddPropertyData ((VelmarPropertyID) property, readOnly, value);
    };

    add (VELMAR_PROP_BUTTON_TYPE, (int) buttonType);
    // Types 4, 5, 6, 10, 11 and 13 show both labels, 8 and 12 both image names, and 7 the off
    // image name. Types 1, 2, 3, 9 and any unknown type show the off label only.
    if (buttonType == 4 || buttonType == 5 || buttonType == 6 || buttonType == 10 || buttonType == 11 || buttonType == 13)
    {
        add (VELMAR_PROP_ON_LABEL, onText);
        add (VELMAR_PROP_OFF_LABEL, offText);
    }
    else if (buttonType == 8 || buttonType == 12)
    {
        add (VELMAR_PROP_ON_IMAGE_NAME, onImageName);
        add (VELMAR_PROP_OFF_IMAGE_NAME, offImageName);
    }
    else if (buttonType == 7)
    {
        add (VELMAR_PROP_OFF_IMAGE_NAME, offImageName);
    }
    else
    {
        add (VELMAR_PROP_OFF_LABEL, offText);
    }
    add (VELMAR_PROP_INVERT, reverse);

    // Action types publish their configured value as text. When the parameter has option strings,
    // the value is published as a choice paired with the definition's option IDs, or with an empty
    // ID array when there is no definition.
    if (XisActionType (buttonType))
    {
        const auto& options = XgetParameterStringList();
        const auto text = XgetDSPDisplayStirngFromDisplayRawValue (configuredValue);
        if (options.isEmpty())
        {
            add (VELMAR_PROP_CONTROL_ACTION_VALUE, text);
        }
        else
        {
            list.XsetPropertyOptions (VELMAR_PROP_CONTROL_ACTION_VALUE_CHOICE, options,
                                      XgetParameterDefinition() != nullptr ? XgetParameterDefinition()->optionIDs : C_emptyValueArray);
            add (VELMAR_PROP_CONTROL_ACTION_VALUE_CHOICE, text);
        }
    }
    if (xhasOffColourRecord (buttonType))
        add (VELMAR_PROP_OFF_COLOR, offColor);
    // Types 1 and 4 drop the object-colour record that the base published.
    if (buttonType == 1 || buttonType == 4)
        list.XresetPropertyData (VELMAR_PROP_OBJECT_COLOR);
    // Hold and repeat times are offered only for the momentary types 11 to 13.
    if (XisMomentaryType (buttonType))
    {
        add (VELMAR_PROP_MIN_ON_HOLD_TIME_MS, (int) minHoldTime);
        add (VELMAR_PROP_ON_OFF_REPEAT_TIME_MS, (int) repeatTime);
    }
    return true;
}

bool XControlButtonComponent::XupdatePropertyAttributes (VelmarPropertyID property, juce::var& value)
{
    // An edit the base takes is not looked at here.
    if (XControlBaseComponent::XupdatePropertyAttributes (property, value))
        return true;

    const auto text = value.toString();
    switch ((int) property)
    {
        case VELMAR_PROP_CONTROL_ACTION_VALUE:
        {
            // A non-numeric edit is refused. A numeric edit is converted to a display raw value
            // and refused when it equals the current one, so the parents are not marked modified.
            if (! XUtility::XisDoubleNumberString (text))
                return false;
            const auto raw = XconvertDisplayDoubleToDisplayRawValue (text.getDoubleValue());
            if (raw == configuredValue)
                return false;
            configuredValue = raw;
            break;
        }
        case VELMAR_PROP_CONTROL_ACTION_VALUE_CHOICE:
        {
            // The chosen text is found in the option strings, and the option ID at the same index
            // is stored one lower. For example, ID 3 at index 1 gives a configuredValue of 2. An
            // unknown text, an index past the ID list, an ID of 0 or below, or an unchanged value
            // is refused.
            const int index = XgetParameterStringList().indexOf (text);
            const auto& ids = XgetParameterDefinition() != nullptr ? XgetParameterDefinition()->optionIDs : C_emptyValueArray;
            if (index < 0 || index >= ids.size() || ids[index] <= 0 || ids[index] - 1 == configuredValue)
                return false;
            configuredValue = ids[index] - 1;
            break;
        }
        // These edits are taken without a change check, so re-entering the same value still marks
        // the parents modified.
        case VELMAR_PROP_INVERT:      reverse = (bool) value; break;
        case VELMAR_PROP_ON_LABEL:    onText = text; break;
        case VELMAR_PROP_OFF_LABEL:   offText = text; break;
        // Setting the picked flag makes the next image load resolve the name against the working
        // directory instead of the data folder.
        case VELMAR_PROP_ON_IMAGE_NAME:    onImageName = text; onImageChanged = true; onImageNamePicked = true; break;
        case VELMAR_PROP_OFF_IMAGE_NAME:   offImageName = text; offImageChanged = true; offImageNamePicked = true; break;
        case VELMAR_PROP_OFF_COLOR:  offColor = XcolourSetting (text); break;
        case VELMAR_PROP_BUTTON_TYPE:
        {
            const juce::int32 newType = (int) value;
            if (newType == buttonType)
                return false;
            // Switching from a non-action type to an action type starts the configured value at
            // the larger of minValue and the definition's dataMin. For example, a minValue of 0
            // and a dataMin of 5 give 5. This is read before minValue, maxValue and stepValue are
            // reset to unset.
            if (XisActionType (newType))
            {
                if (! XisActionType (buttonType))
                    configuredValue = XgetParameterDefinition() != nullptr ? juce::jmax (minValue, (juce::int32) XgetParameterDefinition()->dataMin)
                                                                     : minValue;
                buttonType = newType;
                forceWrite = true;
                maxValue = C_unsetMax;
                minValue = C_unsetMin;
                stepValue = C_unsetStep;
            }
            else
            {
                // Leaving the action types sets configuredValue to -1 and turns forceWrite off. A
                // change between two non-action types keeps the configured value.
                if (XisActionType (buttonType))
                    configuredValue = -1;
                buttonType = newType;
                forceWrite = false;
            }
            break;
        }
        case VELMAR_PROP_MIN_ON_HOLD_TIME_MS:
        {
            const juce::int32 hold = (int) value;
            if (hold == minHoldTime)
                return false;
            // The stored hold time is never below the default. For example, an edit of 0 stores
            // C_defaultMinHoldTime.
            minHoldTime = juce::jmax (C_defaultMinHoldTime, hold);
            break;
        }
        case VELMAR_PROP_ON_OFF_REPEAT_TIME_MS:
        {
            const juce::int32 repeat = (int) value;
            if (repeat == repeatTime)
                return false;
            repeatTime = repeat;
            break;
        }
        default:
            return false;
    }
    // Every edit taken by this switch marks the parents modified.
    XpropagateParentModifiedState (true);
    return true;
}

//==============================================================================
juce::Array<XPanelImage> XControlButtonComponent::XgetPanelImages()
{
    // Every button kind offers both pictures, so that an image list numbers them alike.
    juce::Array<XPanelImage> images;
    // The entries point at this button's own fields, so changes made through them act on the
    // button directly, and they must not outlive it.
    images.add ({ &offImageName, &offImageData, &offImageIsSystem });
    images.add ({ &onImageName, &onImageData, &onImageIsSystem });
    return images;
}

bool XControlButtonComponent::XloadButtonImageDataFromFile (const juce::String& fileName, juce::String& message)
{
    // The picked flag decides whether the name is looked up in the working directory or confined
    // to the data folder.
    return xloadImage (fileName, offImageNamePicked, offImageData, message);
}

bool XControlButtonComponent::XloadButtonOnImageDataFromFile (const juce::String& fileName, juce::String& message)
{
    return xloadImage (fileName, onImageNamePicked, onImageData, message);
}

bool XControlButtonComponent::xloadImage (const juce::String& fileName, bool picked, juce::MemoryBlock& block, juce::String& message)
{
    juce::File file;
    // An empty name counts as missing without any lookup.
    bool found = fileName.isNotEmpty();
    if (found && picked)
    {
        file = juce::File::getCurrentWorkingDirectory().getChildFile (fileName);
        found = file.existsAsFile();
    }
    else if (found)
    {
        // A name from the panel file: only a regular file inside the data folder.
        XSystemSetting::XguardInitialized();
        // The settings singleton is made ready before its data folder is read.
        const XFileConfinement confinement (juce::File (XSystemSetting::C_Singleton.dataFolder));
        if (juce::File::isAbsolutePath (fileName))
        {
            file = juce::File (fileName);
            // An absolute name from a panel file is accepted only when it lies inside the data
            // folder.
            found = confinement.XcontainsFile (file);
        }
        else
        {
            found = confinement.XresolveRelativeName (fileName, file);
        }
        // Only a regular file: a folder, pipe or device from a panel file counts as missing.
        found = found && XUtility::XisRegularFile (file);
    }
    if (! found)
    {
        // The message is text table entry 80 followed by the name.
        message = XLiteral::get (80) + fileName;
        return false;
    }
    juce::int64 size = 0;
    // The read is capped at C_maxImageBytes. For a file over the cap, the message reports the size
    // that the read gave back.
    switch (XUtility::XreadRegularFile (file, C_maxImageBytes, block, size))
    {
        case XUtility::XREAD_DONE:
            return true;
        case XUtility::XREAD_NOT_FOUND:
            message = XLiteral::get (80) + fileName;
            return false;
        case XUtility::XREAD_TOO_LARGE:
            message = XLiteral::get (81) + juce::String (size);
            return false;
        // A non-regular file, a failed read and any other result share the message built from
        // entry 82.
        case XUtility::XREAD_NOT_REGULAR:
        case XUtility::XREAD_FAILED:
        default:
            message = XLiteral::get (82) + fileName;
            return false;
    }
}

//==============================================================================
bool XControlButtonComponent::XgenerateWebFiles (juce::FileOutputStream* html, juce::FileOutputStream* script,
                                                 XWebControlHash& controlHash, int& pageIndex, int& objectIndex)
{
    using W = XControlWebFragment;
    // The names are indexed by type number, with an empty name at index 0. For example, type 11
    // gives "ToggleRoundButton". A type outside 1 to 13 still opens an entry, with an empty name,
    // and gets its base fields.
    static const char* const typeNames[] = { "", "ActionButton", "ToggleColorButton", "ToggleRoundButton", "ToggleButton",
                                             "ToggleColorButton", "ToggleRoundButton", "ActionImageButton", "ToggleImageButton",
                                             "ActionSimpleButton", "ToggleSimpleButton", "ToggleRoundButton", "ToggleImageButton",
                                             "ToggleSimpleButton" };
    const bool known = buttonType >= 1 && buttonType <= 13;
    const auto webID = W::XwebID (componentID);
    auto label = [] (const juce::String& text) { return W::XquotedScriptText (XUtility::XconvertLabelStringToWebLabelString (text)); };

    // The entry is opened before the base writes its fields, so those fields fall inside this
    // button's entry. Each group of button fields that follows starts with ",\n".
    W::XopenEntry (script, objectIndex, known ? typeNames[buttonType] : "", webID);
    if (! XControlBaseComponent::XgenerateWebFiles (html, script, controlHash, pageIndex, objectIndex))
        return false;

    if (xhasOffImage (buttonType))
    {
        XXMLUtility::XappendText (script, ",\n");
        XXMLUtility::XappendText (script, "image:" + W::XquotedScriptText (offImageName)
                                              + (xhasOnImage (buttonType) ? ", onImage:" + W::XquotedScriptText (onImageName) : juce::String()));
    }
    // Action types write their label and configured value. The other known types write both
    // labels, the off colour and the reverse flag.
    if (known)
    {
        XXMLUtility::XappendText (script, ",\n");
        if (XisActionType (buttonType))
            XXMLUtility::XappendText (script, "objLabel:" + label (offText) + ", actionValue:" + juce::String (configuredValue) + "\n");
        else
            XXMLUtility::XappendText (script, "objLabel:" + label (offText) + ", objOnLabel:" + label (onText) + ", objOffColor:"
                                                  + W::XquotedScriptText (offColor) + ", reverse:" + (reverse ? "true" : "false") + "\n");
    }
    W::XcloseEntry (script);

    if (known)
    {
        // A known type that is neither action nor toggle is one of 11 to 13, so it is labelled a
        // momentary button.
        const juce::String comment = XisActionType (buttonType) ? "Action Button" : XisToggleType (buttonType) ? "Toggle Button" : "Momentary Button";
        XXMLUtility::XappendText (html, W::XcommentLine ("<!-- " + comment + " -->"));
        XXMLUtility::XappendText (html, W::XdivLine ("XButtonObject", webID + "_Obj", W::XOPEN));
        XXMLUtility::XappendText (html, W::XdivLine ("XButtonOffMask", webID + "_OffMask", W::XTIGHT));
        XXMLUtility::XappendText (html, W::XdivLine ("XButtonName", webID + "_Name", W::XTIGHT));
        XXMLUtility::XappendText (html, W::XdivLine ("XButtonAction", webID + "_Action", W::XTIGHT));
        XXMLUtility::XappendText (html, W::XoffLines (webID));
    }
    return true;
}
