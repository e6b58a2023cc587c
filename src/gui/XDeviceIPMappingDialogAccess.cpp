/*
 * Keeps the installed dialog in one file-level pointer, null at start, which XsetInstance
 * overwrites and XgetInstance returns.
 */
#include "gui/XDeviceIPMappingDialogAccess.h"

namespace
{
    XDeviceIPMappingDialogAccess* currentAccess = nullptr;
}

XDeviceIPMappingDialogAccess* XDeviceIPMappingDialogAccess::XgetInstance()
{
    return currentAccess;
}

void XDeviceIPMappingDialogAccess::XsetInstance (XDeviceIPMappingDialogAccess* access)
{
    currentAccess = access;
}
