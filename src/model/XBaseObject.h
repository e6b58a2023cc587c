#pragma once
#include "foundation/XJuceHeaders.h"
#include "foundation/XPropertyDataList.h"

// The kind of an object: the object ID it is built from (the definition ID of its kind).
using VelmarObjectID = juce::int32;

// Stands for "no object ID" wherever one is kept or passed.
static constexpr VelmarObjectID VELMAR_NO_OBJECT_ID = 9999999;

// Root of every object built from an object ID. Holds the fields every object shares and the
// virtual operations for initialising, cloning, XML, properties and DXF that every kind follows.
// Elements are written by hand: an element's XupdateXML writes "\n<NAME", calls
// XBaseObject::XupdateXML (the attribute chain, starting with DEF_ID, then ">"), writes its
// children and the end tag; every step stops the write with false when it fails.
class XBaseObject
{
public:
    XBaseObject() = default;
    virtual ~XBaseObject() = default;

    virtual void XobjectInitialize();
    // Copies the component ID, display order and GUI counterpart ID into the target.
    virtual void XobjectClone (XBaseObject* target, bool flag);
    virtual bool XloadXML (juce::XmlElement* element);
    virtual bool XloadXMLAttribute (juce::XmlElement* element);
    virtual bool XupdateXML (juce::FileOutputStream* stream, bool first, bool second, bool third);
    virtual bool XupdateXMLAttribute (juce::FileOutputStream* stream, bool second, bool third);
    // Publishes property 0, the component ID, read-only.
    virtual bool XloadPropertyAttributes (XPropertyDataList& list, bool first, bool second);
    virtual bool XupdatePropertyAttributes (VelmarPropertyID property, juce::var& value);
    virtual bool XprintDXF (juce::FileOutputStream* stream, juce::Point<int>* origin, juce::Point<int>* size,
                            juce::uint32& handle);
    virtual bool XprintDXFAttribute (juce::FileOutputStream* stream, juce::Point<int>* origin, juce::Point<int>* size,
                                     juce::uint32& handle, juce::uint32 colour);

    // The object factory: builds the object of the class that the ID table gives for the ID,
    // records the ID and parent, initialises it and sets its GUI counterpart ID; containers
    // get their own name registry or ID allocator where the table says so. Null (with the log
    // lines of the refusal) for an ID it does not build. The caller owns the result.
    static XBaseObject* XcreateObject (VelmarObjectID objectID, const XBaseObject* parent, const void* extra);

    VelmarObjectID objectID = VELMAR_NO_OBJECT_ID;
    const XBaseObject* parent = nullptr;
    juce::uint16 componentID = 0;
    juce::int32 displayOrder = -1;
    VelmarObjectID guiObjectID = VELMAR_NO_OBJECT_ID;
    // Retained: a container's removal does not delete it; whoever set it (the undo buffer)
    // owns it.
    bool keptForUndo = false;

    static const juce::String C_space;
    static const juce::String C_equalQuote;
    static const juce::String C_endQuote;
    static const juce::String C_objectIDTag;

protected:
    // An element without children: line feed, "<" and tag, the attributes and ">" (this
    // class's XupdateXML), then line feed, "</", tag and ">"; false at the first failed step.
    bool xupdateLeafElement (juce::FileOutputStream* stream, const juce::String& tag, bool first, bool second, bool third);

    JUCE_DECLARE_NON_COPYABLE (XBaseObject)
};

// Reads an attribute as the C function atoi reads decimal text (0 when there are no digits).
juce::int32 XreadDecimalAttribute (const juce::XmlElement& element, const char* name, juce::int32 absentValue);
