/*
 * Builds the lookup maps of one VALUE_TABLE and answers conversions between DSP values, UI values,
 * display strings and display numbers. Loading reads each ENTRY once and feeds all the maps,
 * keeping the first entry for any key, so each later query is a single find. For number entry,
 * each entry's display number is stored at every precision from none up to the table's decimals.
 * XgetUIValueFromDisplayNumber then tries those precisions from finest to coarsest.
 */
#include "definitions/XGenericValueTable.h"
#include "definitions/XDefinitionAttributeReader.h"
#include "foundation/XLogger.h"
#include "foundation/XUtility.h"
#include "foundation/XXMLUtility.h"

using R = XDefinitionAttributeReader;

XGenericValueTable::XGenericValueTable() = default;
XGenericValueTable::~XGenericValueTable() = default;

int XGenericValueTable::XmakeDisplayKey (double displayNumber, int decimals)
{
    // The decimals are clamped to 0 through C_maxDecimals to pick the scale. For example, 12.5
    // gives key 125 with one decimal and key 12 with none.
    static const double scales[C_maxDecimals + 1] = { 1.0, 10.0, 100.0, 1000.0, 10000.0 };
    return XUtility::XtruncateToInt32 (displayNumber * scales[juce::jlimit (0, (int) C_maxDecimals, decimals)]);
}

void XGenericValueTable::XloadXML (const juce::XmlElement* element)
{
    if (element == nullptr)
        return;
    tableID = R::XreadInt (element, "TABLE_ID", -1);
    numOfDecimal = R::XreadInt (element, "NUM_DECIMAL", 0);
    // NUM_DECIMAL of 4 or more becomes C_maxDecimals, while a negative count is kept. In that case
    // only precision 0 is filled, and number lookups return false.
    if (numOfDecimal > 3)
        numOfDecimal = C_maxDecimals;

    for (auto* entry : element->getChildIterator())
    {
        if (! entry->getTagName().equalsIgnoreCase ("ENTRY"))
            continue;
        const int dsp = R::XreadInt (entry, "DSP", 0);
        const int ui = R::XreadInt (entry, "UI", 0);
        auto display = R::XreadText (entry, "DS");
        if (display.isEmpty())
            display = juce::String (ui);

        // A repeated DSP value is logged and keeps its first UI value and text. The entry still
        // feeds the UI-keyed maps below when its UI value is new.
        if (dspToUI.contains (dsp))
        {
            XLogger::Xlog (XLOG_ERROR, "XGenericValueTable::XloadXML: Duplicate table entry:" + juce::String (dsp));
        }
        else
        {
            dspToUI.set (dsp, ui);
            dspToDisplay.set (dsp, display);
        }

        // The first entry wins in every map.
        if (! uiToDSP.contains (ui))
            uiToDSP.set (ui, dsp);
        const double number = R::XparseReal (display);
        if (! uiToDisplayNumber.contains (ui))
            uiToDisplayNumber.set (ui, number);
        // Example: with NUM_DECIMAL 1, display "12.5" and UI 40, map 0 gets key 12 for 40 and map
        // 1 gets key 125 for 40.
        for (int k = 0; k <= juce::jlimit (0, (int) C_maxDecimals, (int) numOfDecimal); ++k)
        {
            const int key = XmakeDisplayKey (number, k);
            if (! displayKeyToUI[k].contains (key))
                displayKeyToUI[k].set (key, ui);
        }
    }
}

bool XGenericValueTable::XupdateXML (juce::FileOutputStream* stream) const
{
    // NUM_DECIMAL is written only when positive, and an absent attribute reads back as 0.
    if (! (XXMLUtility::XappendText (stream, "\n<VALUE_TABLE")
           && XXMLUtility::XappendAttribute (stream, "TABLE_ID", juce::String (tableID))
           && (numOfDecimal <= 0 || XXMLUtility::XappendAttribute (stream, "NUM_DECIMAL", juce::String (numOfDecimal)))
           && XXMLUtility::XappendText (stream, ">")))
        return false;

    bool ok = true;
    dspToUI.forEach ([&] (juce::int32 dsp, int ui)
    {
        // The display text is looked up per DSP value; an empty text is written if none is found.
        const auto* display = dspToDisplay.find (dsp);
        ok = ok && XXMLUtility::XappendText (stream, "\n<ENTRY")
                && XXMLUtility::XappendAttribute (stream, "DSP", juce::String (dsp))
                && XXMLUtility::XappendAttribute (stream, "UI", juce::String (ui))
                && XXMLUtility::XappendEscapedAttribute (stream, "DS", display != nullptr ? *display : juce::String())
                && XXMLUtility::XappendText (stream, "></ENTRY>");
    });
    return ok && XXMLUtility::XappendText (stream, "\n</VALUE_TABLE>");
}

void XGenericValueTable::XcloneObject (XGenericValueTable* target) const
{
    if (target == nullptr || target == this)
        return;
    target->tableID = tableID;
    target->numOfDecimal = numOfDecimal;

    // Entries are added in map order; the copy then answers every query alike.
    auto copyMap = [] (const auto& source, auto& destination)
    {
        // Each destination map is cleared before filling. All five precision maps are copied
        // whatever the table's decimals.
        destination.clear();
        source.forEach ([&destination] (juce::int32 key, const auto& value) { destination.set (key, value); });
    };
    copyMap (dspToUI, target->dspToUI);
    copyMap (dspToDisplay, target->dspToDisplay);
    copyMap (uiToDSP, target->uiToDSP);
    copyMap (uiToDisplayNumber, target->uiToDisplayNumber);
    for (int k = 0; k <= C_maxDecimals; ++k)
        copyMap (displayKeyToUI[k], target->displayKeyToUI[k]);
}

bool XGenericValueTable::XgetUIValueFromDSPValue (int dspValue, int& uiValue) const
{
    const auto* found = dspToUI.find (dspValue);
    if (found == nullptr)
        return false;
    uiValue = *found;
    return true;
}

bool XGenericValueTable::XgetDSPValueFromUIValue (int uiValue, int& dspValue) const
{
    const auto* found = uiToDSP.find (uiValue);
    if (found == nullptr)
        return false;
    dspValue = *found;
    return true;
}

juce::String XGenericValueTable::XgetDisplayStringFromDSPValue (int dspValue) const
{
    const auto* found = dspToDisplay.find (dspValue);
    return found != nullptr ? *found : juce::String();
}

juce::String XGenericValueTable::XgetDisplayStringFromUIValue (int uiValue) const
{
    int dspValue = 0;
    // The text is that of the DSP value first paired with this UI value.
    if (! XgetDSPValueFromUIValue (uiValue, dspValue))
        return {};
    return XgetDisplayStringFromDSPValue (dspValue);
}

bool XGenericValueTable::XgetDisplayNumberFromUIValue (int uiValue, double& displayNumber) const
{
    const auto* found = uiToDisplayNumber.find (uiValue);
    if (found == nullptr)
        return false;
    displayNumber = *found;
    return true;
}

bool XGenericValueTable::XgetUIValueFromDisplayNumber (double displayNumber, int& uiValue) const
{
    if (numOfDecimal < 0)
        return false;
    // Finest precision first. With one decimal and an entry "12.5", input 12.54 truncates to 125
    // and hits. Input 12.7 misses at 127, then hits key 12 at no decimals, giving the first entry
    // whose whole part is 12.
    for (int k = juce::jmin (numOfDecimal, (juce::int32) C_maxDecimals); k >= 0; --k)
    {
        if (const auto* found = displayKeyToUI[k].find (XmakeDisplayKey (displayNumber, k)))
        {
            uiValue = *found;
            return true;
        }
    }
    return false;
}
