/*
 * A text label with a static and a dynamic text. Both texts go through cloning and XML, but only
 * the static text is offered as a property. In DXF it is drawn as a filled box, a border and
 * centred text, and on the web it becomes a Label entry. Loading falls back to the NAME attribute
 * when LABEL_TEXT is empty or absent. Saving leaves out either text attribute when it is empty.
 */
#include "drawing/XDrawingLabelComponent.h"
#include "export/XDxfDocWriter.h"
#include "foundation/XLogger.h"
#include "foundation/XUtility.h"
#include "foundation/XXMLUtility.h"

const juce::String XDrawingLabelComponent::C_labelTextTag (" LABEL_TEXT=\"");
const juce::String XDrawingLabelComponent::C_labelDynTextTag (" DYNAMIC_LABEL_TEXT=\"");
const juce::String XDrawingLabelComponent::C_inputSubstitudeString ("#i");
const juce::String XDrawingLabelComponent::C_outputSubstitudeString ("#o");
const juce::String XDrawingLabelComponent::C_frequencySubstitudeString ("#f");
const juce::String XDrawingLabelComponent::C_frequencyStringSubtitudeString ("#GEQFrequency");

void XDrawingLabelComponent::XobjectInitialize()
{
    // Both texts start empty; the 60 by 20 size is set and the shape paste flags are added to the
    // mask.
    labelText.clear();
    dynamicLabelText.clear();
    xapplyKindDefaults (60, 20, C_shapePasteMask);
}

void XDrawingLabelComponent::XobjectClone (XBaseObject* target, bool flag)
{
    // The base copies its own state first; a target of another kind gets only that part, and an
    // error is logged.
    XExpandableComponent::XobjectClone (target, flag);
    if (auto* other = dynamic_cast<XDrawingLabelComponent*> (target))
    {
        other->labelText = labelText;
        other->dynamicLabelText = dynamicLabelText;
    }
    else
        XLogger::Xlog (XLOG_ERROR, "XDrawingLabelComponent::XobjectClone: Invalid object type!");
}

bool XDrawingLabelComponent::XloadXMLAttribute (juce::XmlElement* element)
{
    XExpandableComponent::XloadXMLAttribute (element);
    if (element != nullptr)
    {
        labelText = element->getStringAttribute ("LABEL_TEXT");
        dynamicLabelText = element->getStringAttribute ("DYNAMIC_LABEL_TEXT");
        // An empty or missing LABEL_TEXT takes the NAME attribute instead, so an element that
        // holds only NAME still shows a text.
        if (labelText.isEmpty())
            labelText = element->getStringAttribute ("NAME");
    }
    return true;
}

bool XDrawingLabelComponent::XupdateXMLAttribute (juce::FileOutputStream* stream, bool second, bool third)
{
    // An empty text writes nothing but keeps the chain true; a failing write stops the rest of the
    // chain.
    return XExpandableComponent::XupdateXMLAttribute (stream, second, third)
        && (labelText.isEmpty() || xappendText (stream, C_labelTextTag, labelText))
        && (dynamicLabelText.isEmpty() || xappendText (stream, C_labelDynTextTag, dynamicLabelText));
}

bool XDrawingLabelComponent::XloadPropertyAttributes (XPropertyDataList& list, bool first, bool second)
{
    XSizableComponent::XloadPropertyAttributes (list, first, second);
    list.XaddPropertyData ((VelmarPropertyID) C_labelTextProperty, xpropertyReadOnly (first, second), juce::var (labelText));
    return true;
}

bool XDrawingLabelComponent::XupdatePropertyAttributes (VelmarPropertyID property, juce::var& value)
{
    if (XSizableComponent::XupdatePropertyAttributes (property, value))
        return true;
    // Only the label text is handled here as an own property; the dynamic text has no property.
    if ((int) property != C_labelTextProperty)
        return false;
    labelText = value.toString();
    xmarkModified();
    return true;
}

bool XDrawingLabelComponent::XprintDXFAttribute (juce::FileOutputStream* stream, juce::Point<int>* origin,
                                                 juce::Point<int>* size, juce::uint32& handle, juce::uint32 colour)
{
    // The base output must succeed and the origin must exist before the label's own entities are
    // written.
    if (! XSizableComponent::XprintDXFAttribute (stream, origin, size, handle, colour) || origin == nullptr)
        return false;
    const auto topLeft = xdxfTopLeft (*origin);
    const int w = xdxfWidth(), h = xdxfHeight();
    // Fill, then border, then text are drawn, all on the same box. The text height is half the
    // font size, so a font size of 12 gives 6.
    XDxfDocWriter::XwriteFillRectangle (stream, handle, topLeft, w, h, 4, XgetDXFColour (componentColour));
    XDxfDocWriter::XwriteRectangle (stream, handle, topLeft, w, h, 4, XgetDXFColour (borderColour));
    XDxfDocWriter::XwriteString (stream, handle, labelText, topLeft, w, h, (float) (fontSize / 2),
                                 VELMAR_DXF_MIDDLE_CENTER, XgetDXFColour (textColour));
    return true;
}

bool XDrawingLabelComponent::XgenerateWebFiles (juce::FileOutputStream* html, juce::FileOutputStream* script,
                                                XWebControlHash& hash, int& first, int& objectCounter)
{
    // The label is converted for the web and escaped once, then written both as objLabel and as
    // labelText.
    const auto text = xscriptText (XUtility::XconvertLabelStringToWebLabelString (labelText));
    const auto id = juce::String (componentID);
    return xgenerateWebEntry (html, script, hash, first, objectCounter, "Label",
                              [&] { return XXMLUtility::XappendText (script, "objLabel:" + text + ", labelText:" + text); },
                              "<!-- Label -->",
                              { "<div class=\"XLabelObject\" id=\"X_" + id + "_Obj\" >",
                                "<div class=\"XLabelName\" id=\"X_" + id + "_Name\"></div>",
                                "</div>" });
}
