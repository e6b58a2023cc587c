#pragma once
#include "devices/XKalimbreBaseDevice.h"
#include "devices/XDSPBaseDevice.h"
#include "ids/XDSPKalimbreNetlist.h"
#include "ids/XDSPKalimbrePreset.h"
#include "ids/XDSPVelmar3rdPartyControlConfig.h"
#include "ids/XDSPVelmarSchematic.h"
#include "ids/XKalimbreMiniPanelConfig.h"
#include "ids/XKalimbrePanelConfig.h"
#include "ids/XKalimbrePanelImageConfig.h"
#include "ids/XKalimbreWebFileListConfig.h"
#include "ids/XUniqueName.h"
#include "foundation/XXMLUtility.h"

class XSchematicContainer;
class XProjectContainer;

// The older family's console of a design ("KALCONSOLE_DEVICE"). One class stands for every
// console model; the model's compile type makes it a DSP processor with a schematic, a touch,
// small or PC panel, a site manager or a newer-family control panel. It holds the children of
// its kind, keeps a schematic's fixed components in step with the model, answers the DSP
// questions from its schematic (a console of another kind answers as a device without
// modules), compiles its children into the images of its kind through the family's shared
// steps and hands them to the mapped unit on push. Message thread only.
class XKalConsoleDevice : public XKalimbreBaseDevice, public XDSPBaseDevice
{
public:
    // What the model's compile type makes of the console.
    enum XConsoleKind
    {
        XCONSOLE_NONE = 0,
        XCONSOLE_DSP = 1,
        XCONSOLE_TOUCH = 2,
        XCONSOLE_MINI = 3,
        XCONSOLE_PC = 4,
        XCONSOLE_SITE_MANAGER = 5,
        XCONSOLE_ORVANE_CONTROL = 6,
        XCONSOLE_ORVANE_DSP = 7
    };

    explicit XKalConsoleDevice (XPhysicalDevice* physicalDevice = nullptr);
    // The panel and site images, the name checker, then the DSP images.
    ~XKalConsoleDevice() override;

    VelmarProjectDeviceKind XgetProjectDeviceKind() const override { return VELMAR_PROJECT_DEVICE_KAL_CONSOLE; }
    // The device base's set-up; the box is 250 by 120.
    void XobjectInitialize() override;
    // The kind of the older-family model; none without one.
    XConsoleKind XgetConsoleKind() const;

    // ---- XML, identity, children (XKalConsoleDevice.cpp) ----
    // The component part, then the mapping of a positive mapped ID, the schematic's fixed
    // components and the 3rd-party count and names rebuilt.
    bool XloadXML (juce::XmlElement* element) override;
    bool XloadXMLAttribute (juce::XmlElement* element) override;
    // The "KALCONSOLE_DEVICE" element with the component part's attributes, children and points.
    bool XupdateXML (juce::FileOutputStream* stream, bool first, bool second, bool third) override;
    // The same element under another name, with the flags (false, first, true); the push
    // writes the panel files with it. False for no stream.
    bool XupdateXMLWithNodeName (juce::FileOutputStream* stream, const juce::String& elementName, bool first,
                                 bool second, bool third);
    // Requests of the schematic's modules, passed to the parent with this console's ID; false
    // for a console that is not a DSP device or has no parent component.
    bool XpropagateParentCheck3rdPartyControlConfigNameRequest (juce::uint16 deviceKey, juce::String& name) override;
    int XpropagateParentCheck3rdPartyControlConfigCountRequest (juce::uint16 deviceKey) override;
    bool XpropagateParentSet3rdPartyControlConfigRequest (int index, juce::uint16 deviceKey, juce::uint16 componentID,
                                                          juce::String& name) override;
    bool XpropagateParentRemove3rdPartyControlConfigRequest (int index, juce::uint16 deviceKey,
                                                             juce::uint16 componentID) override;
    // The device point's label follows (by index, or by place among the points of its type);
    // false for a console that is not a DSP device.
    bool XtriggerConnectivityComponentLabelChange (bool propagate, XComponent* point, XComponent* other,
                                                   bool byOrdinal, juce::String& label) override;
    // Labels the schematic's IO module point that stands for the device point.
    bool XtriggerConnectivityComponentPostLabelChangeProcessing (bool propagate, XComponent* point, XComponent* other,
                                                                 juce::String& label) override;
    int XgetNetworkViewGUIObjectID() override { return C_networkViewGUIObjectID; }
    // Only a console of the DSP kind.
    bool XisDSPDevice() override;
    // The first child of the console's kind (the web server container for a site manager),
    // added to the console; null, logged, when it cannot be made.
    XBaseObject* XcreateDefaultChild() override;
    // The model's manufacturer; "Velmar" without a model.
    const juce::String& XgetDeviceVendor() override;
    // The mapped unit's picture, else the model's, else the default picture.
    juce::String XgetDeviceImageName() override;
    // Sets the schematics' panel name, fixed components, DSP type, available IO (type 0
    // models) and resources from the model; DSP kind only.
    void xupdateSchematicPhysicalIO();

    // ---- DSP questions (XKalConsoleDeviceDSP.cpp) ----
    juce::String XgetDSPModuleName (juce::uint16 moduleID) override;
    juce::String XgetDSPModuleParamName (juce::uint16 moduleID, juce::uint8 parameter) override;
    void XgetDSPModuleParameterRange (juce::uint16 moduleID, juce::uint8 parameter, double& minimum, double& maximum,
                                      int& rawMinimum, int& rawMaximum, juce::String& unit) override;
    // Online: command 21 to the older-family DSP unit's proxy (a unit of another kind: true,
    // nothing sent); offline: the schematics apply the preset.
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
    juce::uint32 Xget3rdPartyControlConfigCount() override;
    bool Xset3rdPartyControlConfig (juce::int32 index, juce::uint16 moduleID, juce::String& name) override;
    bool Xremove3rdPartyControlConfig (juce::int32 index, juce::uint16 moduleID) override;

    // ---- compile and save checks (XKalConsoleDeviceCompile.cpp) ----
    // Touch, PC and newer-family panels: each page re-binds its controls, up to the first
    // that fails.
    void XsaveDevicePreProcessing (XDeviceIDMap& deviceMap, XDeviceIDMap& allDeviceMap, XGenericParameterMap& genericMap,
                                   XDSPTypeMap& typeMap) override;
    // The schematics validate themselves (DSP kind); the other kinds pass with status 0.
    // Without a model: "Internal Error! Code=VAL0001", status 2, false.
    bool XvalidateDeviceForSave (VelmarResultStatus& status, juce::String& message) override;
    // Makes the images of the console's kind for the mapped unit through the family's
    // shared compile steps; a DSP console compares them with what an online unit reports
    // (modified 1 or 2). Not mapped: status 1, true. No model or project:
    // "Internal Error! Code=COM0001", status 2. A failed compile drops the kind's images.
    bool XcompileDevice (XDeviceIDMap& deviceMap, XDeviceIDMap& allDeviceMap, XGenericParameterMap& genericMap,
                         XDSPTypeMap& typeMap, bool& mapped, juce::String& physicalDeviceName, bool& online,
                         VelmarDSPNetlistModifiedType& modified, juce::String& message, VelmarResultStatus& status) override;

    // ---- push, read-back and schematic files (XKalConsoleDevicePush.cpp) ----
    // Hands the images of the console's kind to the family's shared push (a panel console
    // first writes itself as the matching panel device's file and reads it back as its
    // image), drops them whatever happens, then sets up the Dante channels. A site manager
    // sends nothing and answers false.
    bool XpushProjectToPhysicalDevice (juce::Array<XPhysicalDevice*>& devices, bool first, bool second,
                                       juce::String& message) override;
    // The online older-family DSP unit's current values into the schematics (DSP kind only).
    bool XretreveDataFromPhysicalDevice (VelmarResultStatus& status, juce::String& message) override;
    // The first child's schematic as a design file (DSP kind); false otherwise.
    bool XexportSchematic (const juce::File& file) override;
    // Replaces the children by the file's schematic when it is of DSP type 0 (DSP kind); the
    // message is replaced by the reason on failure, and the children stay.
    bool XimportSchematic (const juce::File& file, juce::String& message) override;

    // The file, element, XML type and writing flag a panel console of that kind pushes
    // itself as; false for the other kinds.
    struct XPanelFileLayout
    {
        const char* fileName;
        const char* elementName;
        VelmarXMLType xmlType;
        bool second;
    };
    static bool XgetPanelFileLayout (XConsoleKind kind, XPanelFileLayout& layout);

    // ---- lookups ----
    // The first child when it is a schematic.
    XSchematicContainer* XgetSchematic() const;
    // The children that are schematics, in child order.
    juce::Array<XSchematicContainer*> XgetSchematics() const;
    // The project the console lies in, walking up the parents; null outside one.
    XProjectContainer* XgetProject() const;

    // Releases the DSP images, the panel images or the site lists.
    void XreleaseDSPImages();
    void XreleasePanelImages();

    // The images of the last compile of the console's kind, released by the push.
    XDSPKalimbreNetlist::Ptr netlistImage;
    XDSPKalimbrePreset::Ptr presetImage;
    XDSPVelmarSchematic::Ptr schematicImage;
    XDSPKalimbre3rdPartyControlConfig::Ptr thirdPartyImage;
    // The names of the schematic's 3rd-party control configurations, and their number.
    XUniqueName thirdPartyNames;
    juce::uint32 thirdPartyCount = 0;
    XKalimbrePanelConfig::Ptr panelImage;
    XKalimbreMiniPanelConfig::Ptr miniPanelImage;
    XKalimbrePanelImageConfig::Ptr panelImageList;
    XKalimbreWebFileListConfig::Ptr webFileList;

    static const juce::String C_elementName;
    static const juce::String C_deviceDefaultImageName;
    static const juce::String C_velmarVendorName;
    static constexpr int C_networkViewGUIObjectID = 410001;
    static constexpr int C_defaultWidth = 250;
    static constexpr int C_defaultHeight = 120;
    static constexpr VelmarObjectID C_schematicObjectID = 130005;
    static constexpr VelmarObjectID C_pcPageObjectID = 130007;
    static constexpr VelmarObjectID C_miniPageObjectID = 130008;
    static constexpr VelmarObjectID C_touchPageObjectID = 130013;
    static constexpr VelmarObjectID C_webServerObjectID = 130014;
    static constexpr VelmarObjectID C_thirdPartyObjectID = 130016;
    static constexpr VelmarObjectID C_scheduleObjectID = 130017;
    static constexpr VelmarObjectID C_orvanePageObjectID = 130020;

private:
    bool xcompileDSP (juce::String& message, VelmarResultStatus& status, bool& online, VelmarDSPNetlistModifiedType& modified);
    bool xcompilePages (XDeviceIDMap& deviceMap, XDeviceIDMap& allDeviceMap, XGenericParameterMap& genericMap,
                        XDSPTypeMap& typeMap, VelmarResultStatus& status, juce::String& message);
    bool xcompileSiteManager (XProjectContainer& project, XDeviceIDMap& deviceMap, XDeviceIDMap& allDeviceMap,
                              XGenericParameterMap& genericMap, XDSPTypeMap& typeMap, VelmarResultStatus& status,
                              juce::String& message);
    bool xpushPanel (XConsoleKind kind, juce::Array<XPhysicalDevice*>& devices, juce::String& message);
    // Writes the console as the kind's panel file and reads its bytes back; false with the
    // message line (row 70 or 68). No file stays.
    bool xwritePanelFile (const XPanelFileLayout& layout, juce::MemoryBlock& bytes, juce::String& message);
};
