#pragma once
#include "foundation/XJuceHeaders.h"

class XSelectableDisplay;

// The two side panels every editor shares: the object library panel and the property panel,
// made once per process and refilled for whichever editor refreshes them last.
class XEditorSidePanels
{
public:
    // Makes the panels that do not exist yet (without a parent).
    static void XcreatePanels();
    // Brings the panels in line with an editor: makes them when missing, hands the sheet the
    // editor's selection (or the editor itself when nothing is selected) with its editing and
    // drag-and-drop flags, and shows the library tree of the edited container's kind (the tree
    // stays as it is for an editor without a container).
    static void XupdateForEditor (XSelectableDisplay& editor, bool editing);
    // Deletes both panels (the application's shut-down, before the framework goes).
    static void XdeletePanels();

    XEditorSidePanels() = delete;
};
