/*
 * Keeps the installed control dialogs in one file-local pointer; setting replaces it and getting
 * returns it.
 */
#include "gui/controls/XControlDialogAccess.h"

namespace
{
    XControlDialogAccess* currentAccess = nullptr;
}

XControlDialogAccess* XControlDialogAccess::XgetInstance()
{
    return currentAccess;
}

void XControlDialogAccess::XsetInstance (XControlDialogAccess* access)
{
    currentAccess = access;
}
