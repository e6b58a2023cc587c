/*
 * Declares a helper that runs preset and 3rd-party control configuration operations over a
 * schematic's modules. It works through references to the schematic's child list and fixed-module
 * set rather than through copies of them.
 */
#pragma once
#include "foundation/XJuceHeaders.h"
#include "compiler/XSchematicFixedModules.h"

class XBaseObject;
class XDSPModuleComponent;
class XDSP3rdPartyConfigData;
struct XModuleValue;
class XUniqueName;

// Preset and 3rd-party configuration actions applied to every module of a schematic at once:
// the fixed modules that exist (hardware, system, core-2 system, CPU), then every DSP module
// among the children, in child order.
class XSchematicPresetActions
{
public:
    // Both arguments are kept by reference, so the child list and the fixed modules must outlive
    // this object.
    XSchematicPresetActions (const juce::OwnedArray<XBaseObject>& children, const XSchematicFixedModules& fixedModules);

    bool XhasPresetDefined (juce::uint16 presetID);
    bool Xhas3rdPartyConfigDefined();
    bool XsetCurrentValueToPreset (juce::uint16 presetID);
    bool XsetCurrentValueFromPhysicalDevice (juce::uint64 deviceID);
    bool XcopyPresetValues (juce::uint16 sourceID, juce::uint16 targetID);
    bool XremovePresetValues (juce::uint16 presetID);
    void XapplyOfflinePreset (juce::uint16 presetID);
    // count, names, list and index are taken by non-const reference, so these methods can change
    // the caller's own counter, name checker and list instead of returning new ones.
    void Xcheck3rdPartyControlConfigCount (juce::uint32& count);
    void Xregenerate3rdPartyControlNameChecker (XUniqueName& names);
    void XfillSchematic3rdPartyControlConfigList (juce::Array<XDSP3rdPartyConfigData*>& list, juce::int32& index,
                                                  juce::uint16 deviceComponentID, const juce::String& deviceName);
    void XfillSchematicPresetList (juce::Array<XModuleValue*>& list, juce::uint16 presetID, const juce::String& deviceName);
    void XsetDataValueToPreset (juce::uint16 presetID, juce::uint16 componentID, juce::uint8 moduleType, juce::uint8 channel,
                                juce::uint8 aux, juce::uint8 parameter, juce::var& value);
    bool Xset3rdPartyControlConfig (juce::int32 key, juce::uint16 componentID, const juce::String& configName,
                                    XUniqueName& names, juce::uint32& count);
    bool Xremove3rdPartyControlConfig (juce::int32 key, juce::uint16 componentID, XUniqueName& names, juce::uint32& count);

private:
    juce::Array<XDSPModuleComponent*> xvisitedModules() const;
    XDSPModuleComponent* xfindModule (juce::uint16 componentID) const;

    const juce::OwnedArray<XBaseObject>& children;
    const XSchematicFixedModules& fixedModules;

    // Copying is disabled, so no second object can come to share the same two references.
    JUCE_DECLARE_NON_COPYABLE (XSchematicPresetActions)
};
