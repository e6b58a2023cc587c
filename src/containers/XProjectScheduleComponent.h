#pragma once
#include "model/XNamedComponent.h"

// One entry of the project scheduler ("SCHEDULE_OBJECT"): a named, timed recall of a project
// preset, once or recurring until an end date. Times are milliseconds since 1970-01-01 00:00
// UTC.
class XProjectScheduleComponent : public XNamedComponent
{
public:
    // The source of the current time; set by tests.
    using XWallClock = juce::int64 (*)();

    // Preset 1000, both times now (read one after the other), recurrence 0.
    void XobjectInitialize() override;
    void XobjectClone (XBaseObject* target, bool flag) override;
    // PRESET_ID (kept in 16 bits, 200 when absent), DATETIME and END_DATE (64-bit, 0 when
    // absent), TYPE (0 when absent); text that is no number reads as 0.
    bool XloadXMLAttribute (juce::XmlElement* element) override;
    bool XupdateXML (juce::FileOutputStream* stream, bool first, bool second, bool third) override;
    // An entry of preset 200 writes the named component's attributes only.
    bool XupdateXMLAttribute (juce::FileOutputStream* stream, bool second, bool third) override;

    // The name of a recurrence ("OneTime" ... "Yearly"); empty outside 0-4.
    static const juce::String& XgetRecurringName (juce::int32 recurrence);
    // The system clock: seconds x 1000 + microseconds / 1000.
    static juce::int64 XreadSystemClock();

    juce::uint16 presetID = 1000;
    juce::int64 dateTime = 0;
    juce::int64 endDate = 0;
    // Index of the recurrence name; a file may give any value.
    juce::int32 recurrence = 0;

    static const juce::String C_recurringName[5];
    static const juce::String C_elementName;
    static XWallClock C_wallClock;
};
