/*
 * Keeps a lamp control's threshold, colour and reverse flag through initialization, cloning,
 * project XML, the property list and the generated web page. Loading, saving, property listing and
 * property edits all go to the base first. Loading and saving stop when the base fails, and an
 * edit the base takes never reaches the lamp's cases. Each lamp attribute is written only when it
 * differs from the value XobjectInitialize gives it. XgenerateWebFiles opens the script entry
 * before the base call, and the lamp's own fields are appended after the base's.
 */
#include "controls/XControlLedComponent.h"
#include "controls/XControlWebFragment.h"
#include "foundation/XLogger.h"
#include "foundation/XUtility.h"
#include "foundation/XXMLUtility.h"

// Used only when writing; reading looks up the bare attribute names with getStringAttribute.
const juce::String XControlLedComponent::C_ledThresholdTag = XmakeAttributeTag ("THRESHOLD");
const juce::String XControlLedComponent::C_ledledColorTag = XmakeAttributeTag ("LED_COLOR");
const juce::String XControlLedComponent::C_ledReverseTag = XmakeAttributeTag ("REVERSE");

void XControlLedComponent::XobjectInitialize()
{
    // The lamp fields are set before the base initializes, and onlineState, width and height after
    // it, so these three override any value the base gives them; a new lamp is 70 by 30.
    threshold = 0;
    ledColor.clear();
    reverse = false;
    XControlBaseComponent::XobjectInitialize();
    onlineState = false;
    width = 70;
    height = 30;
}

void XControlLedComponent::XobjectClone (XBaseObject* target, bool flag)
{
    // The base copies its own fields first; a target of another type is logged and keeps only what
    // the base copied.
    XControlBaseComponent::XobjectClone (target, flag);
    auto* other = dynamic_cast<XControlLedComponent*> (target);
    if (other == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XControlLedComponent::XobjectClone: Invalid object type!");
        return;
    }
    other->threshold = threshold;
    other->ledColor = ledColor;
    other->reverse = reverse;
}

bool XControlLedComponent::XloadXMLAttribute (juce::XmlElement* element)
{
    if (! XControlBaseComponent::XloadXMLAttribute (element))
        return false;
    threshold = XUtility::XparseLeadingInt (element->getStringAttribute ("THRESHOLD"));
    ledColor = element->getStringAttribute ("LED_COLOR");
    // Only the exact text TRUE sets reverse; a missing attribute or any other text leaves it
    // false. A missing LED_COLOR gives an empty colour.
    reverse = element->getStringAttribute ("REVERSE") == "TRUE";
    return true;
}

bool XControlLedComponent::XupdateXMLAttribute (juce::FileOutputStream* stream, bool resolved, bool olderFamily)
{
    if (! XControlBaseComponent::XupdateXMLAttribute (stream, resolved, olderFamily))
        return false;
    // A false condition returns true without writing, so an unset attribute never breaks the
    // chain; the && chain stops at the first failed append, and later attributes are then not
    // written.
    auto write = [stream] (bool condition, const juce::String& tag, const juce::String& value)
    {
        return ! condition || XXMLUtility::XappendText (stream, tag + value + C_endQuote);
    };
    return write (threshold != 0, C_ledThresholdTag, juce::String (threshold))
        && write (ledColor.isNotEmpty(), C_ledledColorTag, XXMLUtility::XconvertTextForXML (ledColor))
        && write (reverse, C_ledReverseTag, "TRUE");
}

bool XControlLedComponent::XloadPropertyAttributes (XPropertyDataList& list, bool editingState, bool supportDragAndDrop)
{
    XControlBaseComponent::XloadPropertyAttributes (list, editingState, supportDragAndDrop);
    // Lamp properties are read-only unless editing with drag and drop is supported, and always
    // when the control is non-editable.
    const bool readOnly = ! (editingState && supportDragAndDrop) || nonEditable;
    list.XaddPropertyData (VELMAR_PROP_LED_THRESHOLD, readOnly, (int) threshold);
    list.XaddPropertyData (VELMAR_PROP_LED_COLOR, readOnly, ledColor);
    list.XaddPropertyData (VELMAR_PROP_INVERT, readOnly, reverse);
    return true;
}

bool XControlLedComponent::XupdatePropertyAttributes (VelmarPropertyID property, juce::var& value)
{
    if (XControlBaseComponent::XupdatePropertyAttributes (property, value))
        return true;
    switch ((int) property)
    {
        case VELMAR_PROP_LED_THRESHOLD:  threshold = (int) value; break;
        // The colour is stored as XcolourSetting gives it back, not as the raw property text.
        case VELMAR_PROP_LED_COLOR: ledColor = XcolourSetting (value.toString()); break;
        case VELMAR_PROP_INVERT:     reverse = (bool) value; break;
        // An unknown property returns false without marking the parent modified.
        default:              return false;
    }
    XpropagateParentModifiedState (true);
    return true;
}

bool XControlLedComponent::XgenerateWebFiles (juce::FileOutputStream* html, juce::FileOutputStream* script,
                                              XWebControlHash& controlHash, int& pageIndex, int& objectIndex)
{
    using W = XControlWebFragment;
    const auto webID = W::XwebID (componentID);
    // The entry is opened before the base call, and the text appended after it starts with a
    // comma, so the lamp's fields continue the same entry.
    W::XopenEntry (script, objectIndex, "Led", webID);
    if (! XControlBaseComponent::XgenerateWebFiles (html, script, controlHash, pageIndex, objectIndex))
        return false;
    // For threshold 5 with reverse set, this appends reverse:true, threshold:5 and ledColor: with
    // the quoted colour.
    XXMLUtility::XappendText (script, ",\nreverse:" + juce::String (reverse ? "true" : "false") + ", threshold:" + juce::String (threshold)
                                          + ", ledColor:" + W::XquotedScriptText (ledColor) + "\n");
    W::XcloseEntry (script);

    // The page gets an object div with on and off masks, a value holder and a value line whose
    // form follows nonControllable.
    XXMLUtility::XappendText (html, W::XcommentLine ("<!-- Led -->"));
    XXMLUtility::XappendText (html, W::XdivLine ("XLedObject", webID + "_Obj", W::XOPEN));
    XXMLUtility::XappendText (html, W::XdivLine ("XLedOnMask", webID + "_OnMask", W::XTIGHT));
    XXMLUtility::XappendText (html, W::XdivLine ("XLedOffMask", webID + "_OffMask", W::XTIGHT));
    XXMLUtility::XappendText (html, W::XdivLine ("XLedValueHolder", webID + "_ValueHolder", W::XHOLDER));
    XXMLUtility::XappendText (html, W::XvalueLine ("XLedValue", webID + "_Value", nonControllable));
    XXMLUtility::XappendText (html, W::XoffLines (webID));
    return true;
}
