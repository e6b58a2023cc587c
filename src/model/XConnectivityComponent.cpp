/*
 * Manages a component's owned input and output points. Loading comes in two layouts: in the older
 * one, IN and OUT children fill points prebuilt from the definition; in the current one, each
 * child named in the allowed-IO lists creates its own point. Points are then written, drawn,
 * listed and walked in list order. Load runs attributes and container content first, then points,
 * then removes duplicate output links and renumbers Dante channels. Most walks stop at
 * C_maxPointsPerList entries and skip null entries, and label passes may hop to a paired output
 * point found by matching type, group and number.
 */
#include "model/XConnectivityComponent.h"
#include "model/XIOKinds.h"
#include "model/XNetworkAudioPoint.h"
#include "model/XLink.h"
#include "containers/XUndoableContainer.h"
#include "definitions/XConnectivityObjectDefinition.h"
#include "foundation/XLogger.h"
#include "foundation/XXMLUtility.h"

const juce::String XConnectivityComponent::C_numInIOTag (" NUM_IN_IO=\"");
const juce::String XConnectivityComponent::C_numOutIOTag (" NUM_OUT_IO=\"");
const juce::String XConnectivityComponent::C_chOffsetDoneTag (" CH_OFFSET_DONE=\"");
const juce::String XConnectivityComponent::C_inOffsetTag (" IN_OFFSET=\"");
const juce::String XConnectivityComponent::C_outOffsetTag (" OUT_OFFSET=\"");

namespace
{
    // Number of entries the walks visit: the list size capped at C_maxPointsPerList, so an
    // overlong list is written, drawn and walked only up to that cap.
    int xlimit (const juce::Array<XIO*>& list)
    {
        return juce::jmin (list.size(), XIO::C_maxPointsPerList);
    }
}

XConnectivityComponent::~XConnectivityComponent()
{
    xdeleteAllPoints();
}

void XConnectivityComponent::xdeleteAllPoints()
{
    // Each point's destructor takes its links off their other ends.
    auto inputs = inputPoints;
    auto outputs = outputPoints;
    // Both lists are emptied before any delete, so while a point is destroyed neither list still
    // holds it or a sibling already freed; the local copies keep the pointers to delete.
    inputPoints.clearQuick();
    outputPoints.clearQuick();
    for (auto* point : inputs)
        delete point;
    for (auto* point : outputs)
        delete point;
}

void XConnectivityComponent::XobjectInitialize()
{
    chOffsetDone = false;
    inOffset = 0;
    outOffset = 0;
    numInputs = 0;
    numOutputs = 0;
    // Points are freed after the counts are reset and before the named-component base resets its
    // own state; the clear() calls after it also release the arrays' storage.
    xdeleteAllPoints();
    inputPoints.clear();
    outputPoints.clear();
    // The allowed-IO pointers are only dropped here; nothing in this class deletes them, and
    // clones share the same arrays.
    allowedInputIO = nullptr;
    allowedOutputIO = nullptr;
    allowedInputOutputIO = nullptr;
    allowedIOCount = 0;
    XNamedComponent::XobjectInitialize();
}

void XConnectivityComponent::XobjectClone (XBaseObject* target, bool flag)
{
    XNamedComponent::XobjectClone (target, flag);
    auto* other = dynamic_cast<XConnectivityComponent*> (target);
    if (other == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XConnectivityComponent::XobjectClone: Invalid object type!");
        return;
    }
    // Cloning into itself stops after the base clone, since rebuilding the target's points would
    // act on the source's own lists.
    if (other == this)
        return;
    // The target takes the same allowed-IO arrays and counts and then rebuilds its points; each
    // point is then cloned into the target's point at the same index, as far as both lists reach.
    other->allowedInputIO = allowedInputIO;
    other->allowedOutputIO = allowedOutputIO;
    other->allowedInputOutputIO = allowedInputOutputIO;
    other->allowedIOCount = allowedIOCount;
    other->numInputs = numInputs;
    other->numOutputs = numOutputs;
    other->chOffsetDone = chOffsetDone;
    other->XreConstructIOPointsFromDefinition();

    // Input points are bounded by numInputs and both list sizes; a null on either side skips that
    // index.
    for (int i = 0; i < numInputs && i < inputPoints.size() && i < other->inputPoints.size(); ++i)
        if (auto* mine = inputPoints.getUnchecked (i))
            if (auto* theirs = other->inputPoints.getUnchecked (i))
                mine->XobjectClone (theirs, flag);
    for (int i = 0; i < outputPoints.size(); ++i)
        if (i < other->outputPoints.size())
            if (auto* mine = outputPoints.getUnchecked (i))
                if (auto* theirs = other->outputPoints.getUnchecked (i))
                    mine->XobjectClone (theirs, flag);
}

bool XConnectivityComponent::XloadXMLAttribute (juce::XmlElement* element)
{
    if (element == nullptr)
        return false;
    XNamedComponent::XloadXMLAttribute (element);
    // Missing attributes read as 0, and CH_OFFSET_DONE is set only by the exact text TRUE,
    // mirroring the writer, which leaves out zeros and a false flag.
    numInputs = XreadDecimalAttribute (*element, "NUM_IN_IO", 0);
    numOutputs = XreadDecimalAttribute (*element, "NUM_OUT_IO", 0);
    inOffset = XreadDecimalAttribute (*element, "IN_OFFSET", 0);
    outOffset = XreadDecimalAttribute (*element, "OUT_OFFSET", 0);
    chOffsetDone = element->getStringAttribute ("CH_OFFSET_DONE") == "TRUE";
    return true;
}

bool XConnectivityComponent::XupdateXMLAttribute (juce::FileOutputStream* stream, bool second, bool third)
{
    if (! XNamedComponent::XupdateXMLAttribute (stream, second, third))
        return false;
    // Zero values are left out; since the reader defaults each to 0, a saved-and-reloaded zero
    // comes back the same. The && chain stops at the first failed write and reports false.
    auto number = [stream] (const juce::String& tag, juce::int32 value)
    {
        return value == 0 || XXMLUtility::XappendText (stream, tag + juce::String (value) + C_endQuote);
    };
    return number (C_numInIOTag, numInputs) && number (C_numOutIOTag, numOutputs)
        && (! chOffsetDone || XXMLUtility::XappendText (stream, C_chOffsetDoneTag + "TRUE" + C_endQuote))
        && number (C_inOffsetTag, inOffset) && number (C_outOffsetTag, outOffset);
}

// Fills points already in list, in order, from the children whose tag equals tag ignoring case,
// then checks that exactly count such children were seen. Example: count 4 with three IN children
// loads three points and fails with "4 vs 3"; a fifth child when only four points exist fails at
// point #4.
bool XConnectivityComponent::xloadOlderForm (juce::XmlElement* element, const char* tag, juce::Array<XIO*>& list,
                                             juce::int32 count, const char* pointMessage, const char* countMessage)
{
    int i = 0;
    for (auto* child : element->getChildIterator())
    {
        if (! child->getTagName().equalsIgnoreCase (tag))
            continue;
        auto* point = i < list.size() ? list.getUnchecked (i) : nullptr;
        if (point == nullptr || ! point->XloadXML (child))
        {
            XLogger::Xlog (XLOG_ERROR, juce::String (pointMessage) + juce::String (i));
            return false;
        }
        // The index is the position among matching children, not a value read from the file.
        point->XsetPointIndex (i);
        ++i;
    }
    if (count != i)
    {
        XLogger::Xlog (XLOG_ERROR, juce::String (countMessage) + juce::String (count) + " vs " + juce::String (i));
        return false;
    }
    return true;
}

// Current layout: the points the kind's initialisation built are disconnected and deleted, and one
// point is created per accepted child.
bool XConnectivityComponent::xloadCurrentForm (juce::XmlElement* element)
{
    // Points that the kind's initialisation built are replaced by the file's.
    for (auto* point : inputPoints)
        if (point != nullptr)
            point->XdisconnectComponent();
    for (auto* point : outputPoints)
        if (point != nullptr)
            point->XdisconnectComponent();
    xdeleteAllPoints();
    numInputs = 0;
    numOutputs = 0;

    for (auto* child : element->getChildIterator())
    {
        // Without all three allowed-IO lists and a positive count every child is skipped, so the
        // load succeeds with no points.
        if (allowedIOCount <= 0 || allowedInputIO == nullptr || allowedOutputIO == nullptr
            || allowedInputOutputIO == nullptr)
            continue;
        const auto tag = child->getTagName();
        int side = -1;   // 0 input, 1 output
        // The first index whose names match decides, and at each index the input and in/out names
        // are checked before the output name, so a tag in both lists becomes an input.
        for (int i = 0; i < allowedIOCount && side < 0; ++i)
        {
            if (tag == allowedInputIO[i] || tag == allowedInputOutputIO[i])
                side = 0;
            else if (tag == allowedOutputIO[i])
                side = 1;
        }
        // Children of other tags, without DEF_ID, or with VELMAR_NO_OBJECT_ID are skipped quietly;
        // a DEF_ID that is not a point object ID refuses the whole load.
        if (side < 0 || ! child->hasAttribute ("DEF_ID"))
            continue;
        const auto id = (VelmarObjectID) XreadDecimalAttribute (*child, "DEF_ID", 0);
        if (id == VELMAR_NO_OBJECT_ID)
            continue;
        if (! XIO::XisPointObjectID (id))
        {
            XLogger::Xlog (XLOG_ERROR, "XConnectivityComponent::XloadXML: Not a point object ID " + juce::String (id)
                                           + " in element " + tag);
            return false;
        }

        auto& list = side == 0 ? inputPoints : outputPoints;
        // A list already at C_maxPointsPerList refuses the load instead of dropping the extra
        // point.
        if (list.size() >= XIO::C_maxPointsPerList)
        {
            XLogger::Xlog (XLOG_ERROR, juce::String ("XConnectivityComponent::XloadXML: More than 256 ")
                                           + (side == 0 ? "input" : "output") + " points, load refused");
            return false;
        }

        // The unique_ptr deletes the new object if it is not an XIO or fails to load; ownership
        // passes to the list only after both checks.
        std::unique_ptr<XBaseObject> object (XBaseObject::XcreateObject (id, this, nullptr));
        auto* point = dynamic_cast<XIO*> (object.get());
        if (point == nullptr || ! point->XloadXML (child))
            return false;
        object.release();
        list.add (point);
        // numInputs and numOutputs end equal to the points actually added.
        ++(side == 0 ? numInputs : numOutputs);
    }
    return true;
}

bool XConnectivityComponent::XloadXML (juce::XmlElement* element)
{
    if (element == nullptr)
        return false;

    bool ok = false;
    {
        // The loading scope wraps only the attribute and container loading; it gets null when this
        // object is not an XUndoableContainer, and it ends before the points are loaded.
        const XUndoableContainer::ScopedLoading scope (dynamic_cast<XUndoableContainer*> (this));
        ok = XloadXMLAttribute (element);
        if (ok)
            if (auto* containerPart = dynamic_cast<XBaseContainer*> (this))
                ok = containerPart->XloadContainerXML (element);
    }
    if (! ok)
        return false;

    // Any IN or OUT child, compared ignoring case, marks the older layout.
    bool older = false;
    for (auto* child : element->getChildIterator())
        if (child->getTagName().equalsIgnoreCase ("IN") || child->getTagName().equalsIgnoreCase ("OUT"))
            older = true;

    if (older)
    {
        // The older layout only fills existing points, so they are first built from the
        // definition.
        XreConstructIOPointsFromDefinition();
        if (! xloadOlderForm (element, "IN", inputPoints, numInputs,
                              "XConnectivityComponent::XloadXML: Error loading OLD Input point #",
                              "XConnectivityComponent::XloadXML: Number of IO IN points not match with definition ")
            || ! xloadOlderForm (element, "OUT", outputPoints, numOutputs,
                                 "XConnectivityComponent::XloadXML: Error loading OLD Output point #",
                                 "XConnectivityComponent::XloadXML: Number of IO OUT points not match with definition "))
            return false;
    }
    else if (! xloadCurrentForm (element))
    {
        return false;
    }

    // Only the first numOutputs output points have duplicate links removed.
    for (int i = 0; i < numOutputs && i < outputPoints.size(); ++i)
        if (auto* point = outputPoints.getUnchecked (i))
            point->XremoveDuplicateOutputLinks();
    xrenumberDanteChannels();
    // Without CH_OFFSET_DONE the points are rebuilt from the definition after loading; the
    // rebuild's result does not change the returned value.
    if (! chOffsetDone)
        XreConstructIOPointsFromDefinition();
    return true;
}

// Each list counts from 0, and only network audio points take a number; other points are passed
// over without using one, and a null entry ends that list. Example: inputs [plain, network audio,
// plain, network audio] get danteIndex 0 and 1.
void XConnectivityComponent::xrenumberDanteChannels()
{
    for (auto* list : { &inputPoints, &outputPoints })
    {
        const int count = list == &inputPoints ? numInputs : numOutputs;
        int channel = 0;
        for (int i = 0; i < count && i < list->size(); ++i)
        {
            auto* point = list->getUnchecked (i);
            if (point == nullptr)
                break;
            if (auto* dante = dynamic_cast<XNetworkAudioPoint*> (point))
                dante->danteIndex = channel++;
        }
    }
}

// Writes the base data, then the container part when this is also an XBaseContainer, then each
// non-null input point before each non-null output point; the points' own write results do not
// change the returned value.
bool XConnectivityComponent::XupdateXML (juce::FileOutputStream* stream, bool first, bool second, bool third)
{
    if (! XBaseObject::XupdateXML (stream, first, second, third))
        return false;
    if (auto* containerPart = dynamic_cast<XBaseContainer*> (this))
        if (! containerPart->XupdateContainerXML (stream, first, second, third))
            return false;
    for (int i = 0; i < xlimit (inputPoints); ++i)
        if (auto* point = inputPoints.getUnchecked (i))
            point->XupdateXML (stream, first, second, third);
    for (int i = 0; i < xlimit (outputPoints); ++i)
        if (auto* point = outputPoints.getUnchecked (i))
            point->XupdateXML (stream, first, second, third);
    return true;
}

bool XConnectivityComponent::XprintDXF (juce::FileOutputStream* stream, juce::Point<int>* origin,
                                        juce::Point<int>* size, juce::uint32& handle)
{
    if (origin == nullptr)
        return false;
    if (! XprintDXFAttribute (stream, origin, size, handle, 0xFF000000u))
        return false;
    // Container children are printed only when childrenDrawn is set.
    if (auto* containerPart = dynamic_cast<XBaseContainer*> (this))
        if (containerPart->childrenDrawn && ! containerPart->XprintContainerDXF (stream, origin, size, handle))
            return false;

    // Every pin is given the component's own width and height as its size.
    juce::Point<int> pinSize (width, height);
    for (int side = 0; side < 2; ++side)
    {
        const auto& list = side == 0 ? inputPoints : outputPoints;
        // Inputs start 2 units right of the left edge and outputs 15 left of the right edge; both
        // start 37 below and step down 10 per slot, null slots included. Example: origin (0,0), x
        // 100, y 50, width 80 puts inputs at (102,-87), (102,-97) and outputs at (165,-87).
        juce::Point<int> pin (side == 0 ? origin->x + x + 2 : origin->x + x + width - 15, origin->y - y - 37);
        for (int i = 0; i < xlimit (list); ++i)
        {
            if (auto* point = list.getUnchecked (i))
                if (! point->XprintDXF (stream, &pin, &pinSize, handle))
                    return false;
            pin.y -= 10;
        }
    }
    return true;
}

void XConnectivityComponent::XfillBOMList (XBOMData* row, bool add, bool& taken, juce::Array<XBOMData*>& rows,
                                           bool newItem, int& itemNumber, int& subNumber)
{
    if (row == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XConnectivityComponent::XfillBOMList: null bomData");
        return;
    }
    row->name = name;
    XComponent::XfillBOMList (row, add, taken, rows, newItem, itemNumber, subNumber);
    // connected is passed as both the add and taken flags: input points fill row until one sets
    // it, after which later points receive a null row. If none sets it, the connection text is
    // None; output points are not consulted.
    bool connected = false;
    for (int i = 0; i < xlimit (inputPoints); ++i)
        if (auto* point = inputPoints.getUnchecked (i))
            point->XfillBOMList (connected ? nullptr : row, connected, connected, rows, false, itemNumber, subNumber);
    if (! connected)
        row->connectionText = "None";
}

bool XConnectivityComponent::XpropagateChildModifiedState (bool newState)
{
    bool changed = false;
    if (modified != newState)
    {
        modified = newState;
        changed = true;
    }
    // A change message goes out on every call with true, even when modified was already set.
    if (newState)
        xsendChangeMessage();
    for (auto* list : { &inputPoints, &outputPoints })
        for (int i = 0; i < xlimit (*list); ++i)
            if (auto* point = list->getUnchecked (i))
                changed = point->XpropagateChildModifiedState (newState) || changed;
    return changed;
}

// Returns null unless propagation is asked, the definition is a connectivity definition that
// supports it, and point is an XIO; the second pointer is only excluded from the match, and the
// first matching output in list order wins.
XIO* XConnectivityComponent::xfindPairedOutput (bool propagate, XComponent* point, XComponent* origin) const
{
    if (! propagate)
        return nullptr;
    auto* connectivity = dynamic_cast<XConnectivityObjectDefinition*> (definition);
    if (connectivity == nullptr || ! connectivity->supportsPropagation)
        return nullptr;
    auto* entry = dynamic_cast<XIO*> (point);
    if (entry == nullptr)
        return nullptr;
    for (auto* output : outputPoints)
        if (output != nullptr && output != origin && output->pointType == entry->pointType
            && output->groupType == entry->groupType && output->groupIndex == entry->groupIndex
            && output->pointNumber == entry->pointNumber)
            return output;
    return nullptr;
}

bool XConnectivityComponent::XtriggerConnectivityComponentCheckLabelName (bool propagate, XComponent* origin,
                                                                          XComponent* source, juce::String& text,
                                                                          juce::String& refusal)
{
    // Here origin is the point matched and source the output left out; the paired output carries
    // on with propagation on and a null origin.
    if (auto* paired = xfindPairedOutput (propagate, origin, source))
        return paired->XtriggerConnectivityComponentCheckLabelName (true, nullptr, source, text, refusal);
    return true;
}

bool XConnectivityComponent::XtriggerConnectivityComponentLabelChange (bool propagate, XComponent* origin,
                                                                       XComponent* source, bool flag,
                                                                       juce::String& text)
{
    if (auto* paired = xfindPairedOutput (propagate, origin, source))
        return paired->XtriggerConnectivityComponentLabelChange (true, paired, source, flag, text);
    return true;
}

bool XConnectivityComponent::XtriggerConnectivityComponentPostLabelChangeProcessing (bool propagate,
                                                                                     XComponent* origin,
                                                                                     XComponent* source,
                                                                                     juce::String& text)
{
    // The parent runs first, and a false from it ends the pass before any paired output is
    // reached.
    if (auto* up = XgetParentComponent())
        if (! up->XtriggerConnectivityComponentPostLabelChangeProcessing (propagate, origin, source, text))
            return false;
    if (auto* paired = xfindPairedOutput (propagate, origin, source))
        return paired->XtriggerConnectivityComponentPostLabelChangeProcessing (true, nullptr, source, text);
    return true;
}

void XConnectivityComponent::XdisconnectComponent()
{
    for (auto* list : { &inputPoints, &outputPoints })
        for (int i = 0; i < xlimit (*list); ++i)
            if (auto* point = list->getUnchecked (i))
                point->XdisconnectComponent();
}

void XConnectivityComponent::XupdateParentContainer (XComponent* newContainer)
{
    // The container is set on this component and then on each non-null point up to xlimit.
    container = newContainer;
    for (auto* list : { &inputPoints, &outputPoints })
        for (int i = 0; i < xlimit (*list); ++i)
            if (auto* point = list->getUnchecked (i))
                point->XupdateParentContainer (newContainer);
}

bool XConnectivityComponent::XreConstructIOPointsFromDefinition()
{
    XLogger::Xlog (XLOG_ERROR, "XConnectivityComponent::XreConstructIOPointsFromDefinition: Function NOT IMPLEMENTED");
    return false;
}

bool XConnectivityComponent::XcheckLinkLoop (XComponent*, bool, juce::uint32)
{
    // The base returns true for every origin, flag and pass.
    return true;
}
