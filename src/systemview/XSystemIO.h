#pragma once
#include "model/XIO.h"
#include "model/XKindDeclarations.h"
#include "model/XNetworkAudioPoint.h"

// The generic system point (object ID 80002): base of the system-view point kinds. It keeps
// the IO type read from its PT attribute and makes base cables.
class XSystemIO : public XIO
{
public:
    VelmarObjectID XgetLinkObjectID() override { return 90002; }
    // The point's label, then the pin of its kind at the position (the base draws none).
    bool XprintDXFAttribute (juce::FileOutputStream* stream, juce::Point<int>* position, juce::Point<int>* size,
                             juce::uint32& handle, juce::uint32 colour) override;

    // The pin drawings of the kinds: a bar, the network bar, the control form (bar and arrow),
    // an arrow the way of the signal, or a picture.
    enum class XDxfPin { none, bar, networkBar, control, arrow, picture };

protected:
    virtual XDxfPin xdxfPin() const { return XDxfPin::none; }
    // The embedded picture of a picture pin.
    virtual const char* xdxfPicture() const { return ""; }
};

// The system point kinds: each fixes its IO type, its cable kind, its element code and its pin.
#define XDECLARE_SYSTEM_IO_KIND(ClassName, ioType, linkObjectID, elementCode, endTagOnNewLine, pin, picture) \
    class ClassName : public XSystemIO                                                          \
    {                                                                                           \
        XDECLARE_IO_KIND_MEMBERS (ClassName, ioType, linkObjectID, elementCode)                 \
    protected:                                                                                  \
        bool xendTagOnNewLine() const override { return endTagOnNewLine; }                      \
        XDxfPin xdxfPin() const override { return XDxfPin::pin; }                               \
        const char* xdxfPicture() const override { return picture; }                            \
    };

XDECLARE_SYSTEM_IO_KIND (XSystemNetworkLogicIO, 3, 290003, "NL", true, none, "")
XDECLARE_SYSTEM_IO_KIND (XSystemAudioIO, 4, 290004, "SA", false, bar, "")
XDECLARE_SYSTEM_IO_KIND (XSystemLogicIO, 5, 290005, "SL", false, arrow, "")
XDECLARE_SYSTEM_IO_KIND (XSystemNetworkControlIO, 7, 290007, "NC", true, none, "")
XDECLARE_SYSTEM_IO_KIND (XSystemControlIO, 8, 290008, "SC", false, control, "")
XDECLARE_SYSTEM_IO_KIND (XSystemEthernetIO, 9, 290009, "SE", false, picture, "NetworkInterface_png")
XDECLARE_SYSTEM_IO_KIND (XSystemRS232IO, 10, 290010, "S232", false, picture, "RS232_png")
XDECLARE_SYSTEM_IO_KIND (XSystemRS485IO, 11, 290011, "S485", false, picture, "RS485_png")
XDECLARE_SYSTEM_IO_KIND (XSystemPotIO, 12, 290012, "SPOT", false, picture, "Pot_png")

#undef XDECLARE_SYSTEM_IO_KIND

// The network audio (Dante) point, with its Dante channel index (DANTE_IDX, 0 for none).
class XSystemNetworkAudioIO : public XSystemIO, public XNetworkAudioPoint
{
public:
    void XobjectInitialize() override;
    bool XloadXMLAttribute (juce::XmlElement* element) override;
    bool XupdateXMLAttribute (juce::FileOutputStream* stream, bool second, bool third) override;
    VelmarObjectID XgetLinkObjectID() override { return 290002; }
    juce::String XgetElementCode() const override { return "NA"; }
    juce::String XgetKindName() const override { return "XSystemNetworkAudioIO"; }
    XIO& XgetPoint() override { return *this; }
    void XgetConnectedDanteSourceInfo (juce::String& deviceName, juce::String& channelName) override;

    static const juce::String C_danteIndexTag;
    static constexpr VelmarIOType C_ioType = XNetworkAudioPoint::C_ioType;

protected:
    bool xendTagOnNewLine() const override { return true; }
    XDxfPin xdxfPin() const override { return XDxfPin::networkBar; }
};
