/*
 * Keeps a named container's modified state in step with its children. Adds, removals and
 * announcements from children mark it modified. Its XML element is written as an open tag, the
 * attributes, the children and a close tag.
 */
#include "containers/XNamedContainer.h"
#include "foundation/XXMLUtility.h"

bool XNamedContainer::XaddChild (XBaseObject* child)
{
    if (! XBaseContainer::XaddChild (child))
        return false;
    XpropagateParentModifiedState (true);
    return true;
}

void XNamedContainer::XremoveChild (XBaseObject* child)
{
    // Asked before removing, since the child is gone afterwards.
    const bool present = XisChild (child);
    XBaseContainer::XremoveChild (child);
    if (present)
        XpropagateParentModifiedState (true);
}

bool XNamedContainer::XpropagateChildModifiedState (bool newState)
{
    modified = newState;
    // A false state is stored and passed down silently; only true is announced.
    if (newState)
        xsendChangeMessage();
    for (auto* child : children)
        if (auto* component = dynamic_cast<XComponent*> (child))
            component->XpropagateChildModifiedState (newState);
    return true;
}

void XNamedContainer::changeListenerCallback (juce::ChangeBroadcaster*)
{
    modified = true;
    xsendChangeMessage();
}

bool XNamedContainer::xupdateContainerElement (juce::FileOutputStream* stream, const juce::String& tag, bool first,
                                               bool second, bool third)
{
    // The chain of && stops at the first failed append, leaving the element unfinished in the
    // stream.
    return XXMLUtility::XappendText (stream, "\n<" + tag)
        && XBaseObject::XupdateXML (stream, first, second, third)
        && XupdateContainerXML (stream, first, second, third)
        && XXMLUtility::XappendText (stream, "\n</" + tag + ">");
}
