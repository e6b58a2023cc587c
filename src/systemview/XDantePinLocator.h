#pragma once
#include "foundation/XJuceHeaders.h"

class XBaseObject;
class XSelectableDisplay;
class XGUISystemDanteConnectionDetailIO;

// Finds the Dante channel pin at a canvas position among the blocks of a display, for the
// clicks and hovering of the subscription pins. A pin whose area holds the position is the
// answer; failing that, for a receive pin asking, the transmit pin whose column holds the x,
// and for a transmit pin asking, the receive pin whose row holds the y, so that a row and a
// column are found where they cross. A receive or transmit pin asking finds only pins of the
// other direction, and never itself. Blocks are searched in the display's order, inputs
// before outputs; the first fit wins.
class XDantePinLocator
{
public:
    // The pin, or null.
    static XGUISystemDanteConnectionDetailIO* XlocatePin (XSelectableDisplay& display, XBaseObject* asking, int x, int y);
};
