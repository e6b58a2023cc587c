/*
 * Implements the Dante subscription: it clears its removal flag, runs the cable initialisation,
 * then locks editing; cloning only logs an error.
 */
#include "systemview/XSystemDanteConnectionDetailLink.h"
#include "foundation/XLogger.h"

void XSystemDanteConnectionDetailLink::XobjectInitialize()
{
    removalPending = 0;
    XSystemLink::XobjectInitialize();
    nonEditable = true;
}

void XSystemDanteConnectionDetailLink::XobjectClone (XBaseObject*, bool)
{
    XLogger::Xlog (XLOG_ERROR, "XSystemDanteConnectionDetailLink::XobjectClone: Does NOT support object clone for "
                               "Dante Connection Detail Link!");
}
