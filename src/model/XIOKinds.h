#pragma once
#include "model/XIO.h"

// The generic module point (object IDs 80001, 80003): base of the schematic and logic kinds.
// It carries what a compile fills in (hop count, IO buffer, release state); none of it is
// saved or cloned, and a new point holds the starting values.
class XCompilableIO : public XIO
{
public:
    // The kinds draw their pin symbol after the label; the generic points only the label.
    bool XprintDXFAttribute (juce::FileOutputStream* stream, juce::Point<int>* position, juce::Point<int>* size,
                             juce::uint32& handle, juce::uint32 colour) override;

    // Resets the compile state and marks the outgoing links released; false (logged) at a
    // link entry that is not a compilable link.
    bool XcompileInitialization();
    // The hop count of an input point; false (logged) for a point of another behaviour.
    bool XgetInputHopCount (juce::int32& hop) const;
    // The hop count of an input point; another behaviour is logged and left.
    void XsetInputHopCount (juce::int32 hop);
    // The hop count of an output point, passed along every compilable link.
    void XsetOutputHopCount (juce::int32 hop);
    // Gives the point an IO buffer; an output point passes it along its links.
    void XassignPointAndLinkIOBuffer (juce::uint16 buffer);
    // Whether a link of the output point leads to a module on another core.
    bool XisConnectedToDifferentCore (juce::int32 core);

    static constexpr juce::uint16 C_noIOBuffer = 0xFFFF;

    juce::int32 hopCount = -1;
    juce::uint16 ioBuffer = C_noIOBuffer;
    bool bufferReleased = true;
    // Output points: every destination reached through the point has compiled.
    bool destinationsCompiled = false;
};

// Base of the points that stand for hardware signals (IO cards and the hardware side of the
// IO modules). They are plain points: a compile gives them no buffer.
class XDSPPhysicalIO : public XIO
{
public:
    bool XprintDXFAttribute (juce::FileOutputStream* stream, juce::Point<int>* position, juce::Point<int>* size,
                             juce::uint32& handle, juce::uint32 colour) override;
};

// The generic system point (object ID 80002): base of the system and device kinds.
class XSystemIO : public XIO
{
public:
    VelmarObjectID XgetLinkObjectID() override { return 90002; }
};

// The twenty point kinds: each fixes its IO type, its link kind and its element code.
#define XDECLARE_IO_KIND(ClassName, BaseClass, ioType, linkObjectID, elementCode, endTagOnNewLine) \
    class ClassName : public BaseClass                                                              \
    {                                                                                               \
    public:                                                                                         \
        void XobjectInitialize() override;                                                          \
        VelmarObjectID XgetLinkObjectID() override { return linkObjectID; }                         \
        juce::String XgetElementCode() const override { return elementCode; }                       \
        juce::String XgetKindName() const override { return #ClassName; }                            \
        static constexpr VelmarIOType C_ioType = ioType;                                            \
    protected:                                                                                      \
        bool xendTagOnNewLine() const override { return endTagOnNewLine; }                          \
    };

XDECLARE_IO_KIND (XLocalAudioIO, XCompilableIO, 0, 290000, "LA", false)
XDECLARE_IO_KIND (XLocalLogicIO, XCompilableIO, 1, 290001, "LL", false)
XDECLARE_IO_KIND (XSystemNetworkLogicIO, XSystemIO, 3, 290003, "NL", true)
XDECLARE_IO_KIND (XSystemAudioIO, XSystemIO, 4, 290004, "SA", false)
XDECLARE_IO_KIND (XSystemLogicIO, XSystemIO, 5, 290005, "SL", false)
XDECLARE_IO_KIND (XLocalControlIO, XCompilableIO, 6, 290006, "LC", false)
XDECLARE_IO_KIND (XSystemNetworkControlIO, XSystemIO, 7, 290007, "NC", true)
XDECLARE_IO_KIND (XSystemControlIO, XSystemIO, 8, 290008, "SC", false)
XDECLARE_IO_KIND (XSystemEthernetIO, XSystemIO, 9, 290009, "SE", false)
XDECLARE_IO_KIND (XSystemRS232IO, XSystemIO, 10, 290010, "S232", false)
XDECLARE_IO_KIND (XSystemRS485IO, XSystemIO, 11, 290011, "S485", false)
XDECLARE_IO_KIND (XSystemPotIO, XSystemIO, 12, 290012, "SPOT", false)
XDECLARE_IO_KIND (XSystemDanteConnectionDetailIO, XSystemIO, 13, 290013, "DD", false)
XDECLARE_IO_KIND (XCtlLogicIO, XCompilableIO, 17, 290014, "CL", false)
XDECLARE_IO_KIND (XCtlNumericIO, XCompilableIO, 18, 290015, "CN", false)
XDECLARE_IO_KIND (XCtlByteStreamIO, XCompilableIO, 19, 290016, "CB", false)

#undef XDECLARE_IO_KIND

// The physical kinds link with the local link kinds and read those links' elements.
#define XDECLARE_PHYSICAL_IO_KIND(ClassName, ioType, linkObjectID, elementCode, linkElementName)     \
    class ClassName : public XDSPPhysicalIO                                                          \
    {                                                                                                \
    public:                                                                                          \
        void XobjectInitialize() override;                                                           \
        VelmarObjectID XgetLinkObjectID() override { return linkObjectID; }                          \
        juce::String XgetElementCode() const override { return elementCode; }                        \
        juce::String XgetLinkElementName() const override { return linkElementName; }                \
        juce::String XgetKindName() const override { return #ClassName; }                             \
        static constexpr VelmarIOType C_ioType = ioType;                                             \
    };

XDECLARE_PHYSICAL_IO_KIND (XDSPPhysicalAudioIO, 14, 290000, "PA", "LA_LNK")
XDECLARE_PHYSICAL_IO_KIND (XDSPPhysicalLogicIO, 15, 290001, "PL", "LL_LNK")
XDECLARE_PHYSICAL_IO_KIND (XDSPPhysicalControlIO, 16, 290006, "PC", "LC_LNK")

#undef XDECLARE_PHYSICAL_IO_KIND
// The network audio (Dante) point, with its Dante channel index (DANTE_IDX, 0 for none).
class XSystemNetworkAudioIO : public XSystemIO
{
public:
    void XobjectInitialize() override;
    bool XloadXMLAttribute (juce::XmlElement* element) override;
    bool XupdateXMLAttribute (juce::FileOutputStream* stream, bool second, bool third) override;
    VelmarObjectID XgetLinkObjectID() override { return 290002; }
    juce::String XgetElementCode() const override { return "NA"; }
    // The Dante source feeding an input point: the Dante name of the physical device that the
    // source point's design device is mapped to (empty when not mapped) and the source point's
    // label (its second label when empty). Both empty for an output point, an unconnected
    // input and an input fed from anything but a network-audio point of a design device.
    void XgetConnectedDanteSourceInfo (juce::String& deviceName, juce::String& channelName);
    juce::String XgetKindName() const override { return "XSystemNetworkAudioIO"; }

    juce::int32 danteIndex = 0;
    static const juce::String C_danteIndexTag;
    static constexpr VelmarIOType C_ioType = 2;

protected:
    bool xendTagOnNewLine() const override { return true; }
};
