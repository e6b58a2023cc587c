#pragma once
#include "foundation/XJuceHeaders.h"

class XProjectPresetContainer;

// The road to the project's single new-preset dialog. The dialog offers the numbers of the
// unnamed presets below the slot count, adds the new project preset itself when the user
// confirms, and ends its modal window with the new preset's ID; every other way of closing
// it (Cancel, Escape, the window's close control) and a preset that could not be added end
// it with -1. The result reaches XModalDialog's result listeners under the dialog ID.
class XNewPresetDialogAccess
{
public:
    virtual ~XNewPresetDialogAccess() = default;

    // Prepares the dialog (preset list, slot count, caption) and shows it in a modal window
    // with the title and the dialog ID; returns at once.
    virtual void XshowNewPresetDialog (XProjectPresetContainer& presets, int slotCount, const juce::String& caption,
                                       const juce::String& title, int dialogID) = 0;

    // The dialog in use; null while none is installed.
    static XNewPresetDialogAccess* XgetInstance();
    // Installs the dialog (not owned); null removes it.
    static void XsetInstance (XNewPresetDialogAccess* access);
};
