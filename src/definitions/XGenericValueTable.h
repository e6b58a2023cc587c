#pragma once
#include "foundation/XJuceHeaders.h"
#include "definitions/XGenericIntegerMap.h"

// A value lookup table of a generic protocol: translates, without a formula, between the value
// a device uses (DSP value), the raw value a control holds (UI value) and the text shown for it
// (display string), and turns a number the user enters back into a UI value. Built once when
// its protocol loads; only read afterwards, by any thread.
class XGenericValueTable
{
public:
    XGenericValueTable();
    ~XGenericValueTable();

    // TABLE_ID, NUM_DECIMAL (above 3 becomes 4) and the ENTRY children (DSP, UI, DS).
    void XloadXML (const juce::XmlElement* element);
    // The VALUE_TABLE element with one ENTRY per DSP value in map order; false at the first
    // failed write.
    bool XupdateXML (juce::FileOutputStream* stream) const;
    // Makes the target a copy of this table (the target is expected to be new).
    void XcloneObject (XGenericValueTable* target) const;

    juce::int32 XgetTableID() const { return tableID; }
    juce::int32 XgetNumOfDecimal() const { return numOfDecimal; }

    bool XgetUIValueFromDSPValue (int dspValue, int& uiValue) const;
    bool XgetDSPValueFromUIValue (int uiValue, int& dspValue) const;
    // Empty text when the value is not in the table.
    juce::String XgetDisplayStringFromDSPValue (int dspValue) const;
    juce::String XgetDisplayStringFromUIValue (int uiValue) const;
    bool XgetDisplayNumberFromUIValue (int uiValue, double& displayNumber) const;
    // Tries the display number with the table's decimals down to none; false when none hits
    // or the table's number of decimals is negative.
    bool XgetUIValueFromDisplayNumber (double displayNumber, int& uiValue) const;

    // A display number times 10^decimals truncated toward zero, held within 32 bits.
    static int XmakeDisplayKey (double displayNumber, int decimals);

    static constexpr int C_maxDecimals = 4;

private:
    juce::int32 tableID = -1;
    juce::int32 numOfDecimal = 0;
    XGenericIntegerMap<int> dspToUI;
    XGenericIntegerMap<juce::String> dspToDisplay;
    XGenericIntegerMap<int> uiToDSP;
    XGenericIntegerMap<double> uiToDisplayNumber;
    // Index k: the display number times 10^k, truncated, to UI value.
    XGenericIntegerMap<int> displayKeyToUI[C_maxDecimals + 1];

    JUCE_DECLARE_NON_COPYABLE (XGenericValueTable)
};
