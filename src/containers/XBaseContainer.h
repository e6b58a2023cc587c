#pragma once
#include "foundation/XJuceHeaders.h"
#include "ids/XUniqueName.h"
#include "ids/XUnique32BitID.h"
#include "model/XComponentEditingAttributes.h"

class XBaseObject;

// The container part that documents, panels, devices, displays and editors carry beside their
// XBaseObject part (reached by a dynamic cast). It owns its children in order, and optionally
// a name registry, a 32-bit ID allocator and an editing-attributes record.
//
// This is the part of the container framework that placed components rely on: sizes, scopes,
// loading and writing the children, adding a child with a unique name.
class XBaseContainer
{
public:
    XBaseContainer() = default;
    virtual ~XBaseContainer();

    // Reads the child elements: each element with a DEF_ID becomes a child made by the object
    // factory with this container as parent; "EDIT_ATTR" (any case) replaces the editing
    // record. False (and the failing object deleted) at the first child that cannot be made
    // or read.
    virtual bool XloadContainerXML (juce::XmlElement* element);
    // Writes every child in order, then the editing record; false at the first failure.
    virtual bool XupdateContainerXML (juce::FileOutputStream* stream, bool first, bool second, bool third);
    // Takes ownership of the child; a named child gets a name unique in the registry, if any.
    virtual bool XaddChild (XBaseObject* child);
    // The child with that component ID, or null.
    virtual XBaseObject* XgetChildComponent (juce::uint16 componentID);
    // Whether a component with that paste-target mask may be pasted here.
    virtual bool XallowComponentPaste (juce::uint32 pasteMask) { juce::ignoreUnused (pasteMask); return false; }

    // Draws each child that is not itself a container drawing its own children.
    virtual bool XprintContainerDXF (juce::FileOutputStream* stream, juce::Point<int>* origin,
                                     juce::Point<int>* size, juce::uint32& handle);
    // After a load: attaches every link of every connectivity child to its destination point;
    // false (with a log line per child) when a link could not be attached.
    virtual bool XreConnectChildComponentLinks();

    // This container's own XBaseObject part (null for a bare container part).
    XBaseObject* XgetContainerObject();

    juce::int32 containerWidth = 0;
    juce::int32 containerHeight = 0;
    std::unique_ptr<XUniqueName> nameRegistry;
    std::unique_ptr<XUnique32BitID> idAllocator;
    std::unique_ptr<XContainerEditingAttributes> editingAttributes;
    bool childrenDrawn = false;
    juce::OwnedArray<XBaseObject> children;

    static const juce::String C_containerWidthTag;
    static const juce::String C_containerHeightTag;
    static const juce::String C_endQuoteTag;

    JUCE_DECLARE_NON_COPYABLE (XBaseContainer)
};
