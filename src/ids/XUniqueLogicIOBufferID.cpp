/*
 * Sets up the numbering of both families' logic pools. The older family lays five per-kind ranges
 * out from 0, and each kind getter draws from its own set and range through xnextOfKind. The newer
 * family gives fixed empty and generic numbers, and its getters only log an error and return
 * C_invalidID.
 */
#include "ids/XUniqueLogicIOBufferID.h"
#include "foundation/XLogger.h"

XUniqueLogicIOBufferID::~XUniqueLogicIOBufferID() = default;

XUniqueKalimbreLogicIOBufferID::XUniqueKalimbreLogicIOBufferID (juce::uint16 c, juce::uint16 k, juce::uint16 t)
{
    // Sums are cast to 16 bits, so counts totalling more than 65535 wrap.
    logicInputRange = XIOBufferRange::XfromCount (0, c);
    // Outputs follow the inputs of the same kind: logic in, logic out, control in, control out,
    // then trigger out. This differs from the order in which the ranges are declared.
    logicOutputRange = XIOBufferRange::XfromCount (c, c);
    controlInputRange = XIOBufferRange::XfromCount ((juce::uint16) (2 * c), k);
    controlOutputRange = XIOBufferRange::XfromCount ((juce::uint16) (2 * c + k), k);
    triggerOutputRange = XIOBufferRange::XfromCount ((juce::uint16) (2 * c + 2 * k), t);
    // With c = 4, k = 2 and t = 3: logic inputs are 0 to 3, logic outputs 4 to 7, control inputs 8
    // and 9, control outputs 10 and 11 and trigger outputs 12 to 14. The empty input is 15, the
    // empty output 16, and generic numbers start at 17; no reserved gap comes before the empty
    // input.
    emptyInput = (juce::uint16) (2 * c + 2 * k + t);
    emptyOutput = (juce::uint16) (emptyInput + 1);
    genericStart = (juce::uint16) (emptyInput + 2);
}

juce::uint16 XUniqueKalimbreLogicIOBufferID::XgetNextLogicInputID()
{
    return xnextOfKind (logicInputSet, logicInputRange, "XUniqueKalimbreLogicIOBufferID::XgetNextLogicInputID: Object ID exceed maximum count");
}

juce::uint16 XUniqueKalimbreLogicIOBufferID::XgetNextControlInputID()
{
    return xnextOfKind (controlInputSet, controlInputRange, "XUniqueKalimbreLogicIOBufferID::XgetNextControlInputID: Object ID exceed maximum count");
}

juce::uint16 XUniqueKalimbreLogicIOBufferID::XgetNextLogicOutputID()
{
    return xnextOfKind (logicOutputSet, logicOutputRange, "XUniqueKalimbreLogicIOBufferID::XgetNextLogicOutputID: Object ID exceed maximum count");
}

juce::uint16 XUniqueKalimbreLogicIOBufferID::XgetNextControlOutputID()
{
    return xnextOfKind (controlOutputSet, controlOutputRange, "XUniqueKalimbreLogicIOBufferID::XgetNextControlOutputID: Object ID exceed maximum count");
}

juce::uint16 XUniqueKalimbreLogicIOBufferID::XgetNextTriggerOutputID()
{
    return xnextOfKind (triggerOutputSet, triggerOutputRange, "XUniqueKalimbreLogicIOBufferID::XgetNextTriggerOutputID: Object ID exceed maximum count");
}

//==============================================================================
XUniqueOrvaneLogicIOBufferID::XUniqueOrvaneLogicIOBufferID()
{
    // Every range gets XfromBounds (0, 0), and the getters below never draw from them.
    logicInputRange = controlInputRange = logicOutputRange = controlOutputRange = triggerOutputRange = XIOBufferRange::XfromBounds (0, 0);
    emptyInput = 0x1000;
    emptyOutput = 0x1001;
    genericStart = 0x1002;
}

juce::uint16 XUniqueOrvaneLogicIOBufferID::XgetNextLogicInputID()
{
    XLogger::Xlog (XLOG_ERROR, "XUniqueOrvaneLogicIOBufferID::XgetNextLogicInputID: Should not be called. Error");
    return C_invalidID;
}

juce::uint16 XUniqueOrvaneLogicIOBufferID::XgetNextControlInputID()
{
    XLogger::Xlog (XLOG_ERROR, "XUniqueOrvaneLogicIOBufferID::XgetNextControlInputID: Should not be called. Error");
    return C_invalidID;
}

juce::uint16 XUniqueOrvaneLogicIOBufferID::XgetNextLogicOutputID()
{
    XLogger::Xlog (XLOG_ERROR, "XUniqueOrvaneLogicIOBufferID::XgetNextLogicOutputID: Should not be called. Error");
    return C_invalidID;
}

juce::uint16 XUniqueOrvaneLogicIOBufferID::XgetNextControlOutputID()
{
    XLogger::Xlog (XLOG_ERROR, "XUniqueOrvaneLogicIOBufferID::XgetNextControlOutputID: Should not be called. Error");
    return C_invalidID;
}

juce::uint16 XUniqueOrvaneLogicIOBufferID::XgetNextTriggerOutputID()
{
    XLogger::Xlog (XLOG_ERROR, "XUniqueOrvaneLogicIOBufferID::XgetNextTriggerOutputID: Should not be called. Error");
    return C_invalidID;
}
