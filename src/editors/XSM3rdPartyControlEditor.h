#pragma once
#include "editors/XListTableEditor.h"
#include "editors/XSM3rdPartyControlTable.h"

// The editor of a project's 3rd-party control list: its only content is the list's table.
// Panel controls bound to a parameter of the maker's own modules, dragged off a control-panel
// editor and dropped here, become entries.
class XSM3rdPartyControlEditor : public XListTableEditor<XSM3rdPartyControlTable, XProjectThirdPartyControlContainer>
{
public:
    explicit XSM3rdPartyControlEditor (XBaseContainer* container);

    static constexpr XDragAndDropType C_draggedComponentsType = 7;

protected:
    // The dragged panel controls (the data is the editing surface's selection).
    void xaddDropped (void* data) override;

private:
    JUCE_DECLARE_NON_COPYABLE (XSM3rdPartyControlEditor)
};
