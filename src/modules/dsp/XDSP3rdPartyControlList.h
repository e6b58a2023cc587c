#pragma once
#include "model/XBaseObject.h"
#include "ids/XDSPVelmarParameterID.h"

// One 3rd-party control configuration: a name given to one parameter of a DSP module, and
// the export fields a device's listing fills in once (the names are refreshed by every fill).
class XDSP3rdPartyConfigData
{
public:
    // The packed key of the description, computed once.
    juce::uint32 XgetKey();

    bool filled = false;
    juce::int32 sequenceNumber = 0;
    juce::String deviceName;
    juce::String moduleName;
    juce::uint16 deviceComponentID = 0;
    juce::uint16 moduleComponentID = 0;
    juce::int32 channel = 0;
    juce::int32 aux = 0;            // -1 where the module does not use the aux number
    juce::String parameterName;
    juce::uint8 thirdPartyType = 0; // 0 none, 1 boolean, 2 string, 3 number
    bool moduleTypeOne = true;
    juce::String maximumText;
    juce::String minimumText;
    juce::int32 maximum = 0;
    juce::int32 minimum = 0;
    bool toggle = false;
    bool increment = false;
    juce::String name;
    XDSPParameterDescription description;
    juce::uint32 keyCache = 0xFFFFFFFFu;

    static const juce::String C_3rdPartyNameTag;
    static const juce::String C_endQuote;
    // Label rows naming the 3rd-party types 0 to 3: "None", "Boolean", "String", "Number".
    static const int C_typeNameID[4];
};

// The 3rd-party control configurations of one DSP module (object ID 230003), keyed by the
// parameter's packed key in a 101-slot hash map whose walk order is the saved order. The
// list owns its entries. Saved as "DSP_3RDPARTY_LIST" inside the module's element.
class XDSP3rdPartyControlList : public XBaseObject
{
public:
    using EntryMap = juce::HashMap<int, XDSP3rdPartyConfigData*>;

    XDSP3rdPartyControlList() = default;
    ~XDSP3rdPartyControlList() override;

    void XobjectInitialize() override;
    void XobjectClone (XBaseObject* target, bool flag) override;
    bool XloadXML (juce::XmlElement* element) override;
    bool XloadXMLAttribute (juce::XmlElement* element) override;
    bool XupdateXML (juce::FileOutputStream* stream, bool first, bool second, bool third) override;
    bool XupdateXMLAttribute (juce::FileOutputStream* stream, bool second, bool third) override;

    // Takes the entry when its key is free; otherwise logs and leaves it with the caller.
    bool xaddConfig (XDSP3rdPartyConfigData* entry);
    // Deletes the entry of the key; false when there is none.
    bool xremoveConfig (juce::uint32 key);
    XDSP3rdPartyConfigData* XgetConfig (juce::uint32 key) const;
    // Deletes every entry.
    void XremoveAllConfigs();
    // The entries in walking order.
    juce::Array<XDSP3rdPartyConfigData*> XgetEntriesInOrder() const;
    int XgetNumConfigs() const { return entries.size(); }

    static constexpr VelmarObjectID C_listObjectID = 230003;

    EntryMap entries { 101 };
    juce::int32 maximum = 100;

    static const juce::String C_listElement;
    static const juce::String C_entryElement;
    static const juce::String C_maxConfigTag;

    JUCE_DECLARE_NON_COPYABLE (XDSP3rdPartyControlList)
};
