#pragma once
#include "containers/XControlSchematicContainer.h"
#include "containers/XProjectDeviceInterfaces.h"
#include "containers/XProjectPresetContainer.h"
#include "containers/XProjectScheduleContainer.h"

// The root document of a design ("PROJECT", 130001): the design devices and components as
// children, and three documents of its own: the preset list, the scheduler and the control
// schematic. It keeps the project's descriptive texts and power-on preset, answers the
// devices' upward requests by handing them to the device concerned, decides which newer-
// family DSP device runs the scheduler and the control logic, and names the devices'
// modules and parameters for editors.
class XProjectContainer : public XDocumentContainer,
                          public XProjectPresetContainerListener,
                          public XDocumentTitleBlockSource
{
public:
    // Makes the three documents through the factory, with the project as their parent.
    XProjectContainer();
    // Deletes the preset list, the scheduler and the control schematic, in that order.
    ~XProjectContainer() override;

    // The project editor (220000) on the project, for any of its children.
    XBaseObject* XcreateObjectEditorForChild (XBaseObject* owner, XBaseObject* child) override;
    bool XallowComponentPaste (juce::uint32 pasteMask) override;
    // The document's add; a newer-family DSP device placed new gets the scheduler and
    // controller roles when its model offers them and no other device holds them; a site
    // master takes the scheduler role from every newer-family DSP device.
    bool XaddChild (XBaseObject* child) override;
    // A control device leaves the associations of the newer-family DSP devices first.
    void XremoveChild (XBaseObject* child) override;
    using XBaseContainer::XremoveChild;
    // The state, to every child, then to the preset list, the scheduler and the schematic.
    bool XpropagateChildModifiedState (bool modified) override;
    bool XloadXMLAttribute (juce::XmlElement* element) override;
    bool XupdateXMLAttribute (juce::FileOutputStream* stream, bool second, bool third) override;
    // The document's records, and for a project of type 1 the power-on preset (112).
    bool XloadPropertyAttributes (XPropertyDataList& list, bool first, bool second) override;
    bool XupdatePropertyAttributes (VelmarPropertyID property, juce::var& value) override;
    // The attributes, the children, the first PROJECT_PRESET_LIST (or, in the older layout,
    // the PROJECT_PRESET elements), every SCHEDULER and CTL_SCHEMATIC (the last one stays);
    // then the associations are rebuilt and the project counts as not modified.
    bool XloadXML (juce::XmlElement* element) override;
    bool XupdateXML (juce::FileOutputStream* stream, bool first, bool second, bool third) override;

    // The devices' upward requests, handed to the DSP device whose component ID is the
    // device ID (false or 0 when there is none).
    bool XpropagateParentCheck3rdPartyControlConfigNameRequest (juce::uint16 deviceID, juce::String& name) override;
    int XpropagateParentCheck3rdPartyControlConfigCountRequest (juce::uint16 deviceID) override;
    bool XpropagateParentSet3rdPartyControlConfigRequest (int index, juce::uint16 deviceID, juce::uint16 moduleID,
                                                          juce::String& name) override;
    bool XpropagateParentRemove3rdPartyControlConfigRequest (int index, juce::uint16 deviceID,
                                                             juce::uint16 moduleID) override;
    // Asks every device that takes control mapping, in child order; true at the first that
    // uses the IP (it filled the message).
    bool XpropagateParentCheckConfigIPUsedRequest (juce::String& ipAddress, juce::String& message) override;

    // After a preset was added: a power-on preset that no slot preset of the list carries any
    // more falls back to 1000 (the project is not marked modified).
    void XpresetModified (XBaseObject* presetList) override;

    // The name of a module, or of a parameter of it, of the DSP device with that component
    // ID; empty for another device or none.
    juce::String XgetProjectDeviceModuleName (juce::uint16 deviceID, juce::uint16 moduleID);
    juce::String XgetProjectDeviceModuleParamName (juce::uint16 deviceID, juce::uint16 moduleID, juce::uint8 parameter);
    // Adds "Preset <ID + 1>" for every slot ID that a DSP device defines and the list lacks.
    void XregenerateMissingPresetEntry();

    juce::String XgetTitleBlockProjectName() const override { return name; }
    juce::String XgetTitleBlockCompanyName() const override { return companyName; }
    juce::String XgetTitleBlockCompanyAddress() const override { return companyAddress; }
    juce::String XgetTitleBlockAuthor() const override { return author; }

    // PROJECT_TYPE: 1 offers the power-on preset property.
    juce::int32 projectType = 0;
    juce::String projectID;
    juce::String companyName;
    juce::String companyAddress;
    juce::String author;
    juce::String description;
    juce::String note;
    // Kept and written back unchanged.
    juce::String key;
    // POWERON_PRESET: 1000 for none.
    juce::uint16 powerOnPreset = XProjectPreset::C_noPresetID;
    // The file the project was read from or saved to; empty while unsaved. Not saved.
    juce::String projectFilePath;

    std::unique_ptr<XProjectPresetContainer> presetList;
    std::unique_ptr<XProjectScheduleContainer> scheduler;
    std::unique_ptr<XControlSchematicContainer> controlSchematic;

    static const juce::String C_allowedXMLNode[13];
    static const juce::String C_elementName;
    static const juce::String C_powerOnPresetTag;

private:
    // The DSP device with the component ID, or null.
    XProjectDSPDevice* xfindDSPDevice (juce::uint16 deviceID);
    void xdecideDeviceRoles (XBaseObject* device, XProjectRoleDevice& roles);
};
