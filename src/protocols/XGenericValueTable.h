#pragma once
#include "foundation/XJuceHeaders.h"
#include <unordered_map>

// Value table of a generic protocol: translates between device (DSP) values, a control's raw
// (UI) values and display texts, without a formula.
//
// This is the minimal form that the generic parameter conversions need: loading from a
// VALUE_TABLE element and the look-ups below. The complete table of the generic protocol
// descriptions (writing, copying, the UI-to-number map) replaces it.
class XGenericValueTable
{
public:
    XGenericValueTable();

    // Loads TABLE_ID, NUM_DECIMAL (above 3 becomes 4) and the ENTRY children (DSP, UI, DS).
    void XloadXML (const juce::XmlElement* element);

    juce::int32 XgetTableID() const { return tableID; }
    juce::int32 XgetNumOfDecimal() const { return numOfDecimal; }

    bool XgetUIValueFromDSPValue (int dspValue, int& uiValue) const;
    bool XgetDSPValueFromUIValue (int uiValue, int& dspValue) const;
    // Empty text when the value is not in the table.
    juce::String XgetDisplayStringFromDSPValue (int dspValue) const;
    bool XhasDSPValue (int dspValue) const;
    // The UI value whose display number times 10^decimals, truncated, is `key`.
    bool XgetUIValueFromDisplayKey (int decimals, int key, int& uiValue) const;

    // A display number times 10^decimals truncated toward zero, as a 32-bit key.
    static int XmakeDisplayKey (double displayNumber, int decimals);

    static constexpr int C_maxDecimals = 4;

private:
    juce::int32 tableID = -1;
    juce::int32 numOfDecimal = 0;
    std::unordered_map<int, int> dspToUI;
    std::unordered_map<int, juce::String> dspToDisplay;
    std::unordered_map<int, int> uiToDSP;
    std::unordered_map<int, int> displayKeyToUI[C_maxDecimals + 1];

    JUCE_DECLARE_NON_COPYABLE (XGenericValueTable)
};
