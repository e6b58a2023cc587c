/*
 * Keeps the two process-wide side panels, held in the panels' C_Singleton pointers, in step with
 * the editor that last refreshed them. XupdateForEditor first makes any missing panel. It then
 * passes the editor's selected components, links and IOs to the property sheet and switches the
 * library tree to the container's selection tree kind. XdeletePanels frees both panels and resets
 * the pointers, so a later XcreatePanels makes new ones.
 */
#include "editors/XEditorSidePanels.h"
#include "containers/XUndoableContainer.h"
#include "editors/XComponentSelectionDisplay.h"
#include "editors/XComponentSelectionPanel.h"
#include "editors/XObjectPropertyDisplay.h"
#include "editors/XObjectPropertyPanel.h"
#include "gui/surface/XGUISizableComponent.h"
#include "gui/surface/XSelectableDisplay.h"

void XEditorSidePanels::XcreatePanels()
{
    if (XObjectPropertyPanel::C_Singleton == nullptr)
        XObjectPropertyPanel::C_Singleton = new XObjectPropertyPanel();
    if (XComponentSelectionPanel::C_Singleton == nullptr)
        XComponentSelectionPanel::C_Singleton = new XComponentSelectionPanel();
}

void XEditorSidePanels::XupdateForEditor (XSelectableDisplay& editor, bool editing)
{
    XcreatePanels();
    if (auto* sheet = XObjectPropertyPanel::C_Singleton->sheet.get())
    {
        juce::Array<XGUIComponent*> components;
        // Copied into an array of XGUIComponent pointers, the type the sheet takes.
        for (auto* component : editor.selectedComponents)
            components.add (component);
        // A container that is not undoable reaches the sheet as null; the editor itself is passed
        // as a component alongside the selection.
        sheet->XsetEditorState (dynamic_cast<XUndoableContainer*> (editor.dataContainer), components,
                                editor.selectedLinks, editor.selectedIOs, static_cast<XComponent*> (&editor),
                                editing, editor.supportDragAndDrop);
    }
    // Without a container, or without a library tree, the tree is left as it is.
    if (editor.dataContainer != nullptr)
        if (auto* library = XComponentSelectionPanel::C_Singleton->libraryTree.get())
            library->XsetSelectionTree (editor.dataContainer->selectionTreeKind);
}

void XEditorSidePanels::XdeletePanels()
{
    delete XObjectPropertyPanel::C_Singleton;
    XObjectPropertyPanel::C_Singleton = nullptr;
    delete XComponentSelectionPanel::C_Singleton;
    XComponentSelectionPanel::C_Singleton = nullptr;
}
