/*
 * Implements the shared child handling of a container. The state is an owned list of children in
 * add order, a set of the same pointers, a map from component ID to child, a component ID table
 * and an optional name registry. XaddChild and xreleaseChild keep these in step, giving each child
 * a unique name, a component ID and a display order, and telling listeners; XremoveChild then
 * deletes the child unless it is kept for undo. Loading from XML and cloning build children
 * through the object factory, add them with XaddChild, and finish by relinking the IO points of
 * every connectivity child. Hooks the base does not provide log an error and report failure.
 */
#include "containers/XBaseContainer.h"
#include "model/XNamedComponent.h"
#include "model/XConnectivityComponent.h"
#include "export/XDxfDocWriter.h"
#include "foundation/XListenerList.h"
#include "foundation/XLogger.h"
#include "foundation/XUtility.h"

// Attribute text for writing the container's size as XML; each tag ends at an opening quote that
// C_endQuoteTag matches.
const juce::String XBaseContainer::C_containerWidthTag (" CONTAINER_WIDTH=\"");
const juce::String XBaseContainer::C_containerHeightTag (" CONTAINER_HEIGHT=\"");
const juce::String XBaseContainer::C_endQuoteTag ("\"");

namespace
{
    // Object IDs handed to the factory: the two Dante IO kinds chosen by name in
    // xreadChildObjectID, and the container's editing attributes object.
    constexpr VelmarObjectID C_danteTransmitterID = 70019;
    constexpr VelmarObjectID C_danteReceiverID = 70020;
    constexpr VelmarObjectID C_containerEditingAttributesID = 231001;

    void xlogContainer (const juce::String& text)
    {
        XLogger::Xlog (XLOG_ERROR, text);
    }

    // The definition ID of a child element: the leading decimal integer of DEF_ID, with the
    // two generic Dante IO kinds narrowed by their DEF_NAME.
    VelmarObjectID xreadChildObjectID (const juce::XmlElement& element)
    {
        auto id = (VelmarObjectID) XUtility::XparseLeadingInt (element.getStringAttribute ("DEF_ID"));
        // Any other DEF_NAME leaves the generic ID unchanged.
        if (id == 70015 || id == 70016)
        {
            const auto name = element.getStringAttribute ("DEF_NAME");
            if (name == "SYSTEM_DANTE_IO_TRANSMITTER")
                id = C_danteTransmitterID;
            else if (name == "SYSTEM_DANTE_IO_RECEIVER")
                id = C_danteReceiverID;
        }
        return id;
    }
}

XBaseContainer::~XBaseContainer()
{
    // In list order; retained children too.
    const auto owned = XgetChildrenSnapshot();
    // The children are taken off every list before any is deleted, so no list points at a deleted
    // child while the rest are destroyed; clear(false) detaches without deleting.
    children.clear (false);
    childSet.clear();
    childrenByID.clear();
    for (auto* child : owned)
        delete child;
    // The owned helpers are released only after every child is gone.
    editingAttributes.reset();
    idAllocator.reset();
    nameRegistry.reset();
    componentIDs.XclearAll();
}

XBaseObject* XBaseContainer::XgetContainerObject()
{
    // A cross-cast that gives null when the concrete object is not also an XBaseObject; loading
    // and cloning then give up.
    return dynamic_cast<XBaseObject*> (this);
}

// ---- listeners ----

void XBaseContainer::XaddContainerListener (XContainerListener* listener)
{
    // Listener lists may be changed only on the message thread, which JUCE asserts in debug
    // builds.
    JUCE_ASSERT_MESSAGE_THREAD
    XListenerList::Xadd (listeners, listener);
}

void XBaseContainer::XremoveContainerListener (XContainerListener* listener)
{
    JUCE_ASSERT_MESSAGE_THREAD
    XListenerList::Xremove (listeners, listener);
}

void XBaseContainer::XaddContainerRemovalListener (XContainerListener* listener)
{
    JUCE_ASSERT_MESSAGE_THREAD
    XListenerList::Xadd (removalListeners, listener);
}

void XBaseContainer::XremoveContainerRemovalListener (XContainerListener* listener)
{
    JUCE_ASSERT_MESSAGE_THREAD
    XListenerList::Xremove (removalListeners, listener);
}

void XBaseContainer::xcallListeners (juce::ListenerList<XContainerListener>& list,
                                     const std::function<void (XContainerListener&)>& call)
{
    list.call (call);
}

// ---- hooks ----

bool XBaseContainer::XloadContainerXMLFromResource (const char* resourceName)
{
    // The base container has no resource or buffer loading, object editor, child editor or control
    // panel. Each of these logs and reports failure, so a caller getting false or null must cope
    // with a container that lacks them.
    xlogContainer ("XBaseContainer->XloadContainerXMLFromResource: Not implemented for resource:" + juce::String (resourceName));
    return false;
}

bool XBaseContainer::XloadContainerXMLFromDataBuffer (const juce::uint8*, juce::uint32)
{
    xlogContainer ("XBaseContainer->XloadContainerXMLFromDataBuffer: Not implemented");
    return false;
}

bool XBaseContainer::XcreateObjectEditor (XBaseObject*, VelmarEditingPanelType&, juce::Array<XBaseObject*>&)
{
    xlogContainer ("XBaseContainer->XcreateObjectEditor: No Editor defined for object!");
    return false;
}

bool XBaseContainer::XcreateObjectControlPanel (XBaseObject*, juce::Array<XBaseObject*>&, juce::StringArray&)
{
    xlogContainer ("XBaseContainer->XcreateObjectControlPanel: No Control Panel defined for object!");
    return false;
}

XBaseObject* XBaseContainer::XcreateObjectEditorForChild (XBaseObject*, XBaseObject*)
{
    xlogContainer ("XBaseContainer->XcreateObjectEditorForChild: No Editor defined for object!");
    return nullptr;
}

bool XBaseContainer::XallowComponentPaste (juce::uint32)
{
    return false;
}

XBaseObject* XBaseContainer::XcreateDefaultChild()
{
    return nullptr;
}

// ---- children ----

XBaseObject* XBaseContainer::XgetChildComponent (juce::uint16 componentID)
{
    // JUCE's HashMap operator[] gives nullptr for an ID with no child, so unknown IDs need no
    // separate check.
    return childrenByID[(int) componentID];
}

const juce::String& XBaseContainer::XgetChildComponentName (juce::uint16 componentID)
{
    // The reference points into the child, so it is valid only while that child lives; a child
    // without a name gives the shared empty string.
    if (auto* named = dynamic_cast<XNamedComponent*> (XgetChildComponent (componentID)))
        return named->name;
    return XUtility::C_stringEmpty;
}

void XBaseContainer::XsetContainerSize (juce::int32 width, juce::int32 height)
{
    // Listeners hear only of real changes.
    if (width == containerWidth && height == containerHeight)
        return;
    containerWidth = width;
    containerHeight = height;
    xcallListeners (listeners, [width, height] (XContainerListener& l) { l.XcontainerSizeChangedHandler (width, height); });
}

bool XBaseContainer::XaddChild (XBaseObject* child)
{
    if (child == nullptr)
    {
        xlogContainer ("XBaseContainer::XaddChild: trying to add null child");
        return false;
    }
    // Appending it twice would have it deleted twice.
    if (XisChild (child))
    {
        xlogContainer ("XBaseContainer::XaddChild: child already in container. Ignored, compID :"
              + juce::String ((int) child->componentID));
        return false;
    }

    // Without a registry, names are kept as they come.
    if (nameRegistry != nullptr)
    {
        if (auto* named = dynamic_cast<XNamedComponent*> (child))
        {
            auto name = named->name;
            // Each candidate is one step further than the last; the registry is finite.
            while (nameRegistry->names.contains (XUniqueName::XgenerateNameKey (name)))
                name = nameRegistry->XgenerateName (name);
            named->name = name;
            nameRegistry->XaddName (name);
        }
    }

    // A nonzero ID already held by a different object is logged and not registered, yet the child
    // is still added; an ID of 0 asks the table for a fresh one.
    if (child->componentID != 0)
    {
        const auto* holder = componentIDs.XgetObject (child->componentID);
        if (holder != nullptr && holder != child)
            xlogContainer ("XBaseContainer::XaddChild: duplicate child compID. Cannot add to ID list :"
                  + juce::String ((int) child->componentID));
        else
            componentIDs.XaddID (child->componentID, child);
    }
    else
    {
        child->componentID = componentIDs.XnextID (child);
    }

    // On a key clash the map keeps the child already there, and the new child is reachable through
    // the list only.
    if (childrenByID.contains ((int) child->componentID))
        xlogContainer ("XBaseContainer::XaddChild: duplicate child compID :" + juce::String ((int) child->componentID));
    else
        childrenByID.set ((int) child->componentID, child);

    // A child taking the next order after the largest possible one: the orders are made
    // dense first, so that none overflows.
    if (child->displayOrder < 0 && highestDisplayOrder == std::numeric_limits<juce::int32>::max())
        xrenumberDisplayOrders();

    // From here the container owns the child: after true the caller must not delete it, while
    // after false it is still the caller's.
    children.add (child);
    childSet.insert (child);

    // A negative order means none yet, so the child goes after all others; a given order is kept
    // and raises the highest when larger. Example: once orders 0, 5 and INT_MAX are renumbered to
    // 0, 1 and 2, the new child gets 3.
    if (child->displayOrder < 0)
        child->displayOrder = ++highestDisplayOrder;
    else if (child->displayOrder > highestDisplayOrder)
        highestDisplayOrder = child->displayOrder;

    // Listeners are told only after the child is fully registered.
    xcallListeners (listeners, [child] (XContainerListener& l) { l.XchildAddedHandler (child); });
    return true;
}

void XBaseContainer::XremoveChild (XBaseObject* child)
{
    if (child == nullptr)
    {
        xlogContainer ("XBaseContainer::XremoveChild: trying to remove null child");
        return;
    }
    // Deleting an object that is not ours would delete it under its owner.
    if (! XisChild (child))
    {
        xlogContainer ("XBaseContainer::XremoveChild: child not in container. Ignored, compID :"
              + juce::String ((int) child->componentID));
        return;
    }

    // Unregistering comes before the list removal. Afterwards the orders are made dense again, so
    // the remaining ones run from 0 to n - 1.
    xreleaseChild (child);
    children.removeObject (child, false);
    childSet.erase (child);
    xrenumberDisplayOrders();

    // Removal listeners run before the delete, so they may still read the child.
    xcallListeners (removalListeners, [child] (XContainerListener& l) { l.XchildRemovedHandler (child); });

    // A child kept for undo stays alive, but the container no longer owns it.
    if (! child->keptForUndo)
        delete child;
}

void XBaseContainer::xremoveAllChildren()
{
    // Unlike XclearContainer, the list is emptied up front and the orders are not renumbered per
    // child, so removal listeners see an empty container throughout.
    const auto owned = XgetChildrenSnapshot();
    children.clear (false);
    childSet.clear();
    highestDisplayOrder = -1;
    for (auto* child : owned)
    {
        xreleaseChild (child);
        xcallListeners (removalListeners, [child] (XContainerListener& l) { l.XchildRemovedHandler (child); });
        if (! child->keptForUndo)
            delete child;
    }
}

void XBaseContainer::xreleaseChild (XBaseObject* child)
{
    if (auto* sizable = dynamic_cast<XSizableComponent*> (child))
        sizable->XdisconnectComponent();

    // Dropping the name's key means XaddChild no longer treats that name as taken.
    if (nameRegistry != nullptr)
        if (auto* named = dynamic_cast<XNamedComponent*> (child))
            nameRegistry->names.remove (XUniqueName::XgenerateNameKey (named->name));

    // Only an ID this child holds: a duplicate's ID stays with the child that holds it.
    componentIDs.XreleaseID (child->componentID, child);

    // Only an entry that maps to this child is removed. For a duplicate ID whose entry belongs to
    // another child, that entry is left alone and the scan finds nothing.
    if (childrenByID[(int) child->componentID] == child)
    {
        childrenByID.remove ((int) child->componentID);
    }
    else
    {
        // Registered under another key (its ID changed after it was added).
        for (juce::HashMap<int, XBaseObject*>::Iterator it (childrenByID); it.next();)
        {
            if (it.getValue() == child)
            {
                childrenByID.remove (it.getKey());
                break;
            }
        }
    }
}

void XBaseContainer::XremoveChild (juce::uint16 componentID)
{
    // An ID with no child does nothing.
    if (auto* child = XgetChildComponent (componentID))
        XremoveChild (child);
}

void XBaseContainer::XclearContainer()
{
    // Iterates over a snapshot because each XremoveChild changes the list and renumbers the
    // orders.
    for (auto* child : XgetChildrenSnapshot())
        XremoveChild (child);
}

void XBaseContainer::xrenumberDisplayOrders()
{
    const int n = children.size();
    // Usually the orders already rise with the list: the new orders are the positions.
    bool rising = true;
    // Equal orders count as not rising, so ties take the sorting path.
    for (int i = 1; i < n && rising; ++i)
        rising = children.getUnchecked (i - 1)->displayOrder < children.getUnchecked (i)->displayOrder;

    if (rising)
    {
        // Example: orders 2, 7 and 9 become 0, 1 and 2.
        for (int i = 0; i < n; ++i)
            children.getUnchecked (i)->displayOrder = i;
    }
    else
    {
        // By order, equal orders in list order.
        std::vector<int> positions ((size_t) n);
        // Example: list orders 3, 1, 1 sort as the second, third and first child, which get 0, 1
        // and 2; the list itself is not reordered.
        for (int i = 0; i < n; ++i)
            positions[(size_t) i] = i;
        std::stable_sort (positions.begin(), positions.end(), [this] (int a, int b)
        {
            return children.getUnchecked (a)->displayOrder < children.getUnchecked (b)->displayOrder;
        });
        for (int rank = 0; rank < n; ++rank)
            children.getUnchecked (positions[(size_t) rank])->displayOrder = rank;
    }
    // An empty container leaves the highest at -1, so the next new child gets 0.
    highestDisplayOrder = n - 1;
}

// ---- XML ----

bool XBaseContainer::XloadContainerXML (juce::XmlElement* element)
{
    auto* owner = XgetContainerObject();
    if (owner == nullptr || element == nullptr)
        return false;

    for (auto* childElement : element->getChildIterator())
    {
        const auto& tag = childElement->getTagName();
        bool allowed = false;
        // Only tags listed in allowedXMLNode are read, and only when they carry a DEF_ID; with no
        // list, no child is read.
        for (int i = 0; i < allowedXMLNodeCount && allowedXMLNode != nullptr && ! allowed; ++i)
            allowed = tag == allowedXMLNode[i];
        if (! allowed || ! childElement->hasAttribute ("DEF_ID"))
            continue;

        const auto id = xreadChildObjectID (*childElement);
        // Elements whose ID is VELMAR_NO_OBJECT_ID are skipped rather than treated as errors.
        if (id == VELMAR_NO_OBJECT_ID)
            continue;

        std::unique_ptr<XBaseObject> child (XBaseObject::XcreateObject (id, owner, nullptr));
        // A factory or load failure stops the whole load with false, and children added before it
        // stay in the container.
        if (child == nullptr)
            return false;
        if (! child->XloadXML (childElement))
            return false;
        // The container takes ownership only when XaddChild accepts; otherwise the unique_ptr
        // deletes the object.
        if (XaddChild (child.get()))
            child.release();
    }

    // Every EDIT_ATTR element (any case) replaces the editing attributes: the last one wins.
    for (auto* childElement : element->getChildIterator())
    {
        if (! childElement->getTagName().equalsIgnoreCase (XComponentEditingAttributes::C_elementName))
            continue;
        std::unique_ptr<XBaseObject> object (XBaseObject::XcreateObject (C_containerEditingAttributesID, nullptr, nullptr));
        // When the factory's object is not editing attributes, the cast gives null and the
        // unique_ptr deletes the object at the end of the pass.
        editingAttributes.reset (dynamic_cast<XContainerEditingAttributes*> (object.get()));
        if (editingAttributes != nullptr)
            object.release();
        if (editingAttributes == nullptr || ! editingAttributes->XloadXMLAttribute (childElement))
        {
            xlogContainer ("XBaseContainer->XloadXML: Error loading Editing Attriubte!");
            editingAttributes.reset();
            return false;
        }
    }
    // Relinking runs after every child and the editing attributes are loaded, and its result
    // becomes the load's result.
    return XreConnectChildComponentLinks();
}

bool XBaseContainer::XupdateContainerXML (juce::FileOutputStream* stream, bool first, bool second, bool third)
{
    // Children are written in list order, then the editing attributes; the first failure or null
    // child stops the write with false.
    for (auto* child : children)
        if (child == nullptr || ! child->XupdateXML (stream, first, second, third))
            return false;
    if (editingAttributes != nullptr)
        return editingAttributes->XupdateXML (stream, first, second, third);
    return true;
}

// ---- copying and links ----

void XBaseContainer::XcontainerClone (XBaseContainer* target)
{
    if (target == nullptr)
        return;
    auto* targetObject = target->XgetContainerObject();
    if (targetObject == nullptr)
        return;

    for (auto* child : children)
    {
        if (child == nullptr)
            continue;
        // Each copy comes from the factory with the child's object ID and the target as owner,
        // then takes the child's state. A nested container copies its own children before the copy
        // is added, so the copy arrives in the target complete.
        std::unique_ptr<XBaseObject> copy (XBaseObject::XcreateObject (child->objectID, targetObject, nullptr));
        // Children the factory cannot create are skipped without notice.
        if (copy == nullptr)
            continue;
        child->XobjectClone (copy.get(), true);
        auto* childContainer = dynamic_cast<XBaseContainer*> (child);
        auto* copyContainer = dynamic_cast<XBaseContainer*> (copy.get());
        if (childContainer != nullptr && copyContainer != nullptr)
            childContainer->XcontainerClone (copyContainer);
        if (target->XaddChild (copy.get()))
            copy.release();
    }

    // Every connectivity child of the target, including any it held before, is pointed at the
    // target's component.
    if (auto* targetComponent = dynamic_cast<XComponent*> (targetObject))
    {
        for (auto* child : target->children)
            if (auto* connectivity = dynamic_cast<XConnectivityComponent*> (child))
                connectivity->XupdateParentContainer (targetComponent);
    }
    else
    {
        xlogContainer ("XBaseContainer::XupdateChildParentContainer: Invalid parent container object!");
    }
    // The relink result is not passed on, since cloning returns nothing.
    target->XreConnectChildComponentLinks();
}

bool XBaseContainer::XreConnectChildComponentLinks()
{
    bool result = true;
    for (int c = 0; c < children.size(); ++c)
    {
        auto* component = dynamic_cast<XConnectivityComponent*> (children.getUnchecked (c));
        if (component == nullptr)
            continue;

        bool childOk = true;
        // Points are bounded by both the declared count and the array size, and null points are
        // skipped. A failure does not stop the loop, so every bad point and component is logged.
        for (int i = 0; i < component->numOutputs && i < component->outputPoints.size(); ++i)
        {
            auto* point = component->outputPoints.getUnchecked (i);
            if (point != nullptr && ! point->XreConnectIOLinks())
            {
                xlogContainer ("XConnectivityComponent::XreConnectComponentLinks: Error conencting Output Point index:"
                      + juce::String (i));
                childOk = false;
            }
        }
        for (int i = 0; i < component->numInputs && i < component->inputPoints.size(); ++i)
        {
            auto* point = component->inputPoints.getUnchecked (i);
            if (point != nullptr && ! point->XreConnectIOLinks())
            {
                xlogContainer ("XConnectivityComponent::XreConnectComponentLinks: Error conencting Input Point index:"
                      + juce::String (i));
                childOk = false;
            }
        }
        if (! childOk)
        {
            xlogContainer ("XBaseContainer::XreConnectChildComponentLinks: Error connecting component ID:"
                  + juce::String ((int) component->componentID) + " Component Name:" + component->name);
            result = false;
        }
    }
    return result;
}

// ---- DXF ----

bool XBaseContainer::XprintContainerDXF (juce::FileOutputStream* stream, juce::Point<int>* origin,
                                         juce::Point<int>* second, juce::uint32& handle)
{
    if (origin == nullptr || second == nullptr)
    {
        xlogContainer ("XBaseContainer::XprintContainerDXF: null point");
        return false;
    }
    // The shared DXF writer takes the origin as its offset before any child prints.
    XDxfDocWriter::C_SingletonDXF.xOffset = origin->x;
    XDxfDocWriter::C_SingletonDXF.yBase = origin->y;

    // The children get copies: they cannot move the caller's points.
    auto childOrigin = *origin;
    // One pair of copies serves all children, so a change one child makes is seen by the children
    // printed after it.
    auto childSecond = *second;
    for (auto* child : children)
    {
        if (child == nullptr)
            return false;
        // A container child whose children are already drawn is skipped; a null child or a failed
        // print stops with false.
        if (auto* childContainer = dynamic_cast<XBaseContainer*> (child))
            if (childContainer->childrenDrawn)
                continue;
        if (! child->XprintDXF (stream, &childOrigin, &childSecond, handle))
            return false;
    }
    return true;
}
