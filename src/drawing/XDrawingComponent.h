#pragma once
#include "model/XExpandableComponent.h"
#include <functional>

// Base of the drawing objects placed on pages and documents beside the controls: ellipse,
// rectangle, line, label, image, page button and web browser. A drawing has no parameter
// bindings; it is written as one COMPONENT element without children whose attributes hold
// its whole state.
class XDrawingComponent : public XDragableComponent
{
public:
    bool XupdateXML (juce::FileOutputStream* stream, bool first, bool second, bool third) override;
    bool XisDrawingObject() const override { return true; }

    // Paste flags: project, schematic, touch, PC, web, Orvane panel and control schematic for
    // the shapes and the label; project, touch, PC, web and Orvane panel for the others.
    static constexpr juce::uint32 C_shapePasteMask = 0x1DB;
    static constexpr juce::uint32 C_panelPasteMask = 0xD9;

    static const juce::String C_componentTag;

protected:
    // The common end of XobjectInitialize: size and paste flags of the kind.
    void xapplyKindDefaults (juce::int32 defaultWidth, juce::int32 defaultHeight, juce::uint32 paste);
    // tag, value, closing quote; false when the write failed.
    static bool xappendValue (juce::FileOutputStream* stream, const juce::String& tag, const juce::String& value);
    static bool xappendInt (juce::FileOutputStream* stream, const juce::String& tag, juce::int32 value);
    // The text escaped for XML.
    static bool xappendText (juce::FileOutputStream* stream, const juce::String& tag, const juce::String& text);
    // A boolean attribute is written only when true, as "TRUE".
    static bool xappendFlag (juce::FileOutputStream* stream, const juce::String& tag, bool flag);
    // True exactly when the attribute reads "TRUE" (case-sensitive).
    static bool xreadFlag (const juce::XmlElement& element, const char* attributeName);
    // A read-only flag of an own property: as the base properties have it.
    bool xpropertyReadOnly (bool first, bool second) const { return ! (first && second && ! nonEditable); }
    // DXF coordinates and sizes, held within +-C_maxDXFCoordinate so that no sum the
    // writers form can overflow, whatever a loaded file says.
    static constexpr juce::int64 C_maxDXFCoordinate = 1 << 28;
    static int xdxfClamp (juce::int64 value) { return (int) juce::jlimit (-C_maxDXFCoordinate, C_maxDXFCoordinate, value); }
    juce::Point<int> xdxfTopLeft (const juce::Point<int>& origin) const
    {
        return { xdxfClamp ((juce::int64) origin.x + x), xdxfClamp ((juce::int64) origin.y - y) };
    }
    int xdxfWidth() const { return xdxfClamp (width); }
    int xdxfHeight() const { return xdxfClamp (height); }
    // One entry of a web page's object list (script) and its blocks (page): the entry's
    // opening and type line, the geometry and colour lines of the base, the kind's own text,
    // the closing; then the comment and the div lines on the page, each indented. False when
    // the base part fails (no stream or no definition): the entry then stays unfinished.
    bool xgenerateWebEntry (juce::FileOutputStream* html, juce::FileOutputStream* script, XWebControlHash& hash,
                            int& first, int& objectCounter, const juce::String& typeName,
                            const std::function<bool()>& writeOwnText, const juce::String& comment,
                            const juce::StringArray& divLines);
    // A text inside a double-quoted script string.
    static juce::String xscriptText (const juce::String& text);
    // After an own property changed.
    void xmarkModified() { XpropagateParentModifiedState (true); }
};
