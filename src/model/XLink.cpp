/*
 * Implements a wire between two component points: its stored fields, how its ends are found again
 * from component IDs and point indices, and how it is attached to and detached from those points.
 * A link is loaded from XML attributes, where missing ones read as zero, and written back with
 * zero values left out, so the two stay in step. XreConnectLinks, also reached from
 * XinitializeNewLink, looks up the destination in the container and registers the link at the
 * destination point. It caches the end components that XgetSourcePoint and XgetDestinationPoint
 * read. Label edits made through the link are forwarded to those end points, and the drawn route
 * can be exported as a DXF polyline.
 */
#include "model/XLink.h"
#include "model/XConnectivityComponent.h"
#include "foundation/XUserPrompt.h"
#include "containers/XBaseContainer.h"
#include "export/XDxfDocWriter.h"
#include "foundation/XLogger.h"
#include "foundation/XXMLUtility.h"
#include "localisation/XTextTables.h"

// Each attribute prefix carries its leading space and opening quote, so a writer appends the value
// and C_endQuote; the names match those XloadXMLAttribute reads.
const juce::String XLink::C_linkBehaviorTag (" B=\"");
const juce::String XLink::C_linkSourceCompIDTag (" SRCID=\"");
const juce::String XLink::C_linkDestCompIDTag (" DSTID=\"");
const juce::String XLink::C_linkSourceOutIndexTag (" SRCIDX=\"");
const juce::String XLink::C_linkDestInIndexTag (" DSTIDX=\"");
const juce::String XLink::C_linkXStartTag (" SX=\"");
const juce::String XLink::C_linkYStartTag (" SY=\"");
const juce::String XLink::C_linkXEndTag (" EX=\"");
const juce::String XLink::C_linkYEndTag (" EY=\"");
const juce::String XLink::C_linkTypeTag (" T=\"");
const juce::String XLink::C_linkIsTagTag (" TAG=\"");
const juce::String XLink::C_linkTagNameTag (" TAG_N=\"");
// Point tags are built in parts: " P" + index + "X=\"" gives ' P2X="', matching the P2X name read
// back.
const juce::String XLink::C_linkPointTag (" P");
const juce::String XLink::C_linkXCoordTag ("X=\"");
const juce::String XLink::C_linkYCoordTag ("Y=\"");

namespace
{
    // Logs an error with the number appended to the message text.
    void xlogLinkError (const char* message, int number)
    {
        XLogger::Xlog (XLOG_ERROR, juce::String (message) + juce::String (number));
    }

    // Writes one DXF line, line break first; a null stream writes nothing.
    void xwriteLinkItem (juce::OutputStream* stream, const char* text)
    {
        if (stream == nullptr)
            return;
        stream->write ("\r\n", 2);
        stream->write (text, std::strlen (text));
    }
}

XLink::~XLink()
{
    // Off both ends, without undo records: no point keeps a deleted link.
    if (attachedDestPoint != nullptr)
    {
        auto* point = attachedDestPoint;
        // The destination point may hold the link as its single input or in its in/out destination
        // list, so both are cleared.
        if (point->inputLink == this)
            point->inputLink = nullptr;
        point->inOutDestLinks.removeAllInstancesOf (this);
        // Each end recomputes its connected state once the link is gone from its lists.
        point->xupdateConnected();
        attachedDestPoint = nullptr;
    }
    if (ownerPoint != nullptr)
    {
        auto* point = ownerPoint;
        point->outputLinks.removeAllInstancesOf (this);
        point->inOutSourceLinks.removeAllInstancesOf (this);
        point->xupdateConnected();
        ownerPoint = nullptr;
    }
}

// Resets every field before the base initialisation runs.
void XLink::XobjectInitialize()
{
    sourceCompID = 0;
    destCompID = 0;
    sourceOutIndex = 0;
    destInIndex = 0;
    sourceComponent = nullptr;
    destComponent = nullptr;
    linkBehavior = VELMAR_LINK_OUTPUT;
    xStart = yStart = xEnd = yEnd = 0;
    // All six bend slots are cleared, whatever the link type.
    for (int i = 0; i < 6; ++i)
        xCoord[i] = yCoord[i] = 0;
    linkType = 0;
    numLinkPoints = 0;
    hasLinkPoints = false;
    isTag = false;
    tagName = juce::String();
    XComponent::XobjectInitialize();
}

void XLink::XobjectClone (XBaseObject* target, bool flag)
{
    // The base part is cloned before the type check, so a target that is not a link still receives
    // it.
    XComponent::XobjectClone (target, flag);
    auto* link = dynamic_cast<XLink*> (target);
    if (link == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XLink::XobjectClone: Invalid object type!");
        return;
    }
    // Copies IDs, behaviour, route and type; the cached components, attachments, isTag and tagName
    // are not copied.
    link->sourceCompID = sourceCompID;
    link->destCompID = destCompID;
    link->sourceOutIndex = sourceOutIndex;
    link->destInIndex = destInIndex;
    link->linkBehavior = linkBehavior;
    link->xStart = xStart;
    link->yStart = yStart;
    link->xEnd = xEnd;
    link->yEnd = yEnd;
    for (int i = 0; i < 6; ++i)
    {
        link->xCoord[i] = xCoord[i];
        link->yCoord[i] = yCoord[i];
    }
    link->linkType = linkType;
    link->numLinkPoints = numLinkPoints;
    link->hasLinkPoints = hasLinkPoints;
}

bool XLink::XloadXML (juce::XmlElement* element)
{
    return XloadXMLAttribute (element);
}

bool XLink::XloadXMLAttribute (juce::XmlElement* element)
{
    if (element == nullptr)
        return false;
    XComponent::XloadXMLAttribute (element);
    // Any missing attribute reads as 0, matching XupdateXMLAttribute, which writes nothing for a
    // zero value.
    auto number = [element] (const char* name) { return XreadDecimalAttribute (*element, name, 0); };
    linkBehavior = number ("B");
    // Component IDs keep only their low 16 bits: a stored 65537 becomes 1.
    sourceCompID = (juce::uint16) (number ("SRCID") & 0xFFFF);
    destCompID = (juce::uint16) (number ("DSTID") & 0xFFFF);
    sourceOutIndex = number ("SRCIDX");
    destInIndex = number ("DSTIDX");
    xStart = number ("SX");
    yStart = number ("SY");
    xEnd = number ("EX");
    yEnd = number ("EY");
    linkType = number ("T");
    // Only the exact text TRUE sets the tag flag; any other value, or none, clears it.
    isTag = element->getStringAttribute ("TAG") == "TRUE";
    tagName = element->getStringAttribute ("TAG_N");
    // The bend count follows from the type: 2 gives 2 bends, 3 gives 4, 4 gives 6, any other type
    // 0.
    numLinkPoints = XgetNumLinkPoints (linkType);
    // All six coordinate pairs are read whatever numLinkPoints says; a nonzero pair sets
    // hasLinkPoints, which is not cleared here when all pairs are zero.
    for (int i = 0; i < 6; ++i)
    {
        xCoord[i] = number (("P" + juce::String (i) + "X").toRawUTF8());
        yCoord[i] = number (("P" + juce::String (i) + "Y").toRawUTF8());
        if (xCoord[i] != 0 || yCoord[i] != 0)
            hasLinkPoints = true;
    }
    return true;
}

bool XLink::XupdateXML (juce::FileOutputStream* stream, bool first, bool second, bool third)
{
    const auto name = XgetElementName();
    // Opens the element with the kind's name, lets the base write what lies between, then closes
    // it; a failed write stops the chain.
    return XXMLUtility::XappendText (stream, "\n<" + name)
        && XBaseObject::XupdateXML (stream, first, second, third)
        && XXMLUtility::XappendText (stream, "\n</" + name + ">");
}

bool XLink::XupdateXMLAttribute (juce::FileOutputStream* stream, bool second, bool third)
{
    if (! XComponent::XupdateXMLAttribute (stream, second, third))
        return false;
    auto number = [stream] (const juce::String& tag, juce::int32 value)
    {
        // A zero value counts as written without output; the loader's default of 0 restores it.
        return value == 0 || XXMLUtility::XappendText (stream, tag + juce::String (value) + C_endQuote);
    };
    // Example: behaviour 0, SRCID 5 and SX 120 write ' SRCID="5"' and ' SX="120"', and nothing for
    // B.
    if (! (number (C_linkBehaviorTag, linkBehavior) && number (C_linkSourceCompIDTag, (int) sourceCompID)
           && number (C_linkDestCompIDTag, (int) destCompID) && number (C_linkSourceOutIndexTag, sourceOutIndex)
           && number (C_linkDestInIndexTag, destInIndex) && number (C_linkXStartTag, xStart)
           && number (C_linkYStartTag, yStart) && number (C_linkXEndTag, xEnd) && number (C_linkYEndTag, yEnd)
           && number (C_linkTypeTag, linkType)))
        return false;
    // The tag flag is written only when set; the tag name is escaped for XML and left out when
    // empty.
    if (isTag && ! XXMLUtility::XappendText (stream, C_linkIsTagTag + "TRUE" + C_endQuote))
        return false;
    if (tagName.isNotEmpty()
        && ! XXMLUtility::XappendText (stream, C_linkTagNameTag + XXMLUtility::XconvertTextForXML (tagName) + C_endQuote))
        return false;
    // Coordinates are written for all six slots with zeros skipped, e.g. ' P0X="40" P0Y="25"'.
    for (int i = 0; i < 6; ++i)
        if (! number (C_linkPointTag + juce::String (i) + C_linkXCoordTag, xCoord[i])
            || ! number (C_linkPointTag + juce::String (i) + C_linkYCoordTag, yCoord[i]))
            return false;
    return true;
}

bool XLink::XprintDXF (juce::FileOutputStream* stream, juce::Point<int>* origin, juce::Point<int>* size,
                       juce::uint32& handle)
{
    // 0xFF000000 is the no-colour value, for which XprintDXFAttribute writes no colour code.
    return XprintDXFAttribute (stream, origin, size, handle, 0xFF000000u);
}

bool XLink::XprintDXFAttribute (juce::FileOutputStream* stream, juce::Point<int>*, juce::Point<int>*,
                                juce::uint32& handle, juce::uint32 colour)
{
    juce::Array<juce::Point<int>> vertices;
    // Maps model coordinates into the shared DXF writer's space, with x shifted by xOffset and y
    // flipped against yBase. Example: with xOffset 10 and yBase 500, (20, 30) becomes (30, 470).
    auto map = [] (int x, int y)
    {
        const auto& writer = XDxfDocWriter::C_SingletonDXF;
        return juce::Point<int> (x + writer.xOffset, writer.yBase - y);
    };
    // Vertices run start, bends, end: a type 3 link gives 1 + 4 + 1 = 6 vertices.
    vertices.add (map (xStart, yStart));
    for (int i = 0; i < juce::jmin (numLinkPoints, 6); ++i)
        vertices.add (map (xCoord[i], yCoord[i]));
    vertices.add (map (xEnd, yEnd));

    // DXF group codes: 0 starts the LWPOLYLINE entity, 5 gives its handle, 100 the subclass
    // markers, 90 the vertex count, and 10 and 20 each vertex's x and y.
    xwriteLinkItem (stream, "0");
    xwriteLinkItem (stream, "LWPOLYLINE");
    xwriteLinkItem (stream, "5");
    // The handle is post-incremented so the next entity gets a fresh one.
    XDxfDocWriter::XwriteInt (stream, (juce::int32) handle++);
    xwriteLinkItem (stream, "100");
    xwriteLinkItem (stream, "AcDbEntity");
    // Code 420, a true colour, is written only for a real colour.
    if (colour != 0xFF000000u)
    {
        xwriteLinkItem (stream, "420");
        XDxfDocWriter::XwriteInt (stream, (juce::int32) colour);
    }
    xwriteLinkItem (stream, "100");
    xwriteLinkItem (stream, "AcDbPolyline");
    xwriteLinkItem (stream, "90");
    XDxfDocWriter::XwriteInt (stream, vertices.size());
    for (const auto& vertex : vertices)
    {
        xwriteLinkItem (stream, "10");
        XDxfDocWriter::XwriteInt (stream, vertex.x);
        xwriteLinkItem (stream, "20");
        XDxfDocWriter::XwriteInt (stream, vertex.y);
    }
    return true;
}

void XLink::XfillBOMList (XBOMData* row, bool add, bool& taken, juce::Array<XBOMData*>& rows,
                          bool newItem, int& itemNumber, int& subNumber)
{
    if (row == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XLink::XfillBOMList: null bomData");
        return;
    }
    // For any non-null row the base fill runs, then taken is set to true.
    XComponent::XfillBOMList (row, add, taken, rows, newItem, itemNumber, subNumber);
    taken = true;
}

XComponent* XLink::XgetContainerComponent()
{
    // A link's container is its parent's; with no parent it has none.
    if (auto* up = XgetParentComponent())
        return up->XgetContainerComponent();
    return nullptr;
}

XIO* XLink::xpointAt (XConnectivityComponent* component, bool inputList, int index)
{
    if (component == nullptr)
        return nullptr;
    // The index is range-checked against the chosen list; a missing component or an out-of-range
    // index yields null.
    const auto& list = inputList ? component->inputPoints : component->outputPoints;
    if (index < 0 || index >= list.size())
        return nullptr;
    return list.getUnchecked (index);
}

XIO* XLink::XgetSourcePoint() const
{
    // For any behaviour other than VELMAR_LINK_OUTPUT the source index is looked up in the
    // component's input points, not its outputs.
    return xpointAt (sourceComponent, linkBehavior != VELMAR_LINK_OUTPUT, sourceOutIndex);
}

XIO* XLink::XgetDestinationPoint() const
{
    // The destination is always looked up in the input points list.
    return xpointAt (destComponent, true, destInIndex);
}

bool XLink::XreConnectLinks()
{
    // Outside a base container there is nothing to resolve, and that counts as success.
    auto* containerPart = dynamic_cast<XBaseContainer*> (container);
    if (containerPart == nullptr)
        return true;

    // The source component is refreshed only when found; otherwise the cached one stays.
    if (sourceCompID != 0)
        if (auto* found = dynamic_cast<XConnectivityComponent*> (containerPart->XgetChildComponent (sourceCompID)))
            sourceComponent = found;

    // A zero destination ID or a destination missing from the container also returns true, with
    // nothing attached.
    if (destCompID == 0)
        return true;
    auto* destination = dynamic_cast<XConnectivityComponent*> (containerPart->XgetChildComponent (destCompID));
    if (destination == nullptr)
        return true;

    auto* point = xpointAt (destination, true, destInIndex);
    if (point == nullptr)
    {
        xlogLinkError ("XLink::XreConnectLinks: Cannot get point. Error connecting inputs for destination object :", destCompID);
        return false;
    }
    // Refuses a link whose destination is its own owning point or the source point it resolves to.
    if (point == ownerPoint || point == XgetSourcePoint())
    {
        xlogLinkError ("XLink::XreConnectLinks: Link from a point to itself refused, component ID :", destCompID);
        return false;
    }
    // Input points take the link through XaddInputLink and in/out points through
    // XaddInOutDestLink; any other point kind fails.
    if (point->XisInput())
    {
        if (! point->XaddInputLink (this))
        {
            xlogLinkError ("XLink::XreConnectLinks: Error connecting inputs for destination object :", destCompID);
            return false;
        }
    }
    else if (point->XisInOut())
    {
        if (! point->XaddInOutDestLink (this))
        {
            xlogLinkError ("XLink::XreConnectLinks: Error connecting inout for destination object :", destCompID);
            return false;
        }
    }
    else
    {
        xlogLinkError ("XLink::XreConnectLinks: Invlid type. Error connecting inputs for destination object :", destCompID);
        return false;
    }
    // destComponent is set only after a successful attach, so XgetDestinationPoint stays null for
    // a link that failed to connect.
    destComponent = destination;
    return true;
}

bool XLink::XinitializeNewLink (VelmarLinkBehavior behaviour, juce::uint16 sourceID, int sourceIndex,
                                juce::uint16 destID, int destIndex)
{
    // The new link is a straight one, type 0; its ends are then resolved and attached through
    // XreConnectLinks.
    linkBehavior = behaviour;
    sourceCompID = sourceID;
    sourceOutIndex = sourceIndex;
    destCompID = destID;
    destInIndex = destIndex;
    linkType = 0;
    if (! XreConnectLinks())
    {
        XLogger::Xlog (XLOG_ERROR, "XLink::XinitializeNewLink: Error connecting link! Abourt link add");
        return false;
    }
    return true;
}

XIO* XLink::XreObtainSourceIOObject()
{
    // Resolves the source component again and makes its source point the link's parent. Returns
    // null outside a base container, with no source ID, or when the component is missing.
    auto* containerPart = dynamic_cast<XBaseContainer*> (container);
    if (containerPart == nullptr || sourceCompID == 0)
        return nullptr;
    auto* found = dynamic_cast<XConnectivityComponent*> (containerPart->XgetChildComponent (sourceCompID));
    if (found == nullptr)
    {
        xlogLinkError ("XLink::XreObtainSourceDestintaionIOObject: Source Component Not found for ID :", sourceCompID);
        return nullptr;
    }
    sourceComponent = found;
    auto* point = XgetSourcePoint();
    // The parent is set even when the source index is out of range, which leaves it null.
    parent = point;
    return point;
}

void XLink::XdisconnectComponent()
{
    if (destComponent != nullptr || attachedDestPoint != nullptr)
    {
        // Taken off the reference it was attached to, whatever the link's own kind says.
        bool done = false;
        // When no point holds the link, linkBehavior only picks the log text: nothing is removed
        // and the error is logged.
        const bool inOut = attachedDestPoint != nullptr ? attachedAsInOutDest : linkBehavior != VELMAR_LINK_OUTPUT;
        if (attachedDestPoint != nullptr)
            done = inOut ? attachedDestPoint->XremoveInOutDestLink (this) : attachedDestPoint->XremoveInputLink (this);
        if (! done)
            xlogLinkError (inOut ? "XConnectivityComponent::XdisconnectInOutDestPoint: Error disconnecting InOut Source Point index:"
                        : "XConnectivityComponent::XdisconnectInputPoint: Error disconnecting Input Point index:",
                  destInIndex);
        // The cached components are cleared whether or not the removal succeeded.
        destComponent = nullptr;
    }
    if (sourceComponent != nullptr || ownerPoint != nullptr)
    {
        bool done = false;
        const bool inOut = ownerPoint != nullptr ? ownedAsInOut : linkBehavior != VELMAR_LINK_OUTPUT;
        if (ownerPoint != nullptr)
            done = inOut ? ownerPoint->XremoveInOutSourceLink (this) : ownerPoint->XremoveOutputLink (this);
        if (! done)
            xlogLinkError (inOut ? "XConnectivityComponent::XdisconnectInOutSourcePoint: Error disconnecting InOut Source Point index:"
                        : "XConnectivityComponent::XdisconnectOutputPoint: Error disconnecting Output Point index:",
                  sourceOutIndex);
        sourceComponent = nullptr;
    }
}

bool XLink::XtriggerConnectivityComponentCheckLabelName (bool propagate, XComponent*, XComponent* source,
                                                         juce::String& name, juce::String& refusal)
{
    // Label checks and changes reaching a link go to its destination point, with that point as
    // origin; with no destination they pass.
    auto* point = XgetDestinationPoint();
    if (point == nullptr)
        return true;
    return point->XtriggerConnectivityComponentCheckLabelName (propagate, point, source, name, refusal);
}

bool XLink::XtriggerConnectivityComponentLabelChange (bool propagate, XComponent*, XComponent* source, bool flag,
                                                      juce::String& name)
{
    auto* point = XgetDestinationPoint();
    if (point == nullptr)
        return true;
    const bool accepted = point->XtriggerConnectivityComponentLabelChange (propagate, point, source, flag, name);
    // Only an accepted change triggers the destination point's data-model-updated callback.
    if (accepted)
        point->XtriggerSizableComponentDataModelUpdatedCallback();
    return accepted;
}

bool XLink::XtriggerConnectivityComponentPostLabelChangeProcessing (bool propagate, XComponent*, XComponent* source,
                                                                    juce::String& name)
{
    auto* point = XgetDestinationPoint();
    if (point == nullptr)
        return true;
    return point->XtriggerConnectivityComponentPostLabelChangeProcessing (propagate, point, source, name);
}

bool XLink::XloadPropertyAttributes (XPropertyDataList& list, bool editable, bool second)
{
    // Adds end-point labels only for ends that resolve, and the tag name only for tagged links;
    // each is read-only when editable is false.
    XComponent::XloadPropertyAttributes (list, editable, second);
    if (auto* source = XgetSourcePoint())
        list.XaddPropertyData (VELMAR_PROP_SOURCE_LABEL, ! editable, juce::var (source->XgetDisplayLabel()));
    if (auto* destination = XgetDestinationPoint())
    {
        list.XaddPropertyData (VELMAR_PROP_DEST_LABEL, ! editable, juce::var (destination->XgetDisplayLabel()));
        // The propagate entry starts empty.
        list.XaddPropertyData (VELMAR_PROP_PROPAGATE_LABEL, ! editable, juce::var (juce::String()));
    }
    if (isTag)
        list.XaddPropertyData (VELMAR_PROP_WIRE_TAG_LABEL, ! editable, juce::var (tagName));
    return true;
}

void XLink::xshowWarning (const juce::String& message)
{
    // Shows the refusal text in an OK/Cancel warning whose title and button texts come from the
    // label table.
    XUserPrompt::XgetInstance().XshowOkCancelNotice (XUserPrompt::XICON_WARNING, XLabelText::get (341), message, XLabelText::get (79),
                                                      XLabelText::get (80));
}

bool XLink::XupdatePropertyAttributes (VelmarPropertyID property, juce::var& value)
{
    // A property the base handles is finished there.
    if (XComponent::XupdatePropertyAttributes (property, value))
        return true;
    const int id = (int) property;
    if (id != VELMAR_PROP_SOURCE_LABEL && id != VELMAR_PROP_DEST_LABEL && id != VELMAR_PROP_PROPAGATE_LABEL)
        return false;

    auto name = value.toString();
    auto* source = XgetSourcePoint();
    auto* destination = XgetDestinationPoint();
    // A source edit needs the source point, a destination edit the destination point, and
    // propagate needs both.
    if ((id != VELMAR_PROP_DEST_LABEL && source == nullptr) || (id != VELMAR_PROP_SOURCE_LABEL && destination == nullptr))
        return false;

    struct Step { XIO* point; bool propagate; };
    juce::Array<Step> steps;
    // Propagating renames the source without propagation, then the destination with it, in that
    // order.
    if (id == VELMAR_PROP_SOURCE_LABEL)
        steps.add ({ source, false });
    else if (id == VELMAR_PROP_DEST_LABEL)
        steps.add ({ destination, false });
    else
        steps.addArray ({ Step { source, false }, Step { destination, true } });

    // Every check runs before any change, so a refusal at the destination leaves the source label
    // as it was.
    for (const auto& step : steps)
    {
        juce::String refusal;
        if (! step.point->XtriggerConnectivityComponentCheckLabelName (step.propagate, step.point, step.point, name,
                                                                        refusal))
        {
            xshowWarning (refusal);
            return false;
        }
    }
    // Each point is renamed, post-processed and refreshed in turn; the parent is then marked
    // modified once.
    for (const auto& step : steps)
    {
        step.point->XtriggerConnectivityComponentLabelChange (step.propagate, step.point, step.point, false, name);
        step.point->XtriggerConnectivityComponentPostLabelChangeProcessing (step.propagate, step.point, step.point, name);
        step.point->XtriggerSizableComponentDataModelUpdatedCallback();
    }
    XpropagateParentModifiedState (true);
    return true;
}

// True when no tagged link on another output point in the container uses the name. False when the
// source point or container cannot be found.
bool XLink::XcheckLinkTagName (juce::String& name)
{
    auto* ownSource = XgetSourcePoint();
    if (ownSource == nullptr)
        return false;
    auto* containerPart = dynamic_cast<XBaseContainer*> (XgetContainerComponent());
    if (containerPart == nullptr)
        return false;

    for (auto* child : containerPart->children)
    {
        auto* component = dynamic_cast<XConnectivityComponent*> (child);
        if (component == nullptr)
            continue;
        // Each component's scan is capped by numOutputs, by C_maxPointsPerList and by the list's
        // real size.
        const int limit = juce::jmin (component->numOutputs, XIO::C_maxPointsPerList);
        for (int j = 0; j < limit && j < component->outputPoints.size(); ++j)
        {
            auto* point = component->outputPoints.getUnchecked (j);
            // The link's own source point is skipped, so links sharing that source are not
            // compared.
            if (point == nullptr || point == ownSource)
                continue;
            if (! point->XisOutput())
            {
                XLogger::Xlog (XLOG_ERROR, "XIO::XcheckLinkTagName: Trying to check name tag for an input point");
                return false;
            }
            // The name comparison is case-sensitive.
            for (auto* link : point->outputLinks)
                if (link->isTag && link->tagName == name)
                    return false;
        }
    }
    return true;
}

void XLink::XcopyLinkPositionWithOffset (XLink* target, int dx, int dy)
{
    if (target == nullptr)
        return;
    target->xStart = xStart + dx;
    target->xEnd = xEnd + dx;
    target->yStart = yStart + dy;
    target->yEnd = yEnd + dy;
    for (int i = 0; i < 6; ++i)
    {
        // Only the bends the type uses are shifted. Example: with numLinkPoints 2 and dx 10,
        // xCoord[0] and xCoord[1] move by 10 and xCoord[2..5] are copied as they are.
        const bool used = i < numLinkPoints;
        target->xCoord[i] = xCoord[i] + (used ? dx : 0);
        target->yCoord[i] = yCoord[i] + (used ? dy : 0);
    }
    // Only route data is copied; the target keeps its own IDs, behaviour and tag.
    target->linkType = linkType;
    target->numLinkPoints = numLinkPoints;
    target->hasLinkPoints = hasLinkPoints;
}
