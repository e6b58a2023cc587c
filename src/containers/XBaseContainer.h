#pragma once
#include "foundation/XJuceHeaders.h"
#include "containers/XContainerListener.h"
#include "containers/XUnique16BitID.h"
#include "ids/XUniqueName.h"
#include "ids/XUnique32BitID.h"
#include "model/XComponentEditingAttributes.h"
#include <unordered_set>

class XBaseObject;

// Which object-library tree an editor of a container shows.
enum VelmarSelectionPanelTreeItems : juce::int32
{
    VELMAR_TREE_NONE = 0,
    VELMAR_TREE_PROJECT = 1,
    VELMAR_TREE_SCHEMATIC = 2,
    VELMAR_TREE_CONTROL_SCHEMATIC = 3,
    VELMAR_TREE_CONTROL_PANEL = 4,
    VELMAR_TREE_SCHEDULE_AND_WALL_CONTROLLER = 5
};

// The kind of editing surface an editor window shows; the editors interpret the values.
using VelmarEditingPanelType = juce::int32;

// The part of an object that holds child objects, mixed into every class that owns children
// (beside its XBaseObject part, reached by a cross cast). It owns the children in order,
// gives each a component ID unique in the container and, with a name registry, a unique name,
// loads the children named by its allowed element table from XML through the object factory
// and writes them back, copies them into another container, reconnects their links, prints
// them into a DXF drawing and tells its listeners when children come and go.
// Used on the message thread only.
class XBaseContainer
{
public:
    XBaseContainer() = default;
    // Deletes every child (retained ones too), the editing attributes and the registries.
    virtual ~XBaseContainer();

    // Copies every child into the target (through its XaddChild), nested containers first,
    // then reconnects the target's links. A null target does nothing.
    virtual void XcontainerClone (XBaseContainer* target);
    // Creates the children named by the allowed elements (by their DEF_ID), reads the editing
    // attributes and reconnects the links. False at the first child that cannot be made or
    // read (the children before it stay) or when the links fail to reconnect.
    virtual bool XloadContainerXML (juce::XmlElement* element);
    // Writes every child, then the editing attributes; false at the first failure.
    virtual bool XupdateContainerXML (juce::FileOutputStream* stream, bool first, bool second, bool third);
    // Kinds with a built-in layout load it from an embedded XML file; the base loads nothing.
    virtual bool XloadContainerXMLFromResource (const char* resourceName);
    virtual bool XloadContainerXMLFromDataBuffer (const juce::uint8* data, juce::uint32 size);
    // Editor hooks: the kinds that have editors make them through the object factory.
    virtual bool XcreateObjectEditor (XBaseObject* owner, VelmarEditingPanelType& kind,
                                      juce::Array<XBaseObject*>& editors);
    virtual bool XcreateObjectControlPanel (XBaseObject* owner, juce::Array<XBaseObject*>& panels,
                                            juce::StringArray& names);
    virtual XBaseObject* XcreateObjectEditorForChild (XBaseObject* owner, XBaseObject* child);
    // Whether an editor may paste an object with that paste mask here.
    virtual bool XallowComponentPaste (juce::uint32 pasteMask);
    // The child registered under the component ID, or null.
    virtual XBaseObject* XgetChildComponent (juce::uint16 componentID);
    // The name of that child when it is a named component, else the empty text.
    virtual const juce::String& XgetChildComponentName (juce::uint16 componentID);
    // Stores the size and tells the listeners, last registered first, when it changed.
    virtual void XsetContainerSize (juce::int32 width, juce::int32 height);
    // Takes ownership of the child and appends it: unique name and component ID, display
    // order, listeners told. False (nothing changed, logged) for null or a child already here.
    virtual bool XaddChild (XBaseObject* child);
    // Takes the child out: links let go, name and ID released, display orders renumbered,
    // removal listeners told; then deletes it unless it is retained (keptForUndo), in which
    // case it belongs to the caller. A child that is not here is left alone (logged).
    virtual void XremoveChild (XBaseObject* child);
    virtual void XremoveChild (juce::uint16 componentID);
    // Removes every child through XremoveChild.
    virtual void XclearContainer();
    // The child a new container of the kind starts with; the base makes none.
    virtual XBaseObject* XcreateDefaultChild();

    // Re-attaches the links of every child with IO points; true when all succeeded.
    bool XreConnectChildComponentLinks();
    // Prints every child (except containers that print their own) into a DXF drawing, with
    // origin as the writer's current origin; false at the first child that fails.
    bool XprintContainerDXF (juce::FileOutputStream* stream, juce::Point<int>* origin, juce::Point<int>* second,
                             juce::uint32& handle);

    // Listener lists: a listener is added once, at the end; walks run last registered first.
    void XaddContainerListener (XContainerListener* listener);
    void XremoveContainerListener (XContainerListener* listener);
    void XaddContainerRemovalListener (XContainerListener* listener);
    void XremoveContainerRemovalListener (XContainerListener* listener);

    // The children as they are now, for a walk that may remove some.
    juce::Array<XBaseObject*> XgetChildrenSnapshot() const { return juce::Array<XBaseObject*> (children.begin(), children.size()); }
    // Whether the object is one of the children.
    bool XisChild (const XBaseObject* object) const { return childSet.count (object) != 0; }
    // This container's own XBaseObject part (null for a bare container part).
    XBaseObject* XgetContainerObject();
    // Gives the children the display orders 0 ... n-1 by their current orders (equal orders
    // in list order) and makes n-1 the highest order.
    void XrenumberDisplayOrders() { xrenumberDisplayOrders(); }

    // Owned, in insertion order: the order of saving, copying, printing and reconnecting.
    // Children come and go through XaddChild and XremoveChild only.
    juce::OwnedArray<XBaseObject> children;
    // The element names loaded as children (a static table of the concrete class).
    const juce::String* allowedXMLNode = nullptr;
    juce::int32 allowedXMLNodeCount = 0;
    VelmarSelectionPanelTreeItems selectionTreeKind = VELMAR_TREE_NONE;
    juce::int32 highestDisplayOrder = -1;
    juce::int32 containerWidth = 3000;
    juce::int32 containerHeight = 2000;
    // Told of added children, size, background and undo.
    juce::ListenerList<XContainerListener> listeners;
    // An editor pasting beyond the area enlarges the container.
    bool growOnPaste = false;
    // The container prints its own children in a DXF export (a document); a container that
    // meets it among its children skips it.
    bool childrenDrawn = false;
    juce::HashMap<int, XBaseObject*> childrenByID { 101 };
    XUnique16BitID componentIDs;
    std::unique_ptr<XUniqueName> nameRegistry;
    std::unique_ptr<XUnique32BitID> idAllocator;
    // Told of removed children.
    juce::ListenerList<XContainerListener> removalListeners;
    std::unique_ptr<XContainerEditingAttributes> editingAttributes;

    static const juce::String C_containerWidthTag;
    static const juce::String C_containerHeightTag;
    static const juce::String C_endQuoteTag;

protected:
    // Calls every listener of the list, last registered first; a listener may unregister, and
    // one removed during the walk is not called by it.
    static void xcallListeners (juce::ListenerList<XContainerListener>& list,
                                const std::function<void (XContainerListener&)>& call);
    // Gives the children the display orders 0 ... n-1 in their current relative order.
    void xrenumberDisplayOrders();
    // Takes every child out, in list order, as XremoveChild (child) does, for a container being
    // taken down: the list is emptied first and the display orders are not renumbered after
    // each child, as none stays. Linear in the number of children.
    void xremoveAllChildren();

private:
    // Links let go, name and component ID released, the ID map entry dropped.
    void xreleaseChild (XBaseObject* child);

    std::unordered_set<const XBaseObject*> childSet;

    JUCE_DECLARE_NON_COPYABLE (XBaseContainer)
};
