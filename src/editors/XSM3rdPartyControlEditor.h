#pragma once
#include "editors/XBaseEditor.h"
#include "editors/XEditorListResizedListener.h"
#include "editors/XSM3rdPartyControlTable.h"
#include "gui/XDragAndDropData.h"

// The editor of a project's 3rd-party control list: its only content is the list's table.
// Panel controls bound to a parameter of the maker's own modules, dragged off a control-panel
// editor and dropped here, become entries; the canvas stays as tall as the table.
class XSM3rdPartyControlEditor : public XBaseEditor, public XEditorListResizedListener
{
public:
    explicit XSM3rdPartyControlEditor (XBaseContainer* container);
    ~XSM3rdPartyControlEditor() override;

    // Adds the entry to the list, sizes the canvas and refreshes the table; false (nothing
    // kept, the caller deletes the object) when the list refuses it.
    bool XdropOrPasteComponentToContainer (XSizableComponent* component) override;
    // Panel controls dragged off an editing surface (drag kind 7) while editing.
    bool isInterestedInDragSource (const SourceDetails& details) override;
    void itemDropped (const SourceDetails& details) override;
    void itemDragExit (const SourceDetails&) override {}
    void XlistResized (int width, int height) override;

    juce::int32 minimumCanvasHeight = 0;
    XSM3rdPartyControlTable table;

    static constexpr XDragAndDropType C_draggedComponentsType = 7;

private:
    XProjectThirdPartyControlContainer* xthirdPartyList() const;
    // Canvas (950 wide, at least the minimum height) and table for the list's entries.
    void xfitToEntries();

    JUCE_DECLARE_NON_COPYABLE (XSM3rdPartyControlEditor)
};
