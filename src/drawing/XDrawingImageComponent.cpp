/*
 * A picture object whose picture settings travel through cloning, XML attributes, the property
 * list, DXF output and the web page entry. Setting a name through the property flags the picture
 * for reloading. Clearing the name drops the stored bytes and the reload flag.
 */
#include "drawing/XDrawingImageComponent.h"
#include "export/XDxfDocWriter.h"
#include "foundation/XLogger.h"
#include "foundation/XXMLUtility.h"

const juce::String XDrawingImageComponent::C_imgNameTag (" IMAGE=\"");
const juce::String XDrawingImageComponent::C_imgDataTag (" IMAGE_DATA=\"");
const juce::String XDrawingImageComponent::C_imgLocationTag (" SYS=\"");

void XDrawingImageComponent::XobjectInitialize()
{
    // A fresh picture is a system image with no name and nothing to reload.
    picture.name.clear();
    picture.systemImage = true;
    picture.reload = false;
    xapplyKindDefaults (60, 60, C_panelPasteMask);
}

void XDrawingImageComponent::XobjectClone (XBaseObject* target, bool flag)
{
    // The base copies its own state first; a target of another kind gets only that part, and an
    // error is logged.
    XExpandableComponent::XobjectClone (target, flag);
    if (auto* other = dynamic_cast<XDrawingImageComponent*> (target))
    {
        other->picture = picture;
    }
    else
        XLogger::Xlog (XLOG_ERROR, "XDrawingImageComponent::XobjectClone: Invalid object type!");
}

bool XDrawingImageComponent::XloadXMLAttribute (juce::XmlElement* element)
{
    XExpandableComponent::XloadXMLAttribute (element);
    if (element != nullptr)
        picture.XreadXML (*element, "XDrawingImageComponent");
    return true;
}

bool XDrawingImageComponent::XupdateXMLAttribute (juce::FileOutputStream* stream, bool second, bool third)
{
    // The && short-circuits, so no picture attributes are written when the base attributes fail.
    return XExpandableComponent::XupdateXMLAttribute (stream, second, third)
        && picture.XwriteXML (stream, C_imgNameTag, C_imgDataTag, C_imgLocationTag);
}

bool XDrawingImageComponent::XloadPropertyAttributes (XPropertyDataList& list, bool first, bool second)
{
    XSizableComponent::XloadPropertyAttributes (list, first, second);
    list.XaddPropertyData ((VelmarPropertyID) C_imageNameProperty, xpropertyReadOnly (first, second), juce::var (picture.name));
    return true;
}

bool XDrawingImageComponent::XupdatePropertyAttributes (VelmarPropertyID property, juce::var& value)
{
    // Base properties take precedence; only a property the base did not claim is checked against
    // the image name.
    if (XSizableComponent::XupdatePropertyAttributes (property, value))
        return true;
    if ((int) property != C_imageNameProperty)
        return false;
    picture.name = value.toString();
    // A non-empty name only flags a reload; no file is read in this call.
    if (picture.name.isNotEmpty())
        picture.reload = true;
    else
    {
        picture.data.reset();
        picture.reload = false;
    }
    xmarkModified();
    return true;
}

bool XDrawingImageComponent::XprintDXFAttribute (juce::FileOutputStream* stream, juce::Point<int>* origin,
                                                 juce::Point<int>*, juce::uint32& handle, juce::uint32)
{
    // Without an origin nothing is placed, and the call reports failure.
    if (origin == nullptr)
        return false;
    auto* entry = XDxfDocWriter::XaddImage (picture.XgetDXFImageName(), handle);
    // When the DXF writer gives no entry, nothing is drawn, and this still counts as success.
    if (entry == nullptr)
        return true;
    entry->data = &picture.data;
    // The position is the origin plus x and minus y, each clamped. For example, origin (100, 500)
    // with x 20 and y 30 gives (120, 470).
    XDxfDocWriter::XwriteImage (stream, handle, xdxfTopLeft (*origin), xdxfWidth(), xdxfHeight(), *entry);
    return true;
}

bool XDrawingImageComponent::XgenerateWebFiles (juce::FileOutputStream* html, juce::FileOutputStream* script,
                                                XWebControlHash& hash, int& first, int& objectCounter)
{
    // The kind's own text is one line holding the picture name as an escaped script string.
    return xgenerateWebEntry (html, script, hash, first, objectCounter, "Image",
                              [&] { return XXMLUtility::XappendText (script, "image:" + xscriptText (picture.name) + "\n"); },
                              "<!-- Image -->",
                              { "<div class=\"XImageObject\" id=\"X_" + juce::String (componentID) + "_Obj\" ></div>" });
}
