/*
 * Keeps the installed new-preset dialog in one file-local pointer; setting replaces it and getting
 * returns it.
 */
#include "gui/XNewPresetDialogAccess.h"

namespace
{
    XNewPresetDialogAccess* currentAccess = nullptr;
}

XNewPresetDialogAccess* XNewPresetDialogAccess::XgetInstance()
{
    return currentAccess;
}

void XNewPresetDialogAccess::XsetInstance (XNewPresetDialogAccess* access)
{
    currentAccess = access;
}
