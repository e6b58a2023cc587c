/*
 * Rebuilds a point's links from its XML element in two passes: first the older "LNK" children,
 * built as the point's own link object kind, then the children under the point's link element
 * name, each built from its DEF_ID. Each link is loaded from its child and checked against a
 * self-link at an in/out point. It is then attached to the point, and only after that does the
 * reader release it, so a refused link is deleted by its unique_ptr.
 */
#include "model/XIOLinkReader.h"
#include "model/XIO.h"
#include "model/XLink.h"
#include "foundation/XLogger.h"

namespace
{
    void xlogLinkRead (const char* message, int number)
    {
        XLogger::Xlog (XLOG_ERROR, juce::String (message) + juce::String (number));
    }
}

bool XIOLinkReader::XreadLinks (const juce::XmlElement& element)
{
    // The && means the kind links are never read once an older link has failed.
    return xreadOlderLinks (element) && xreadKindLinks (element);
}

bool XIOLinkReader::xreadOlderLinks (const juce::XmlElement& element)
{
    for (auto* child : element.getChildIterator())
    {
        if (! child->getTagName().equalsIgnoreCase ("LNK"))
            continue;
        // Every "LNK" child is built as the point's link object kind whatever it holds, with the
        // point as its parent.
        std::unique_ptr<XBaseObject> object (XBaseObject::XcreateObject (point.XgetLinkObjectID(), &point, nullptr));
        auto* link = dynamic_cast<XLink*> (object.get());
        if (link == nullptr || ! link->XloadXML (child))
        {
            xlogLinkRead ("XIO::XloadXML: Error loading OLD Link for point #", point.pointNumber);
            return false;
        }
        // A refused self-link is skipped, not failed; the unique_ptr deletes it at the end of the
        // iteration.
        if (xrefusesSelfLink (*link))
            continue;
        if (! xattach (*link))
        {
            xlogLinkRead ("XIO::XloadXML: Error Adding OLD Link for point #", point.pointNumber);
            return false;
        }
        // Ownership passes to the point only after a successful attach.
        object.release();
    }
    return true;
}

bool XIOLinkReader::xreadKindLinks (const juce::XmlElement& element)
{
    // A point kind with no element code has no kind links to read, which counts as success.
    if (point.XgetElementCode().isEmpty())
        return true;
    const auto linkName = point.XgetLinkElementName();
    for (auto* child : element.getChildIterator())
    {
        if (! child->getTagName().equalsIgnoreCase (linkName))
            continue;
        if (! child->hasAttribute ("DEF_ID"))
            continue;
        // A child whose ID equals VELMAR_NO_OBJECT_ID is skipped rather than treated as an error.
        const auto id = (VelmarObjectID) XreadDecimalAttribute (*child, "DEF_ID", 0);
        if (id == VELMAR_NO_OBJECT_ID)
            continue;
        // Only link kinds are built from a link element.
        if (! XLink::XisLinkObjectID (id))
        {
            xlogLinkRead ("XIO::XloadXML: Object of a link element is not a link, object ID ", id);
            return false;
        }

        std::unique_ptr<XBaseObject> object (XBaseObject::XcreateObject (id, &point, nullptr));
        if (object == nullptr)
            return false;
        auto* link = dynamic_cast<XLink*> (object.get());
        if (link == nullptr)
        {
            xlogLinkRead ("XIO::XloadXML: Object of a link element is not a link, object ID ", id);
            return false;
        }
        if (! link->XloadXML (child))
            return false;
        if (xrefusesSelfLink (*link))
            continue;
        if (! xattach (*link))
        {
            XLogger::Xlog (XLOG_ERROR, point.xlinkAddFailureText());
            return false;
        }
        object.release();
    }
    return true;
}

bool XIOLinkReader::xrefusesSelfLink (const XLink& link) const
{
    // Only an in/out point is both a source and a destination.
    const auto* owner = point.XgetParentComponent();
    // Example: in/out point #3 on component 12 refuses a link with DSTID 12 and DSTIDX 3; an
    // output point never refuses.
    if (! point.XisInOut() || owner == nullptr || link.destCompID != owner->componentID || link.destInIndex != point.pointNumber)
        return false;
    xlogLinkRead ("XIO::XloadXML: Link from a point to itself refused, point #", point.pointNumber);
    return true;
}

bool XIOLinkReader::xattach (XLink& link)
{
    // Any point other than an output takes the link as an in/out source link.
    return point.XisOutput() ? point.XaddOutputLink (&link) : point.XaddInOutSourceLink (&link);
}
