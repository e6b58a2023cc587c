#pragma once
#include "modules/XCompilableComponent.h"
#include "modules/dsp/XDSP3rdPartyControlList.h"

class XUniqueName;

// Every module on the DSP side of a schematic (processing modules, IO modules, IO cards):
// its band count, its valid flag, its 3rd-party control configurations, resource-changed
// listeners and the hand-out of IO buffer numbers while a device is compiled. Saved as one
// "COMPONENT" element.
class XDSPModuleComponent : public XCompilableComponent
{
public:
    XDSPModuleComponent();
    ~XDSPModuleComponent() override;

    void XobjectInitialize() override;
    void XobjectClone (XBaseObject* target, bool flag) override;
    bool XloadXML (juce::XmlElement* element) override;
    bool XloadXMLAttribute (juce::XmlElement* element) override;
    bool XupdateXML (juce::FileOutputStream* stream, bool first, bool second, bool third) override;
    bool XupdateXMLAttribute (juce::FileOutputStream* stream, bool second, bool third) override;
    bool XloadPropertyAttributes (XPropertyDataList& list, bool first, bool second) override;
    bool XupdatePropertyAttributes (VelmarPropertyID property, juce::var& value) override;

    juce::String XgetModuleDefinitionName() override;
    // Audio points draw on the audio numbering, logic and control points on the logic one.
    juce::uint16 XgetNextIOBuffer (VelmarIOType type, juce::uint16& audioHigh, juce::uint16& logicHigh) override;
    void XreleaseIOBuffer (VelmarIOType type, juce::uint16 buffer) override;
    juce::uint16 XgetEmptyInputIOBuffer (VelmarIOType type, juce::uint16& audioHigh, juce::uint16& logicHigh) override;
    juce::uint16 XgetEmptyOutputIOBuffer (VelmarIOType type, juce::uint16& audioHigh, juce::uint16& logicHigh) override;
    XOrvaneProcessType XdetermineOrvaneProcessType (VelmarValueDataType type) override;
    XComponentEditingAttributes* XcreateEditingAttributes() override;
    // Dark grey, dark red while the module is marked invalid.
    XDXFBox XgetDXFBox() override;

    // -1 on a module that is not an IO module; 0 on a module that is not a card.
    virtual juce::int32 XgetPhysicalInputConnection() { return -1; }
    virtual juce::int32 XgetPhysicalOutputConnection() { return -1; }
    virtual juce::int32 XgetModuleChannelOffset() { return 0; }

    void XaddResourceChangedListener (XModuleComponentListener* listener);
    void XremoveResourceChangedListener (XModuleComponentListener* listener);
    int XgetNumResourceChangedListeners() const { return resourceChangedListeners.size(); }

    // ---- 3rd-party control configurations ----
    bool Xget3rdPartyConfigName (juce::uint32 key, juce::String& configName);
    bool Xset3rdPartyConfig (juce::uint32 key, const juce::String& configName, XUniqueName& names, juce::uint32& count);
    bool Xremove3rdPartyConfig (juce::int32 key, XUniqueName& names, juce::uint32& count);
    void XfillModule3rdPartyControlConfigList (juce::Array<XDSP3rdPartyConfigData*>& list, juce::int32& sequenceNumber,
                                               juce::uint16 deviceComponentID, const juce::String& deviceName);
    XDSP3rdPartyControlList* XgetThirdPartyList() const { return thirdPartyList.get(); }
    // Deletes the module's 3rd-party control assignments.
    void XdropThirdPartyList() { thirdPartyList.reset(); }

    // Sets both band counts.
    void XsetBandCount (juce::int32 count);
    juce::int32 XgetBandCount() const { return bandCount; }
    void XsetModuleValid (bool valid) { moduleValid = valid; }
    bool XisModuleValid() const { return moduleValid; }
    // The channel limits of the hardware system module, set by the design device.
    void XsetHardwareMicPreChannelCount (juce::uint16 count) { hardwareMicPreChannels = count; }
    void XsetHardwareLogicOutChannelCount (juce::uint16 count) { hardwareLogicOutChannels = count; }
    juce::uint16 XgetHardwareMicPreChannelCount() const { return hardwareMicPreChannels; }
    juce::uint16 XgetHardwareLogicOutChannelCount() const { return hardwareLogicOutChannels; }
    // The first physical IO buffer number of the hardware system module, set by a console.
    void XsetFirstPhysicalIOBuffer (juce::uint16 number) { firstPhysicalIOBuffer = number; }
    juce::uint16 XgetFirstPhysicalIOBuffer() const { return firstPhysicalIOBuffer; }

    static constexpr int C_maxBandCount = 255;
    // The module kinds whose band count is a group or tap count and whose costs may come
    // from fixed tables.
    static constexpr VelmarObjectID C_roomCombinerID = 125;
    static constexpr VelmarObjectID C_firFilterID = 65;
    static constexpr VelmarObjectID C_customFirFilterID = 66;
    static const juce::String C_numFrequencyTag;
    static const juce::String C_invalidModuleTag;
    // Taps of the FIR filters' band counts 1 to 12.
    static const int C_firTapTable[12];

protected:
    void xnotifyResourceChanged();
    // A new list of the module's limit (1000 on the newer family, 100 on the older).
    std::unique_ptr<XDSP3rdPartyControlList> xmakeThirdPartyList (XDSPModuleComponent& owner);

    juce::int32 bandCount = 0;
    std::unique_ptr<XDSP3rdPartyControlList> thirdPartyList;
    bool moduleValid = true;
    juce::ListenerList<XModuleComponentListener> resourceChangedListeners;
    juce::uint16 hardwareMicPreChannels = 0;
    juce::uint16 hardwareLogicOutChannels = 0;
    juce::uint16 firstPhysicalIOBuffer = 0;
};
