/*
 * Gives a component with a position, size, three colour names and a font size its file format,
 * property-sheet editing, drawing export and web-script lines. Loading runs XloadXML, which reads
 * attributes through XloadXMLAttribute and then, when the object is also a container, its
 * children; writing mirrors this through XupdateXML and XupdateXMLAttribute. Property edits arrive
 * through XupdatePropertyAttributes, which snaps geometry into the parent container and marks the
 * parent modified. Colours stay names until drawing or export looks them up in the colour table.
 * Each step adds container-only handling through a dynamic_cast to XBaseContainer.
 */
#include "model/XSizableComponent.h"
#include "containers/XBaseContainer.h"
#include "containers/XUndoableContainer.h"
#include "export/XDxfDocWriter.h"
#include "foundation/XLogger.h"
#include "foundation/XUtility.h"
#include "foundation/XXMLUtility.h"

namespace xsizable
{
    // Largest position or size read from a file, either sign.
    constexpr juce::int32 C_maxCoordinate = 1 << 24;
}

// Attribute prefixes for writing: each starts with the separating space and ends with the opening
// quote, so a writer appends only the value and C_endQuote.
const juce::String XSizableComponent::C_compXTag (" X=\"");
const juce::String XSizableComponent::C_compYTag (" Y=\"");
const juce::String XSizableComponent::C_compWidthTag (" WIDTH=\"");
const juce::String XSizableComponent::C_compHeightTag (" HEIGHT=\"");
const juce::String XSizableComponent::C_compColorTag (" COMP_COLOR=\"");
const juce::String XSizableComponent::C_compBorderColorTag (" BORDER_COLOR=\"");
const juce::String XSizableComponent::C_compTextColorTag (" TEXT_COLOR=\"");
const juce::String XSizableComponent::C_compFontSizeTag (" F_SIZE=\"");

namespace
{
    // Writes tag, decimal value and closing quote in one append, so 40 under C_compXTag gives
    // X="40" after the space. The result is XappendText's, so callers stop at the first failed
    // write.
    bool xappendInt (juce::FileOutputStream* stream, const juce::String& tag, juce::int32 value)
    {
        return XXMLUtility::XappendText (stream, tag + juce::String (value) + XBaseObject::C_endQuote);
    }
}

void XSizableComponent::XobjectInitialize()
{
    x = 0;
    y = 0;
    width = 10;
    height = 10;
    fontSize = 15;
    componentColour = C_blackColourName;
    borderColour = C_darkGreyColourName;
    textColour = C_whiteColourName;
    XComponent::XobjectInitialize();
    // pasteMask is cleared after the base initialisation, so it is 0 on return whatever that call
    // does.
    pasteMask = 0;
}

void XSizableComponent::XobjectClone (XBaseObject* target, bool flag)
{
    // The base part is copied first; a target that is not sizable keeps only that part, and a log
    // line is written.
    XComponent::XobjectClone (target, flag);
    if (auto* sizable = dynamic_cast<XSizableComponent*> (target))
    {
        sizable->x = x;
        sizable->y = y;
        sizable->width = width;
        sizable->height = height;
        sizable->componentColour = componentColour;
        sizable->borderColour = borderColour;
        sizable->textColour = textColour;
        sizable->fontSize = fontSize;
        sizable->pasteMask = pasteMask;
        return;
    }
    XLogger::Xlog (XLOG_ERROR, "XSizableComponent::XobjectClone: Invalid object type!");
}

bool XSizableComponent::XloadXML (juce::XmlElement* element)
{
    if (element == nullptr)
        return false;

    // The scope is built from a cast that is null for a component that is not an undoable
    // container. It lasts until return, so attribute and child loading both run inside it.
    const XUndoableContainer::ScopedLoading scope (dynamic_cast<XUndoableContainer*> (this));
    bool ok = XloadXMLAttribute (element);
    // Children load only after the attributes succeed, so the container size read by
    // XloadXMLAttribute is already set when they do.
    if (ok)
        if (auto* containerPart = dynamic_cast<XBaseContainer*> (this))
            ok = containerPart->XloadContainerXML (element);
    return ok;
}

juce::String XSizableComponent::xreadColour (const juce::XmlElement& element, const char* attribute,
                                             const juce::String& absent)
{
    // A missing attribute gives the caller's default name; a present but unknown name is kept as
    // read and logged.
    if (! element.hasAttribute (attribute))
        return absent;
    const auto colourName = element.getStringAttribute (attribute);
    // Kept as read (it is written back unchanged); drawing falls back to the default colour.
    if (! XisColourName (colourName))
        XLogger::Xlog (XLOG_ERROR, juce::String ("XSizableComponent::XloadXMLAttribute: Unknown colour name in ")
                                       + attribute + ": " + colourName);
    return colourName;
}

bool XSizableComponent::XloadXMLAttribute (juce::XmlElement* element)
{
    if (! XComponent::XloadXMLAttribute (element))
        return false;

    // A broken file's position or size past any sheet is held to a range in which the layout
    // and drawing-export arithmetic cannot overflow.
    auto coordinate = [element] (const char* name)
    {
        // Each coordinate defaults to 0 when absent, the same value XupdateXMLAttribute leaves
        // out.
        const auto value = XreadDecimalAttribute (*element, name, 0);
        // Example: a WIDTH of 20000000 is held to 16777216 and logged; -20000000 becomes
        // -16777216.
        const auto held = juce::jlimit (-xsizable::C_maxCoordinate, xsizable::C_maxCoordinate, value);
        if (held != value)
            XLogger::Xlog (XLOG_ERROR, juce::String ("XSizableComponent::XloadXMLAttribute: ") + name + " " + juce::String (value)
                                           + " held to " + juce::String (held));
        return held;
    };
    x = coordinate ("X");
    y = coordinate ("Y");
    width = coordinate ("WIDTH");
    height = coordinate ("HEIGHT");
    // Each colour falls back to the same default name that the field initialisers and the ARGB
    // getters use.
    componentColour = xreadColour (*element, "COMP_COLOR", C_blackColourName);
    borderColour = xreadColour (*element, "BORDER_COLOR", C_darkGreyColourName);
    textColour = xreadColour (*element, "TEXT_COLOR", C_whiteColourName);
    // Font size is not held to a range; its default of 15 matches the value the writer omits.
    fontSize = XreadDecimalAttribute (*element, "F_SIZE", 15);

    if (auto* containerPart = dynamic_cast<XBaseContainer*> (this))
    {
        // Container size defaults to 0; with that limit, xapplyGeometry refuses every snapped
        // value above 0.
        containerPart->containerWidth = XreadDecimalAttribute (*element, "CONTAINER_WIDTH", 0);
        containerPart->containerHeight = XreadDecimalAttribute (*element, "CONTAINER_HEIGHT", 0);
    }
    return true;
}

bool XSizableComponent::XupdateXML (juce::FileOutputStream* stream, bool first, bool second, bool third)
{
    // The qualified call uses XBaseObject's version directly and skips any override in XComponent;
    // children follow only when that write succeeds.
    if (! XBaseObject::XupdateXML (stream, first, second, third))
        return false;
    if (auto* containerPart = dynamic_cast<XBaseContainer*> (this))
        return containerPart->XupdateContainerXML (stream, first, second, third);
    return true;
}

bool XSizableComponent::XupdateXMLAttribute (juce::FileOutputStream* stream, bool second, bool third)
{
    if (! XComponent::XupdateXMLAttribute (stream, second, third))
        return false;

    // Zero coordinates are left out and read back as 0; a width or height of 0 also reads back as
    // 0, not the initial 10.
    if (x != 0 && ! xappendInt (stream, C_compXTag, x))
        return false;
    if (y != 0 && ! xappendInt (stream, C_compYTag, y))
        return false;
    if (width != 0 && ! xappendInt (stream, C_compWidthTag, width))
        return false;
    if (height != 0 && ! xappendInt (stream, C_compHeightTag, height))
        return false;

    // Pairs each colour tag with its field so one loop writes all three.
    const std::pair<const juce::String*, const juce::String*> colours[] = {
        { &C_compColorTag, &componentColour },
        { &C_compBorderColorTag, &borderColour },
        { &C_compTextColorTag, &textColour } };
    // An empty name is left out and reads back as the default name. A non-empty name is escaped
    // for XML, unlike the numbers.
    for (const auto& colour : colours)
        if (colour.second->isNotEmpty()
            && ! XXMLUtility::XappendText (stream, *colour.first + XXMLUtility::XconvertTextForXML (*colour.second)
                                                       + C_endQuote))
            return false;

    // 15 is omitted because the loader's default restores it.
    if (fontSize != 15 && ! xappendInt (stream, C_compFontSizeTag, fontSize))
        return false;

    // Container size is always written, 0 included, under the container's own tags.
    if (auto* containerPart = dynamic_cast<XBaseContainer*> (this))
    {
        if (! XXMLUtility::XappendText (stream, XBaseContainer::C_containerWidthTag
                                                    + juce::String (containerPart->containerWidth)
                                                    + XBaseContainer::C_endQuoteTag))
            return false;
        if (! XXMLUtility::XappendText (stream, XBaseContainer::C_containerHeightTag
                                                    + juce::String (containerPart->containerHeight)
                                                    + XBaseContainer::C_endQuoteTag))
            return false;
    }
    return true;
}

bool XSizableComponent::XloadPropertyAttributes (XPropertyDataList& list, bool first, bool second)
{
    // The base's result is ignored; this method returns true in every case.
    XComponent::XloadPropertyAttributes (list, first, second);
    // Editable only when both flags are set and the component is not nonEditable; otherwise every
    // entry added here is read-only.
    const bool readOnly = ! (first && second && ! nonEditable);
    list.XaddPropertyData (VELMAR_PROP_X, readOnly, juce::var ((int) x));
    list.XaddPropertyData (VELMAR_PROP_Y, readOnly, juce::var ((int) y));
    list.XaddPropertyData (VELMAR_PROP_WIDTH, readOnly, juce::var ((int) width));
    list.XaddPropertyData (VELMAR_PROP_HEIGHT, readOnly, juce::var ((int) height));
    list.XaddPropertyData (VELMAR_PROP_TEXT_COLOR, readOnly, juce::var (textColour));
    list.XaddPropertyData (VELMAR_PROP_BORDER_COLOR, readOnly, juce::var (borderColour));
    list.XaddPropertyData (VELMAR_PROP_OBJECT_COLOR, readOnly, juce::var (componentColour));
    list.XaddPropertyData (VELMAR_PROP_FONT_SIZE, readOnly, juce::var ((int) fontSize));
    return true;
}

bool XSizableComponent::xapplyGeometry (int property, int value)
{
    // Cut towards zero to a multiple of 10, then fit into the container.
    const juce::int32 s = (value / 10) * 10;
    // Without a container part behind the container member there is no limit, so the edit is
    // refused.
    auto* containerPart = dynamic_cast<XBaseContainer*> (container);
    if (containerPart == nullptr)
        return false;

    // X and WIDTH are limited by the container width, Y and HEIGHT by its height.
    const bool horizontal = (property == VELMAR_PROP_X || property == VELMAR_PROP_WIDTH);
    const juce::int32 limit = horizontal ? containerPart->containerWidth : containerPart->containerHeight;
    // A snapped value below 0 or beyond the container edge is refused, and nothing changes.
    if (s < 0 || s > limit)
        return false;

    switch (property)
    {
        case VELMAR_PROP_X:
            // A position that would push the far edge past the limit is moved back. With limit
            // 500, width 100 and value 457: s is 450, 550 > 500, so x becomes 400.
            x = (s + width <= limit) ? s : limit - width;
            break;
        case VELMAR_PROP_Y:
            y = (s + height <= limit) ? s : limit - height;
            break;
        case VELMAR_PROP_WIDTH:
            // A size is trimmed to the space left after the position, then held to the edit
            // limits. With limit 500 and x 300, value 300 gives 200; value 5 gives s 0 and then
            // 10.
            width = juce::jlimit (C_minEditSize, C_maxEditSize, (x + s <= limit) ? s : limit - x);
            break;
        case VELMAR_PROP_HEIGHT:
            height = juce::jlimit (C_minEditSize, C_maxEditSize, (y + s <= limit) ? s : limit - y);
            break;
        default:
            return false;
    }
    return true;
}

bool XSizableComponent::XupdatePropertyAttributes (VelmarPropertyID property, juce::var& value)
{
    // Properties the base handles return here without this class marking the parent modified.
    if (XComponent::XupdatePropertyAttributes (property, value))
        return true;

    switch ((int) property)
    {
        case VELMAR_PROP_X:
        case VELMAR_PROP_Y:
        case VELMAR_PROP_WIDTH:
        case VELMAR_PROP_HEIGHT:
            // A refused geometry value returns false before the parent is marked modified.
            if (! xapplyGeometry ((int) property, (int) value))
                return false;
            break;

        case VELMAR_PROP_OBJECT_COLOR:
        case VELMAR_PROP_BORDER_COLOR:
        case VELMAR_PROP_TEXT_COLOR:
        {
            auto colourName = value.toString();
            // The generic default colour name becomes this property's own default, for example
            // black for the object colour. Other names are stored without checking them against
            // the table.
            if (colourName == XUtility::C_defaultColourName)
                colourName = (int) property == VELMAR_PROP_OBJECT_COLOR ? C_blackColourName
                           : (int) property == VELMAR_PROP_BORDER_COLOR ? C_darkGreyColourName
                                                                    : C_whiteColourName;
            auto& field = (int) property == VELMAR_PROP_OBJECT_COLOR ? componentColour
                        : (int) property == VELMAR_PROP_BORDER_COLOR ? borderColour
                                                                 : textColour;
            field = colourName;
            break;
        }

        case VELMAR_PROP_FONT_SIZE:
            // Font size is stored as given, with no range check.
            fontSize = (int) value;
            break;

        default:
            return false;
    }

    // Reached only for properties accepted in this switch.
    XpropagateParentModifiedState (true);
    return true;
}

void XSizableComponent::XtriggerSizableComponentDataModelUpdatedCallback()
{
    // Forwards to xsendChangeMessage with no work of its own.
    xsendChangeMessage();
}

XComponent* XSizableComponent::XgetContainerComponent()
{
    // The container is taken to be the parent component.
    return XgetParentComponent();
}

bool XSizableComponent::XgenerateWebConfigFiles (juce::FileOutputStream*, XWebControlHash&)
{
    return true;
}

bool XSizableComponent::XisColourName (const juce::String& colourName)
{
    // Linear, case-insensitive scan of the colour table.
    for (int i = 0; i < XUtility::C_numColours; ++i)
        if (colourName.equalsIgnoreCase (XUtility::C_colourNameString[i]))
            return true;
    return false;
}

juce::uint32 XSizableComponent::XgetColourARGB (const juce::String& colourName, const juce::String& defaultName)
{
    // The given name is tried first, then the default name, and the first table match wins. An
    // unknown component colour with the black default gives black's table entry.
    for (const auto* candidate : { &colourName, &defaultName })
        for (int i = 0; i < XUtility::C_numColours; ++i)
            if (candidate->equalsIgnoreCase (XUtility::C_colourNameString[i]))
                return XUtility::C_colourARGB[i];
    // Opaque black when neither name is in the table.
    return 0xFF000000u;
}

juce::uint32 XSizableComponent::XgetDXFColour (const juce::String& colourName)
{
    for (int i = 0; i < XUtility::C_numColours; ++i)
        if (colourName.equalsIgnoreCase (XUtility::C_colourNameString[i]))
            return XUtility::C_colourARGB[i] & 0xFFFFFFu;
    // Unknown names draw white.
    return 0xFFFFFFu;
}

bool XSizableComponent::XprintDXF (juce::FileOutputStream* stream, juce::Point<int>* origin, juce::Point<int>* size,
                                   juce::uint32& handle)
{
    // The box is written first, and children follow only when the container part marks them as
    // drawn. The colour argument is not read by this class's XprintDXFAttribute.
    if (! XprintDXFAttribute (stream, origin, size, handle, 0xFF000000u))
        return false;
    if (auto* containerPart = dynamic_cast<XBaseContainer*> (this))
        if (containerPart->childrenDrawn)
            return containerPart->XprintContainerDXF (stream, origin, size, handle);
    return true;
}

bool XSizableComponent::XprintDXFAttribute (juce::FileOutputStream* stream, juce::Point<int>* origin,
                                            juce::Point<int>*, juce::uint32& handle, juce::uint32)
{
    if (origin == nullptr)
        return false;
    // x is added to the origin and y subtracted: origin (100, 800) with x 40 and y 60 gives (140,
    // 740).
    const juce::Point<int> topLeft (origin->x + x, origin->y - y);
    auto* containerPart = dynamic_cast<XBaseContainer*> (this);
    // A container that draws its children, or a drawing object, writes no box here and still
    // reports success.
    if ((containerPart != nullptr && containerPart->childrenDrawn) || XisDrawingObject())
        return true;
    // Fill and caption come from the virtual XgetDXFBox, so kinds change them without overriding
    // this method.
    const auto box = XgetDXFBox();
    // Fill first, then the border over it in the border colour's RGB.
    XDxfDocWriter::XwriteFillRectangle (stream, handle, topLeft, width, height, 5, box.fill);
    XDxfDocWriter::XwriteRectangle (stream, handle, topLeft, width, height, 5, XgetDXFColour (borderColour));
    // The caption starts 15 units below the box top, and 30 units further in when shifted. It is
    // written in white, within a width 30 smaller and a height 15 smaller than the box.
    if (box.caption.isNotEmpty())
        XDxfDocWriter::XwriteString (stream, handle, box.caption, { topLeft.x + (box.captionShifted ? 30 : 0), topLeft.y - 15 },
                                     width - 30, height - 15, (float) fontSize, VELMAR_DXF_MIDDLE_CENTER, 0xFFFFFFu);
    return true;
}

XSizableComponent::XDXFBox XSizableComponent::XgetDXFBox()
{
    XDXFBox box;
    // Containers get light grey; every other kind keeps the grey default unless it overrides this.
    if (dynamic_cast<XBaseContainer*> (this) != nullptr)
        box.fill = 0xC0C0C0u;
    return box;
}

juce::String XSizableComponent::XescapeForJavaScript (const juce::String& text)
{
    // The UTF-8 bytes between two escaped characters are copied as one run.
    std::string result;
    // The reserve is only a capacity hint; escapes can make the result longer.
    result.reserve (text.getNumBytesAsUTF8() + 8);
    auto runStart = text.getCharPointer();
    auto p = runStart;
    auto appendRunUpTo = [&result, &runStart] (juce::String::CharPointerType end)
    {
        result.append (runStart.getAddress(), (size_t) (end.getAddress() - runStart.getAddress()));
    };
    // runStart marks the first character not yet flushed, while p moves one code point at a time.
    while (! p.isEmpty())
    {
        const auto here = p;
        const auto c = p.getAndAdvance();
        const char* escaped = nullptr;
        switch (c)
        {
            case '\\': escaped = "\\\\"; break;
            case '"':  escaped = "\\\""; break;
            case '\'': escaped = "\\'"; break;
            case '\n': escaped = "\\n"; break;
            case '\r': escaped = "\\r"; break;
            case '<':  escaped = "\\u003C"; break;
            case '>':  escaped = "\\u003E"; break;
            case '&':  escaped = "\\u0026"; break;
            default:   break;
        }
        // Ordinary characters stay in the current run: anything at or above 0x20 except U+2028 and
        // U+2029, which end a line in JavaScript source.
        if (escaped == nullptr && c >= 0x20 && c != 0x2028 && c != 0x2029)
            continue;
        // The run before this character is flushed, and the next run starts just after it.
        appendRunUpTo (here);
        runStart = p;
        if (escaped != nullptr)
            result += escaped;
        else
            result += ("\\u" + juce::String::toHexString ((int) c).paddedLeft ('0', 4)).toStdString();
    }
    // Flushes the last run, so a"b becomes a\"b.
    appendRunUpTo (p);
    // The result is built as UTF-8 bytes and converted back in one step.
    return juce::String::fromUTF8 (result.data(), (int) result.size());
}

bool XSizableComponent::XgenerateWebFiles (juce::FileOutputStream* html, juce::FileOutputStream* script,
                                           XWebControlHash&, int&, int&)
{
    // The html stream is checked but not written; both lines go to the script.
    if (html == nullptr || script == nullptr || definition == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XSizableComponent::XgenerateWebFiles: null file stream! Abort!");
        return false;
    }
    // y is widened to 64 bits before 30 is added, so the sum cannot overflow int32; y 100 gives
    // y:130.
    XXMLUtility::XappendText (script, "x:" + juce::String (x) + ", y:" + juce::String ((juce::int64) y + 30) + ", width:"
                                          + juce::String (width) + ", height:" + juce::String (height) + ",\n");
    // Colour names are written verbatim from the file inside double quotes, so they are escaped
    // first.
    XXMLUtility::XappendText (script, "fontSize:" + juce::String (fontSize) + ", objColor:\""
                                          + XescapeForJavaScript (componentColour) + "\", borderColor:\""
                                          + XescapeForJavaScript (borderColour) + "\", textColor:\""
                                          + XescapeForJavaScript (textColour) + "\",\n");
    return true;
}
