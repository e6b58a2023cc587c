/*
 * Merges the properties that several selected objects publish into one fixed slot per property
 * number. The first publisher of a property sets its value and options. Later publishers mark the
 * slot multiple, compare their value with the first, and narrow the options by name. Numbers
 * outside the table are logged and ignored. Emptying a slot clears its flags, options and range
 * part but leaves the stored value.
 */
#include "foundation/XPropertyDataList.h"
#include "foundation/XLogger.h"

XPropertyDataList::XPropertyDataList()
{
    for (int i = 0; i < VELMAR_PROPERTY_ID_COUNT; ++i)
        slots[i].propertyID = i;
}

XPropertyData* XPropertyDataList::xslot (VelmarPropertyID property, const char* operation)
{
    const int index = (int) property;
    if (index < 0 || index >= VELMAR_PROPERTY_ID_COUNT)
    {
        XLogger::Xlog (XLOG_ERROR, juce::String ("XPropertyDataList::") + operation + ": Invalid property ID " + juce::String (index));
        return nullptr;
    }
    return &slots[index];
}

void XPropertyDataList::XaddPropertyData (VelmarPropertyID property, bool readOnly, const juce::var& value)
{
    auto* slot = xslot (property, "XaddPropertyData");
    if (slot == nullptr)
        return;

    // Read-only sticks once any publisher sets it.
    if (readOnly)
        slot->readOnly = true;
    if (slot->present)
    {
        slot->multiple = true;
        // sameValue reflects only the latest publisher's comparison, while differed stays true
        // once any later value has differed from the first. For example, values A, A, B give
        // sameValue false and differed true; A, B, A give sameValue true and differed true.
        slot->sameValue = (value == slot->value);
        if (! slot->sameValue)
            slot->differed = true;
    }
    else
    {
        slot->value = value;
        slot->present = true;
        slot->sameValue = true;
    }
    if (slot->multiple)
        anyMultiple = true;
}

void XPropertyDataList::XsetPropertyOptions (VelmarPropertyID property, const juce::StringArray& names, const juce::Array<int>& ids)
{
    auto* slot = xslot (property, "XsetPropertyOptions");
    if (slot == nullptr)
        return;

    if (! slot->optionsSet)
    {
        slot->optionsSet = true;
        slot->optionNames = names;
        slot->optionIDs = ids;
        return;
    }

    juce::StringArray keptNames;
    juce::Array<int> keptIDs;
    for (int i = 0; i < slot->optionNames.size(); ++i)
    {
        if (names.contains (slot->optionNames[i], false))
        {
            keptNames.add (slot->optionNames[i]);
            // Order and IDs come from the first list, by position; a kept name with no ID there
            // gets 0.
            keptIDs.add (i < slot->optionIDs.size() ? slot->optionIDs[i] : 0);
        }
    }
    slot->optionNames = keptNames;
    slot->optionIDs = keptIDs;
}

namespace
{
    void xemptySlot (XPropertyData& slot)
    {
        slot.present = slot.multiple = slot.readOnly = slot.sameValue = slot.optionsSet = slot.differed = false;
        slot.optionNames.clear();
        slot.optionIDs.clear();
        const XPropertyData empty;
        slot.rangeSet = empty.rangeSet;
        slot.rangeMax = empty.rangeMax;
        slot.rangeMin = empty.rangeMin;
        slot.rangeExtra = empty.rangeExtra;
    }
}

void XPropertyDataList::XresetPropertyData (VelmarPropertyID property)
{
    if (auto* slot = xslot (property, "XresetPropertyData"))
        xemptySlot (*slot);
}

void XPropertyDataList::XclearPropertyData()
{
    anyMultiple = false;
    for (auto& slot : slots)
        xemptySlot (slot);
}
