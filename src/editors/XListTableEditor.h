#pragma once
#include "editors/XBaseEditor.h"
#include "editors/XEditorListResizedListener.h"
#include "editors/XListTableScreen.h"
#include "gui/surface/XDragAndDropData.h"

// The editor of a project list whose only content is the list's table: the table shows when
// the list lies in a project and the canvas stays as tall as the table (at least the minimum
// height). Dragged items of one kind, dropped while editing, become entries of the list.
class XListTableEditorBase : public XBaseEditor, public XEditorListResizedListener
{
public:
    // Adds the entry to the list, sizes the canvas and refreshes the table; false (nothing
    // kept, the caller deletes the object) when the list refuses it.
    bool XdropOrPasteComponentToContainer (XSizableComponent* component) override;
    // Items of the editor's drag kind while editing.
    bool isInterestedInDragSource (const SourceDetails& details) override;
    void itemDropped (const SourceDetails& details) override;
    void itemDragExit (const SourceDetails&) override {}
    void XlistResized (int width, int height) override;

    juce::int32 minimumCanvasHeight = 400;

protected:
    // The class name heads the editor's log lines.
    XListTableEditorBase (XBaseContainer* container, XDragAndDropType acceptedDragType, int tableWidth,
                          const char* editorClassName);

    // True when the edited container is the list the table shows.
    virtual bool xeditsList() const = 0;
    virtual XListTableScreen& xtable() = 0;
    // Turns the dropped data into entries of the list (the drop's selection, warning and
    // focus handling lie around it); called only with a list in a project.
    virtual void xaddDropped (void* data) = 0;
    // Canvas (the table's width, at least the minimum height) and table for the list's entries.
    void xfitToEntries();

private:
    const XDragAndDropType dragType;
    const int width;
    const char* const className;

    JUCE_DECLARE_NON_COPYABLE (XListTableEditorBase)
};

// The list editor for one table kind and its list.
template <class Table, class List>
class XListTableEditor : public XListTableEditorBase
{
public:
    ~XListTableEditor() override { table.XremoveListResizedListener (this); }

    Table table;

protected:
    XListTableEditor (XBaseContainer* edited, XDragAndDropType acceptedDragType, const char* editorClassName)
        : XListTableEditorBase (edited, acceptedDragType, Table::C_width, editorClassName)
    {
        if (auto* list = xlist(); list != nullptr && projectContainer != nullptr)
        {
            addAndMakeVisible (table);
            table.XaddListResizedListener (this);
            table.Xattach (list, projectContainer);
        }
        if (xeditsList())
            xfitToEntries();
    }

    List* xlist() const { return dynamic_cast<List*> (dataContainer); }
    bool xeditsList() const override { return xlist() != nullptr; }
    XListTableScreen& xtable() override { return table; }

private:
    JUCE_DECLARE_NON_COPYABLE (XListTableEditor)
};
