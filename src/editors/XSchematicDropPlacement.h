#pragma once
#include "foundation/XJuceHeaders.h"

class XBaseContainer;
class XBaseEditor;
class XBaseObject;
class XSizableComponent;

// What the two schematic editors do alike with a new object: the drop of a made object onto
// the surface and the placement of a dropped or pasted object inside the schematic's area.
namespace XSchematicDropPlacement
{
    // Integer division by 10 toward zero, times 10 (-15 gives -10).
    inline int XsnapToGrid (int value) { return value / 10 * 10; }

    // Pulls an object that sticks out on the right or at the bottom back to the area's edge;
    // when it moved, both coordinates are then snapped to the grid. An object that fits is left
    // untouched. A wider (taller) object than the area ends at a negative position.
    void XkeepInsideArea (XSizableComponent& object, const XBaseContainer& area);

    // Places a newly made object dropped at a point of the editor: an object that is not
    // sizable is destroyed; otherwise the editor's display listeners are told the editor is
    // selected, every selection is cleared, the object gets the name (named objects only) and
    // the snapped drop point and goes through the editor's gate with auto-select on; a refused
    // object is destroyed and the earlier selection comes back. Then the side panels are
    // refreshed and the editor takes the focus.
    // True when the gate took the object.
    bool XplaceNewObject (XBaseEditor& editor, XBaseObject* made, const juce::String& name, juce::Point<int> dropPoint);
}
