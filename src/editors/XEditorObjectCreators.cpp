/*
 * Registers the editor classes with the object factory as a table of class names and creators,
 * exported as C_editorObjectCreators. Each creator reads its extra pointer as the container to
 * edit and returns a new heap-made editor built on that container.
 */
#include "model/XObjectFactory.h"
#include "editors/XControlPanelEditor.h"
#include "editors/XMiniControlPanelEditor.h"
#include "editors/XProjectEditor.h"
#include "editors/XSM3rdPartyControlEditor.h"
#include "editors/XSchedulerEditor.h"
#include "editors/XTolvaControlPanelEditor.h"
#include "editors/XSchematicEditor.h"
#include "editors/XControlSchematicEditor.h"

// Editor kinds that the factory builds; the extra pointer is the container to edit.
namespace
{
    template <typename Editor>
    XBaseObject* xcreateEditor (const void* extra)
    {
        // The factory passes a const pointer, but editors take a non-const container, so the const
        // is cast away.
        auto* container = const_cast<XBaseContainer*> (static_cast<const XBaseContainer*> (extra));
        return new Editor (container);
    }

    const XObjectCreatorRow C_editorRows[] =
    {
        { "XProjectEditor", &xcreateEditor<XProjectEditor> },
        { "XSM3rdPartyControlEditor", &xcreateEditor<XSM3rdPartyControlEditor> },
        { "XSchedulerEditor", &xcreateEditor<XSchedulerEditor> },
        { "XControlPanelEditor", &xcreateEditor<XControlPanelEditor> },
        { "XMiniControlPanelEditor", &xcreateEditor<XMiniControlPanelEditor> },
        { "XTolvaControlPanelEditor", &xcreateEditor<XTolvaControlPanelEditor> },
        { "XSchematicEditor", &xcreateEditor<XSchematicEditor> },
        { "XControlSchematicEditor", &xcreateEditor<XControlSchematicEditor> },
    };
}

extern const XObjectCreatorTable C_editorObjectCreators;
// The row count comes from the array itself, so it stays in step when rows are added.
const XObjectCreatorTable C_editorObjectCreators { C_editorRows, (int) std::size (C_editorRows) };
