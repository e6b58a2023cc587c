/*
 * Declares the identity record of a newer-family device as a subclass of XDeviceID, overriding its
 * XML load and save, identity comparison and copy. Every field is public, and all start at zero,
 * empty or false except the two DHCP flags, which start at 1.
 */
#pragma once
#include "foundation/XJuceHeaders.h"
#include "ids/XDeviceID.h"

// Identity of a newer-family device, and the runtime's own identity as a control device.
// Card slots are numbered 1 to 24; slot k lives at index k - 1 of the three card arrays.
class XOrvaneDeviceID : public XDeviceID
{
public:
    XOrvaneDeviceID();
    ~XOrvaneDeviceID() override;

    bool XloadDeviceIDXMLAttribute (juce::XmlElement* element) override;
    bool XupdateDeviceIDXML (juce::FileOutputStream* stream) override;
    bool XupdateDeviceIDXMLAttribute (juce::FileOutputStream* stream, bool writePasswords = true) override;
    bool XisTheSameID (const XDeviceID* other) const override;
    void XcopyFromIDObject (const XDeviceID* source, bool keepLocal) override;

    static const int C_numCardSlots = 24;

    // Indices of the resource figures the device reports.
    enum ResourceUsage
    {
        // Each value indexes resourceUsage. RESOURCE_COUNT comes last and sizes that array, so
        // with eight figures it is 8, and a new figure must go before it.
        RESOURCE_DMDA_CORE1 = 0,
        RESOURCE_DMDA_CORE2,
        RESOURCE_PMDA_CORE1,
        RESOURCE_PMDA_CORE2,
        RESOURCE_EXTMEM_CORE1,
        RESOURCE_EXTMEM_CORE2,
        RESOURCE_CPU_TEMPERATURE,
        RESOURCE_DSP_WRITE_ERRORS,
        RESOURCE_COUNT
    };

    juce::uint32 controlPort = 0;
    juce::uint32 updatePort = 0;
    juce::String localPassword;
    juce::String devicePassword;
    juce::uint8 lastRecalledPreset = 0;
    juce::uint8 uninitialised = 0;
    bool optionInstalled = false;
    bool optionEnabled = false;
    juce::int32 samplingRate = 0;
    juce::int32 danteCard = 0;
    // slotCards, cardVersions and slotCardTypes are all sized by C_numCardSlots, so changing that
    // constant resizes the three together.
    juce::int32 slotCards[C_numCardSlots] = {};
    juce::String mainVersion;
    juce::String cardVersions[C_numCardSlots];
    juce::int32 danteCardType = 0;
    juce::int32 slotCardTypes[C_numCardSlots] = {};
    // Six MAC bytes come first, then four bytes each for the address, gateway and mask of the
    // first interface; the dante2 fields repeat the same layout.
    juce::uint8 dante1Mac[6] = {};
    juce::uint8 dante1IP[4] = {};
    juce::uint8 dante1Gateway[4] = {};
    juce::uint8 dante1SubnetMask[4] = {};
    juce::uint8 dante1Dhcp = 1;
    juce::uint8 dante2Mac[6] = {};
    juce::uint8 dante2IP[4] = {};
    juce::uint8 dante2Gateway[4] = {};
    juce::uint8 dante2SubnetMask[4] = {};
    juce::uint8 dante2Dhcp = 1;
    juce::uint8 dnsServer[4] = {};
    bool ntp = false;
    juce::String timeZone;
    juce::uint32 netlistSize = 0;
    juce::String netlistHash;
    juce::uint32 schematicSize = 0;
    juce::String schematicHash;
    juce::int32 resourceUsage[RESOURCE_COUNT] = {};
    bool schedulerEnabled = false;
    bool controllerEnabled = false;
    juce::String schedulerHash;
    juce::String controllerHash;
    juce::String projectHash;
    juce::String panelHash;
    bool upgrading = false;

    JUCE_DECLARE_NON_COPYABLE (XOrvaneDeviceID)
};
