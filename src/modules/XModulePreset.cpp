/*
 * Keeps one preset's module values in a std::map from a packed 32-bit key to an owned record, and
 * converts them to and from the preset XML. Records enter only through XaddValue, which computes a
 * missing key and refuses duplicates. XsetValue, cloning and loading therefore build records there
 * and release their unique_ptr only when the add succeeds. A type number held with each value
 * decides how it becomes text when saving and a value again when loading.
 */
#include "modules/XModulePreset.h"
#include "foundation/XLogger.h"
#include "foundation/XUtility.h"
#include "foundation/XXMLUtility.h"
#include <cmath>

const juce::String XModulePreset::C_presetElement ("PRESET");
const juce::String XModulePreset::C_valueElement ("DSP_V");
const juce::String XModulePreset::C_presetIDTag (" ID=\"");
const juce::String XModulePreset::C_valueTypeTag (" VT=\"");
const juce::String XModulePreset::C_valueTag (" V=\"");

namespace
{
    const char* const C_addFailure = "XModulePreset::XaddValue: Error adding DSP value to preset";

    // Eight hex digits for log messages, e.g. key 0x00010203 gives "00010203".
    juce::String xhexKey (juce::int32 key)
    {
        return juce::String::toHexString ((juce::uint32) key).paddedLeft ('0', 8);
    }
}

XDSPParameterDescription XModuleValue::XunpackKey (juce::int32 key)
{
    // Shifted as unsigned so that keys made negative by a high module type still unpack by plain
    // shifts; e.g. 0x01020304 gives type 1, channel 2, aux 3, parameter 4.
    const auto bits = (juce::uint32) key;
    XDSPParameterDescription d;
    d.moduleType = (juce::uint8) (bits >> 24);
    d.channel = (juce::uint8) (bits >> 16);
    d.aux = (juce::uint8) (bits >> 8);
    d.param = (juce::uint8) bits;
    return d;
}

XModulePreset::~XModulePreset() = default;

juce::int32 XModulePreset::XgetValueTypeOf (const juce::var& value)
{
    // Checked in this order; anything that is not an int, bool, double or string, including void,
    // arrays and objects, counts as binary.
    if (value.isInt() || value.isInt64())
        return VELMAR_VALUE_INTEGER;
    if (value.isBool())
        return VELMAR_VALUE_BOOLEAN;
    if (value.isDouble())
        return VELMAR_VALUE_DOUBLE;
    if (value.isString())
        return VELMAR_VALUE_STRING;
    return VELMAR_VALUE_BINARY;
}

juce::int32 XModulePreset::XgetIntegerValue (const juce::var& value)
{
    // The cast cuts 64-bit integers to their low 32 bits rather than clamping them.
    if (value.isInt64())
        return (juce::int32) (juce::int64) value;
    if (value.isDouble())
    {
        const double d = (double) value;
        if (std::isnan (d))
            return 0;
        // Doubles are clamped to the int32 range, then truncated toward zero: 3e10 gives
        // 2147483647, and -2.7 gives -2.
        return (juce::int32) juce::jlimit ((double) std::numeric_limits<juce::int32>::min(),
                                           (double) std::numeric_limits<juce::int32>::max(), d);
    }
    if (value.isString())
        return XUtility::XparseLeadingInt (value.toString());
    if (value.isBool())
        return (bool) value ? 1 : 0;
    if (value.isInt())
        return (int) value;
    return 0;
}

juce::String XModulePreset::XvalueToText (const juce::var& value, juce::int32 valueType)
{
    if (valueType < VELMAR_VALUE_INTEGER || valueType > VELMAR_VALUE_BINARY)
        return {};
    // Integer text always goes through XgetIntegerValue, so a double stored under the integer type
    // is written as a whole number, e.g. 2.7 becomes "2".
    if (valueType == VELMAR_VALUE_INTEGER)
        return juce::String (XgetIntegerValue (value));
    return XUtility::XconvertVarDataValueToString (value, (VelmarValueDataType) valueType);
}

void XModulePreset::XtextToValue (juce::var& value, juce::int32 valueType, const juce::String& text)
{
    if (valueType < VELMAR_VALUE_INTEGER || valueType > VELMAR_VALUE_BINARY)
        return;
    XUtility::XconvertStringToVarDataValue (value, (VelmarValueDataType) valueType, text);
}

XModuleValue* XModulePreset::XfindValue (juce::int32 key) const
{
    const auto it = values.find (key);
    return it == values.end() ? nullptr : it->second.get();
}

bool XModulePreset::XaddValue (XModuleValue* record)
{
    if (record == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, C_addFailure);
        return false;
    }
    // A new record's key is derived here from its description, so callers only need to fill in the
    // description.
    if (record->key == -1)
        record->key = record->XcomputeKey();
    // On a duplicate the record is not taken; the caller still owns it and must delete it.
    if (values.find (record->key) != values.end())
    {
        XLogger::Xlog (XLOG_ERROR, C_addFailure);
        return false;
    }
    values.emplace (record->key, std::unique_ptr<XModuleValue> (record));
    return true;
}

bool XModulePreset::XsetValue (juce::uint8 moduleType, juce::uint8 channel, juce::uint8 aux, juce::uint8 parameter,
                               const juce::var& value)
{
    return XsetValue (XModuleValue::XpackKey (moduleType, channel, aux, parameter), value);
}

bool XModulePreset::XsetValue (juce::int32 key, const juce::var& value)
{
    // An existing record gets the new value, and its type is worked out again from that value; its
    // description and key stay the same.
    if (auto* record = XfindValue (key))
    {
        record->value = value;
        record->valueType = XgetValueTypeOf (value);
        return true;
    }
    auto record = std::make_unique<XModuleValue>();
    // The key stays -1, so XaddValue recomputes it from this unpacked description, which packs
    // back to the same key.
    record->description = XModuleValue::XunpackKey (key);
    record->value = value;
    record->valueType = XgetValueTypeOf (value);
    if (! XaddValue (record.get()))
        return false;
    // Ownership passes to the map only after the add succeeds; on failure the unique_ptr still
    // deletes the record.
    record.release();
    return true;
}

bool XModulePreset::XgetValue (juce::uint8 moduleType, juce::uint8 channel, juce::uint8 aux, juce::uint8 parameter,
                               juce::var& out) const
{
    return XgetValue (XModuleValue::XpackKey (moduleType, channel, aux, parameter), out);
}

bool XModulePreset::XgetValue (juce::int32 key, juce::var& out) const
{
    if (auto* record = XfindValue (key))
    {
        out = record->value;
        return true;
    }
    return false;
}

bool XModulePreset::XremoveValue (juce::int32 key)
{
    if (values.erase (key) == 0)
    {
        XLogger::Xlog (XLOG_ERROR, "XModulePreset::XremoveValue: Error removing DSP value from preset");
        return false;
    }
    return true;
}

std::unique_ptr<XModuleValue> XModulePreset::XtakeValue (juce::int32 key)
{
    const auto it = values.find (key);
    if (it == values.end())
        return nullptr;
    auto record = std::move (it->second);
    values.erase (it);
    return record;
}

void XModulePreset::XremoveAllValues()
{
    values.clear();
}

void XModulePreset::XapplyPreset (XModulePreset* target) const
{
    if (target == nullptr)
        return;
    for (const auto& [key, record] : values)
    {
        // Keys that the target lacks are logged and skipped, never added, so the target keeps its
        // own set of keys.
        if (target->XfindValue (key) != nullptr)
            target->XsetValue (key, record->value);
        else
            XLogger::Xlog (XLOG_ERROR, "XModulePreset::XapplyPreset: Error applying preset value key:" + xhexKey (key));
    }
}

void XModulePreset::XcopyPreset (const XModulePreset* source)
{
    if (source == nullptr || source == this)
        return;
    // First drops the keys the source lacks, then XsetValue updates the shared keys and adds the
    // source's extra ones, so both key sets end up equal.
    for (auto it = values.begin(); it != values.end();)
    {
        if (source->XfindValue (it->first) == nullptr)
            it = values.erase (it);
        else
            ++it;
    }
    for (const auto& [key, record] : source->values)
        XsetValue (key, record->value);
}

void XModulePreset::XsetPresetID (juce::uint16 number)
{
    // Accepts 0-199 (bank presets) or 1000 (current values); any other number is logged and the
    // old number is kept.
    if (number < C_numBankPresets || number == C_currentValuePresetID)
        presetNumber = number;
    else
        XLogger::Xlog (XLOG_ERROR, "XModulePreset::XsetPresetID: Error Setting preset ID:" + juce::String ((int) number));
}

void XModulePreset::XobjectInitialize()
{
    XBaseObject::XobjectInitialize();
    presetNumber = 0;
}

void XModulePreset::XobjectClone (XBaseObject* target, bool flag)
{
    XBaseObject::XobjectClone (target, flag);
    auto* other = dynamic_cast<XModulePreset*> (target);
    if (other == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XModulePreset::XobjectClone: Invalid object type!");
        return;
    }
    if (other == this)
        return;
    other->presetNumber = presetNumber;
    // Copies go into the target alongside whatever it already holds; where the target already has
    // a key, its own record stays and the copy is deleted. The listing fields are not copied.
    for (const auto& [key, record] : values)
    {
        auto copy = std::make_unique<XModuleValue>();
        copy->valueType = record->valueType;
        copy->value = record->value;
        copy->description = record->description;
        if (other->XaddValue (copy.get()))
            copy.release();
    }
}

bool XModulePreset::XloadXMLAttribute (juce::XmlElement* element)
{
    if (element != nullptr)
        presetNumber = (juce::uint16) XUtility::XparseLeadingInt (element->getStringAttribute ("ID"));
    return true;
}

bool XModulePreset::XloadXML (juce::XmlElement* element)
{
    if (element == nullptr)
        return false;
    // Values are added to those already held; a later DSP_V whose key is already present is
    // dropped, so the first one wins.
    XloadXMLAttribute (element);
    for (auto* child : element->getChildIterator())
    {
        if (child->getTagName() != C_valueElement)
            continue;
        auto record = std::make_unique<XModuleValue>();
        // The file's type number is kept even outside 0-4; XtextToValue then leaves the value at
        // its default of 0.
        record->valueType = XUtility::XparseLeadingInt (child->getStringAttribute ("VT"));
        record->description.XloadDSPParamDescriptionXMLAttribute (child);
        XtextToValue (record->value, record->valueType, child->getStringAttribute ("V"));
        if (XaddValue (record.get()))
            record.release();
    }
    return true;
}

bool XModulePreset::XupdateXMLAttribute (juce::FileOutputStream* stream, bool second, bool third)
{
    // The base attributes come first; the && stops at the first failed write and returns false.
    return XBaseObject::XupdateXMLAttribute (stream, second, third)
        && XXMLUtility::XappendText (stream, C_presetIDTag + juce::String ((int) presetNumber) + C_endQuote);
}

bool XModulePreset::XupdateXML (juce::FileOutputStream* stream, bool first, bool second, bool third)
{
    if (! XXMLUtility::XappendText (stream, "\n<" + C_presetElement)
        || ! XBaseObject::XupdateXML (stream, first, second, third))
        return false;
    // The std::map walks in key order, so values are written sorted by packed key.
    for (const auto& [key, record] : values)
    {
        if (! XXMLUtility::XappendText (stream, "\n<" + C_valueElement)
            || ! record->description.XupdateDSPParamDescriptionXMLAttribute (stream))
            return false;
        // Type 0 (integer) is left out of the file.
        if (record->valueType != 0
            && ! XXMLUtility::XappendText (stream, C_valueTypeTag + juce::String (record->valueType) + C_endQuote))
            return false;
        const auto text = XXMLUtility::XconvertTextForXML (XvalueToText (record->value, record->valueType));
        if (! XXMLUtility::XappendText (stream, C_valueTag + text + C_endQuote + "></" + C_valueElement + ">"))
            return false;
    }
    return XXMLUtility::XappendText (stream, "\n</" + C_presetElement + ">");
}

//==============================================================================
XModuleParamCopyBuffer::XModuleParamCopyBuffer() = default;
XModuleParamCopyBuffer::~XModuleParamCopyBuffer() = default;

void XModuleParamCopyBuffer::XclearBuffer()
{
    XremoveAllValues();
    moduleDefinitionName.clear();
    inputCount = outputCount = bandCount = 0;
}
