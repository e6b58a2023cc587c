#pragma once
#include "model/XIO.h"
#include "model/XNetworkAudioPoint.h"

// The generic system point (object ID 80002): base of the system-view point kinds. It keeps
// the IO type read from its PT attribute and makes base cables.
class XSystemIO : public XIO
{
public:
    VelmarObjectID XgetLinkObjectID() override { return 90002; }
};

// The system point kinds: each fixes its IO type, its cable kind and its element code.
#define XDECLARE_SYSTEM_IO_KIND(ClassName, ioType, linkObjectID, elementCode, endTagOnNewLine)  \
    class ClassName : public XSystemIO                                                          \
    {                                                                                           \
    public:                                                                                     \
        void XobjectInitialize() override;                                                      \
        VelmarObjectID XgetLinkObjectID() override { return linkObjectID; }                     \
        juce::String XgetElementCode() const override { return elementCode; }                   \
        juce::String XgetKindName() const override { return #ClassName; }                        \
        static constexpr VelmarIOType C_ioType = ioType;                                        \
    protected:                                                                                  \
        bool xendTagOnNewLine() const override { return endTagOnNewLine; }                      \
    };

XDECLARE_SYSTEM_IO_KIND (XSystemNetworkLogicIO, 3, 290003, "NL", true)
XDECLARE_SYSTEM_IO_KIND (XSystemAudioIO, 4, 290004, "SA", false)
XDECLARE_SYSTEM_IO_KIND (XSystemLogicIO, 5, 290005, "SL", false)
XDECLARE_SYSTEM_IO_KIND (XSystemNetworkControlIO, 7, 290007, "NC", true)
XDECLARE_SYSTEM_IO_KIND (XSystemControlIO, 8, 290008, "SC", false)
XDECLARE_SYSTEM_IO_KIND (XSystemEthernetIO, 9, 290009, "SE", false)
XDECLARE_SYSTEM_IO_KIND (XSystemRS232IO, 10, 290010, "S232", false)
XDECLARE_SYSTEM_IO_KIND (XSystemRS485IO, 11, 290011, "S485", false)
XDECLARE_SYSTEM_IO_KIND (XSystemPotIO, 12, 290012, "SPOT", false)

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
};
