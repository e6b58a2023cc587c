/*
 * Keeps a panel dial or slider: its kind, labels, colours, text-input switch and an optional
 * remapped display scale, saved as XML attributes and offered as property records. When the remap
 * is usable, display strings are mapped linearly from the raw range onto the remap ends. Each
 * display-number conversion first maps the typed number back onto the device raw range before the
 * base conversion runs. Radio-button dials offer their action value as a choice list, built from
 * the parameter's option ids or from the stepped raw range. Web export writes a script entry for
 * every kind and an HTML fragment only for kinds 1 to 12.
 */
#include "controls/XControlDialComponent.h"
#include "controls/XControlScaling.h"
#include "controls/XControlWebFragment.h"
#include "ids/XDSP3rdPartyParameterID.h"
#include "ids/XDSPGenericParameterID.h"
#include "definitions/XParameterDefinition.h"
#include "definitions/XGenericValueTable.h"
#include "foundation/XLogger.h"
#include "foundation/XUtility.h"
#include "foundation/XXMLUtility.h"
#include <cmath>

namespace
{
    // Kind 12 shows its action value as a choice list instead of labels; kind 7 shows the option
    // label and hides the text-input switch.
    constexpr int C_radioType = 12;
    constexpr int C_optionType = 7;
    // Most choices a radio-button dial offers.
    constexpr juce::int64 C_maxRadioChoices = 1024;
    // Decimals a remapped number is shown with at most (a file may hold any number).
    constexpr int C_maxRemapDecimals = 9;

    // Kinds 9 to 11 are the simple slider and dial kinds, the only ones that carry knob and rail
    // colours.
    bool xisSimpleDialType (juce::int32 type) { return type >= 9 && type <= 11; }

    juce::String xdialRemapFormat (double value, juce::int32 decimals)
    {
        // The decimals are clamped to 0..9 before building the printf pattern, so -2 prints as
        // %.0f and 15 as %.9f; 20 with 1 decimal gives 20.0.
        return juce::String::formatted ("%." + juce::String (juce::jlimit (0, C_maxRemapDecimals, (int) decimals)) + "f", value);
    }
}

//==============================================================================
void XControlDialComponent::XobjectInitialize()
{
    // Own defaults are set before the base initializer; the online state and the 50 by 100 size
    // are set after it so they replace its values.
    dialType = 2;
    maxLabel.clear();
    minLabel.clear();
    optionLabel.clear();
    knobColor.clear();
    railColor.clear();
    noTextInput = false;
    definitionName.clear();
    remapEnabled = false;
    remapMax = remapMin = 0.0;
    remapDecimals = 0;
    remapUnit.clear();
    remapText.clear();
    XControlBaseComponent::XobjectInitialize();
    onlineState = false;
    width = 50;
    height = 100;
}

void XControlDialComponent::XobjectClone (XBaseObject* target, bool flag)
{
    XControlBaseComponent::XobjectClone (target, flag);
    auto* other = dynamic_cast<XControlDialComponent*> (target);
    if (other == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XControlDialComponent::XobjectClone: Invalid object type!");
        return;
    }
    // The base clone has copied the shared fields; definitionName is not among those copied here.
    other->dialType = dialType;
    other->maxLabel = maxLabel;
    other->minLabel = minLabel;
    other->optionLabel = optionLabel;
    other->knobColor = knobColor;
    other->railColor = railColor;
    other->noTextInput = noTextInput;
    other->remapEnabled = remapEnabled;
    other->remapMax = remapMax;
    other->remapMin = remapMin;
    other->remapDecimals = remapDecimals;
    other->remapUnit = remapUnit;
    other->remapText = remapText;
}

bool XControlDialComponent::XloadXMLAttribute (juce::XmlElement* element)
{
    if (! XControlBaseComponent::XloadXMLAttribute (element))
        return false;
    const auto& e = *element;
    dialType = XUtility::XparseLeadingInt (e.getStringAttribute ("DIAL_TYPE"));
    maxLabel = e.getStringAttribute ("MAX_LABEL");
    minLabel = e.getStringAttribute ("MIN_LABEL");
    optionLabel = e.getStringAttribute ("OPTION_LABEL");
    knobColor = e.getStringAttribute ("KNOB_COLOR");
    railColor = e.getStringAttribute ("RAIL_COLOR");
    // These flags are true only for the exact text TRUE; any other value or a missing attribute
    // gives false.
    noTextInput = e.getStringAttribute ("NO_TEXT_INPUT") == "TRUE";
    remapEnabled = e.getStringAttribute ("CTL_REMAP") == "TRUE";
    // Missing remap ends default to 0 and 1, unlike the 0 and 0 set at initialization, so a file
    // with CTL_REMAP but no ends still has a span.
    remapMax = e.hasAttribute ("CTL_REMAP_MAX") ? e.getStringAttribute ("CTL_REMAP_MAX").getDoubleValue() : 1.0;
    remapMin = e.hasAttribute ("CTL_REMAP_MIN") ? e.getStringAttribute ("CTL_REMAP_MIN").getDoubleValue() : 0.0;
    remapDecimals = XUtility::XparseLeadingInt (e.getStringAttribute ("CTL_REMAP_DEC"));
    remapUnit = e.getStringAttribute ("CTL_REMAP_UNIT");
    definitionName = e.getStringAttribute ("DEF_NAME");
    // A kind of 0 with a definition name takes the name's position plus one, so VerticalSlider
    // becomes 2; a name not in the list leaves 0.
    if (dialType == 0 && definitionName.isNotEmpty())
    {
        static const char* const names[] = { "Dial", "VerticalSlider", "HorizontalSlider", "TextDial", "UpDownDial",
                                             "UpDownScaleDial", "OptionDial" };
        for (int i = 0; i < (int) std::size (names); ++i)
            if (definitionName == names[i])
                dialType = i + 1;
    }
    return true;
}

bool XControlDialComponent::XupdateXMLAttribute (juce::FileOutputStream* stream, bool resolved, bool olderFamily)
{
    if (! XControlBaseComponent::XupdateXMLAttribute (stream, resolved, olderFamily))
        return false;
    // Each call writes name="value" only when its condition holds and counts a skipped write as
    // success, so the && chain stops at the first failed append and returns false.
    auto write = [stream] (bool condition, const char* name, const juce::String& value)
    {
        return ! condition || XXMLUtility::XappendText (stream, juce::String (" ") + name + "=\"" + value + "\"");
    };
    auto escaped = [] (const juce::String& text) { return XXMLUtility::XconvertTextForXML (text); };
    // Remap ends, decimals and unit are saved only while the remap is on, and the definition name
    // only for the older family; texts go through XML escaping, numbers do not.
    return write (dialType != 0, "DIAL_TYPE", juce::String (dialType))
        && write (maxLabel.isNotEmpty(), "MAX_LABEL", escaped (maxLabel))
        && write (minLabel.isNotEmpty(), "MIN_LABEL", escaped (minLabel))
        && write (optionLabel.isNotEmpty(), "OPTION_LABEL", escaped (optionLabel))
        && write (knobColor.isNotEmpty(), "KNOB_COLOR", escaped (knobColor))
        && write (railColor.isNotEmpty(), "RAIL_COLOR", escaped (railColor))
        && write (noTextInput, "NO_TEXT_INPUT", "TRUE")
        && write (remapEnabled, "CTL_REMAP", "TRUE")
        && write (remapEnabled, "CTL_REMAP_MAX", juce::String (remapMax))
        && write (remapEnabled, "CTL_REMAP_MIN", juce::String (remapMin))
        && write (remapEnabled, "CTL_REMAP_DEC", juce::String (remapDecimals))
        && write (remapEnabled, "CTL_REMAP_UNIT", escaped (remapUnit))
        && write (olderFamily && definitionName.isNotEmpty(), "DEF_NAME", escaped (definitionName));
}

//==============================================================================
// Remapped display scale

void XControlDialComponent::XgetRawRange (juce::int64& lo, juce::int64& hi) const
{
    juce::int32 maximum = 0, minimum = 0;
    // Prefers the range reported by the binding's device; without one the control's own min and
    // max are used.
    if (XgetBinding().XgetDeviceRange (maximum, minimum))
    {
        lo = minimum;
        hi = maximum;
    }
    else
    {
        lo = minValue;
        hi = maxValue;
    }
}

bool XControlDialComponent::XisRemapUsable() const
{
    // Both remap ends must be finite and distinct and the raw range must have width, because
    // xremappedText divides by hi minus lo and xremapFrontEnd by remapMax minus remapMin;
    // otherwise the base conversions are used.
    if (! remapEnabled || ! std::isfinite (remapMax) || ! std::isfinite (remapMin) || remapMax == remapMin)
        return false;
    juce::int64 lo = 0, hi = 0;
    XgetRawRange (lo, hi);
    return hi != lo;
}

juce::String XControlDialComponent::xremappedText (juce::int64 dspRaw)
{
    juce::int64 lo = 0, hi = 0;
    XgetRawRange (lo, hi);
    // Linear map of the raw value: raw range 0..255 onto 0..100 with dspRaw 51 gives 100 * 51 /
    // 255 + 0 = 20.
    const double shown = (remapMax - remapMin) * (double) (dspRaw - lo) / (double) (hi - lo) + remapMin;
    // The result is also kept in remapText, which XgetDisplayString returns by reference.
    remapText = xdialRemapFormat (shown, remapDecimals);
    // The unit is appended directly, with no separator.
    if (showUnit)
        remapText << remapUnit;
    return remapText;
}

double XControlDialComponent::xremapFrontEnd (double remapped) const
{
    juce::int64 lo = 0, hi = 0;
    XgetRawRange (lo, hi);
    // Inverse of xremappedText: with the same ranges, 20 gives 20 * 255 / 100 = 51 steps above lo.
    const double t = (remapped - remapMin) * (double) (hi - lo) / (remapMax - remapMin);
    // The device raw value at the remapped position, then its display number.
    const auto& bound = XgetBinding();
    // Without a resolved binding the current display number is returned, whatever the argument.
    if (! bound.XisResolved())
        return displayDouble;
    const auto deviceRaw = XControlScaling::XtruncateToInt32 (t + (double) lo);
    // Truncates to the device raw value, then converts it through the binding's display raw value
    // into the display number the base conversions expect.
    return bound.XnumberFromDisplayRaw (bound.XdisplayRawFromDevice (deviceRaw, xgetBindingLimits()));
}

const juce::String& XControlDialComponent::XgetDisplayString()
{
    if (! XisRemapUsable())
        return XControlBaseComponent::XgetDisplayString();
    juce::int64 raw = 0;
    // Integer and bool values are used as they are; any other value is taken as a double and
    // truncated to 32 bits.
    if (dspValue.isInt() || dspValue.isInt64() || dspValue.isBool())
        raw = (juce::int64) dspValue;
    else
        raw = XControlScaling::XtruncateToInt32 ((double) dspValue);
    xremappedText (raw);
    return remapText;
}

juce::String XControlDialComponent::XgetDSPDisplayStringFromDSPValue (juce::int32 dspRaw)
{
    if (! XisRemapUsable())
        return XControlBaseComponent::XgetDSPDisplayStringFromDSPValue (dspRaw);
    return xremappedText (dspRaw);
}

juce::var& XControlDialComponent::XconvertDisplayDoubleToDSPRawValue (double displayNumber)
{
    // All three display-to-raw conversions share this shape: with a usable remap the typed
    // remapped number is first turned back into an ordinary display number.
    return XControlBaseComponent::XconvertDisplayDoubleToDSPRawValue (XisRemapUsable() ? xremapFrontEnd (displayNumber) : displayNumber);
}

juce::int32 XControlDialComponent::XconvertDisplayDoubleToDisplayRawValue (double displayNumber)
{
    return XControlBaseComponent::XconvertDisplayDoubleToDisplayRawValue (XisRemapUsable() ? xremapFrontEnd (displayNumber) : displayNumber);
}

juce::int32 XControlDialComponent::XconvertDisplayDoubleToDisplayRawValueWithoutMaxMinCheck (double displayNumber)
{
    return XControlBaseComponent::XconvertDisplayDoubleToDisplayRawValueWithoutMaxMinCheck (
        XisRemapUsable() ? xremapFrontEnd (displayNumber) : displayNumber);
}

double XControlDialComponent::XconvertDisplayRawValueToDisplayDouble (int displayRaw)
{
    if (! XisRemapUsable())
        return XControlBaseComponent::XconvertDisplayRawValueToDisplayDouble (displayRaw);
    // The raw value is passed through xremapFrontEnd as a remapped number, and its result is
    // truncated before the base conversion.
    return XControlBaseComponent::XconvertDisplayRawValueToDisplayDouble (XControlScaling::XtruncateToInt32 (xremapFrontEnd (displayRaw)));
}

//==============================================================================
// Property records

bool XControlDialComponent::xradioRange (juce::int64& lo, juce::int64& hi, juce::int64& step, juce::int64& count) const
{
    lo = XgetEffectiveMin();
    hi = XgetEffectiveMax();
    step = XgetEffectiveStep();
    // A non-positive step or an inverted range gives no choices; count is the number of steps, so
    // 0..10 by 2 gives 5, meaning six values from 0 to 10.
    if (step <= 0 || hi < lo)
        return false;
    count = (hi - lo) / step;
    return true;
}

juce::String XControlDialComponent::xradioText (juce::int32 value)
{
    // Choice text is the display string followed by the raw value in brackets; choices are matched
    // back by this exact text.
    return XgetDSPDisplayStirngFromDisplayRawValue (value) + " (" + juce::String (value) + ")";
}

bool XControlDialComponent::XloadPropertyAttributes (XPropertyDataList& list, bool editingState, bool supportDragAndDrop)
{
    XControlBaseComponent::XloadPropertyAttributes (list, editingState, supportDragAndDrop);
    // Records are read-only unless editing with drag-and-drop support; the layout records are also
    // read-only on a non-editable control, while the remap records use only the first rule.
    const bool ruleR2 = ! (editingState && supportDragAndDrop);
    const bool ruleR = ruleR2 || nonEditable;
    auto add = [&list] (int property, bool readOnly, const juce::var& value)
    {
        list.XaddPropertyData ((VelmarPropertyID) property, readOnly, value);
    };

    add (VELMAR_PROP_DIAL_TYPE, ruleR, (int) dialType);
    // A radio dial has no min and max labels; option dials get no text-input switch, and only
    // simple kinds get colours.
    if (dialType != C_radioType)
    {
        add (VELMAR_PROP_MAX_VALUE_DISPLAY, ruleR, maxLabel);
        add (VELMAR_PROP_MIN_VALUE_DISPLAY, ruleR, minLabel);
        if (dialType != C_optionType)
            add (VELMAR_PROP_DISABLE_TEXT_INPUT, ruleR, noTextInput);
        if (xisSimpleDialType (dialType))
        {
            add (VELMAR_PROP_KNOB_COLOR, ruleR, knobColor);
            add (VELMAR_PROP_RAIL_COLOR, ruleR, railColor);
        }
    }
    // The option label is offered only on an option dial whose binding has an option value
    // display.
    if (XgetBinding().XhasOptionValueDisplay() && dialType == C_optionType)
        add (VELMAR_PROP_OPTION_VALUE_DISPLAY, ruleR, optionLabel);

    if (dialType == C_radioType)
    {
        const auto& options = XgetParameterStringList();
        // Without option strings the action value is edited as plain text.
        if (options.isEmpty())
        {
            add (VELMAR_PROP_CONTROL_ACTION_VALUE, ruleR, XgetDSPDisplayStringFromDSPValue (configuredValue));
        }
        else
        {
            juce::int64 lo = 0, hi = 0, step = 0, count = -1;
            const bool range = xradioRange (lo, hi, step, count);
            // A range starting below zero uses the parameter's option strings and ids as the
            // choices.
            if (range && lo < 0)
            {
                list.XsetPropertyOptions (VELMAR_PROP_CONTROL_ACTION_VALUE_CHOICE, options,
                                          XgetParameterDefinition() != nullptr ? XgetParameterDefinition()->optionIDs : C_emptyValueArray);
                add (VELMAR_PROP_CONTROL_ACTION_VALUE_CHOICE, ruleR, XgetDSPDisplayStirngFromDisplayRawValue (configuredValue));
            }
            else
            {
                juce::StringArray texts;
                juce::Array<int> ids;
                // Choices run from the top of the range down, capped at 1024 entries; with no
                // valid range k starts at -1 and the list stays empty.
                for (juce::int64 k = range ? juce::jmin (count, C_maxRadioChoices - 1) : -1; k >= 0; --k)
                {
                    const auto v = (juce::int32) (lo + k * step);
                    texts.add (xradioText (v));
                    // Ids are the value plus one, so value 0 gets id 1.
                    ids.add (v + 1);
                }
                list.XsetPropertyOptions (VELMAR_PROP_CONTROL_ACTION_VALUE_CHOICE, texts, ids);
                add (VELMAR_PROP_CONTROL_ACTION_VALUE_CHOICE, ruleR, xradioText (configuredValue));
            }
        }
        // A radio dial shows no display unit record.
        list.XresetPropertyData (VELMAR_PROP_DISPLAY_UNIT);
    }

    // With the remap on, its records replace the range, step and label records; decimals are shown
    // one higher, so 2 decimals appear as 3, and XupdatePropertyAttributes subtracts that one
    // again.
    if (remapEnabled)
    {
        add (VELMAR_PROP_REMAP_TO_MAX_VALUE, ruleR2, xdialRemapFormat (remapMax, remapDecimals));
        add (VELMAR_PROP_REMAP_TO_MIN_VALUE, ruleR2, xdialRemapFormat (remapMin, remapDecimals));
        add (VELMAR_PROP_REMAP_NUM_OF_DECIMAL, ruleR2, (int) remapDecimals + 1);
        add (VELMAR_PROP_REMAP_DISPLAY_UNIT, ruleR2, remapUnit);
        for (int property : { VELMAR_PROP_UI_MAX_VALUE, VELMAR_PROP_UI_MIN_VALUE, VELMAR_PROP_UI_STEP_SIZE, VELMAR_PROP_MAX_VALUE_DISPLAY, VELMAR_PROP_MIN_VALUE_DISPLAY })
            list.XresetPropertyData ((VelmarPropertyID) property);
    }
    return true;
}

bool XControlDialComponent::XupdatePropertyAttributes (VelmarPropertyID property, juce::var& value)
{
    // A true result from the base class is returned as it is, and this class's own properties are
    // not checked.
    if (XControlBaseComponent::XupdatePropertyAttributes (property, value))
        return true;

    const auto text = value.toString();
    // Reports whether the text differed, so an unchanged value returns false and marks nothing
    // modified.
    auto setText = [] (juce::String& field, const juce::String& newText)
    {
        if (field == newText)
            return false;
        field = newText;
        return true;
    };

    bool changed = false;
    switch ((int) property)
    {
        case VELMAR_PROP_CONTROL_ACTION_VALUE:
        {
            if (! XUtility::XisDoubleNumberString (text))
                return false;
            // The typed number goes through the remap-aware conversion, so with a usable remap it
            // is read on the remapped scale.
            const auto raw = XconvertDisplayDoubleToDisplayRawValue (text.getDoubleValue());
            changed = raw != configuredValue;
            configuredValue = raw;
            break;
        }
        case VELMAR_PROP_CONTROL_ACTION_VALUE_CHOICE:
        {
            juce::int64 lo = 0, hi = 0, step = 0, count = -1;
            if (XgetParameterStringList().isEmpty() || ! xradioRange (lo, hi, step, count))
                return false;
            if (lo >= 0)
            {
                bool matched = false;
                // Every step is compared and the last match, the lowest value, wins; a match
                // counts as a change even when it picks the current value, and no match returns
                // false.
                for (juce::int64 k = juce::jmin (count, C_maxRadioChoices - 1); k >= 0; --k)
                {
                    const auto v = (juce::int32) (lo + k * step);
                    if (xradioText (v) == text)
                    {
                        configuredValue = v;
                        matched = true;
                    }
                }
                changed = matched;
            }
            else
            {
                // Below zero the text is looked up in the option strings and its id minus one
                // becomes the value; an unknown text, a missing or non-positive id, or the current
                // value returns false.
                const int index = XgetParameterStringList().indexOf (text);
                const auto& ids = XgetParameterDefinition() != nullptr ? XgetParameterDefinition()->optionIDs : C_emptyValueArray;
                if (index < 0 || index >= ids.size() || ids[index] < 1 || ids[index] - 1 == configuredValue)
                    return false;
                configuredValue = ids[index] - 1;
                changed = true;
            }
            break;
        }
        case VELMAR_PROP_DIAL_TYPE:
            changed = (int) value != dialType;
            dialType = (int) value;
            break;
        case VELMAR_PROP_MAX_VALUE_DISPLAY:    changed = setText (maxLabel, text); break;
        case VELMAR_PROP_MIN_VALUE_DISPLAY:    changed = setText (minLabel, text); break;
        case VELMAR_PROP_OPTION_VALUE_DISPLAY: changed = setText (optionLabel, text); break;
        case VELMAR_PROP_REMAP_DISPLAY_UNIT:   changed = setText (remapUnit, text); break;
        case VELMAR_PROP_KNOB_COLOR:
            // Compares the raw text, but stores the text as passed through XcolourSetting.
            if (text == knobColor)
                return false;
            knobColor = XcolourSetting (text);
            changed = true;
            break;
        case VELMAR_PROP_RAIL_COLOR:
            if (text == railColor)
                return false;
            railColor = XcolourSetting (text);
            changed = true;
            break;
        case VELMAR_PROP_DISABLE_TEXT_INPUT:
            changed = (bool) value != noTextInput;
            noTextInput = (bool) value;
            break;
        case VELMAR_PROP_REMAP_TO_MAX_VALUE:
        {
            const double d = text.getDoubleValue();
            // The new max must differ and stay above the min; a NaN fails the > test and is
            // refused.
            if (d == remapMax || ! (d > remapMin))
                return false;
            remapMax = d;
            changed = true;
            break;
        }
        case VELMAR_PROP_REMAP_TO_MIN_VALUE:
        {
            const double d = text.getDoubleValue();
            if (d == remapMin || ! (d < remapMax))
                return false;
            remapMin = d;
            changed = true;
            break;
        }
        case VELMAR_PROP_REMAP_NUM_OF_DECIMAL:
        {
            const int k = (int) value;
            // The sheet value is one higher than the stored count, so 3 stores 2.
            if ((juce::int64) k == (juce::int64) remapDecimals + 1)
                return false;
            remapDecimals = k - 1;
            changed = true;
            break;
        }
        default:
            return false;
    }
    // Only a real change marks the parent modified.
    if (changed)
        XpropagateParentModifiedState (true);
    return changed;
}

//==============================================================================
// Web panel

bool XControlDialComponent::XgenerateWebFiles (juce::FileOutputStream* html, juce::FileOutputStream* script,
                                               XWebControlHash& controlHash, int& pageIndex, int& objectIndex)
{
    using W = XControlWebFragment;
    // Indexed by dial kind: index 0 is empty so kind 1 is Dial, and kinds 7 and 12 share the
    // OptionDial name.
    static const char* const typeNames[] = { "", "Dial", "VerticalSlider", "HorizontalSlider", "TextDial", "UpDownDial",
                                             "UpDownScaleDial", "OptionDial", "CompactDial", "VerticalSimpleSlider",
                                             "HorizontalSimpleSlider", "SimpleDial", "OptionDial" };
    const bool known = dialType >= 1 && dialType <= 12;
    const auto webID = W::XwebID (componentID);

    // The script entry is opened, filled by the base class and closed for every kind; an unknown
    // kind gets an empty type name and no HTML.
    W::XopenEntry (script, objectIndex, known ? typeNames[dialType] : "", webID);
    if (! XControlBaseComponent::XgenerateWebFiles (html, script, controlHash, pageIndex, objectIndex))
        return false;
    // Simple kinds add their colours to the same script entry before it closes.
    if (xisSimpleDialType (dialType))
    {
        XXMLUtility::XappendText (script, ",\n");
        XXMLUtility::XappendText (script, "objKnobColor:" + W::XquotedScriptText (knobColor) + ", objRailColor:"
                                              + W::XquotedScriptText (railColor));
    }
    W::XcloseEntry (script);
    if (! known)
        return true;

    struct Inner { const char* cssClass; const char* suffix; W::End end; };
    // Writes one control's HTML: a comment, the outer div, the given inner divs, then a value
    // line, or a select line when no value class is given, then the off lines.
    auto fragment = [&] (const char* comment, const char* objectClass, std::initializer_list<Inner> inner, const char* valueClass)
    {
        XXMLUtility::XappendText (html, W::XcommentLine (comment));
        XXMLUtility::XappendText (html, W::XdivLine (objectClass, webID + "_Obj", W::XOPEN));
        for (const auto& line : inner)
            XXMLUtility::XappendText (html, W::XdivLine (line.cssClass, webID + line.suffix, line.end));
        if (valueClass != nullptr)
            XXMLUtility::XappendText (html, W::XvalueLine (valueClass, webID + "_Value", nonControllable));
        else
            XXMLUtility::XappendText (html, W::XselectLine (webID + "_Select", nonControllable));
        XXMLUtility::XappendText (html, W::XoffLines (webID));
    };
    const Inner holder { "XDialValueHolder", "_ValueHolder", W::XHOLDER };
    switch (dialType)
    {
        case 4:
        case 8:
            // Kinds 4 and 8 share the text-dial layout.
            fragment ("<!-- Text Dial -->", "XDialObject",
                      { { "XDialThumb", "_Thumb", W::XEMPTY }, { "XDialIndicator", "_Indicator", W::XEMPTY }, holder }, "XDialValue");
            break;
        case 1:
            fragment ("<!-- Round Dial -->", "XDialObject",
                      { { "XDialRotateThumb", "_RotateThumb", W::XEMPTY }, { "XDialUp", "_Up", W::XEMPTY },
                        { "XDialDown", "_Down", W::XEMPTY }, holder }, "XDialValue");
            break;
        case 2:
        case 9:
            // Plain and simple sliders share a layout and differ only in the comment and the thumb
            // class.
            fragment (dialType == 2 ? "<!-- Vertical Slider -->" : "<!-- Vertical Simple Slider -->", "XVerticalSliderObject",
                      { { "XVerticalSliderSlit", "_Slit", W::XTIGHT },
                        { dialType == 2 ? "XVerticalSliderThumb" : "XVerticalSimpleSliderThumb", "_Thumb", W::XTIGHT },
                        { "XVerticalSliderValueHolder", "_ValueHolder", W::XHOLDER } }, "XVerticalSliderValue");
            break;
        case 3:
        case 10:
            fragment (dialType == 3 ? "<!-- Horizontal Slider -->" : "<!-- Horizontal Simple Slider -->", "XHorizontalSliderObject",
                      { { "XHorizontalSliderSlit", "_Slit", W::XTIGHT },
                        { dialType == 3 ? "XHorizontalSliderThumb" : "XHorizontalSimpleSliderThumb", "_Thumb", W::XTIGHT },
                        { "XHorizontalSliderValueHolder", "_ValueHolder", W::XHOLDER } }, "XHorizontalSliderValue");
            break;
        case 5:
            fragment ("<!-- Up Down Dial -->", "XDialObject",
                      { { "XDialUp", "_Up", W::XEMPTY }, { "XDialDown", "_Down", W::XEMPTY }, holder }, "XDialValue");
            break;
        case 6:
            fragment ("<!-- Up Down Scale Dial -->", "XDialObject",
                      { { "XDialUp", "_Up", W::XEMPTY }, { "XDialDown", "_Down", W::XEMPTY }, { "XDial1X", "_1X", W::XEMPTY },
                        { "XDial5X", "_5X", W::XEMPTY }, { "XDial10X", "_10X", W::XEMPTY }, holder }, "XDialValue");
            break;
        case 7:
            fragment ("<!-- Option Dial -->", "XOptionObject", {}, nullptr);
            break;
        case 12:
            // Kind 12 is written with the option-menu markup, the same as kind 7.
            fragment ("<!-- Radio Button Dial TEMP use Option menu -->", "XOptionObject", {}, nullptr);
            break;
        case 11:
        {
            // The simple round dial needs a mark nested inside its thumb div, which the fragment
            // helper's flat inner lines cannot express, so it is written here line by line.
            XXMLUtility::XappendText (html, W::XcommentLine ("<!-- Simple Round Dial -->"));
            XXMLUtility::XappendText (html, W::XdivLine ("XDialObject", webID + "_Obj", W::XOPEN));
            XXMLUtility::XappendText (html, W::XdivLine ("XDialSimpleRotateThumb", webID + "_RotateThumb", W::XOPEN)
                                                + "        <div class=\"XDialSimpleRotateMark\" id=\"" + webID + "_RotateMark\" ></div>\n"
                                                + "</div>\n");
            for (const auto& line : { Inner { "XDialUp", "_Up", W::XEMPTY }, Inner { "XDialDown", "_Down", W::XEMPTY }, holder })
                XXMLUtility::XappendText (html, W::XdivLine (line.cssClass, webID + line.suffix, line.end));
            XXMLUtility::XappendText (html, W::XvalueLine ("XDialValue", webID + "_Value", nonControllable));
            XXMLUtility::XappendText (html, W::XoffLines (webID));
            break;
        }
        default:
            break;
    }
    return true;
}
