#pragma once
#include "foundation/XJuceHeaders.h"

// Number of an editable object property, 0 to 195 (the property catalogue names them).
enum VelmarPropertyID : int
{
    VELMAR_PROPERTY_ID_COUNT = 196
};

// One property slot: the first publisher's value, its option list and the merge flags.
struct XPropertyData
{
    juce::int32 propertyID = 0;
    juce::var value;
    bool present = false;
    bool multiple = false;
    bool readOnly = false;
    bool sameValue = false;
    bool optionsSet = false;
    juce::StringArray optionNames;
    juce::Array<int> optionIDs;
    // Numeric range part: a flag, the two limits and a fourth number. Empty: false,
    // 2147483647, -2147483647 and 0.
    bool rangeSet = false;
    juce::int32 rangeMax = 2147483647;
    juce::int32 rangeMin = -2147483647;
    juce::int32 rangeExtra = 0;
};

// The record through which the selected objects publish their editable properties to the
// property sheet; several objects may publish into one list.
class XPropertyDataList
{
public:
    XPropertyDataList();

    // Publishes one value; later publishers of the same property only mark it multiple and
    // compare their value with the first one.
    void XaddPropertyData (VelmarPropertyID property, bool readOnly, const juce::var& value);
    // Publishes an option list; a later list narrows the slot's options to the names both hold.
    void XsetPropertyOptions (VelmarPropertyID property, const juce::StringArray& names, const juce::Array<int>& ids);
    // Empties one slot: the property is no longer published (flags cleared, options and range
    // part emptied).
    void XresetPropertyData (VelmarPropertyID property);
    // Empties every slot (the stored values stay but no longer count) and clears anyMultiple.
    void XclearPropertyData();

    bool anyMultiple = false;
    XPropertyData slots[VELMAR_PROPERTY_ID_COUNT];

private:
    XPropertyData* xslot (VelmarPropertyID property, const char* operation);
};
