/*
 * Models a connection point on a component and keeps its links in four roles: output links and
 * INOUT source links, which the point owns, and one input link plus any INOUT destination links,
 * which end at the point. Each link mirrors its role in ownerPoint/ownedAsInOut or
 * attachedDestPoint/attachedAsInOutDest, and the add and remove methods update both sides
 * together, record undo where a container allows it and refresh isConnected. XML and DXF output
 * write the point first and then its owned links, while BOM rows come from the links ending here.
 * Label checks and changes go up to the parent component for inputs and down the output links for
 * outputs. The clearingAllLinks flag lets each link detach itself during XdisconnectComponent
 * while the point empties its lists once at the end.
 */
#include "model/XIO.h"
#include "model/XIOLinkMaker.h"
#include "model/XIOLinkReader.h"
#include "model/XLink.h"
#include "model/XConnectivityComponent.h"
#include "foundation/XUserPrompt.h"
#include "containers/XUndoableContainer.h"
#include "export/XDxfDocWriter.h"
#include "foundation/XLogger.h"
#include "foundation/XXMLUtility.h"
#include "localisation/XTextTables.h"
#include <unordered_set>

// Display names indexed by pointType; XfillBOMList checks the range before reading one. Some names
// repeat ("Audio" at 0 and 4), so a name does not identify a type on its own.
const juce::String XIO::C_IOTypeName[XIO::C_numIOTypes] = {
    "Audio", "Logic", "Dante", "Net Logic", "Audio", "Logic", "Control", "Net Control", "Control", "Network",
    "RS232", "RS485", "POT", "Dante Detail", "H/W Audio", "H/W Logic", "H/W Control", "Controller Logic",
    "Controller Numeric", "Controller Byte Stream" };

// Object IDs run consecutively from 280000 by point type, the same range that XisPointObjectID
// accepts first.
const juce::int32 XIO::C_IOTypeToObjectID[XIO::C_numIOTypes] = {
    280000, 280001, 280002, 280003, 280004, 280005, 280006, 280007, 280008, 280009,
    280010, 280011, 280012, 280013, 280014, 280015, 280016, 280017, 280018, 280019 };

// Element names built from a code and the suffix that XgetElementName appends; the DSP INOUT list
// fills only six of its nine places and leaves the rest empty.
const juce::String XIO::C_DSPAllowedInputIO[9] = { "LA_IN", "LL_IN", "LC_IN", "PA_IN", "PL_IN", "PC_IN", "SA_IN", "SL_IN", "SC_IN" };
const juce::String XIO::C_DSPAllowedOutputIO[9] = { "LA_OUT", "LL_OUT", "LC_OUT", "PA_OUT", "PL_OUT", "PC_OUT", "SA_OUT", "SL_OUT", "SC_OUT" };
const juce::String XIO::C_DSPAllowedInputOutputIO[9] = { "LA_INOUT", "LL_INOUT", "LC_INOUT", "SA_INOUT", "SL_INOUT", "SC_INOUT", "", "", "" };
const juce::String XIO::C_CTLAllowedInputIO[3] = { "CL_IN", "CN_IN", "CB_IN" };
const juce::String XIO::C_CTLAllowedOutputIO[3] = { "CL_OUT", "CN_OUT", "CB_OUT" };
const juce::String XIO::C_CTLAllowedInputOutputIO[3] = { "CL_INOUT", "CN_INOUT", "CB_INOUT" };
// The System and Device lists below hold the same names in the same order.
const juce::String XIO::C_SystemAllowedInputIO[10] = { "SA_IN", "SL_IN", "SC_IN", "NA_IN", "NL_IN", "NC_IN", "SE_IN", "SPOT_IN", "S232_IN", "S485_IN" };
const juce::String XIO::C_SystemAllowedOutputIO[10] = { "SA_OUT", "SL_OUT", "SC_OUT", "NA_OUT", "NL_OUT", "NC_OUT", "SE_OUT", "SPOT_OUT", "S232_OUT", "S485_OUT" };
const juce::String XIO::C_SystemAllowedInputOutputIO[10] = { "SA_INOUT", "SL_INOUT", "SC_INOUT", "NA_INOUT", "NL_INOUT", "NC_INOUT", "SE_INOUT", "SPOT_INOUT", "S232_INOUT", "S485_INOUT" };
const juce::String XIO::C_DeviceAllowedInputIO[10] = { "SA_IN", "SL_IN", "SC_IN", "NA_IN", "NL_IN", "NC_IN", "SE_IN", "SPOT_IN", "S232_IN", "S485_IN" };
const juce::String XIO::C_DeviceAllowedOutputIO[10] = { "SA_OUT", "SL_OUT", "SC_OUT", "NA_OUT", "NL_OUT", "NC_OUT", "SE_OUT", "SPOT_OUT", "S232_OUT", "S485_OUT" };
const juce::String XIO::C_DeviceAllowedInputOutputIO[10] = { "SA_INOUT", "SL_INOUT", "SC_INOUT", "NA_INOUT", "NL_INOUT", "NC_INOUT", "SE_INOUT", "SPOT_INOUT", "S232_INOUT", "S485_INOUT" };

// Attribute prefixes written straight to the stream, each with its leading space and opening quote
// and closed by C_endQuote; XloadXMLAttribute reads them back by their bare names (LBL, BLBL, PT,
// IO, NU, GT, GI).
const juce::String XIO::C_ioLabelTag (" LBL=\"");
const juce::String XIO::C_ioBaseLabelTag (" BLBL=\"");
const juce::String XIO::C_ioPointTypeTag (" PT=\"");
const juce::String XIO::C_ioInOutTag (" IO=\"");
const juce::String XIO::C_ioPointNumTag (" NU=\"");
const juce::String XIO::C_ioGroupTypeTag (" GT=\"");
const juce::String XIO::C_ioGroupIndexTag (" GI=\"");

namespace
{
    constexpr int UNDO_ADD = VELMAR_UNDO_ADD;
    constexpr int UNDO_DELETE = VELMAR_UNDO_DELETE;

    // Appends the number to the message, so a call with 7 logs the text followed by "7".
    void xlog (const char* message, int number)
    {
        XLogger::Xlog (XLOG_ERROR, juce::String (message) + juce::String (number));
    }
}

XIO::XIO() = default;

XIO::~XIO()
{
    // Links ending here forget this point; links owned here leave their destination points and
    // are deleted, unless the undo buffer keeps them.
    if (inputLink != nullptr && inputLink->attachedDestPoint == this)
    {
        inputLink->attachedDestPoint = nullptr;
        inputLink->destComponent = nullptr;
    }
    inputLink = nullptr;
    for (auto* link : inOutDestLinks)
        if (link->attachedDestPoint == this)
        {
            link->attachedDestPoint = nullptr;
            link->destComponent = nullptr;
        }
    inOutDestLinks.clear();

    // Works on a copy so that both owned lists can be emptied before any link is deleted and never
    // hold a pointer to a freed link.
    auto owned = outputLinks;
    owned.addArray (inOutSourceLinks);
    outputLinks.clear();
    inOutSourceLinks.clear();
    juce::Array<XLink*> deleted;
    for (auto* link : owned)
    {
        // Every owned link, including one the undo buffer keeps, stops naming this point as owner,
        // because the point is about to go away.
        link->ownerPoint = nullptr;
        if (! link->keptForUndo)
            deleted.add (link);
    }
    // Destination points drop these links before they are deleted, while each link's
    // attachedDestPoint can still be read to find them.
    xdetachFromDestinations (deleted);
    for (auto* link : deleted)
        delete link;
}

void XIO::xdetachFromDestinations (const juce::Array<XLink*>& links)
{
    // One pass over each destination point's list, not one per link: a point may hold many.
    const std::unordered_set<XLink*> leaving (links.begin(), links.end());
    // A set, so three leaving links that all end at one point still visit that point only once.
    std::unordered_set<XIO*> destinations;
    for (auto* link : links)
        if (link->attachedDestPoint != nullptr)
            destinations.insert (link->attachedDestPoint);
    for (auto* point : destinations)
    {
        // Matches only links that are leaving and that end at this particular point, so removeIf
        // keeps the other links held there.
        auto leavesHere = [&leaving, point] (XLink* link)
        {
            return leaving.count (link) != 0 && link->attachedDestPoint == point;
        };
        if (point->inputLink != nullptr && leavesHere (point->inputLink))
            point->inputLink = nullptr;
        point->inOutDestLinks.removeIf (leavesHere);
        // Recomputed after removal, because the point may still hold links from other sources.
        point->xupdateConnected();
    }
    // Cleared last, since the pass above relies on attachedDestPoint to find each point.
    for (auto* link : links)
        link->attachedDestPoint = nullptr;
}

// The first range equals the IDs in C_IOTypeToObjectID; both bounds are inclusive.
bool XIO::XisPointObjectID (VelmarObjectID id)
{
    return (id >= 280000 && id <= 280019) || (id >= 80000 && id <= 80003);
}

// Any behaviour other than input or output gives the INOUT suffix; for example, code "SA" on an
// output point yields "SA_OUT".
juce::String XIO::XgetElementName() const
{
    const auto code = XgetElementCode();
    if (ioBehavior == VELMAR_IO_INPUT)
        return code + "_IN";
    if (ioBehavior == VELMAR_IO_OUTPUT)
        return code + "_OUT";
    return code + "_INOUT";
}

void XIO::XobjectInitialize()
{
    // Sets the point's own fields and empties the link lists without touching the links, then lets
    // the base class initialise its part.
    pointType = 0;
    ioBehavior = VELMAR_IO_INPUT;
    pointNumber = 0;
    groupType = 0;
    groupIndex = 0;
    isConnected = false;
    label = juce::String();
    baseLabel = juce::String();
    outputLinks.clear();
    inputLink = nullptr;
    inOutSourceLinks.clear();
    inOutDestLinks.clear();
    XComponent::XobjectInitialize();
}

// Copies the scalar fields always; on a deep clone it also makes new copies of the owned links
// only, parented to the target, while input and INOUT destination links are never copied.
void XIO::XobjectClone (XBaseObject* target, bool deep)
{
    XComponent::XobjectClone (target, deep);
    auto* point = dynamic_cast<XIO*> (target);
    if (point == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XIO::XobjectClone: Invalid object type!");
        return;
    }
    point->pointType = pointType;
    point->ioBehavior = ioBehavior;
    point->pointNumber = pointNumber;
    point->label = label;
    point->baseLabel = baseLabel;
    point->groupType = groupType;
    point->groupIndex = groupIndex;
    point->isConnected = isConnected;
    // Cloning a point onto itself stops here, which keeps the loop below from adding to the lists
    // it is reading.
    if (! deep || point == this)
        return;

    // The copies belong to the target point, which becomes their parent.
    for (int list = 0; list < 2; ++list)
    {
        // Pass 0 handles the output links and pass 1 the INOUT source links; ownedAsInOut is set
        // from the pass.
        const auto& source = list == 0 ? outputLinks : inOutSourceLinks;
        auto& destination = list == 0 ? point->outputLinks : point->inOutSourceLinks;
        for (auto* link : source)
        {
            // A link whose copy cannot be created is skipped and leaves no entry in the target's
            // list.
            auto* copy = dynamic_cast<XLink*> (XBaseObject::XcreateObject (XgetLinkObjectID(), point, nullptr));
            if (copy == nullptr)
                continue;
            link->XobjectClone (copy, true);
            // Set after the link's own clone so that the copy is owned by the target and not by
            // this point.
            copy->ownerPoint = point;
            copy->ownedAsInOut = (list == 1);
            destination.add (copy);
        }
    }
}

bool XIO::XloadXMLAttribute (juce::XmlElement* element)
{
    if (element == nullptr)
        return false;
    XComponent::XloadXMLAttribute (element);

    if (element->hasAttribute ("PT"))
    {
        // An out-of-range type is ignored and keeps the current pointType; it is logged unless it
        // equals the fallback 20, so PT="25" is logged while an unreadable value stays silent.
        const auto type = XreadDecimalAttribute (*element, "PT", 20);
        if (type >= 0 && type < C_numIOTypes)
            pointType = type;
        else if (type != 20)
            xlog ("XIO::XloadXMLAttribute: Point type out of range ignored: ", type);
    }
    if (element->hasAttribute ("IO"))
    {
        // Same scheme as PT: values outside input..INOUT keep the current behaviour, and only
        // values other than the fallback 99 are logged.
        const auto behaviour = XreadDecimalAttribute (*element, "IO", 99);
        if (behaviour >= VELMAR_IO_INPUT && behaviour <= VELMAR_IO_INOUT)
            ioBehavior = behaviour;
        else if (behaviour != 99)
            xlog ("XIO::XloadXMLAttribute: Point behaviour out of range ignored: ", behaviour);
    }
    // Unlike PT and IO, these three become 0 when absent, and the labels become empty; this
    // matches XupdateXMLAttribute, which omits zero numbers.
    pointNumber = XreadDecimalAttribute (*element, "NU", 0);
    groupType = XreadDecimalAttribute (*element, "GT", 0);
    groupIndex = XreadDecimalAttribute (*element, "GI", 0);
    label = element->getStringAttribute ("LBL");
    baseLabel = element->getStringAttribute ("BLBL");
    return true;
}

bool XIO::XloadXML (juce::XmlElement* element)
{
    // Attributes must load before the behaviour test below, because XisOutput and XisInOut read
    // the ioBehavior just loaded.
    if (element == nullptr || ! XloadXMLAttribute (element))
        return false;
    // Input points own no links, so there is nothing more to read for them.
    if (! XisOutput() && ! XisInOut())
        return true;
    return XIOLinkReader (*this).XreadLinks (*element);
}

bool XIO::XupdateXML (juce::FileOutputStream* stream, bool first, bool second, bool third)
{
    // A point with no element code cannot form a tag name and is refused before anything is
    // written.
    if (XgetElementCode().isEmpty())
    {
        xlog ("XIO::XupdateXML: Point without element name not written, object ID ", objectID);
        return false;
    }
    const auto name = XgetElementName();
    if (! XXMLUtility::XappendText (stream, "\n<" + name))
        return false;
    // Writes the attributes inside the still-open start tag, then the owned links follow as child
    // elements.
    if (! XBaseObject::XupdateXML (stream, first, second, third))
        return false;
    for (auto* link : outputLinks)
        link->XupdateXML (stream, first, second, third);
    for (auto* link : inOutSourceLinks)
        link->XupdateXML (stream, first, second, third);
    // The closing name is the same one used to open, so the behaviour decides both tags.
    return XXMLUtility::XappendText (stream, (xendTagOnNewLine() ? "\n</" : "</") + name + ">");
}

bool XIO::XupdateXMLAttribute (juce::FileOutputStream* stream, bool second, bool third)
{
    if (! XComponent::XupdateXMLAttribute (stream, second, third))
        return false;
    // Zero values are skipped and still count as success; for example, groupType 0 and pointNumber
    // 3 write only NU="3".
    auto number = [stream] (const juce::String& tag, juce::int32 value)
    {
        return value == 0 || XXMLUtility::XappendText (stream, tag + juce::String (value) + C_endQuote);
    };
    // Labels are written only when not empty and are escaped through XconvertTextForXML first.
    if (label.isNotEmpty()
        && ! XXMLUtility::XappendText (stream, C_ioLabelTag + XXMLUtility::XconvertTextForXML (label) + C_endQuote))
        return false;
    if (baseLabel.isNotEmpty()
        && ! XXMLUtility::XappendText (stream, C_ioBaseLabelTag + XXMLUtility::XconvertTextForXML (baseLabel) + C_endQuote))
        return false;
    // The && chain stops at the first failed write, so later attributes are not attempted after an
    // error.
    return number (C_ioGroupTypeTag, groupType) && number (C_ioGroupIndexTag, groupIndex)
        && number (C_ioPointTypeTag, pointType) && number (C_ioInOutTag, ioBehavior)
        && number (C_ioPointNumTag, pointNumber);
}

bool XIO::XloadPropertyAttributes (XPropertyDataList& list, bool editable, bool second)
{
    XComponent::XloadPropertyAttributes (list, editable, second);
    // The editable flag is inverted to give the read-only state of each entry.
    list.XaddPropertyData (VELMAR_PROP_IO_LABEL, ! editable, juce::var (label));
    // Only output points offer the propagate-label entry, and its value starts empty.
    if (XisOutput())
        list.XaddPropertyData (VELMAR_PROP_IO_PROPAGATE_LABEL, ! editable, juce::var (juce::String()));
    return true;
}

bool XIO::XupdatePropertyAttributes (VelmarPropertyID property, juce::var& value)
{
    if (XComponent::XupdatePropertyAttributes (property, value))
        return true;
    // The base class handles every other property first; of the rest, only the two label
    // properties apply here.
    if ((int) property != VELMAR_PROP_IO_LABEL && (int) property != VELMAR_PROP_IO_PROPAGATE_LABEL)
        return false;

    auto name = value.toString();
    juce::String refusal;
    // The same new name is applied locally for the plain label property and spread along the
    // connections for the propagate one.
    const bool propagate = (int) property == VELMAR_PROP_IO_PROPAGATE_LABEL;
    // The check runs before any change, so a refused name leaves the label untouched and shows the
    // refusal text to the user.
    if (! XtriggerConnectivityComponentCheckLabelName (propagate, this, this, name, refusal))
    {
        XUserPrompt::XgetInstance().XshowOkCancelNotice (XUserPrompt::XICON_WARNING, XLabelText::get (341), refusal, XLabelText::get (79),
                                                          XLabelText::get (80));
        return false;
    }
    // Order matters: the change is applied, then post-processing runs, and only then are the data
    // model and parent told of the change.
    XtriggerConnectivityComponentLabelChange (propagate, this, this, false, name);
    XtriggerConnectivityComponentPostLabelChangeProcessing (propagate, this, this, name);
    XComponent::XtriggerSizableComponentDataModelUpdatedCallback();
    XpropagateParentModifiedState (true);
    return true;
}

bool XIO::XprintDXF (juce::FileOutputStream* stream, juce::Point<int>* position, juce::Point<int>* size,
                     juce::uint32& handle)
{
    // The label is drawn first and then each owned link; the first failure stops the output. The
    // colour argument is not used by XprintDXFAttribute.
    if (! XprintDXFAttribute (stream, position, size, handle, 0xFF000000u))
        return false;
    for (auto* link : outputLinks)
        if (! link->XprintDXF (stream, position, size, handle))
            return false;
    for (auto* link : inOutSourceLinks)
        if (! link->XprintDXF (stream, position, size, handle))
            return false;
    return true;
}

bool XIO::XprintDXFAttribute (juce::FileOutputStream* stream, juce::Point<int>* position, juce::Point<int>* size,
                              juce::uint32& handle, juce::uint32)
{
    // Refuses to draw when position or size is missing, since both are read below.
    if (position == nullptr || size == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XIO::XprintDXFAttribute: null position");
        return false;
    }
    const auto text = XgetDisplayLabel();
    // Output labels are right-aligned to the left of the point; for example, position (100,50) and
    // size.x 40 place the text at (58,49). Input labels start 15 units to the right.
    if (XisOutput())
        XDxfDocWriter::XwriteString (stream, handle, text, { position->x - 2 - size->x, position->y - 1 }, size->x, 6,
                                     5.0f, VELMAR_DXF_MIDDLE_RIGHT, labelColour);
    else
        XDxfDocWriter::XwriteString (stream, handle, text, { position->x + 15, position->y - 1 }, size->x, 6, 5.0f,
                                     VELMAR_DXF_MIDDLE_LEFT, labelColour);
    return true;
}

void XIO::XfillBOMList (XBOMData* row, bool add, bool& taken, juce::Array<XBOMData*>& rows,
                        bool, int& itemNumber, int& subNumber)
{
    // When add is set, rows are created here, so a row passed in at the same time is refused.
    if (row != nullptr && add)
    {
        XLogger::Xlog (XLOG_ERROR, "XIO::XfillBOMList: bomData should be null");
        return;
    }
    // The text uses a 1-based number, so point 0 of type 0 reads "Input 1(Audio)"; an out-of-range
    // type leaves the brackets empty.
    const auto text = "Input " + juce::String (pointNumber + 1) + "("
                    + ((pointType >= 0 && pointType < C_numIOTypes) ? C_IOTypeName[pointType] : juce::String()) + ")";
    // Rows made here belong to the caller's list once a link appended them.
    auto fill = [&] (XLink* link)
    {
        XBOMData* target = row;
        // A fresh row is freed on leaving the lambda unless the link appended it to rows, in which
        // case release hands it over to the list.
        std::unique_ptr<XBOMData> fresh;
        if (add)
        {
            fresh = std::make_unique<XBOMData>();
            target = fresh.get();
        }
        if (target == nullptr)
            return;
        target->connectionText = text;
        bool appended = false;
        link->XfillBOMList (target, add, appended, rows, false, itemNumber, subNumber);
        if (appended)
            fresh.release();
        // With add cleared, the caller's row is always counted as taken; otherwise only a row that
        // a link appended counts.
        taken = taken || appended || ! add;
    };
    // Only links ending at this point (the input and the INOUT destination links) add rows.
    if (inputLink != nullptr)
        fill (inputLink);
    for (auto* link : inOutDestLinks)
        fill (link);
}

bool XIO::XpropagateChildModifiedState (bool newState)
{
    // Returns true when this point or any owned link changed state.
    bool changed = false;
    if (modified != newState)
    {
        modified = newState;
        changed = true;
    }
    // A change message goes out whenever the state is modified, even when it was already modified
    // before.
    if (modified)
        xsendChangeMessage();
    for (auto* link : outputLinks)
        changed = link->XpropagateChildModifiedState (newState) || changed;
    for (auto* link : inOutSourceLinks)
        changed = link->XpropagateChildModifiedState (newState) || changed;
    return changed;
}

bool XIO::XtriggerConnectivityComponentCheckLabelName (bool propagate, XComponent* origin, XComponent* source,
                                                       juce::String& name, juce::String& refusal)
{
    // A non-null origin requires the parent's approval, and a point without a parent refuses the
    // name.
    if (origin != nullptr)
    {
        auto* up = XgetParentComponent();
        if (up == nullptr || ! up->XtriggerConnectivityComponentCheckLabelName (propagate, origin, source, name, refusal))
            return false;
    }
    if (! propagate)
        return true;
    if (XisOutput())
        for (auto* link : juce::Array<XLink*> (outputLinks))
            if (! link->XtriggerConnectivityComponentCheckLabelName (propagate, this, source, name, refusal))
                return false;
    return true;
}

bool XIO::XtriggerConnectivityComponentLabelChange (bool propagate, XComponent* origin, XComponent* source,
                                                    bool flag, juce::String& name)
{
    // A blank or whitespace-only name is stored as an empty label, while any other name is stored
    // untrimmed.
    label = name.trim().isEmpty() ? juce::String() : name;
    if (! propagate)
        return true;
    // Inputs pass the change up to their parent component and return its result; outputs pass it
    // down each output link; INOUT points only store it.
    if (XisInput())
    {
        auto* up = XgetParentComponent();
        if (up == nullptr)
            return false;
        return up->XtriggerConnectivityComponentLabelChange (true, origin, source, flag, name);
    }
    if (XisOutput())
        for (auto* link : juce::Array<XLink*> (outputLinks))
            if (! link->XtriggerConnectivityComponentLabelChange (true, this, source, flag, name))
                return false;
    return true;
}

bool XIO::XtriggerConnectivityComponentPostLabelChangeProcessing (bool propagate, XComponent* origin,
                                                                  XComponent* source, juce::String& name)
{
    // Unlike the label check, a missing parent is not a failure here; only a parent that declines
    // stops the processing.
    if (origin != nullptr)
        if (auto* up = XgetParentComponent())
            if (! up->XtriggerConnectivityComponentPostLabelChangeProcessing (propagate, origin, source, name))
                return false;
    if (! propagate)
        return true;
    if (XisOutput())
        for (auto* link : juce::Array<XLink*> (outputLinks))
            if (! link->XtriggerConnectivityComponentPostLabelChangeProcessing (propagate, this, source, name))
                return false;
    return true;
}

// Resolved through the parent chain each time; a point without a parent has no container.
XComponent* XIO::XgetContainerComponent()
{
    if (auto* up = XgetParentComponent())
        return up->XgetContainerComponent();
    return nullptr;
}

void XIO::XupdateParentContainer (XComponent* newContainer)
{
    // Only owned links receive the new container; links ending here belong to other points.
    container = newContainer;
    for (auto* link : outputLinks)
        link->XupdateParentContainer (newContainer);
    for (auto* link : inOutSourceLinks)
        link->XupdateParentContainer (newContainer);
}

// ---- links at the point ----

bool XIO::xcheckLink (XComponent* link, const char* operation, XLink*& result)
{
    // The operation name in the log tells which add or remove call was given something that is not
    // a link.
    result = dynamic_cast<XLink*> (link);
    if (result == nullptr)
        XLogger::Xlog (XLOG_ERROR, juce::String (operation) + ": Not a link object, point: " + juce::String (pointNumber));
    return result != nullptr;
}

bool XIO::xowns (const XLink* link, bool inOut) const
{
    // Both the owner and the role must match, so a link owned as an output does not count as owned
    // as INOUT.
    return link->ownerPoint == this && link->ownedAsInOut == inOut;
}

bool XIO::xholdsAsInOutDestination (const XLink* link) const
{
    return link->attachedDestPoint == this && link->attachedAsInOutDest;
}

void XIO::xrecordUndo (int action, XLink* link)
{
    // No undo is recorded without an undoable container or while it is loading, so reading a file
    // adds nothing to the buffer.
    auto* undoable = dynamic_cast<XUndoableContainer*> (XgetContainerComponent());
    if (undoable == nullptr || undoable->XisLoading())
        return;
    undoable->XpushUndoBufferStart();
    undoable->XpushUndoBuffer ((VelmarUndoActionType) action, link);
}

void XIO::xupdateConnected()
{
    // Connected while any of the four link roles holds at least one link.
    isConnected = ! inOutSourceLinks.isEmpty() || ! inOutDestLinks.isEmpty() || inputLink != nullptr
               || ! outputLinks.isEmpty();
}

bool XIO::XaddOutputLink (XComponent* object)
{
    XLink* link = nullptr;
    if (! xcheckLink (object, "XIO::XaddOutputLink", link))
        return false;
    if (! XisOutput())
    {
        xlog ("XIO::XaddOutputLink: Wrong point type cannot add output to input point: ", pointNumber);
        return false;
    }
    // Adding a link already owned as an output is a no-op that succeeds and records nothing.
    if (xowns (link, false))
        return true;
    // The undo entry is pushed before the link moves, while the link still shows its previous
    // owner.
    xrecordUndo (UNDO_ADD, link);
    // A link owned by another point leaves both of that point's owned lists, and that point's
    // connected state is refreshed.
    if (link->ownerPoint != nullptr && link->ownerPoint != this)
    {
        link->ownerPoint->outputLinks.removeAllInstancesOf (link);
        link->ownerPoint->inOutSourceLinks.removeAllInstancesOf (link);
        link->ownerPoint->xupdateConnected();
    }
    outputLinks.add (link);
    link->ownerPoint = this;
    link->ownedAsInOut = false;
    // Set directly, since the list has just become non-empty.
    isConnected = true;
    return true;
}

bool XIO::XaddInOutSourceLink (XComponent* object)
{
    XLink* link = nullptr;
    if (! xcheckLink (object, "XIO::XaddInOutSourceLink", link))
        return false;
    if (! XisInOut())
    {
        xlog ("XIO::XaddInOutSourceLink: Wrong point type cannot add INOUT link to point: ", pointNumber);
        return false;
    }
    // Mirrors XaddOutputLink for the INOUT source role: already owned as INOUT succeeds, and a
    // link from another point is taken over.
    if (xowns (link, true))
        return true;
    xrecordUndo (UNDO_ADD, link);
    if (link->ownerPoint != nullptr && link->ownerPoint != this)
    {
        link->ownerPoint->outputLinks.removeAllInstancesOf (link);
        link->ownerPoint->inOutSourceLinks.removeAllInstancesOf (link);
        link->ownerPoint->xupdateConnected();
    }
    inOutSourceLinks.add (link);
    link->ownerPoint = this;
    link->ownedAsInOut = true;
    isConnected = true;
    return true;
}

namespace
{
    // Takes a link off the destination reference it is attached to, without any record.
    void xdetachDestination (XLink* link);
}

bool XIO::XaddInputLink (XComponent* object)
{
    XLink* link = nullptr;
    if (! xcheckLink (object, "XIO::XaddInputLink", link))
        return false;
    if (! XisInput() && ! XisInOut())
    {
        xlog ("XIO::XaddInputLink: Wrong point type cannot add input link pointer to point: ", pointNumber);
        return false;
    }
    // A point holds one input link: the same link again succeeds, while a different one is refused
    // until the first is removed.
    if (inputLink == link)
        return true;
    if (inputLink != nullptr)
    {
        xlog ("XIO::XaddInputLink: Input alrady connected, cannot add link: ", pointNumber);
        return false;
    }
    // A link attached to another destination is first taken off it; no undo entry is recorded for
    // destination changes.
    if (link->attachedDestPoint != nullptr)
        xdetachDestination (link);
    inputLink = link;
    link->attachedDestPoint = this;
    link->attachedAsInOutDest = false;
    isConnected = true;
    return true;
}

bool XIO::XaddInOutDestLink (XComponent* object)
{
    XLink* link = nullptr;
    if (! xcheckLink (object, "XIO::XaddInOutDestLink", link))
        return false;
    if (! XisInOut())
    {
        xlog ("XIO::XaddInOutDestLink: Wrong point type cannot add INOUT link to point: ", pointNumber);
        return false;
    }
    // INOUT points accept many destination links; one already attached here in this role is a
    // no-op.
    if (xholdsAsInOutDestination (link))
        return true;
    if (link->attachedDestPoint != nullptr)
        xdetachDestination (link);
    inOutDestLinks.add (link);
    link->attachedDestPoint = this;
    link->attachedAsInOutDest = true;
    isConnected = true;
    return true;
}

namespace
{
    void xdetachDestination (XLink* link)
    {
        // Works through the link's reported destination and then recomputes isConnected with the
        // same rule as xupdateConnected.
        auto* point = link->XgetAttachedDestinationPoint();
        if (point == nullptr)
            return;
        if (point->inputLink == link)
            point->inputLink = nullptr;
        point->inOutDestLinks.removeAllInstancesOf (link);
        point->isConnected = ! point->inOutSourceLinks.isEmpty() || ! point->inOutDestLinks.isEmpty()
                          || point->inputLink != nullptr || ! point->outputLinks.isEmpty();
    }
}

bool XIO::XremoveOutputLink (XComponent* object)
{
    XLink* link = nullptr;
    if (! xcheckLink (object, "XIO::XremoveOutputLink", link))
        return false;
    if (! XisOutput())
    {
        xlog ("XIO::XremoveOutputLink: Wrong point type cannot remote output to input point: ", pointNumber);
        return false;
    }
    // Only a link this point owns as an output can be removed; anything else is logged and
    // refused.
    if (! xowns (link, false))
    {
        xlog ("XIO::XremoveOutputLink: Cannot remove output link for point: ", pointNumber);
        return false;
    }
    xrecordUndo (UNDO_DELETE, link);
    // The link is released here but not deleted.
    link->ownerPoint = nullptr;
    // While XdisconnectComponent runs, the list is left alone because that method empties it once
    // at the end.
    if (! clearingAllLinks)
    {
        outputLinks.removeAllInstancesOf (link);
        xupdateConnected();
    }
    return true;
}

bool XIO::XremoveInputLink (XComponent* object)
{
    XLink* link = nullptr;
    if (! xcheckLink (object, "XIO::XremoveInputLink", link))
        return false;
    if (! XisInput() && ! XisInOut())
    {
        xlog ("XIO::XremoveInputLink: Wrong point type cannot remove input to output point: ", pointNumber);
        return false;
    }
    if (inputLink != link)
    {
        xlog ("XIO::XremoveInputLink: Cannot remove input link for point : ", pointNumber);
        return false;
    }
    // No undo entry is recorded; the link forgets this point only if it still names it as
    // destination.
    inputLink = nullptr;
    if (link->attachedDestPoint == this)
        link->attachedDestPoint = nullptr;
    xupdateConnected();
    return true;
}

bool XIO::XremoveInOutSourceLink (XComponent* object)
{
    XLink* link = nullptr;
    if (! xcheckLink (object, "XIO::XremoveInOutSourceLink", link))
        return false;
    if (! XisInOut())
    {
        xlog ("XIO::XremoveInOutSourceLink: Wrong point type cannot remote output to input point: ", pointNumber);
        return false;
    }
    // Same rules as XremoveOutputLink, applied to the INOUT source role.
    if (! xowns (link, true))
    {
        xlog ("XIO::XremoveInOutSourceLink: Cannot remove output link for point: ", pointNumber);
        return false;
    }
    xrecordUndo (UNDO_DELETE, link);
    link->ownerPoint = nullptr;
    if (! clearingAllLinks)
    {
        inOutSourceLinks.removeAllInstancesOf (link);
        xupdateConnected();
    }
    return true;
}

bool XIO::XremoveInOutDestLink (XComponent* object)
{
    XLink* link = nullptr;
    if (! xcheckLink (object, "XIO::XremoveInOutDestLink", link))
        return false;
    if (! XisInOut())
    {
        xlog ("XIO::XremoveInOutDestLink: Wrong point type cannot remote output to input point: ", pointNumber);
        return false;
    }
    // Only a link attached here as an INOUT destination qualifies, not the single input link.
    if (! xholdsAsInOutDestination (link))
    {
        xlog ("XIO::XremoveInOutDestLink: Cannot remove output link for point: ", pointNumber);
        return false;
    }
    link->attachedDestPoint = nullptr;
    if (! clearingAllLinks)
    {
        inOutDestLinks.removeAllInstancesOf (link);
        xupdateConnected();
    }
    return true;
}

void XIO::xdisconnectAndDelete (const juce::Array<XLink*>& links)
{
    for (auto* link : links)
    {
        // Each link first disconnects itself from both of its ends; links kept by the undo buffer
        // survive deletion.
        link->XdisconnectComponent();
        if (! link->keptForUndo)
            delete link;
    }
}

void XIO::XdisconnectComponent()
{
    // Every link once, also one that sits on two of the lists (a link from the point to itself).
    juce::Array<XLink*> links;
    std::unordered_set<XLink*> taken;
    auto take = [&links, &taken] (XLink* link)
    {
        if (taken.insert (link).second)
            links.add (link);
    };
    // Owned links are gathered first, then those ending here; the set keeps a link from being
    // handled twice.
    for (const auto* list : { &outputLinks, &inOutSourceLinks })
        for (auto* link : *list)
            take (link);
    if (inputLink != nullptr)
        take (inputLink);
    for (auto* link : inOutDestLinks)
        take (link);

    // Each link takes itself off this point; the lists are emptied once at the end instead.
    clearingAllLinks = true;
    xdisconnectAndDelete (links);
    // The flag is reset before the lists are cleared, so later remove calls edit the lists again.
    clearingAllLinks = false;
    outputLinks.clear();
    inOutSourceLinks.clear();
    inputLink = nullptr;
    inOutDestLinks.clear();
    // Leaves isConnected false, since all four roles are now empty.
    xupdateConnected();
}

XBaseObject* XIO::XcreateNewOutputLink (juce::uint16 sourceID, int sourceNumber, juce::uint16 destID, int destNumber)
{
    // Link creation goes through XIOLinkMaker; only the link kind differs from
    // XcreateNewInputAndOutputSourceLink.
    return XIOLinkMaker (*this).XcreateLink (VELMAR_LINK_OUTPUT, sourceID, sourceNumber, destID, destNumber);
}

XBaseObject* XIO::XcreateNewInputAndOutputSourceLink (juce::uint16 sourceID, int sourceNumber, juce::uint16 destID,
                                                      int destNumber)
{
    return XIOLinkMaker (*this).XcreateLink (VELMAR_LINK_INOUT, sourceID, sourceNumber, destID, destNumber);
}

bool XIO::XreConnectIOLinks()
{
    // Input points own no links, so there is nothing to reconnect.
    if (XisInput())
        return true;
    bool ok = true;
    for (const auto* list : { &outputLinks, &inOutSourceLinks })
    {
        // Iterates a snapshot in case reconnecting alters the list; a failure is logged with its
        // index in that list, which restarts at 0 for the INOUT list, and the loop goes on.
        const auto snapshot = *list;
        for (int i = 0; i < snapshot.size(); ++i)
            if (! snapshot.getUnchecked (i)->XreConnectLinks())
            {
                xlog ("XIO::XreConnectIOLinks: Error reconnecting output link number:", i);
                ok = false;
            }
    }
    return ok;
}

bool XIO::XreConnectIOLinksFromPastedObjects (XIO* copied, juce::Array<juce::uint16>& oldIDs,
                                              juce::Array<juce::uint16>& newIDs, int dx, int dy)
{
    // Pasted-object relinking goes through XIOLinkMaker, with the old-to-new ID lists and the
    // paste offset.
    return XIOLinkMaker (*this).XrelinkPasted (copied, oldIDs, newIDs, dx, dy);
}

void XIO::XsetPointIndex (int number)
{
    // Setting the same number does nothing and sends no messages.
    if (number == pointNumber)
        return;
    pointNumber = number;
    // Links ending here take the number as destInIndex, and owned links take it as sourceOutIndex;
    // only links whose field changes send a change message, so moving from 2 to 5 updates and
    // notifies a link whose index was 2.
    auto setIndex = [number] (XLink* link, bool destination)
    {
        auto& field = destination ? link->destInIndex : link->sourceOutIndex;
        if (field == number)
            return;
        field = number;
        link->sendChangeMessage();
    };
    if (inputLink != nullptr)
        setIndex (inputLink, true);
    for (auto* link : inOutDestLinks)
        setIndex (link, true);
    for (auto* link : inOutSourceLinks)
        setIndex (link, false);
    for (auto* link : outputLinks)
        setIndex (link, false);
}

namespace
{
    // The four ends of a link, which decide whether two links are the same wire.
    struct XLinkEnds
    {
        juce::uint16 sourceID, destID;
        juce::int32 sourceIndex, destIndex;

        bool operator== (const XLinkEnds& other) const
        {
            return sourceID == other.sourceID && destID == other.destID && sourceIndex == other.sourceIndex
                && destIndex == other.destIndex;
        }
    };

    struct XLinkEndsHash
    {
        size_t operator() (const XLinkEnds& e) const
        {
            // The IDs are packed into one value and the indices into another; for example,
            // sourceID 3 and destID 7 give 0x30007. The IDs are multiplied by a large odd constant
            // before the XOR to spread them.
            const auto ids = ((juce::uint64) e.sourceID << 16) | e.destID;
            const auto indices = ((juce::uint64) (juce::uint32) e.sourceIndex << 32) | (juce::uint32) e.destIndex;
            return std::hash<juce::uint64>() (indices ^ (ids * 0x9E3779B97F4A7C15ull));
        }
    };
}

int XIO::XremoveDuplicateOutputLinks()
{
    // A set of the ends seen so far keeps the first link of each wire, in one pass.
    juce::Array<XLink*> kept, duplicates;
    // Reserving for the full list avoids rehashing during the single pass.
    std::unordered_set<XLinkEnds, XLinkEndsHash> seen;
    seen.reserve ((size_t) outputLinks.size());
    for (auto* link : outputLinks)
    {
        const bool duplicate = ! seen.insert ({ link->sourceCompID, link->destCompID, link->sourceOutIndex,
                                                link->destInIndex }).second;
        (duplicate ? duplicates : kept).add (link);
    }
    // Kept links stay in their original order, each being the first of its wire.
    outputLinks = kept;
    // Duplicates are deleted directly with no undo entry, one log line each; for example, three
    // links with the same ends leave one and return 2.
    for (auto* link : duplicates)
    {
        XLogger::Xlog (XLOG_ERROR, "XIO::XremoveDuplicateOutputLinks: Detected duplicate links! Removing duplicates");
        link->ownerPoint = nullptr;
        delete link;
    }
    xupdateConnected();
    return duplicates.size();
}

void XIO::XaddIOListener (XIOListener* listener)
{
    // Null listeners are never stored.
    if (listener != nullptr)
        ioListeners.add (listener);
}

void XIO::XremoveIOListener (XIOListener* listener)
{
    ioListeners.remove (listener);
}
