#pragma once
#include "gui/XNewPresetDialogAccess.h"
#include "gui/controls/XControlDialogAccess.h"

// Gives the widgets and blocks below the dialogs their road to the designer dialogs: their
// layer cannot reach the dialogs, so it keeps accesses that this sets. Message thread.
class XDesignerDialogOpeners : public XNewPresetDialogAccess,
                               public XControlDialogAccess
{
public:
    // Installs the one process-wide instance as every access it serves. Idempotent.
    static void Xinstall();
    // Removes it where it is still installed.
    static void Xuninstall();

    XDesignerDialogOpeners() = default;

    void XshowNewPresetDialog (XProjectPresetContainer& presets, int slotCount, const juce::String& caption,
                               const juce::String& title, int dialogID) override;
    void XshowControlNameDialog (XControlBaseComponent* control, int dialogID) override;
    void XshowNativeControlStringDialog (XControlBaseComponent* control) override;

    JUCE_DECLARE_NON_COPYABLE (XDesignerDialogOpeners)
};
