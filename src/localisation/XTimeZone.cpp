/*
 * Defines the time-zone table and fills it at load from the generated cells; empty literals leave
 * empty cells.
 */
#include "localisation/XTimeZone.h"
#include "localisation/XTextTableData.h"

juce::String XTimeZone::C_timeZoneList[100][3];
[[maybe_unused]] static const bool timeZoneListBuilt = XTextTableData::XbuildTable (XTimeZone::C_timeZoneList,
                                                                   XTextTableData::C_timeZoneCells);
