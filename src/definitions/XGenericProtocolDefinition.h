#pragma once
#include "definitions/XObjectDefinition.h"
#include "definitions/XGenericProtocolDescription.h"

// The library entry of one foreign device protocol: a definition record that owns the
// protocol description. A user's custom protocol carries CUSTOM="TRUE".
class XGenericProtocolDefinition : public XManufacturerDefinition
{
public:
    XGenericProtocolDefinition() = default;
    ~XGenericProtocolDefinition() override = default;

    juce::uint32 XloadXML (juce::XmlElement* element) override;
    // Writes the whole DEFINITION element (line feed first).
    bool XupdateXML (juce::FileOutputStream* stream) override;
    void XcloneObject (XObjectDefinition* target) override;

    // The value table of the first of the write, read, write-reply and read-reply messages
    // whose lookup table exists; null when none. Owned by the description.
    const XGenericValueTable* XgetLookupTable (juce::uint32 writeMessageID, juce::uint32 writeReplyID,
                                               juce::uint32 readMessageID, juce::uint32 readReplyID) const;

    // Highest definition ID of the custom protocols loaded so far, never below 2500000.
    static std::atomic<juce::uint32> C_maxCustomProtocolID;

    XGenericProtocolDescription protocolDescription;
    bool custom = false;
};
