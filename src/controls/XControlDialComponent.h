#pragma once
#include "controls/XControlBaseComponent.h"

// Every control that shows one value on a scale and lets the operator set it: round dials,
// sliders, text, up/down and compact dials, option boxes, the simple (colourable) kinds and
// radio-button dials, told apart by dialType. Adds end and option labels, knob and rail
// colours, a switch against typed input, and an optional remapped display scale through which
// every display text and every typed number passes.
class XControlDialComponent : public XControlBaseComponent
{
public:
    XControlDialComponent() = default;
    ~XControlDialComponent() override = default;

    void XobjectInitialize() override;
    void XobjectClone (XBaseObject* target, bool flag) override;
    bool XloadXMLAttribute (juce::XmlElement* element) override;
    bool XupdateXMLAttribute (juce::FileOutputStream* stream, bool resolved, bool olderFamily) override;
    bool XloadPropertyAttributes (XPropertyDataList& list, bool editingState, bool supportDragAndDrop) override;
    bool XupdatePropertyAttributes (VelmarPropertyID property, juce::var& value) override;
    bool XgenerateWebFiles (juce::FileOutputStream* html, juce::FileOutputStream* script,
                            XWebControlHash& controlHash, int& pageIndex, int& objectIndex) override;
    bool XhasWebEntry() const override { return true; }

    const juce::String& XgetDisplayString() override;
    juce::String XgetDSPDisplayStringFromDSPValue (juce::int32 dspRaw) override;
    juce::var& XconvertDisplayDoubleToDSPRawValue (double displayNumber) override;
    juce::int32 XconvertDisplayDoubleToDisplayRawValue (double displayNumber) override;
    juce::int32 XconvertDisplayDoubleToDisplayRawValueWithoutMaxMinCheck (double displayNumber) override;
    double XconvertDisplayRawValueToDisplayDouble (int displayRaw) override;

    // The raw range the remap works on: the definition's, else the bound device range, else
    // the control's own.
    void XgetRawRange (juce::int64& lo, juce::int64& hi) const;
    // Whether the remap can convert: on, with a non-empty raw range and remapMax above remapMin.
    bool XisRemapUsable() const;

    juce::int32 dialType = 2;
    juce::String maxLabel;
    juce::String minLabel;
    juce::String optionLabel;
    juce::String knobColor;
    juce::String railColor;
    bool noTextInput = false;
    juce::String definitionName;
    bool remapEnabled = false;
    double remapMax = 0.0;
    double remapMin = 0.0;
    juce::int32 remapDecimals = 0;
    juce::String remapUnit;
    juce::String remapText;

private:
    // The remapped text of a device raw value (also stored in remapText).
    juce::String xremappedText (juce::int64 dspRaw);
    // A number of the remapped scale as the control's own display number.
    double xremapFrontEnd (double remapped) const;
    // The radio-button action choices: the values lo + n*s down to lo.
    bool xradioRange (juce::int64& lo, juce::int64& hi, juce::int64& step, juce::int64& count) const;
    juce::String xradioText (juce::int32 value);

    JUCE_DECLARE_NON_COPYABLE (XControlDialComponent)
};
