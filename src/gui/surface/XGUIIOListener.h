/*
 * Declares the callbacks a pin calls on its listener: a start and an end call around each
 * selection request, requests that select, deselect or toggle a pin, one that clears a link's
 * selection, and two that pass a pin with two integers.
 */
#pragma once
#include "foundation/XJuceHeaders.h"

class XBaseObject;

// How a pin reports to its block, which passes the requests on to its display.
class XGUIIOListener
{
public:
    virtual ~XGUIIOListener() = default;
    virtual void XguiIOStartSelectRequestHandler() = 0;
    virtual void XguiIOEndSelectRequestHandler() = 0;
    virtual void XguiIODeSelectRequestHandler (XBaseObject* pin) = 0;
    virtual void XguiIOSingleSelectRequestHandler (XBaseObject* pin) = 0;
    virtual void XguiIOMultipleSelectRequestHandler (XBaseObject* pin) = 0;
    virtual void XguiIOToggleSelectRequestHandler (XBaseObject* pin) = 0;
    virtual void XguiIOClearLinkSelectionHandler (XBaseObject* link) = 0;
    virtual void XguiIODanteConnectionSelectRequestHandler (XBaseObject* pin, int first, int second) = 0;
    // result is taken by reference so the handler can hand back the object it locates.
    virtual void XguiIODanteLocateIOObjectRequestHandler (XBaseObject* pin, int first, int second,
                                                          XBaseObject*& result) = 0;
};
