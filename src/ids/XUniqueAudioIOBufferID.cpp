/*
 * Sets up the numbering of both families' audio pools. The older family lays four per-kind ranges
 * out from 0, and each kind getter draws its next number from its own set and range through
 * xnextOfKind. The newer family has no per-kind numbers, so its getters only log an error and
 * return C_invalidID.
 */
#include "ids/XUniqueAudioIOBufferID.h"
#include "foundation/XLogger.h"

XUniqueAudioIOBufferID::~XUniqueAudioIOBufferID() = default;

XUniqueKalimbreAudioIOBufferID::XUniqueKalimbreAudioIOBufferID (juce::uint16 a, juce::uint16 b, juce::uint16 r)
{
    // Sums in 16-bit arithmetic, as the device numbers them.
    analogInputRange = XIOBufferRange::XfromCount (0, a);
    // With a = 8, b = 16 and r = 4: analog inputs are 0 to 7, network inputs 8 to 23, analog
    // outputs 24 to 31 and network outputs 32 to 47. The empty input is then 52, the empty output
    // 53, and generic numbers start at 54.
    networkInputRange = XIOBufferRange::XfromCount (a, b);
    analogOutputRange = XIOBufferRange::XfromCount ((juce::uint16) (a + b), a);
    networkOutputRange = XIOBufferRange::XfromCount ((juce::uint16) (2 * a + b), b);
    // The r reserved numbers, 48 to 51 in the example above, go to no kind here.
    emptyInput = (juce::uint16) (2 * a + 2 * b + r);
    emptyOutput = (juce::uint16) (emptyInput + 1);
    genericStart = (juce::uint16) (emptyInput + 2);
}

juce::uint16 XUniqueKalimbreAudioIOBufferID::XgetNextAnalogInputID()
{
    return xnextOfKind (analogInputSet, analogInputRange, "XUniqueKalimbreAudioIOBufferID::XgetNextAnalogInputID: Object ID exceed maximum count");
}

juce::uint16 XUniqueKalimbreAudioIOBufferID::XgetNextNetworkInputID()
{
    return xnextOfKind (networkInputSet, networkInputRange, "XUniqueKalimbreAudioIOBufferID::XgetNextNetworkInputID: Object ID exceed maximum count");
}

juce::uint16 XUniqueKalimbreAudioIOBufferID::XgetNextAnalogOutputID()
{
    return xnextOfKind (analogOutputSet, analogOutputRange, "XUniqueKalimbreAudioIOBufferID::XgetNextAnalogOutputID: Object ID exceed maximum count");
}

juce::uint16 XUniqueKalimbreAudioIOBufferID::XgetNextNetworkOutputID()
{
    return xnextOfKind (networkOutputSet, networkOutputRange, "XUniqueKalimbreAudioIOBufferID::XgetNextNetworkOutputID: Object ID exceed maximum count");
}

//==============================================================================
XUniqueOrvaneAudioIOBufferID::XUniqueOrvaneAudioIOBufferID()
{
    // All four ranges get XfromBounds (0, 0), and no getter of this family draws from them.
    analogInputRange = networkInputRange = analogOutputRange = networkOutputRange = XIOBufferRange::XfromBounds (0, 0);
    emptyInput = 0x1000;
    emptyOutput = 0x1001;
    genericStart = 0x1002;
}

juce::uint16 XUniqueOrvaneAudioIOBufferID::XgetNextAnalogInputID()
{
    XLogger::Xlog (XLOG_ERROR, "XUniqueOrvaneAudioIOBufferID::XgetNextAnalogInputID: Should not be called. Error");
    return C_invalidID;
}

juce::uint16 XUniqueOrvaneAudioIOBufferID::XgetNextNetworkInputID()
{
    XLogger::Xlog (XLOG_ERROR, "XUniqueOrvaneAudioIOBufferID::XgetNextNetworkInputID: Should not be called. Error");
    return C_invalidID;
}

juce::uint16 XUniqueOrvaneAudioIOBufferID::XgetNextAnalogOutputID()
{
    XLogger::Xlog (XLOG_ERROR, "XUniqueOrvaneAudioIOBufferID::XgetNextAnalogOutputID: Should not be called. Error");
    return C_invalidID;
}

juce::uint16 XUniqueOrvaneAudioIOBufferID::XgetNextNetworkOutputID()
{
    XLogger::Xlog (XLOG_ERROR, "XUniqueOrvaneAudioIOBufferID::XgetNextNetworkOutputID: Should not be called. Error");
    return C_invalidID;
}
