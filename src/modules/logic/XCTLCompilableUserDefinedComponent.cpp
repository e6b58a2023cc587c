/*
 * Maps the six point-count properties onto per-kind user input and output counts, and publishes
 * each count as an item ID one above it. A property change stores the new count and then checks
 * the point counts. If the check fails, the old count is restored. If it passes, the points are
 * rebuilt from the definition and the parent is marked modified.
 */
#include "modules/logic/XCTLCompilableUserDefinedComponent.h"

void XCTLCompilableUserDefinedComponent::XobjectInitialize()
{
    XCTLCompilableComponent::XobjectInitialize();
    userPointMode = true;
}

juce::int32& XCTLCompilableUserDefinedComponent::xcountOf (int property)
{
    const int offset = property - C_firstCountProperty;
    const VelmarIOType type = 17 + offset / 2;
    // Even offsets are inputs and odd offsets are outputs, with each pair sharing a kind from 17
    // up; offset 3, for example, gives kind 18 and its output count.
    return (offset % 2 == 0) ? userInputCounts[type] : userOutputCounts[type];
}

bool XCTLCompilableUserDefinedComponent::XloadPropertyAttributes (XPropertyDataList& list, bool first, bool second)
{
    XModuleConnectivityComponent::XloadPropertyAttributes (list, first, second);
    list.XresetPropertyData (VELMAR_PROP_NUM_OF_INPUT);
    list.XresetPropertyData (VELMAR_PROP_NUM_OF_OUTPUT);
    // The counts are editable only when both flags are set and the module is editable.
    const bool readOnly = ! (first && second && ! nonEditable);
    for (int p = C_firstCountProperty; p < C_firstCountProperty + C_numCountProperties; ++p)
        list.XaddPropertyData ((VelmarPropertyID) p, readOnly, juce::var ((int) xcountOf (p) + 1));
    return true;
}

bool XCTLCompilableUserDefinedComponent::XupdatePropertyAttributes (VelmarPropertyID property, juce::var& value)
{
    const int p = (int) property;
    if (p < C_firstCountProperty || p >= C_firstCountProperty + C_numCountProperties)
        return XCTLCompilableComponent::XupdatePropertyAttributes (property, value);

    auto& count = xcountOf (p);
    // The value is an item ID: ID 1 gives count 0. An unchanged count or an ID below 1 is refused.
    const int newCount = (int) value - 1;
    if (newCount == count || newCount < 0)
        return false;
    const auto oldCount = count;
    // The count is set before the check so the check sees the new total; on failure it is
    // restored.
    count = newCount;
    if (! XcheckPointCounts (numInputGroups, numOutputGroups))
    {
        count = oldCount;
        return false;
    }
    XreConstructIOPointsFromDefinition();
    XpropagateParentModifiedState (true);
    return true;
}
