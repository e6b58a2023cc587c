#pragma once
#include "foundation/XJuceHeaders.h"

class XGUIConnectivityComponent;
class XGUILink;

// What the objects on an editing surface ask of the editor that shows them: a layer for their
// handles and labels, the number of selected links, the blocks its links run between and a
// place for the links their pins make. The editors implement it; on a display that only shows
// its objects there is no host, and the objects keep their handles, labels and links to
// themselves.
class XCanvasHost
{
public:
    virtual ~XCanvasHost() = default;

    // The component that handles and labels go on.
    virtual juce::Component& XgetOverlayComponent() = 0;
    // How many links are selected on the surface.
    virtual int XgetNumSelectedLinks() const = 0;
    // The block of a component ID on the surface; null when there is none.
    virtual XGUIConnectivityComponent* XfindBlock (juce::uint16 blockID) = 0;
    // Shows a link on the surface, respectively takes it off again.
    virtual void XaddLink (XGUILink& link) = 0;
    virtual void XremoveLink (XGUILink& link) = 0;
};
