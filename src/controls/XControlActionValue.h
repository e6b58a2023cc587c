#pragma once
#include "controls/XControlBaseComponent.h"

// What the wall-controller slot and the small-panel button share: the property record rule
// of the kinds' own records, and the value an action button sends (records 26 and 27).
class XControlActionValue
{
public:
    // The usual read-only rule: not both editing and drag and drop, or a non-editable object.
    static bool XisReadOnly (const XControlBaseComponent& control, bool editingState, bool supportDragAndDrop);
    // Record 26 (a typed number) when the control offers no option texts, else record 27 with
    // the options; both hold the display text of the configured value.
    static void XaddActionValueRecords (XControlBaseComponent& control, XPropertyDataList& list, bool readOnly);
    // An edit of record 26 or 27; true when the configured value changed.
    static bool XapplyActionValueEdit (XControlBaseComponent& control, int property, const juce::var& value);
    // The value an action button starts with: MIN, raised to the definition's D_MIN.
    static juce::int32 XinitialActionValue (const XControlBaseComponent& control);
};
