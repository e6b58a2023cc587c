/*
 * Implements three shapes drawn from the object's box: an ellipse, a rectangle and a line. Each
 * class follows the same cycle. XobjectInitialize sets defaults and size, the XML pair reads and
 * writes the class's attributes after the base class does, the property pair exposes them to the
 * property list, and XprintDXFAttribute and XgenerateWebFiles export them. Ellipse and rectangle
 * share Outline, a pair of references into the component's thickness and fill fields, so the
 * helper reads and writes the component directly.
 */
#include "drawing/XDrawingShapeComponents.h"
#include "export/XDxfDocWriter.h"
#include "foundation/XLogger.h"
#include "foundation/XXMLUtility.h"

// Ellipse and rectangle use the same attribute names, which lets the shared Outline::load read
// both.
const juce::String XDrawingEllipseComponent::C_elliLineThicknessTag (" LINE_THICKNESS=\"");
const juce::String XDrawingEllipseComponent::C_elliFillTag (" FILL_AREA=\"");
const juce::String XDrawingRectangleComponent::C_rectLineThicknessTag (" LINE_THICKNESS=\"");
const juce::String XDrawingRectangleComponent::C_rectFillTag (" FILL_AREA=\"");
const juce::String XDrawingLineComponent::C_lineThicknessTag (" LINE_THICKNESS=\"");
const juce::String XDrawingLineComponent::C_lineTypeTag (" LINE_TYPE=\"");

namespace
{
    // Thickness and fill, shared by ellipse and rectangle.
    struct Outline
    {
        // These are references, not copies: an Outline built on the fly writes straight into the
        // component's members and must not outlive it.
        juce::int32& thickness;
        bool& fill;

        void load (const juce::XmlElement& element)
        {
            // A missing attribute falls back to a thickness of 1.
            thickness = XreadDecimalAttribute (element, "LINE_THICKNESS", 1);
            // Only the exact text TRUE sets fill; any other text or a missing attribute clears it.
            fill = element.getStringAttribute ("FILL_AREA") == "TRUE";
        }

        void publish (XPropertyDataList& list, bool readOnly) const
        {
            list.XaddPropertyData (VELMAR_PROP_LINE_THICKNESS, readOnly, juce::var ((int) thickness));
            list.XaddPropertyData (VELMAR_PROP_FILL_AREA, readOnly, juce::var (fill));
        }

        // Returns false for any other property, so the caller knows it was not handled and does
        // not mark the object modified.
        bool apply (VelmarPropertyID property, const juce::var& value)
        {
            if ((int) property == VELMAR_PROP_LINE_THICKNESS)
                thickness = (int) value;
            else if ((int) property == VELMAR_PROP_FILL_AREA)
                fill = (bool) value;
            else
                return false;
            return true;
        }
    };

    juce::String xhalfLine (const XSizableComponent& object, juce::int32 thickness)
    {
        // The halves are integers: a 61-by-40 box gives halfWidth:30 and halfHeight:20.
        return "lineThickness:" + juce::String (thickness) + ", halfWidth:" + juce::String (object.width / 2)
             + ", halfHeight:" + juce::String (object.height / 2) + "\n";
    }

    juce::StringArray xsingleDiv (const char* className, juce::uint16 id)
    {
        // Component id 7 gives id="X_7_Obj".
        return { juce::String ("<div class=\"") + className + "\" id=\"X_" + juce::String (id) + "_Obj\" ></div>" };
    }
}

// ---- ellipse ----

void XDrawingEllipseComponent::XobjectInitialize()
{
    lineThickness = 1;
    fillArea = false;
    // The default box is 60 by 40.
    xapplyKindDefaults (60, 40, C_shapePasteMask);
}

void XDrawingEllipseComponent::XobjectClone (XBaseObject* target, bool flag)
{
    // Base fields are copied first. If the target is another kind, only this step happens and the
    // mismatch is logged.
    XExpandableComponent::XobjectClone (target, flag);
    if (auto* other = dynamic_cast<XDrawingEllipseComponent*> (target))
    {
        other->lineThickness = lineThickness;
        other->fillArea = fillArea;
    }
    else
        XLogger::Xlog (XLOG_ERROR, "XDrawingEllipseComponent::XobjectClone: Invalid object type!");
}

bool XDrawingEllipseComponent::XloadXMLAttribute (juce::XmlElement* element)
{
    // The base result is ignored, so loading always reports success; a null element leaves the
    // shape fields at their current values.
    XExpandableComponent::XloadXMLAttribute (element);
    if (element != nullptr)
        Outline { lineThickness, fillArea }.load (*element);
    return true;
}

bool XDrawingEllipseComponent::XupdateXMLAttribute (juce::FileOutputStream* stream, bool second, bool third)
{
    // The short-circuit order is the attribute order in the file, and the first failed write stops
    // the rest and returns false.
    return XExpandableComponent::XupdateXMLAttribute (stream, second, third)
        && xappendInt (stream, C_elliLineThicknessTag, lineThickness)
        && xappendFlag (stream, C_elliFillTag, fillArea);
}

bool XDrawingEllipseComponent::XloadPropertyAttributes (XPropertyDataList& list, bool first, bool second)
{
    XSizableComponent::XloadPropertyAttributes (list, first, second);
    // Read-only state comes from the same two flags that the base entries are given.
    Outline { lineThickness, fillArea }.publish (list, xpropertyReadOnly (first, second));
    return true;
}

bool XDrawingEllipseComponent::XupdatePropertyAttributes (VelmarPropertyID property, juce::var& value)
{
    // Base properties are handled first; this class marks the object modified only for the two
    // properties it owns.
    if (XSizableComponent::XupdatePropertyAttributes (property, value))
        return true;
    if (! Outline { lineThickness, fillArea }.apply (property, value))
        return false;
    xmarkModified();
    return true;
}

bool XDrawingEllipseComponent::XprintDXFAttribute (juce::FileOutputStream* stream, juce::Point<int>* origin,
                                                   juce::Point<int>*, juce::uint32& handle, juce::uint32)
{
    // Without an origin nothing is written.
    if (origin == nullptr)
        return false;
    const auto topLeft = xdxfTopLeft (*origin);
    // The outline carries the handle reserved first, whether or not a fill is written.
    juce::uint32 outlineHandle = handle++;
    // The fill is written before the outline and is passed the outline handle as well. With handle
    // 10 on entry, the outline keeps 10 and the fill call receives handle at 11.
    if (fillArea)
        XDxfDocWriter::XwriteFillEllipse (stream, handle, outlineHandle, topLeft, xdxfWidth(), xdxfHeight(),
                                          XgetDXFColour (componentColour));
    // The outline uses the border colour; the fill uses the object colour.
    XDxfDocWriter::XwriteEllipse (stream, outlineHandle, topLeft, xdxfWidth(), xdxfHeight(), XgetDXFColour (borderColour));
    return true;
}

bool XDrawingEllipseComponent::XgenerateWebFiles (juce::FileOutputStream* html, juce::FileOutputStream* script,
                                                  XWebControlHash& hash, int& first, int& objectCounter)
{
    // The fill flag picks the script class name, and the extra entry text is the half-size block
    // from xhalfLine.
    return xgenerateWebEntry (html, script, hash, first, objectCounter, fillArea ? "SolidEllipse" : "Ellipse",
                              [&] { return XXMLUtility::XappendText (script, xhalfLine (*this, lineThickness)); },
                              "<!-- Ellipse -->", xsingleDiv ("XEllipseObject", componentID));
}

// ---- rectangle ----

void XDrawingRectangleComponent::XobjectInitialize()
{
    lineThickness = 1;
    fillArea = false;
    // The default box is 60 by 60.
    xapplyKindDefaults (60, 60, C_shapePasteMask);
}

void XDrawingRectangleComponent::XobjectClone (XBaseObject* target, bool flag)
{
    XExpandableComponent::XobjectClone (target, flag);
    if (auto* other = dynamic_cast<XDrawingRectangleComponent*> (target))
    {
        other->lineThickness = lineThickness;
        other->fillArea = fillArea;
    }
    else
        XLogger::Xlog (XLOG_ERROR, "XDrawingRectangleComponent::XobjectClone: Invalid object type!");
}

bool XDrawingRectangleComponent::XloadXMLAttribute (juce::XmlElement* element)
{
    XExpandableComponent::XloadXMLAttribute (element);
    if (element != nullptr)
        Outline { lineThickness, fillArea }.load (*element);
    return true;
}

bool XDrawingRectangleComponent::XupdateXMLAttribute (juce::FileOutputStream* stream, bool second, bool third)
{
    return XExpandableComponent::XupdateXMLAttribute (stream, second, third)
        && xappendInt (stream, C_rectLineThicknessTag, lineThickness)
        && xappendFlag (stream, C_rectFillTag, fillArea);
}

bool XDrawingRectangleComponent::XloadPropertyAttributes (XPropertyDataList& list, bool first, bool second)
{
    XSizableComponent::XloadPropertyAttributes (list, first, second);
    Outline { lineThickness, fillArea }.publish (list, xpropertyReadOnly (first, second));
    return true;
}

bool XDrawingRectangleComponent::XupdatePropertyAttributes (VelmarPropertyID property, juce::var& value)
{
    if (XSizableComponent::XupdatePropertyAttributes (property, value))
        return true;
    if (! Outline { lineThickness, fillArea }.apply (property, value))
        return false;
    xmarkModified();
    return true;
}

bool XDrawingRectangleComponent::XprintDXFAttribute (juce::FileOutputStream* stream, juce::Point<int>* origin,
                                                     juce::Point<int>*, juce::uint32& handle, juce::uint32)
{
    if (origin == nullptr)
        return false;
    const auto topLeft = xdxfTopLeft (*origin);
    // Unlike the ellipse, fill and outline both take the running handle with angle 0, and no
    // handle is set aside for the outline.
    if (fillArea)
        XDxfDocWriter::XwriteFillRectangle (stream, handle, topLeft, xdxfWidth(), xdxfHeight(), 0,
                                            XgetDXFColour (componentColour));
    XDxfDocWriter::XwriteRectangle (stream, handle, topLeft, xdxfWidth(), xdxfHeight(), 0, XgetDXFColour (borderColour));
    return true;
}

bool XDrawingRectangleComponent::XgenerateWebFiles (juce::FileOutputStream* html, juce::FileOutputStream* script,
                                                    XWebControlHash& hash, int& first, int& objectCounter)
{
    // Rectangles write only the thickness, with no half sizes.
    return xgenerateWebEntry (html, script, hash, first, objectCounter, fillArea ? "SolidRectangle" : "Rectangle",
                              [&] { return XXMLUtility::XappendText (script, "lineThickness:" + juce::String (lineThickness) + "\n"); },
                              "<!-- Rectangle -->", xsingleDiv ("XRectangleObject", componentID));
}

// ---- line ----

void XDrawingLineComponent::XobjectInitialize()
{
    // Type 1 is a plain horizontal line.
    lineType = 1;
    lineThickness = 1;
    xapplyKindDefaults (60, 20, C_shapePasteMask);
}

void XDrawingLineComponent::XobjectClone (XBaseObject* target, bool flag)
{
    XExpandableComponent::XobjectClone (target, flag);
    if (auto* other = dynamic_cast<XDrawingLineComponent*> (target))
    {
        other->lineType = lineType;
        other->lineThickness = lineThickness;
    }
    else
        XLogger::Xlog (XLOG_ERROR, "XDrawingLineComponent::XobjectClone: Invalid object type!");
}

bool XDrawingLineComponent::XloadXMLAttribute (juce::XmlElement* element)
{
    XExpandableComponent::XloadXMLAttribute (element);
    if (element != nullptr)
    {
        // Missing attributes default to 1 each, which gives a plain horizontal line of thickness
        // 1.
        lineType = XreadDecimalAttribute (*element, "LINE_TYPE", 1);
        lineThickness = XreadDecimalAttribute (*element, "LINE_THICKNESS", 1);
    }
    return true;
}

bool XDrawingLineComponent::XupdateXMLAttribute (juce::FileOutputStream* stream, bool second, bool third)
{
    return XExpandableComponent::XupdateXMLAttribute (stream, second, third)
        && xappendInt (stream, C_lineThicknessTag, lineThickness)
        && xappendInt (stream, C_lineTypeTag, lineType);
}

bool XDrawingLineComponent::XloadPropertyAttributes (XPropertyDataList& list, bool first, bool second)
{
    XSizableComponent::XloadPropertyAttributes (list, first, second);
    const bool readOnly = xpropertyReadOnly (first, second);
    list.XaddPropertyData (VELMAR_PROP_LINE_THICKNESS, readOnly, juce::var ((int) lineThickness));
    list.XaddPropertyData (VELMAR_PROP_LINE_TYPE, readOnly, juce::var ((int) lineType));
    return true;
}

bool XDrawingLineComponent::XupdatePropertyAttributes (VelmarPropertyID property, juce::var& value)
{
    if (XSizableComponent::XupdatePropertyAttributes (property, value))
        return true;
    // Values are stored without range checks, so types outside 1 to 16 are kept and take the
    // fallback branch in the DXF output.
    if ((int) property == VELMAR_PROP_LINE_THICKNESS)
        lineThickness = (int) value;
    else if ((int) property == VELMAR_PROP_LINE_TYPE)
        lineType = (int) value;
    else
        return false;
    xmarkModified();
    return true;
}

bool XDrawingLineComponent::XprintDXFAttribute (juce::FileOutputStream* stream, juce::Point<int>* origin,
                                                juce::Point<int>* size, juce::uint32& handle, juce::uint32 colour)
{
    // The base DXF output comes first; a base failure or a missing origin returns false.
    if (! XSizableComponent::XprintDXFAttribute (stream, origin, size, handle, colour) || origin == nullptr)
        return false;
    const auto p = xdxfTopLeft (*origin);
    const auto c = XgetDXFColour (borderColour);
    const int w = xdxfWidth(), h = xdxfHeight();
    // The box spans from p.y down to p.y - h. With p = (100, 500), w 60 and h 20, yMid is 490 and
    // xMid is 130.
    const int yMid = p.y - h / 2, xMid = p.x + w / 2;
    // The arrow height grows with the thickness: thickness 1 gives 11 before the clamp.
    const int arrow = xdxfClamp ((juce::int64) lineThickness + 10);
    if (lineType >= 1 && lineType <= 4)
    {
        // The DXF arrowheads follow the type names: 2 left, 3 right, 4 both.
        if (lineType == 2 || lineType == 4)
            XDxfDocWriter::XwriteFillTriangle (stream, handle, { p.x, yMid + arrow / 2 }, 15, arrow, true, c);
        if (lineType == 3 || lineType == 4)
            XDxfDocWriter::XwriteFillTriangle (stream, handle, { p.x + w - 15, yMid + arrow / 2 }, 15, arrow, false, c);
        // The shaft spans the full width whichever arrows are drawn.
        XDxfDocWriter::XwriteLine (stream, handle, { p.x, yMid }, { p.x + w, yMid }, c);
    }
    else if (lineType >= 5 && lineType <= 8)
        XDxfDocWriter::XwriteLine (stream, handle, { xMid, p.y }, { xMid, p.y - h }, c);
    else if (lineType >= 9 && lineType <= 12)
        XDxfDocWriter::XwriteLine (stream, handle, { p.x, p.y - h }, { p.x + w, p.y }, c);
    else if (lineType >= 13 && lineType <= 16)
        XDxfDocWriter::XwriteLine (stream, handle, { p.x, p.y }, { p.x + w, p.y - h }, c);
    else
        XDxfDocWriter::XwriteLine (stream, handle, { 0, 0 }, { 0, 0 }, c);
    return true;
}

bool XDrawingLineComponent::XgenerateWebFiles (juce::FileOutputStream* html, juce::FileOutputStream* script,
                                               XWebControlHash& hash, int& first, int& objectCounter)
{
    return xgenerateWebEntry (html, script, hash, first, objectCounter, "Line",
                              [&] { return XXMLUtility::XappendText (script, "lineThickness:" + juce::String (lineThickness) + "\n"); },
                              "<!-- Line -->", xsingleDiv ("XLineObject", componentID));
}
