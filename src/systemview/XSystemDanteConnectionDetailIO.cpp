/*
 * Implements the Dante channel point: its own fields are reset first, then the system point is
 * initialised, then type 13 and non-editable are fixed. Cloning only logs, and loading and saving
 * go straight to the system point.
 */
#include "systemview/XSystemDanteConnectionDetailIO.h"
#include "foundation/XLogger.h"

void XSystemDanteConnectionDetailIO::XobjectInitialize()
{
    hoverHighlight = false;
    pendingSubscriptionPosition = -1;
    XSystemIO::XobjectInitialize();
    // Set after the base initialisation, so it replaces whatever type the base gave.
    pointType = C_ioType;
    nonEditable = true;
}

void XSystemDanteConnectionDetailIO::XobjectClone (XBaseObject*, bool)
{
    XLogger::Xlog (XLOG_ERROR, "XSystemDanteConnectionDetailIO::XobjectClone: Does NOT support object clone for "
                               "Dante Connection Detail IO!");
}

bool XSystemDanteConnectionDetailIO::XloadXML (juce::XmlElement* element)
{
    return XSystemIO::XloadXML (element);
}

bool XSystemDanteConnectionDetailIO::XupdateXML (juce::FileOutputStream* stream, bool first, bool second, bool third)
{
    return XSystemIO::XupdateXML (stream, first, second, third);
}
