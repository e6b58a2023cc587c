/*
 * Places objects on a schematic editor. XplaceNewObject names a newly made sizable object and
 * snaps it to the grid at the drop point. It then hands the object to the editor's drop-or-paste
 * path with new objects auto-selected, and restores the earlier selection when the object is
 * refused. XkeepInsideArea pulls an object back so its right and bottom edges stay within a
 * container's area.
 */
#include "editors/XSchematicDropPlacement.h"
#include "editors/XBaseEditor.h"
#include "gui/surface/XGUIIO.h"
#include "gui/surface/XGUILink.h"
#include "gui/surface/XGUISizableComponent.h"
#include "gui/surface/XSelectableDisplayListener.h"
#include "model/XNamedComponent.h"

namespace XSchematicDropPlacement
{
    void XkeepInsideArea (XSizableComponent& object, const XBaseContainer& area)
    {
        // In 64 bits: positions and sizes may come from files.
        bool moved = false;
        // Only the right and bottom edges are tested: x 150 with width 100 in an area 200 wide
        // gives x 100. Results are clamped to the int32 range before narrowing.
        if ((juce::int64) object.x + object.width > area.containerWidth)
        {
            object.x = (juce::int32) juce::jlimit<juce::int64> (std::numeric_limits<juce::int32>::min(),
                                                                std::numeric_limits<juce::int32>::max(),
                                                                (juce::int64) area.containerWidth - object.width);
            moved = true;
        }
        if ((juce::int64) object.y + object.height > area.containerHeight)
        {
            object.y = (juce::int32) juce::jlimit<juce::int64> (std::numeric_limits<juce::int32>::min(),
                                                                std::numeric_limits<juce::int32>::max(),
                                                                (juce::int64) area.containerHeight - object.height);
            moved = true;
        }
        // Snapping follows only a move, so an object already inside keeps its position unchanged.
        if (moved)
        {
            object.x = XsnapToGrid (object.x);
            object.y = XsnapToGrid (object.y);
        }
    }

    bool XplaceNewObject (XBaseEditor& editor, XBaseObject* made, const juce::String& name, juce::Point<int> dropPoint)
    {
        // This function owns made: an object that is not sizable is deleted and false is returned.
        auto* sizable = dynamic_cast<XSizableComponent*> (made);
        if (sizable == nullptr)
        {
            delete made;
            return false;
        }

        auto* self = static_cast<XBaseContainer*> (&editor);
        // The editor's listeners are asked to display this editor before its selection is touched.
        editor.displayListeners.call ([self] (XSelectableDisplayListener& l) { l.XdisplaySelectedRequest (self); });
        // A refused object leaves the selection as it was.
        const auto keptComponents = editor.selectedComponents;
        const auto keptIOs = editor.selectedIOs;
        const auto keptLinks = editor.selectedLinks;
        editor.xdeSelectAll();
        // Auto-selection is on only during the drop, so a placed object becomes the selection; it
        // is switched off again afterwards whether or not the object was placed.
        editor.autoSelectNewObjects = true;

        if (auto* named = dynamic_cast<XNamedComponent*> (sizable))
            named->name = name;
        sizable->x = XsnapToGrid (dropPoint.x);
        sizable->y = XsnapToGrid (dropPoint.y);

        const bool placed = editor.XdropOrPasteComponentToContainer (sizable);
        if (! placed)
        {
            // The refused object is deleted, and each kept component, IO and link is selected
            // again through the multiple-select handlers.
            delete sizable;
            for (auto* object : keptComponents)
                editor.XguiComponentMultipleSelectRequestHandler (object);
            for (auto* object : keptIOs)
                editor.XguiIOMultipleSelectRequestHandler (object);
            for (auto* object : keptLinks)
                editor.XguiLinkMultipleSelectRequestHandler (object);
        }

        editor.autoSelectNewObjects = false;
        // The property editor is refreshed for the current selection, and keyboard focus is taken
        // only when the editor is on screen.
        editor.xupdatePropertyEditor (editor.editingState);
        if (editor.isShowing())
            editor.grabKeyboardFocus();
        return placed;
    }
}
