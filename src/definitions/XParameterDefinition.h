#pragma once
#include "definitions/XObjectDefinition.h"

// One controllable value of a module kind: value type and default, raw range and step,
// unit and precision, the value-string map, the choices offered, duplication policy and
// the device's handling. Created and owned by its module definition.
class XParameterDefinition : public XObjectDefinition
{
public:
    XParameterDefinition();
    ~XParameterDefinition() override = default;

    // Reads the record and the parameter's attributes; returns the parameter ID (0 allowed).
    juce::uint32 XloadXML (juce::XmlElement* element) override;

    // The text shown for a raw device value (without the unit).
    juce::String XconvertRawValueToDisplayString (int rawValue) const;

    // "STR_0" .. "STR_256"
    static const juce::StringArray C_stringMapName;
    // "NONE", "MODULE", "CHANNEL", "AUX", "AUX_CHNL0", "CHANNEL_AUX"
    static const juce::StringArray C_policyString;
    // A control's STEP that is not set: the parameter's dataStep applies.
    static constexpr juce::int32 C_unsetStep = 2147483647;

    int valueType = 0;                     // VT: 0 int, 1 bool, 2 double, 3 string, 4 binary
    juce::var defaultValue { 0 };          // DEFAULT, converted by VT
    int dataMax = 0;                       // D_MAX (1 when absent)
    int dataMin = 0;                       // D_MIN
    int dataStep = 0;                      // D_STEP (1 when absent)
    juce::String unit;                     // UNIT
    juce::uint16 precision = 0;            // PRECISION
    juce::uint8 modType = 0;               // MODTYPE
    bool mapString = false;                // MAP_STR
    bool noRead = false;                   // NOREAD
    bool nonCurrentValueParam = false;     // NON_CURRENT_VALUE_PARAM
    bool noPreset = false;                 // NO_PRESET
    int duplicatePolicy = 0;               // DUPLICATE_POLICY, index into C_policyString

    juce::HashMap<juce::int64, juce::String> valueStrings { 101 };
    juce::StringArray optionTexts;
    juce::Array<int> optionIDs;            // raw value + 1
    juce::String displayFormat;            // "%.0f" .. "%.3f"
    int displayDecimals = 0;

private:
    void xbuildChoices (const juce::XmlElement* element);
    void xbuildDisplayFormat();
};

// A parameter of a DSP module.
class XDSPParameterDefinition : public XParameterDefinition
{
public:
    juce::uint32 XloadXML (juce::XmlElement* element) override;

    int miniControlType = 0;               // 1 dial, 2 button, 3 both
    bool micPreParam = false;
    bool hwLogicOutParam = false;
    bool thirdToggle = false;
    bool thirdInc = false;
    juce::uint8 thirdType = 0;
    juce::uint8 thirdStringType = 0;
};

// A parameter of a logic module.
class XCTLParameterDefinition : public XParameterDefinition {};
