/*
 * Shared behaviour of list-table editors; subclasses supply the list check, the table and how
 * dropped data becomes entries. Canvas and table are sized from the entry count in xfitToEntries,
 * or from the size the table reports in XlistResized, and the canvas is never shorter than
 * minimumCanvasHeight. Drops of the editor's single drag kind pass through itemDropped, which
 * wraps xaddDropped in auto-selection. Pasted entries arrive through
 * XdropOrPasteComponentToContainer.
 */
#include "editors/XListTableEditor.h"
#include "definitions/XSimpleDefinitions.h"
#include "foundation/XLogger.h"
#include "gui/look/XGUIConstant.h"
#include "model/XExpandableComponent.h"

XListTableEditorBase::XListTableEditorBase (XBaseContainer* edited, XDragAndDropType acceptedDragType, int tableWidth,
                                            const char* editorClassName)
    : XBaseEditor (edited), dragType (acceptedDragType), width (tableWidth), className (editorClassName)
{
    // A plain editor-coloured background replaces the tiles.
    editorTiles = false;
    hasBackgroundColour = true;
    backgroundColour = XGUIConstant::C_editorColour;
}

void XListTableEditorBase::xfitToEntries()
{
    const int height = XTableScreenLayout::XtableHeight (dataContainer->children.size());
    // The canvas keeps the minimum while the table takes its own height: a 250-pixel table gives a
    // 400-pixel canvas.
    dataContainer->XsetContainerSize (width, juce::jmax (height, minimumCanvasHeight));
    xtable().setBounds (0, 0, width, height);
}

void XListTableEditorBase::XlistResized (int newWidth, int newHeight)
{
    if (! xeditsList())
        return;
    dataContainer->XsetContainerSize (newWidth, juce::jmax (newHeight, minimumCanvasHeight));
    xtable().setBounds (0, 0, newWidth, newHeight);
}

bool XListTableEditorBase::isInterestedInDragSource (const SourceDetails& details)
{
    auto* drag = XDragAndDropData::XfromDescription (details.description);
    return editingState && supportDragAndDrop && drag != nullptr && drag->type == dragType;
}

void XListTableEditorBase::itemDropped (const SourceDetails& details)
{
    auto* drag = XDragAndDropData::XfromDescription (details.description);
    if (! editingState || ! supportDragAndDrop || ! xeditsList() || projectContainer == nullptr || drag == nullptr
        || drag->type != dragType || drag->data == nullptr)
        return;

    // The old selection is reported and cleared, and auto-selection stays on only while
    // xaddDropped runs, so just the new entries end up selected.
    xtellSelected();
    autoSelectNewObjects = true;
    xdeSelectAll();

    xaddDropped (drag->data);

    autoSelectNewObjects = false;
    // The property editor is refreshed for the new selection.
    xupdatePropertyEditor (editingState);
    // Keyboard focus is taken only while the editor is showing.
    if (isShowing())
        grabKeyboardFocus();
}

bool XListTableEditorBase::XdropOrPasteComponentToContainer (XSizableComponent* component)
{
    if (component == nullptr || dataContainer == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, juce::String (className) + "::XdropOrPasteComponentToContainer: Null object or container");
        return false;
    }
    // Panel controls that only newer-family panels may carry (or without a control definition)
    // never become entries.
    if (xeditsList() && dynamic_cast<XDragableComponent*> (component) != nullptr)
    {
        // Draggable components must carry a control definition without the orvaneOnly flag;
        // otherwise the caller deletes them.
        auto* control = dynamic_cast<const XControlDefinition*> (component->definition);
        if (control == nullptr || control->orvaneOnly)
            return false;
    }
    if (! dataContainer->XaddChild (component))
        return false;
    // The canvas is refitted only when the list itself is edited; the table is refreshed either
    // way.
    if (xeditsList())
        xfitToEntries();
    xtable().XupdateScreen();
    return true;
}
