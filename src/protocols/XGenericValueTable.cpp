/*
 * Builds lookup maps from a value-table XML element, then answers look-ups between device values,
 * raw control values, display texts and scaled display numbers. XloadXML must run first, because
 * the getters only read the maps it fills.
 */
#include "protocols/XGenericValueTable.h"
#include "foundation/XLogger.h"
#include <cmath>

XGenericValueTable::XGenericValueTable() = default;

int XGenericValueTable::XmakeDisplayKey (double displayNumber, int decimals)
{
    const double x = displayNumber * std::pow (10.0, decimals);
    // NaN fails x == x and becomes key 0, and results outside the int range are clamped to its
    // limits. Everything else is truncated toward zero, so -1.75 with one decimal gives -17.
    if (! (x == x))
        return 0;
    if (x >= 2147483647.0)
        return std::numeric_limits<int>::max();
    if (x <= -2147483648.0)
        return std::numeric_limits<int>::min();
    return (int) x;
}

void XGenericValueTable::XloadXML (const juce::XmlElement* element)
{
    if (element == nullptr)
        return;
    tableID = element->getIntAttribute ("TABLE_ID", -1);
    numOfDecimal = element->getIntAttribute ("NUM_DECIMAL", 0);
    if (numOfDecimal > 3)
        numOfDecimal = C_maxDecimals;

    // The maps are not cleared, so entries already loaded win. For a DSP value seen again, the
    // first UI value and text stay and the duplicate is logged; emplace likewise keeps the first
    // UI-to-DSP and display-key mappings.
    for (auto* entry : element->getChildIterator())
    {
        if (! entry->getTagName().equalsIgnoreCase ("ENTRY"))
            continue;
        const int dsp = entry->getIntAttribute ("DSP", 0);
        const int ui = entry->getIntAttribute ("UI", 0);
        // An entry without DS shows its UI value as its text.
        auto display = entry->getStringAttribute ("DS");
        if (display.isEmpty())
            display = juce::String (ui);

        if (dspToUI.count (dsp) != 0)
        {
            XLogger::Xlog (XLOG_ERROR, "XGenericValueTable::XloadXML: Duplicate table entry:" + juce::String (dsp));
        }
        else
        {
            dspToUI[dsp] = ui;
            dspToDisplay[dsp] = display;
        }
        uiToDSP.emplace (ui, dsp);

        const double number = display.getDoubleValue();
        // One key is filed per precision up to NUM_DECIMAL. With 2, DS "1.5" files keys 1, 15 and
        // 150; a negative NUM_DECIMAL files only precision 0.
        for (int k = 0; k <= juce::jmax (0, numOfDecimal); ++k)
            displayKeyToUI[k].emplace (XmakeDisplayKey (number, k), ui);
    }
}

bool XGenericValueTable::XgetUIValueFromDSPValue (int dspValue, int& uiValue) const
{
    const auto found = dspToUI.find (dspValue);
    if (found == dspToUI.end())
        return false;
    uiValue = found->second;
    return true;
}

bool XGenericValueTable::XgetDSPValueFromUIValue (int uiValue, int& dspValue) const
{
    const auto found = uiToDSP.find (uiValue);
    if (found == uiToDSP.end())
        return false;
    dspValue = found->second;
    return true;
}

juce::String XGenericValueTable::XgetDisplayStringFromDSPValue (int dspValue) const
{
    const auto found = dspToDisplay.find (dspValue);
    return found == dspToDisplay.end() ? juce::String() : found->second;
}

bool XGenericValueTable::XhasDSPValue (int dspValue) const
{
    return dspToDisplay.count (dspValue) != 0;
}

bool XGenericValueTable::XgetUIValueFromDisplayKey (int decimals, int key, int& uiValue) const
{
    if (decimals < 0 || decimals > C_maxDecimals)
        return false;
    const auto found = displayKeyToUI[decimals].find (key);
    if (found == displayKeyToUI[decimals].end())
        return false;
    uiValue = found->second;
    return true;
}
