#pragma once
#include "model/XConnectivityComponent.h"
#include "model/XDeviceIOCard.h"

class XOrvaneDeviceDefinition;
class XIOBoardDefinition;

// 0, 1 and 2 ("48KHz", "96KHz", "192KHz").
using VelmarDSPSamplingRate = juce::int32;

// The connectivity component of a device whose points come from its IO cards: a master card,
// the Dante, network logic and network control option cards and up to 24 slot cards. The
// points are rebuilt card by card in a fixed order, reusing the existing points (with their
// links and labels) that fit the same place.
class XCardConnectivityComponent : public XConnectivityComponent
{
public:
    static constexpr int C_numSlots = 24;
    static constexpr int C_maxPoints = 256;

    XCardConnectivityComponent() = default;
    ~XCardConnectivityComponent() override;

    void XobjectInitialize() override;
    void XobjectClone (XBaseObject* target, bool flag) override;
    bool XloadXML (juce::XmlElement* element) override;
    bool XloadXMLAttribute (juce::XmlElement* element) override;
    bool XupdateXML (juce::FileOutputStream* stream, bool first, bool second, bool third) override;
    bool XupdateXMLAttribute (juce::FileOutputStream* stream, bool second, bool third) override;
    bool XloadPropertyAttributes (XPropertyDataList& list, bool first, bool second) override;
    bool XupdatePropertyAttributes (VelmarPropertyID property, juce::var& value) override;
    bool XprintDXF (juce::FileOutputStream* stream, juce::Point<int>* origin, juce::Point<int>* size,
                    juce::uint32& handle) override;
    // Rebuilds every point from the cards; a failure keeps the old point lists whole.
    bool XreConstructIOPointsFromDefinition() override;

    virtual VelmarDSPSamplingRate XgetComponentSamplingRate() { return 0; }

    bool XhasOptionCardDefined();
    bool XloadIOCardConfigPropertyAttributes (XPropertyDataList& list, bool first, bool second);
    bool XupdateIOCardConfigPropertyAttributes (VelmarPropertyID property, juce::var& value);
    bool XvalidatePointSizeChangedForComponent (int kind, int direction, juce::int32 count);
    void XsetCustomMasterCardConfig (const juce::int32* inputs, const juce::int32* inOuts, const juce::int32* outputs);
    bool XvalidateCardSlotChange (int slot, const juce::String& choice, juce::String& message);
    void XremoveReplaceInvalidIOCardConfig (VelmarDSPSamplingRate rate);

    // The device definition, when it is a newer-family device definition.
    XOrvaneDeviceDefinition* XgetDeviceDefinition() const;
    // The rate index: the sampling rate when 0-2, else 0.
    int XgetRateIndex();

    bool danteNode = false;
    juce::uint32 danteNumPoints = 0;          // DANTE_NUM_PTS
    juce::uint32 netLogicNumPoints = 0;       // NET_LOGIC_NUM_PTS
    juce::uint32 netControlNumPoints = 0;     // NET_CONTROL_NUM_PTS
    std::unique_ptr<XDeviceIOCard> masterCard;
    juce::String danteCardName;               // DANTE_OPTION_NAME
    std::unique_ptr<XDeviceIOCard> danteCard;
    juce::String netLogicCardName;
    std::unique_ptr<XDeviceIOCard> netLogicCard;
    juce::String netControlCardName;
    std::unique_ptr<XDeviceIOCard> netControlCard;
    juce::String slotCardNames[C_numSlots];   // CARD_NAME_<n>
    std::unique_ptr<XDeviceIOCard> slotCards[C_numSlots];
    juce::int32 builtPointCounts[XIO::C_numIOTypes * 3] = {};
    // Minimum and maximum point counts of the Dante, network logic and network control cards.
    juce::int32 optionRanges[3][2] = {};

protected:
    virtual void xpostCardSlotChangedAction (int slotNumber, VelmarObjectID cardModuleID, int count)
    {
        juce::ignoreUnused (slotNumber, cardModuleID, count);
    }
    virtual void xpostDanteCardSlotChangedAction (VelmarObjectID cardModuleID, int count)
    {
        juce::ignoreUnused (cardModuleID, count);
    }
    virtual void xpostNetworkLogicCardSlotChangedAction (VelmarObjectID cardModuleID, int count)
    {
        juce::ignoreUnused (cardModuleID, count);
    }
    virtual void xpostNetworkControlCardSlotChangedAction (VelmarObjectID cardModuleID, int count)
    {
        juce::ignoreUnused (cardModuleID, count);
    }
    // Builds the points of one card for one card kind and direction into the new list,
    // reusing the old points at the cursor that fit.
    virtual bool xconstructCardPoints (XDeviceIOCard* card, juce::uint32 limit, int slotNumber, int kind,
                                       VelmarIOType type, VelmarIOBehavior direction, juce::Array<XIO*>& oldList,
                                       juce::Array<XIO*>& newList, int& cursor, int& count);

    void xreGenerateIOOptionCardObject();

private:
    // The card object for a card definition name; null (with no log) when there is none.
    std::unique_ptr<XDeviceIOCard> xmakeCard (const juce::String& cardName, const XIOBoardDefinition** found = nullptr);
    std::unique_ptr<XDeviceIOCard> xmakeCard (const XIOBoardDefinition* cardDefinition);
    void xremoveExcessPointsForType (int& cursor, juce::Array<XIO*>& list, VelmarIOType type,
                                     juce::Array<XIO*>& removed);
    void xclampOptionCount (juce::uint32& count, const XDeviceIOCard* card);
    void xshowPointLimitWarning (bool outputs);
    bool xupdateMasterCardCount (int property, int value);
    std::unique_ptr<XDeviceIOCard> xcloneCard (const XDeviceIOCard* card, bool flag);
};
