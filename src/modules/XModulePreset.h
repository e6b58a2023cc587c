#pragma once
#include "model/XBaseObject.h"
#include "ids/XDSPVelmarParameterID.h"
#include <map>

// One stored value of a module, addressed by the four index bytes of its parameter. The
// listing fields are filled by a preset listing for display and are never saved or copied.
struct XModuleValue
{
    // Packs module type, channel, aux and parameter, most significant first.
    static juce::int32 XpackKey (juce::uint8 moduleType, juce::uint8 channel, juce::uint8 aux, juce::uint8 parameter)
    {
        return (juce::int32) (((juce::uint32) moduleType << 24) | ((juce::uint32) channel << 16)
                              | ((juce::uint32) aux << 8) | (juce::uint32) parameter);
    }
    static XDSPParameterDescription XunpackKey (juce::int32 key);
    juce::int32 XcomputeKey() const
    {
        return XpackKey (description.moduleType, description.channel, description.aux, description.param);
    }

    bool listed = false;
    // Copies of the names, refreshed by every listing.
    juce::String deviceName;
    juce::String moduleName;
    juce::int32 listedChannel = 0;
    juce::int32 listedAux = 0;   // -1 where the module does not use the aux number
    juce::String parameterName;
    juce::String displayText;
    juce::var value { 0 };
    juce::int32 valueType = 0;   // VelmarValueDataType, or the number a file gave
    XDSPParameterDescription description;
    juce::int32 key = -1;        // -1 until first added to a preset
};

// One complete set of values of a compilable module (a stored preset 0-199, or the module's
// current values under 1000), keyed by the packed index bytes. The preset owns its records.
// Saved as "PRESET" with one "DSP_V" element per value, in key order.
class XModulePreset : public XBaseObject
{
public:
    using ValueMap = std::map<juce::int32, std::unique_ptr<XModuleValue>>;

    XModulePreset() = default;
    ~XModulePreset() override;

    void XobjectInitialize() override;
    void XobjectClone (XBaseObject* target, bool flag) override;
    bool XloadXML (juce::XmlElement* element) override;
    bool XloadXMLAttribute (juce::XmlElement* element) override;
    bool XupdateXML (juce::FileOutputStream* stream, bool first, bool second, bool third) override;
    bool XupdateXMLAttribute (juce::FileOutputStream* stream, bool second, bool third) override;

    // Takes the record when its key is free (the key is computed first when it is -1);
    // otherwise logs, returns false and leaves the record with the caller.
    bool XaddValue (XModuleValue* record);
    bool XsetValue (juce::uint8 moduleType, juce::uint8 channel, juce::uint8 aux, juce::uint8 parameter,
                    const juce::var& value);
    bool XsetValue (juce::int32 key, const juce::var& value);
    // Copies the value under the key into out; false (out untouched) when the key is absent.
    bool XgetValue (juce::uint8 moduleType, juce::uint8 channel, juce::uint8 aux, juce::uint8 parameter,
                    juce::var& out) const;
    bool XgetValue (juce::int32 key, juce::var& out) const;
    bool XremoveValue (juce::int32 key);
    // Takes a record out of the preset without deleting it; null when the key is absent.
    std::unique_ptr<XModuleValue> XtakeValue (juce::int32 key);
    void XremoveAllValues();
    // Sets this preset's values on the keys that the target already holds.
    void XapplyPreset (XModulePreset* target) const;
    // Makes this preset's keys and values equal to the source's.
    void XcopyPreset (const XModulePreset* source);
    void XsetPresetID (juce::uint16 number);

    const ValueMap& XgetValues() const { return values; }
    XModuleValue* XfindValue (juce::int32 key) const;
    int XgetNumValues() const { return (int) values.size(); }

    // The value type number of a value: 0 integer, 1 boolean, 2 double, 3 string, 4 other.
    static juce::int32 XgetValueTypeOf (const juce::var& value);
    // A value as a 32-bit integer; doubles are held within the range (NaN gives 0).
    static juce::int32 XgetIntegerValue (const juce::var& value);
    // Text and value by a value type number; types outside 0-4 give the empty text and
    // leave the value as it is.
    static juce::String XvalueToText (const juce::var& value, juce::int32 valueType);
    static void XtextToValue (juce::var& value, juce::int32 valueType, const juce::String& text);

    static constexpr VelmarObjectID C_presetObjectID = 230000;
    static constexpr juce::uint16 C_currentValuePresetID = 1000;
    static constexpr int C_numBankPresets = 200;

    juce::uint16 presetNumber = 0;

    static const juce::String C_presetElement;
    static const juce::String C_valueElement;
    static const juce::String C_presetIDTag;
    static const juce::String C_valueTypeTag;
    static const juce::String C_valueTag;

private:
    ValueMap values;

    JUCE_DECLARE_NON_COPYABLE (XModulePreset)
};

// The process-wide copy buffer of module values: a preset that also names the module kind
// and size whose values it holds, so a paste goes only to a module of the same shape.
class XModuleParamCopyBuffer : public XModulePreset
{
public:
    XModuleParamCopyBuffer();
    ~XModuleParamCopyBuffer() override;

    // Empties the values and forgets the module kind and size.
    void XclearBuffer();

    juce::String moduleDefinitionName;
    juce::int32 inputCount = 0;
    juce::int32 outputCount = 0;
    juce::int32 bandCount = 0;
};
