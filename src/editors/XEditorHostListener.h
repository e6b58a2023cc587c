#pragma once
#include "foundation/XJuceHeaders.h"

class XBaseContainer;
class XBaseObject;
class XDSPModuleComponent;
class XCTLModuleComponent;

// The window that hosts an editor: told of the requests the editor cannot answer itself
// (opening and closing the editors of objects on it), of deleted objects, of the editor's
// new size and of drags over it. The editor calls its host listeners last registered first.
// Every operation does nothing by default.
class XEditorHostListener
{
public:
    virtual ~XEditorHostListener() = default;

    // kind 0 or 1 and the flag are the host's to interpret.
    virtual void XopenObjectEditorRequest (juce::uint16, int /*kind*/, XBaseContainer*, bool /*flag*/) {}
    virtual void XcloseContainerEditorRequest (juce::uint16, XBaseContainer*) {}
    virtual void XopenModuleEditorRequest (juce::uint16, XDSPModuleComponent*) {}
    // The card, its name and two of the DSP modules the card drives.
    virtual void XopenIOCardEditorRequest (juce::uint16, const juce::String& /*name*/, XDSPModuleComponent* /*card*/,
                                           XBaseObject* /*first*/, XBaseObject* /*second*/) {}
    // Not sent by the editor; a host may use it for its own requests.
    virtual void XhostSpecificRequest (juce::uint16, XBaseObject*) {}
    virtual void XcloseModuleEditorRequest (juce::uint16, XDSPModuleComponent*) {}
    virtual void XopenLogicModuleEditorRequest (juce::uint16, XCTLModuleComponent*) {}
    virtual void XopenDeviceEditorRequest (juce::uint16, XBaseContainer*) {}
    virtual void XcloseDeviceEditorRequest (juce::uint16, XBaseContainer*) {}
    virtual void XcomponentDeletedHandler (juce::uint16) {}
    virtual void XeditorSizeChangedHandler (int /*width*/, int /*height*/) {}
    virtual void XeditorDragMoveHandler (int /*x*/, int /*y*/) {}
};
