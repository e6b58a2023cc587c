/*
 * Declares one library class per definition kind; each names itself to the base library and
 * overrides how a DEFINITION element becomes a definition object. Only the device-model library
 * adds state: a boot-ID index kept beside the base library, filled on load and trimmed on removal
 * and cleanup. The control library class serves three library kinds through three separate
 * instances.
 */
#pragma once
#include "definitions/XObjectDefinitionLibrary.h"
#include "definitions/XDeviceModelDefinition.h"

// One library class per definition kind; each says which definition class a DEFINITION
// element becomes.

class XIODefinitionLibrary : public XObjectDefinitionLibrary
{
public:
    XIODefinitionLibrary() : XObjectDefinitionLibrary ("XIODefinitionLibrary") {}
    bool xloadComponentDefinition (juce::XmlElement* element) override;
};

class XLinkDefinitionLibrary : public XObjectDefinitionLibrary
{
public:
    XLinkDefinitionLibrary() : XObjectDefinitionLibrary ("XLinkDefinitionLibrary") {}
    bool xloadComponentDefinition (juce::XmlElement* element) override;
};

// Also keeps the device models by boot ID (the first model of each boot ID).
class XDeviceModelDefinitionLibrary : public XObjectDefinitionLibrary
{
public:
    XDeviceModelDefinitionLibrary() : XObjectDefinitionLibrary ("XDeviceModelDefinitionLibrary") {}
    ~XDeviceModelDefinitionLibrary() override;

    // Overridden so the boot-ID index is emptied along with the library.
    void XcleanupLibraries() override;
    // Overridden so that a removed model also leaves the boot-ID index.
    void xremoveDefinition (XObjectDefinition* definition) override;
    // Adds the model to the index only after the base library has accepted it.
    bool xloadComponentDefinition (juce::XmlElement* element) override;

    // A boot ID with no model gives null, because the map's index operator returns a default value
    // for an absent key. The cast widens the 16-bit ID to the map's int key.
    XDeviceModelDefinition* XgetModelByBootID (juce::uint16 bootID) const { return bootIDIndex[(int) bootID]; }

private:
    // Entries point at models that the library also holds under their definition IDs. The value
    // 101 is the map's slot count, not a limit on entries.
    juce::HashMap<int, XDeviceModelDefinition*> bootIDIndex { 101 };
};

class XDeviceProcessorDefinitionLibrary : public XObjectDefinitionLibrary
{
public:
    XDeviceProcessorDefinitionLibrary() : XObjectDefinitionLibrary ("XDeviceProcessorDefinitionLibrary") {}
    bool xloadComponentDefinition (juce::XmlElement* element) override;
};

class XIOBoardDefinitionLibrary : public XObjectDefinitionLibrary
{
public:
    XIOBoardDefinitionLibrary() : XObjectDefinitionLibrary ("XIOBoardDefinitionLibrary") {}
    bool xloadComponentDefinition (juce::XmlElement* element) override;
};

// Controls, 3rd-party controls and generic controls.
class XControlDefinitionLibrary : public XObjectDefinitionLibrary
{
public:
    XControlDefinitionLibrary() : XObjectDefinitionLibrary ("XControlDefinitionLibrary") {}
    bool xloadComponentDefinition (juce::XmlElement* element) override;
};

class XContainerDefinitionLibrary : public XObjectDefinitionLibrary
{
public:
    XContainerDefinitionLibrary() : XObjectDefinitionLibrary ("XContainerDefinitionLibrary") {}
    bool xloadComponentDefinition (juce::XmlElement* element) override;
};

class XEditorDefinitionLibrary : public XObjectDefinitionLibrary
{
public:
    XEditorDefinitionLibrary() : XObjectDefinitionLibrary ("XEditorDefinitionLibrary") {}
    bool xloadComponentDefinition (juce::XmlElement* element) override;
};

class XMiniPanelDefinitionLibrary : public XObjectDefinitionLibrary
{
public:
    XMiniPanelDefinitionLibrary() : XObjectDefinitionLibrary ("XMiniPanelDefinitionLibrary") {}
    bool xloadComponentDefinition (juce::XmlElement* element) override;
};

class XDSPDefinitionLibrary : public XObjectDefinitionLibrary
{
public:
    XDSPDefinitionLibrary() : XObjectDefinitionLibrary ("XDSPDefinitionLibrary") {}
    bool xloadComponentDefinition (juce::XmlElement* element) override;
};

// Logic modules use the DSP module definition class.
class XCTLDefinitionLibrary : public XObjectDefinitionLibrary
{
public:
    XCTLDefinitionLibrary() : XObjectDefinitionLibrary ("XCTLDefinitionLibrary") {}
    bool xloadComponentDefinition (juce::XmlElement* element) override;
};

class XSystemComponentDefinitionLibrary : public XObjectDefinitionLibrary
{
public:
    XSystemComponentDefinitionLibrary() : XObjectDefinitionLibrary ("XSystemComponentDefinitionLibrary") {}
    bool xloadComponentDefinition (juce::XmlElement* element) override;
};

class XKalimbreDeviceDefinitionLibrary : public XObjectDefinitionLibrary
{
public:
    XKalimbreDeviceDefinitionLibrary() : XObjectDefinitionLibrary ("XKalimbreDeviceDefinitionLibrary") {}
    bool xloadComponentDefinition (juce::XmlElement* element) override;
};

class XOrvaneDeviceDefinitionLibrary : public XObjectDefinitionLibrary
{
public:
    XOrvaneDeviceDefinitionLibrary() : XObjectDefinitionLibrary ("XOrvaneDeviceDefinitionLibrary") {}
    bool xloadComponentDefinition (juce::XmlElement* element) override;
};
