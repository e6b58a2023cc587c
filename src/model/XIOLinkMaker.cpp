/*
 * Builds links from the point's link object ID, attaches them to the point and reports each one to
 * the point's listeners. XcreateLink checks the requested ends, then makes and initializes one
 * link and adds it as an output or in/out source link. XrelinkPasted walks the copied point's two
 * owned lists and, through xrelinkList, makes a matching link for each whose destination block was
 * pasted. A link the point refuses is deleted, and only an attached link is announced and marks
 * the document modified.
 */
#include "model/XIOLinkMaker.h"
#include "model/XLink.h"
#include "foundation/XLogger.h"

XLink* XIOLinkMaker::xmakeLink (const juce::String& failureMessage)
{
    // The factory is asked for the point's link kind with the point as creator. An object of
    // another class is deleted and logged, and so is a null result, so callers only ever get an
    // XLink or null.
    auto* object = XBaseObject::XcreateObject (point.XgetLinkObjectID(), &point, nullptr);
    auto* link = dynamic_cast<XLink*> (object);
    if (link == nullptr)
    {
        delete object;
        XLogger::Xlog (XLOG_ERROR, failureMessage);
    }
    return link;
}

void XIOLinkMaker::xannounce (XLink* link, VelmarLinkBehavior behaviour, juce::uint16 sourceID, int sourceNumber,
                              juce::uint16 destID, int destNumber)
{
    // In/out links and output links reach different listener handlers; any behaviour other than
    // VELMAR_LINK_INOUT goes to the output handler.
    if (behaviour == VELMAR_LINK_INOUT)
        point.ioListeners.call ([&] (XIOListener& l) { l.XIONewInputAndOutputSourceLinkCreatedHandler (link, sourceID, sourceNumber, destID, destNumber); });
    else
        point.ioListeners.call ([&] (XIOListener& l) { l.XIONewOutputSourceLinkCreatedHandler (link, sourceID, sourceNumber, destID, destNumber); });
    point.XpropagateParentModifiedState (true);
}

XLink* XIOLinkMaker::XcreateLink (VelmarLinkBehavior behaviour, juce::uint16 sourceID, int sourceNumber,
                                  juce::uint16 destID, int destNumber)
{
    const bool inOut = behaviour == VELMAR_LINK_INOUT;
    const juce::String operation = inOut ? "XIO::XcreateNewInputAndOutputSourceLink" : "XIO::XcreateNewOutputLink";
    auto* owner = point.XgetParentComponent();
    // The point must sit on the block the caller names as the source; a point without a parent
    // component is refused in the same way.
    if (owner == nullptr || owner->componentID != sourceID)
    {
        XLogger::Xlog (XLOG_ERROR, operation + ": Cannot Add link. Expected Comp ID : " + juce::String ((int) sourceID));
        return nullptr;
    }
    // An in/out link's two ends index the same list.
    if (inOut && destID == sourceID && destNumber == sourceNumber)
    {
        XLogger::Xlog (XLOG_ERROR, operation + ": Link from a point to itself refused, point #" + juce::String (sourceNumber));
        return nullptr;
    }
    auto* link = xmakeLink (operation + ": Cannot create link object");
    if (link == nullptr)
        return nullptr;

    // The ends are set before the add, so the point is given a complete link; the listeners hear
    // of it only after the add succeeds.
    link->XinitializeNewLink (behaviour, sourceID, sourceNumber, destID, destNumber);
    if (! (inOut ? point.XaddInOutSourceLink (link) : point.XaddOutputLink (link)))
    {
        delete link;   // its destructor takes it off its destination point
        return nullptr;
    }
    xannounce (link, behaviour, sourceID, sourceNumber, destID, destNumber);
    return link;
}

bool XIOLinkMaker::xrelinkList (const juce::Array<XLink*>& copiedLinks, VelmarLinkBehavior behaviour,
                                juce::Array<juce::uint16>& oldIDs, juce::Array<juce::uint16>& newIDs, int dx, int dy)
{
    const bool inOut = behaviour == VELMAR_LINK_INOUT;
    auto* owner = point.XgetParentComponent();
    const juce::uint16 ownID = owner != nullptr ? owner->componentID : (juce::uint16) 0;
    bool ok = true;
    for (int i = 0; i < copiedLinks.size(); ++i)
    {
        auto* copied = copiedLinks.getUnchecked (i);
        // A link whose destination block is not among the pasted old IDs is skipped and does not
        // count as a failure. Example: with oldIDs {7, 9} and newIDs {21, 22}, a link to block 9
        // gives j = 1 and newDest 22.
        const int j = oldIDs.indexOf (copied->destCompID);
        if (j < 0)
            continue;
        // If newIDs is shorter than oldIDs, the destination block becomes 0.
        const juce::uint16 newDest = j < newIDs.size() ? newIDs.getUnchecked (j) : (juce::uint16) 0;

        bool linked = false;
        if (auto* link = xmakeLink (inOut ? "XIO::XcreateNewInputAndOutputSourceLinkWithExistingPosition: Cannot create link object"
                                          : "XIO::XcreateNewOutputLinkWithExistingPosition: Cannot create link object"))
        {
            // The source block is the point's own block, or 0 without a parent component, and both
            // point numbers are kept from the copied link.
            link->XinitializeNewLink (behaviour, ownID, copied->sourceOutIndex, newDest, copied->destInIndex);
            copied->XcopyLinkPositionWithOffset (link, dx, dy);
            if (inOut ? point.XaddInOutSourceLink (link) : point.XaddOutputLink (link))
            {
                xannounce (link, behaviour, ownID, copied->sourceOutIndex, newDest, copied->destInIndex);
                // A link that was added but fails to reconnect stays attached and announced, yet
                // still counts as a failure.
                linked = link->XreConnectLinks();
            }
            else
            {
                delete link;
            }
        }
        if (! linked)
        {
            XLogger::Xlog (XLOG_ERROR, "XIO::XreConnectIOLinksFromPastedObjects: Error reconnecting output link number:" + juce::String (i));
            ok = false;
        }
    }
    return ok;
}

bool XIOLinkMaker::XrelinkPasted (XIO* copied, juce::Array<juce::uint16>& oldIDs, juce::Array<juce::uint16>& newIDs,
                                  int dx, int dy)
{
    if (copied == nullptr || point.parent == nullptr)
        return false;
    // An input point owns no links, so only its connected state is refreshed.
    if (point.XisInput())
    {
        point.xupdateConnected();
        return true;
    }
    // Both copied lists are taken as snapshots before relinking starts.
    const auto outputs = copied->outputLinks;
    const auto inOuts = copied->inOutSourceLinks;
    bool ok = xrelinkList (outputs, VELMAR_LINK_OUTPUT, oldIDs, newIDs, dx, dy);
    // The in/out list is relinked even when the output list failed, because the call comes before
    // the && with ok.
    ok = xrelinkList (inOuts, VELMAR_LINK_INOUT, oldIDs, newIDs, dx, dy) && ok;
    // This runs after both lists, so isConnected reflects the newly attached links.
    point.xupdateConnected();
    return ok;
}
