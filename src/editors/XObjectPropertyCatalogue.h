#pragma once
#include "foundation/XJuceHeaders.h"
#include "foundation/XPropertyDataList.h"

// The fixed record behind the property sheet: per property number its group, editor kind and
// flags, the captions and tooltips of properties and groups in the current language, and the
// fixed option lists. The property sheet derives from it, so every table is also reachable
// through the sheet.
class XObjectPropertyCatalogue
{
public:
    static constexpr int C_numProperties = VELMAR_PROPERTY_ID_COUNT;
    static constexpr int C_numGroups = 40;
    static constexpr int C_numEditorKinds = 15;

    // Editor kinds, the values of C_PropertyType.
    enum EditorKind : juce::int32
    {
        kindText = 0,
        kindMultilineText = 1,
        kindInteger = 2,
        kindLongInteger = 3,
        kindColourChoice = 4,
        kindNumberChoice = 5,
        kindTextChoice = 6,
        kindYesNoChoice = 7,
        kindCheckBox = 8,
        kindDate = 9,
        kindTime = 10,
        kindFile = 11,
        kindActionButton = 12,
        kindActionList = 13,
        kindPercentageBar = 14
    };

    // Constant tables, indexed by property number.
    static const juce::int32 C_PropertyGroup[C_numProperties];
    static const juce::int32 C_PropertyType[C_numProperties];
    // Shown only in advanced mode.
    static const bool C_PropertyAdvance[C_numProperties];
    // The choices are a fixed list of the system's, not the objects' options.
    static const bool C_SystemDefinedLimits[C_numProperties];
    // Editable while several selected objects published the property.
    static const bool C_EnableMultipleEdit[C_numProperties];

    // Caption tables, empty until the first construction of a property sheet.
    static juce::String C_GroupName[C_numGroups];
    static juce::String C_PropertyName[C_numProperties];
    // Tooltip of each property's caption label (empty where the property has none).
    static juce::String C_PropertyTooltip[C_numProperties];
    // Set when the one-time filling of the tables begins.
    static bool C_initialized;

    // Fixed option lists: texts and item IDs of the same length, entry i with entry i.
    static juce::StringArray C_fontSizeString;
    static juce::Array<int> C_fontSizeID;
    static juce::StringArray C_meterNumLEDString;
    static juce::Array<int> C_meterNumLEDID;
    static juce::StringArray C_controlPageButtonTypeString;
    static juce::Array<int> C_controlPageButtonTypeID;
    static juce::StringArray C_controlDialTypeString;
    static juce::Array<int> C_controlDialTypeID;
    static juce::StringArray C_controlMeterTypeString;
    static juce::Array<int> C_controlMeterTypeID;
    static juce::StringArray C_controlButtonTypeString;
    static juce::Array<int> C_controlButtonTypeID;
    static juce::StringArray C_controlLineTypeString;
    static juce::Array<int> C_controlLineTypeID;
    static juce::StringArray C_controlLineThicknessString;
    static juce::Array<int> C_controlLineThicknessID;
    static juce::StringArray C_device64IOString;
    static juce::Array<int> C_device64IOID;
    static juce::StringArray C_device128IOString;
    static juce::Array<int> C_device128IOID;
    static juce::StringArray C_deviceEthernetIOString;
    static juce::Array<int> C_deviceEthernetIOID;
    static juce::StringArray C_3rdPartyTransportString;
    static juce::Array<int> C_3rdPartyTransportID;
    static juce::StringArray C_firNumOfTapString;
    static juce::Array<int> C_firNumOfTapID;
    static juce::StringArray C_wallControlTypeString;
    static juce::Array<int> C_wallControlTypeID;
    static juce::StringArray C_numOfDecimalString;
    static juce::Array<int> C_numOfDecimalID;
    static juce::StringArray C_masterEnableString;
    static juce::Array<int> C_masterEnableID;
    static juce::StringArray C_miniButtonActionString;
    static juce::Array<int> C_miniButtonActionID;

    // Fills the caption and tooltip tables in the current language and builds the option
    // lists; only the first call does anything.
    static void XinitialiseCatalogue();

    // The texts in the current language, computed afresh (the tables keep the texts of the
    // first filling). Out-of-range numbers give an empty text.
    static juce::String XgetPropertyCaption (int propertyID);
    static juce::String XgetGroupCaption (int group);
    static juce::String XgetPropertyTooltip (int propertyID);

    // The fixed option list of a number or text choice whose fixed-list flag is set: true with
    // both pointers set, or false (both null) when the property takes the objects' options.
    static bool XgetFixedOptionList (int propertyID, const juce::StringArray*& names, const juce::Array<int>*& ids);

    // True for the text properties that hold a password: their editors mask the text and
    // nothing logs it.
    static bool XisPasswordProperty (int propertyID);

protected:
    XObjectPropertyCatalogue() = default;

private:
    static void xbuildOptionLists();
};
