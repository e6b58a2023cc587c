/*
 * Holds one scheduler entry: a preset ID, a start time, an end time and a recurrence index,
 * copied, loaded and written as XML attributes. New entries take their times from C_wallClock, a
 * function pointer that defaults to the system clock and can be swapped. As with presets, an entry
 * whose ID is C_lastPowerOffID writes nothing beyond the named component's attributes.
 */
#include "containers/XProjectScheduleComponent.h"
#include "containers/XProjectPreset.h"
#include "foundation/XLogger.h"
#include "foundation/XUtility.h"
#include "foundation/XXMLUtility.h"
#include <sys/time.h>

const juce::String XProjectScheduleComponent::C_recurringName[5] = { "OneTime", "Daily", "Weekly", "Monthly", "Yearly" };
const juce::String XProjectScheduleComponent::C_elementName ("SCHEDULE_OBJECT");
// Reads through this pointer let the current time be replaced without touching XobjectInitialize.
XProjectScheduleComponent::XWallClock XProjectScheduleComponent::C_wallClock = &XProjectScheduleComponent::XreadSystemClock;

juce::int64 XProjectScheduleComponent::XreadSystemClock()
{
    timeval now {};
    ::gettimeofday (&now, nullptr);
    // Microseconds are truncated to whole milliseconds: 5 s and 999,999 µs give 5999.
    return (juce::int64) now.tv_sec * 1000 + (juce::int64) now.tv_usec / 1000;
}

const juce::String& XProjectScheduleComponent::XgetRecurringName (juce::int32 index)
{
    // The bound comes from the array size, 5, so the check follows any change to the table.
    if (index < 0 || index >= (juce::int32) std::size (C_recurringName))
        return XUtility::C_stringEmpty;
    return C_recurringName[index];
}

void XProjectScheduleComponent::XobjectInitialize()
{
    presetID = XProjectPreset::C_noPresetID;
    // The clock is read twice, so the two times can differ if a millisecond passes between the
    // reads.
    dateTime = C_wallClock();
    recurrence = 0;
    endDate = C_wallClock();
    XNamedComponent::XobjectInitialize();
}

void XProjectScheduleComponent::XobjectClone (XBaseObject* target, bool flag)
{
    XNamedComponent::XobjectClone (target, flag);
    if (auto* entry = dynamic_cast<XProjectScheduleComponent*> (target))
    {
        entry->presetID = presetID;
        entry->dateTime = dateTime;
        entry->recurrence = recurrence;
        entry->endDate = endDate;
        return;
    }
    XLogger::Xlog (XLOG_ERROR, "XProjectScheduleComponent::XobjectClone: Invalid object type!");
}

bool XProjectScheduleComponent::XloadXMLAttribute (juce::XmlElement* element)
{
    if (element == nullptr)
        return false;
    XNamedComponent::XloadXMLAttribute (element);
    // Only the low 16 bits of the parsed ID are kept.
    presetID = element->hasAttribute ("PRESET_ID")
                   ? (juce::uint16) XUtility::XparseLeadingInt (element->getStringAttribute ("PRESET_ID"))
                   : XProjectPreset::C_lastPowerOffID;
    dateTime = XUtility::XparseLeadingInt64Saturating (element->getStringAttribute ("DATETIME"));
    recurrence = XUtility::XparseLeadingInt (element->getStringAttribute ("TYPE"));
    endDate = XUtility::XparseLeadingInt64Saturating (element->getStringAttribute ("END_DATE"));
    return true;
}

bool XProjectScheduleComponent::XupdateXML (juce::FileOutputStream* stream, bool first, bool second, bool third)
{
    return xupdateLeafElement (stream, C_elementName, first, second, third);
}

bool XProjectScheduleComponent::XupdateXMLAttribute (juce::FileOutputStream* stream, bool second, bool third)
{
    if (! XNamedComponent::XupdateXMLAttribute (stream, second, third))
        return false;
    // A reload of such an entry reads ID 200, with both times and the recurrence back at 0.
    if (presetID == XProjectPreset::C_lastPowerOffID)
        return true;
    return XXMLUtility::XappendAttribute (stream, "PRESET_ID", juce::String ((int) presetID))
        && XXMLUtility::XappendAttribute (stream, "DATETIME", juce::String (dateTime))
        && XXMLUtility::XappendAttribute (stream, "END_DATE", juce::String (endDate))
        && XXMLUtility::XappendAttribute (stream, "TYPE", juce::String (recurrence));
}
