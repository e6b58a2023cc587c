#pragma once
#include "foundation/XJuceHeaders.h"

class XBaseObject;

// Told by a container that a child came or went, that its size or (for a page) its background
// changed, and that an undo starts and ends. Displays and editors implement it and register
// with the container; the container never owns or deletes a listener.
class XContainerListener
{
public:
    virtual ~XContainerListener() = default;
    virtual void XchildAddedHandler (XBaseObject* child) = 0;
    virtual void XchildRemovedHandler (XBaseObject* child) = 0;
    virtual void XcontainerSizeChangedHandler (juce::int32 width, juce::int32 height) = 0;
    virtual void XcontainerBackgroundChangedHandler (juce::String& colourName, juce::String& imageName) = 0;
    virtual void XcontainerUndoOperationStart() = 0;
    virtual void XcontainerUndoOperationEnd() = 0;
};
