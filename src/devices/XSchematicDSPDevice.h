#pragma once
#include "devices/XKalimbreDevice.h"
#include "devices/XDSPBaseDevice.h"
#include "ids/XUniqueName.h"

class XBaseProxy;
class XOrvaneDeviceDefinition;
class XDSPCompilableComponent;
class XDSPVelmarSchematic;
class XDeviceProcessorDefinition;
class XSchematicContainer;
class XProjectContainer;

// The card-based DSP processors whose child is their DSP schematic (both families): the
// project's preset and 3rd-party questions answered from the schematics, the 3rd-party
// requests passed up under the device's project ID, the point labels, the schematic's fixed
// components set from the model, its template, editors and save check, the read-back of the
// unit's current values and the design text a compile saves. A family gives its unit and
// proxy kinds. Message thread only.
class XSchematicDSPDevice : public XKalimbreDevice, public XDSPBaseDevice
{
public:
    // The class name heads the device's log lines.
    XSchematicDSPDevice (XPhysicalDevice* physicalDevice, const char* logName);
    ~XSchematicDSPDevice() override;

    bool XisDSPDevice() override { return true; }

    // ---- requests travelling up and labels ----
    bool XpropagateParentCheck3rdPartyControlConfigNameRequest (juce::uint16 deviceKey, juce::String& name) override;
    int XpropagateParentCheck3rdPartyControlConfigCountRequest (juce::uint16 deviceKey) override;
    bool XpropagateParentSet3rdPartyControlConfigRequest (int index, juce::uint16 deviceKey, juce::uint16 componentID,
                                                          juce::String& name) override;
    bool XpropagateParentRemove3rdPartyControlConfigRequest (int index, juce::uint16 deviceKey,
                                                             juce::uint16 componentID) override;
    // Labels the device's input or output point (by its number, or by its place among the
    // points of its type) with the text; blanks only clear the label.
    bool XtriggerConnectivityComponentLabelChange (bool propagate, XComponent* point, XComponent* other,
                                                   bool byOrdinal, juce::String& label) override;

    // ---- presets and 3rd-party control configurations (XSchematicDSPDevicePresets.cpp) ----
    juce::String XgetDSPModuleName (juce::uint16 moduleID) override;
    juce::String XgetDSPModuleParamName (juce::uint16 moduleID, juce::uint8 parameter) override;
    void XgetDSPModuleParameterRange (juce::uint16 moduleID, juce::uint8 parameter, double& minimum, double& maximum,
                                      int& rawMinimum, int& rawMaximum, juce::String& unit) override;
    // Online: command 21 to the family's unit's proxy (a unit of another kind: true, nothing
    // sent; no proxy of the family's kind: false); offline: the schematics apply the preset.
    bool XactivateDevicePreset (bool online, juce::uint16 presetID) override;
    bool XhasPresetDefined (juce::uint16 presetID) override;
    bool Xhas3rdPartyConfigDefined() override;
    bool XsetCurrentValueToPreset (juce::uint16 presetID) override;
    bool XcopyPresetValues (juce::uint16 sourceID, juce::uint16 targetID) override;
    bool XremovePresetValues (juce::uint16 presetID) override;
    bool Xcheck3rdPartyControlConfigName (juce::String& name) override;
    void Xcheck3rdPartyControlConfigCount (juce::uint32& count) override;
    void Xregenerate3rdPartyControlNameChecker() override;
    void XfillDevice3rdPartyControlConfigList (juce::Array<XDSP3rdPartyConfigData*>& list) override;
    void XfillDevicePresetList (juce::Array<XModuleValue*>& list, juce::uint16 presetID) override;
    juce::uint32 Xget3rdPartyControlConfigCount() override { return thirdPartyCount; }
    bool Xset3rdPartyControlConfig (juce::int32 index, juce::uint16 moduleID, juce::String& name) override;
    bool Xremove3rdPartyControlConfig (juce::int32 index, juce::uint16 moduleID) override;
    // Counts the schematics' 3rd-party control configurations and rebuilds their names.
    void XrecountThirdPartyConfigs();

    // ---- schematic ----
    // Every schematic's save check; the first failure ends it.
    bool XvalidateDeviceForSave (VelmarResultStatus& status, juce::String& message) override;
    // The schematic editor (220001); panel type 0.
    bool XcreateObjectEditor (XBaseObject* owner, VelmarEditingPanelType& kind, juce::Array<XBaseObject*>& editors) override;
    XBaseObject* XcreateObjectEditorForChild (XBaseObject* owner, XBaseObject* child) override;
    // The unit's current values into the schematics when it is the family's unit and online.
    bool XretreveDataFromPhysicalDevice (VelmarResultStatus& status, juce::String& message) override;

    // The first child when it is a schematic.
    XSchematicContainer* XgetSchematic() const;
    // The children that are schematics, in child order.
    juce::Array<XSchematicContainer*> XgetSchematics() const;
    // The project the device lies in, walking up the parents; null outside one.
    XProjectContainer* XgetProject() const;

    // Saves the design as text to the working file and takes the bytes back into the image
    // with their hash; the working file never stays. False with a message line and status 2
    // when it cannot be saved, is gone or cannot be read whole (64 MiB at most); the log
    // lines are headed by the class name.
    static bool XsaveDesignText (XSchematicContainer& design, const juce::File& file, XDSPVelmarSchematic& image,
                                 const juce::String& deviceName, const juce::String& logName, juce::String& message,
                                 VelmarResultStatus& status);

    // The names of the schematics' 3rd-party control configurations, and their number.
    XUniqueName thirdPartyNames;
    juce::uint32 thirdPartyCount = 0;

    static const juce::String C_allowedXMLNode[1];
    static constexpr VelmarObjectID C_schematicObjectID = 130005;
    static constexpr VelmarObjectID C_schematicEditorObjectID = 220001;

protected:
    // The mapped unit when it is the family's DSP unit; null otherwise.
    virtual XPhysicalDevice* xgetFamilyUnit() const = 0;
    // The unit's proxy when it is of the family's DSP kind; null otherwise.
    virtual XBaseProxy* xgetFamilyProxy (XPhysicalDevice& unit) const = 0;

    // The unit's online flag: its proxy's, or its own without a proxy.
    static bool xisUnitOnline (XPhysicalDevice& unit);
    // A schematic from the model's template added as a child with its fixed components set;
    // none (logged) when it cannot be made.
    XSchematicContainer* xcreateTemplateSchematic();
    // The schematic's panel name, fixed components, DSP type and cores from the model.
    static void xsetSchematicFixedComponents (XSchematicContainer& schematic, const XOrvaneDeviceDefinition& model);
    // The processor's resources (none without one) into the schematic.
    static void xsetSchematicResources (XSchematicContainer& schematic, const XDeviceProcessorDefinition* processor);
    // The device point's place among the list's points of its IO type and behaviour; -1 when
    // the point is not in the list.
    static int xordinalOf (const juce::Array<XIO*>& list, const XIO& point);
    // For a label change of a point: the device input or output point, the schematic and the
    // point's place among the device's points of its type and behaviour; false when there is
    // nothing to label (not a device input or output, no schematic, not one of the points).
    bool xlabelTarget (XComponent* point, XIO*& io, XSchematicContainer*& schematic, int& ordinal) const;
    // The label a point takes: none for a text of blanks only.
    static juce::String xstoredLabel (const juce::String& label);

    const juce::String className;
};
