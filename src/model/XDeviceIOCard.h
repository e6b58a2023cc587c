#pragma once
#include "model/XBaseObject.h"

class XIOBoardDefinition;

// One IO card of a card-based device: how many points of each card kind (0-10) and direction
// it gives. The counts come from its IO-board definition; a configurable master card
// (definition without IOFIX) may carry counts of its own and is saved as DEVICE_IO_CARD.
class XDeviceIOCard : public XBaseObject
{
public:
    static constexpr int C_numCardKinds = 11;

    explicit XDeviceIOCard (const XIOBoardDefinition* definition = nullptr) : cardDefinition (definition) {}

    void XobjectInitialize() override;
    void XobjectClone (XBaseObject* target, bool flag) override;
    bool XloadXML (juce::XmlElement* element) override;
    // Refuses (logged, counts kept) counts that would build more than 256 points on a side or
    // whose totals do not fit 32 bits.
    bool XloadXMLAttribute (juce::XmlElement* element) override;
    bool XupdateXML (juce::FileOutputStream* stream, bool first, bool second, bool third) override;
    bool XupdateXMLAttribute (juce::FileOutputStream* stream, bool second, bool third) override;

    // Count of a card kind and direction (0 input, 1 output, 2 in/out); 0 outside the table.
    juce::int32 XgetPointCount (int kind, int direction) const;
    // Sets a count; false outside the table.
    bool XsetPointCount (int kind, int direction, juce::int32 count);
    // Sum of the input and in/out counts, and of the output counts.
    juce::int32 XgetAllInputCount() const;
    juce::int32 XgetAllOutputCount() const;
    // The definition's label of a point of an IO type and direction; empty without one.
    juce::String XgetPointLabel (int ioType, int direction, int index) const;
    // The card's description, or the empty label without a definition.
    const juce::String& XgetDescription() const;
    // A definition that takes custom counts (IOFIX false).
    bool XisConfigurable() const;

    const XIOBoardDefinition* cardDefinition = nullptr;
    juce::int32 totalInputs = 0;
    juce::int32 totalOutputs = 0;
    juce::int32 inputCounts[C_numCardKinds] = {};
    juce::int32 inOutCounts[C_numCardKinds] = {};
    juce::int32 outputCounts[C_numCardKinds] = {};

    static const juce::int32 C_IOTypeMapping[C_numCardKinds];
    static const juce::String C_emptyLabel;
};
