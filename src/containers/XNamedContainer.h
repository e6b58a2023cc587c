#pragma once
#include "containers/XBaseContainer.h"
#include "model/XNamedComponent.h"

// A container that is also a placed, named component with a modified state: adding or
// removing a child, or a change a child announces, makes the container modified and tells
// its own change listeners (and its parents).
class XNamedContainer : public XBaseContainer, public XNamedComponent
{
public:
    bool XaddChild (XBaseObject* child) override;
    void XremoveChild (XBaseObject* child) override;
    using XBaseContainer::XremoveChild;

    // Stores the state, announces it when true, and passes it down to every child component.
    bool XpropagateChildModifiedState (bool modified) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

protected:
    // The container's whole element: line feed, "<" and tag, the attributes and ">", the
    // children, then line feed, "</", tag and ">"; false at the first failed step.
    bool xupdateContainerElement (juce::FileOutputStream* stream, const juce::String& tag, bool first, bool second,
                                  bool third);
};
