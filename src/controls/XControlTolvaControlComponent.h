#pragma once
#include "controls/XControlBaseComponent.h"

// The model of one control slot of the wall controller: its slot number, label, kind of
// action, the texts of its on and off states, the advanced-mode mark and, for a
// generic-protocol binding, its own option texts.
class XControlTolvaControlComponent : public XControlBaseComponent
{
public:
    // Kinds of action (actionType).
    enum
    {
        XACTION_NONE = 0,
        XACTION_TOGGLE = 1,
        XACTION_ACTION_BUTTON = 2,
        XACTION_SLIDER = 3,
        XACTION_SELECTION_LIST = 4,
        XACTION_MOMENTARY = 5
    };
    // A selection list offers at most this many steps.
    static constexpr juce::int64 C_maxSelectionItems = 64;
    // Literal row of the warning that a selection list would be too long.
    static constexpr int C_tooManyItemsLiteral = 425;

    XControlTolvaControlComponent();
    ~XControlTolvaControlComponent() override;

    void XobjectInitialize() override;
    void XobjectClone (XBaseObject* target, bool flag) override;
    bool XloadXMLAttribute (juce::XmlElement* element) override;
    bool XupdateXMLAttribute (juce::FileOutputStream* stream, bool resolved, bool olderFamily) override;
    bool XloadPropertyAttributes (XPropertyDataList& list, bool editingState, bool supportDragAndDrop) override;
    bool XupdatePropertyAttributes (VelmarPropertyID property, juce::var& value) override;
    const juce::StringArray& XgetParameterStringList() override;
    juce::String XgetDSPDisplayStringFromDSPValue (juce::int32 dspRaw) override;
    juce::String XgetDSPDisplayStirngFromDisplayRawValue (juce::int32 displayRaw) override;

    juce::uint8 controllerId = 0;
    juce::String tolvaLabel;
    // 1 means inverted; other values are kept but shown as not inverted.
    juce::uint8 reverse = 0;
    juce::int32 actionType = XACTION_NONE;
    juce::String toggleOnText;
    juce::String toggleOffText;
    bool advance = false;
    juce::StringArray optionStrings;

    static const juce::String C_tolvaControlIDTag;
    static const juce::String C_tolvaLabelTag;
    static const juce::String C_tolvaInvertTag;
    static const juce::String C_tolvaActionTag;
    static const juce::String C_tolvaOnTextTag;
    static const juce::String C_tolvaOffTextTag;
    static const juce::String C_tolvaAdvanceTag;
    static const juce::String C_tolvaOptionStringTag;

private:
    // Property 175: the new action type from its option ID; true when it changed.
    bool xchangeActionType (int optionID);

    JUCE_DECLARE_NON_COPYABLE (XControlTolvaControlComponent)
};
