#pragma once
#include "definitions/XObjectDefinitionLibrary.h"
#include "ids/XUniqueName.h"

// The generic protocols, with a registry of their names (compared without regard to letter
// case) so that new custom protocols can be given names that are still free.
class XGenericProtocolDefinitionLibrary : public XObjectDefinitionLibrary
{
public:
    XGenericProtocolDefinitionLibrary() : XObjectDefinitionLibrary ("XGenericProtocolDefinitionLibrary") {}
    ~XGenericProtocolDefinitionLibrary() override;

    void XcleanupLibraries() override;
    bool xaddDefinition (XObjectDefinition* definition) override;
    void xremoveDefinition (XObjectDefinition* definition) override;
    bool xloadComponentDefinition (juce::XmlElement* element) override;

    // Whether the registry holds the name (any letter case).
    bool XisNameRegistered (const juce::String& protocolName) const;

private:
    XUniqueName nameRegistry;
};
