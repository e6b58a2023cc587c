/*
 * Keeps a meter control's type, LED count, on and off colours, and max and min labels through
 * initialization, cloning, project XML, the property list and the web page. It also turns a
 * display raw value into a number of lit segments. A meter type of 1 to 4 selects an entry of
 * C_meterTypeDefinitionNames, which names the script entry and decides between vertical and
 * horizontal markup. A project whose type reads as 0 can take its type from its DEF_NAME. As with
 * the lamp, loading, saving and property edits go to the base first. DEF_NAME is written back only
 * for the older family.
 */
#include "controls/XControlMeterComponent.h"
#include "controls/XControlScaling.h"
#include "controls/XControlWebFragment.h"
#include "foundation/XLogger.h"
#include "foundation/XUtility.h"
#include "foundation/XXMLUtility.h"

namespace
{
    // The definition names of the meter types 1 to 4.
    const char* const C_meterTypeDefinitionNames[] = { "VerticalMeter", "HorizontalMeter", "VerticalPeakMeter", "HorizontalPeakMeter" };
}

const juce::String XControlMeterComponent::C_numLEDTag = XmakeAttributeTag ("NUM_LED");
const juce::String XControlMeterComponent::C_meterTypeTag = XmakeAttributeTag ("METER_TYPE");
const juce::String XControlMeterComponent::C_ledColorTag = XmakeAttributeTag ("LED_COLOR");
const juce::String XControlMeterComponent::C_ledOffColorTag = XmakeAttributeTag ("LED_OFF_COLOR");
const juce::String XControlMeterComponent::C_maxLabelTag = XmakeAttributeTag ("MAX_LABEL");
const juce::String XControlMeterComponent::C_minLabelTag = XmakeAttributeTag ("MIN_LABEL");
const juce::String XControlMeterComponent::C_kalconsoleMeterTypeTag = XmakeAttributeTag ("DEF_NAME");

void XControlMeterComponent::XobjectInitialize()
{
    // The meter fields are set before the base initializes, and onlineState, width and height
    // after it; a new meter is type 1 with C_defaultNumLED LEDs and is 50 by 100.
    numLED = C_defaultNumLED;
    ledColor.clear();
    ledOffColor.clear();
    meterType = 1;
    maxLabel.clear();
    minLabel.clear();
    XControlBaseComponent::XobjectInitialize();
    onlineState = false;
    width = 50;
    height = 100;
}

void XControlMeterComponent::XobjectClone (XBaseObject* target, bool flag)
{
    // Only the six meter fields are copied after the base; definitionName stays as the target had
    // it, and a target of another type is logged.
    XControlBaseComponent::XobjectClone (target, flag);
    auto* other = dynamic_cast<XControlMeterComponent*> (target);
    if (other == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XControlMeterComponent::XobjectClone: Invalid object type!");
        return;
    }
    other->meterType = meterType;
    other->ledColor = ledColor;
    other->ledOffColor = ledOffColor;
    other->numLED = numLED;
    other->maxLabel = maxLabel;
    other->minLabel = minLabel;
}

bool XControlMeterComponent::XloadXMLAttribute (juce::XmlElement* element)
{
    if (! XControlBaseComponent::XloadXMLAttribute (element))
        return false;
    const auto& e = *element;
    // A missing NUM_LED falls back to the default rather than to a parse of an empty string; a
    // larger count is capped at C_maxNumLED below, with no lower bound.
    numLED = e.hasAttribute ("NUM_LED") ? XUtility::XparseLeadingInt (e.getStringAttribute ("NUM_LED")) : C_defaultNumLED;
    ledColor = e.getStringAttribute ("LED_COLOR");
    ledOffColor = e.getStringAttribute ("LED_OFF_COLOR");
    meterType = XUtility::XparseLeadingInt (e.getStringAttribute ("METER_TYPE"));
    maxLabel = e.getStringAttribute ("MAX_LABEL");
    minLabel = e.getStringAttribute ("MIN_LABEL");
    definitionName = e.getStringAttribute ("DEF_NAME");
    if (numLED > C_maxNumLED)
        numLED = C_maxNumLED;
    // Only a type read as 0 with a DEF_NAME is looked up, and the type comes from the name's
    // position in the table: HorizontalPeakMeter gives 4, and an unknown name leaves 0.
    if (meterType == 0 && definitionName.isNotEmpty())
        for (int i = 0; i < (int) std::size (C_meterTypeDefinitionNames); ++i)
            if (definitionName == C_meterTypeDefinitionNames[i])
                meterType = i + 1;
    return true;
}

bool XControlMeterComponent::XupdateXMLAttribute (juce::FileOutputStream* stream, bool resolved, bool olderFamily)
{
    if (! XControlBaseComponent::XupdateXMLAttribute (stream, resolved, olderFamily))
        return false;
    // A false condition skips the attribute and keeps the chain going; the first failed append
    // stops it, so the later attributes are not written.
    auto write = [stream] (bool condition, const juce::String& tag, const juce::String& value)
    {
        return ! condition || XXMLUtility::XappendText (stream, tag + value + C_endQuote);
    };
    auto escaped = [] (const juce::String& text) { return XXMLUtility::XconvertTextForXML (text); };
    // numLED is written only when it is not the default and meterType whenever it is non-zero, so
    // a type of 0 stays absent; DEF_NAME is written only for the older family.
    return write (numLED != C_defaultNumLED, C_numLEDTag, juce::String (numLED))
        && write (meterType != 0, C_meterTypeTag, juce::String (meterType))
        && write (ledColor.isNotEmpty(), C_ledColorTag, escaped (ledColor))
        && write (ledOffColor.isNotEmpty(), C_ledOffColorTag, escaped (ledOffColor))
        && write (maxLabel.isNotEmpty(), C_maxLabelTag, escaped (maxLabel))
        && write (minLabel.isNotEmpty(), C_minLabelTag, escaped (minLabel))
        && write (olderFamily && definitionName.isNotEmpty(), C_kalconsoleMeterTypeTag, escaped (definitionName));
}

bool XControlMeterComponent::XloadPropertyAttributes (XPropertyDataList& list, bool editingState, bool supportDragAndDrop)
{
    XControlBaseComponent::XloadPropertyAttributes (list, editingState, supportDragAndDrop);
    // Meter properties are read-only unless editing with drag and drop is supported, and always
    // when the control is non-editable.
    const bool readOnly = ! (editingState && supportDragAndDrop) || nonEditable;
    // The lambda casts the plain int constants to VelmarPropertyID and gives every meter property
    // the same read-only state.
    auto add = [&list, readOnly] (int property, const juce::var& value)
    {
        list.XaddPropertyData ((VelmarPropertyID) property, readOnly, value);
    };
    add (VELMAR_PROP_METER_TYPE, (int) meterType);
    add (VELMAR_PROP_NUM_OF_LEDS, (int) numLED);
    add (VELMAR_PROP_METER_LED_COLOR, ledColor);
    add (VELMAR_PROP_METER_LED_OFF_COLOR, ledOffColor);
    add (VELMAR_PROP_MAX_VALUE_DISPLAY, maxLabel);
    add (VELMAR_PROP_MIN_VALUE_DISPLAY, minLabel);
    return true;
}

bool XControlMeterComponent::XupdatePropertyAttributes (VelmarPropertyID property, juce::var& value)
{
    if (XControlBaseComponent::XupdatePropertyAttributes (property, value))
        return true;
    switch ((int) property)
    {
        // The LED count and the colours are stored without a change check, so setting the same
        // value still marks the parent modified; the type and labels return false when unchanged
        // and mark nothing.
        case VELMAR_PROP_NUM_OF_LEDS:       numLED = (int) value; break;
        case VELMAR_PROP_METER_LED_COLOR: ledColor = XcolourSetting (value.toString()); break;
        case VELMAR_PROP_METER_LED_OFF_COLOR: ledOffColor = XcolourSetting (value.toString()); break;
        case VELMAR_PROP_METER_TYPE:
            if ((int) value == meterType)
                return false;
            meterType = (int) value;
            break;
        case VELMAR_PROP_MAX_VALUE_DISPLAY:
            if (value.toString() == maxLabel)
                return false;
            maxLabel = value.toString();
            break;
        case VELMAR_PROP_MIN_VALUE_DISPLAY:
            if (value.toString() == minLabel)
                return false;
            minLabel = value.toString();
            break;
        // An unknown property returns false without marking the parent modified.
        default:
            return false;
    }
    XpropagateParentModifiedState (true);
    return true;
}

juce::int32 XControlMeterComponent::XgetNumLitSegments (juce::int32 displayRaw) const
{
    // The count lit out of numLED for a display raw value between the effective minimum and
    // maximum.
    return XControlScaling::XsegmentsLit (displayRaw, XgetEffectiveMin(), XgetEffectiveMax(), numLED);
}

bool XControlMeterComponent::XgenerateWebFiles (juce::FileOutputStream* html, juce::FileOutputStream* script,
                                                XWebControlHash& controlHash, int& pageIndex, int& objectIndex)
{
    using W = XControlWebFragment;
    // Only types 1 to 4 have a definition name; any other type opens the entry with an empty name
    // and gets no page markup.
    const bool known = meterType >= 1 && meterType <= 4;
    const auto webID = W::XwebID (componentID);
    W::XopenEntry (script, objectIndex, known ? C_meterTypeDefinitionNames[meterType - 1] : "", webID);
    if (! XControlBaseComponent::XgenerateWebFiles (html, script, controlHash, pageIndex, objectIndex))
        return false;
    // The colours follow the base's fields after a comma, in the same entry.
    XXMLUtility::XappendText (script, ",\n");
    XXMLUtility::XappendText (script, "objLEDColor:" + W::XquotedScriptText (ledColor) + ", objLEDOffColor:"
                                          + W::XquotedScriptText (ledOffColor));
    W::XcloseEntry (script);
    // For an unknown type the page stays empty once the script entry is closed.
    if (! known)
        return true;

    // Types 1 and 3 are vertical and 2 and 4 horizontal; the side prefixes every class name,
    // giving XVerticalMeterScale for type 3.
    const juce::String side = meterType == 1 || meterType == 3 ? "Vertical" : "Horizontal";
    XXMLUtility::XappendText (html, W::XcommentLine ("<!-- " + side + " Meter -->"));
    XXMLUtility::XappendText (html, W::XdivLine ("X" + side + "MeterObject", webID + "_Obj", W::XOPEN));
    // Four tight divs follow, with ids ending in _Scale, _Mask, _OffMask and _Peak, in that order.
    for (const char* part : { "Scale", "Mask", "OffMask", "Peak" })
        XXMLUtility::XappendText (html, W::XdivLine ("X" + side + "Meter" + part, webID + "_" + part, W::XTIGHT));
    XXMLUtility::XappendText (html, W::XdivLine ("X" + side + "MeterValueHolder", webID + "_ValueHolder", W::XHOLDER));
    // The value line is always written with true here, where the lamp passes nonControllable.
    XXMLUtility::XappendText (html, W::XvalueLine ("X" + side + "MeterValue", webID + "_Value", true));
    XXMLUtility::XappendText (html, W::XoffLines (webID));
    return true;
}
