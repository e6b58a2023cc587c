#pragma once
#include "modules/logic/XCTLIOModuleComponent.h"

// Logic IO module ("LIN____C"): a state written as the DSP maximum (true) or minimum (false);
// any device value other than the minimum reads as true and is brought back to a limit.
class XCTLLogicIOModuleComponent : public XCTLIOModuleComponent
{
public:
    ~XCTLLogicIOModuleComponent() override;

    void XinitializeProcessControl() override;
    void XcleanupProcessControl() override;
    // True for a control whose DSP limits are one apart.
    bool XcheckDSPRange (XCTLControlLimits* control) override;
    bool XupdateDSPRange (XCTLControlLimits* control) override;

    bool XgetState() const;

protected:
    void xwriteStep (XCTLLiveParameter& parameter, const juce::var& input, juce::var** values, bool* present, bool* changed,
                     juce::Array<juce::String*>& targets, juce::StringArray& texts) override;
    void xreadStep (XCTLLiveParameter& parameter, const juce::var& deviceValue, juce::var** values, bool* present,
                    bool* changed, juce::Array<juce::String*>& targets, juce::StringArray& texts) override;

private:
    juce::var xdeviceValueOf (bool value) const { return juce::var (value ? dspMax : dspMin); }

    bool state = false;
};

// Numeric IO module ("NIN____C"): a value in UI units, scaled linearly between the UI range and
// the device's DSP range. An empty range converts nothing (logged once per run).
class XCTLNumericIOModuleComponent : public XCTLIOModuleComponent
{
public:
    ~XCTLNumericIOModuleComponent() override;

    void XinitializeProcessControl() override;
    void XcleanupProcessControl() override;
    bool XcheckDSPRange (XCTLControlLimits* control) override;
    // Always takes the ranges (UI values in display units).
    bool XupdateDSPRange (XCTLControlLimits* control) override;

    double XgetValue() const;

    // The device value of a UI value: truncated toward zero, or rounded to the nearest for a
    // value that came from the device, so that it goes back unchanged. False for an empty UI
    // range or a value that is not a number.
    bool XrawFromValue (double value, bool roundToNearest, juce::int32& raw);
    // The UI value of a device value; false for an empty DSP range.
    bool XvalueFromRaw (juce::int64 raw, double& value);

protected:
    void xwriteStep (XCTLLiveParameter& parameter, const juce::var& input, juce::var** values, bool* present, bool* changed,
                     juce::Array<juce::String*>& targets, juce::StringArray& texts) override;
    void xreadStep (XCTLLiveParameter& parameter, const juce::var& deviceValue, juce::var** values, bool* present,
                    bool* changed, juce::Array<juce::String*>& targets, juce::StringArray& texts) override;

private:
    void xwriteRawToDevice (XCTLLiveParameter& parameter, bool roundToNearest);

    double value = 0.0;
    bool uiSpanLogged = false;
    bool dspSpanLogged = false;
};

// Byte-stream IO module ("BIN____C"): every changed input is reported and written to the
// device; device bytes are reported when they differ from the last ones.
class XCTLBinaryIOModuleComponent : public XCTLIOModuleComponent
{
public:
    ~XCTLBinaryIOModuleComponent() override;

    void XinitializeProcessControl() override;
    void XcleanupProcessControl() override;
    bool XcheckDSPRange (XCTLControlLimits* control) override;
    // Changes nothing.
    bool XupdateDSPRange (XCTLControlLimits* control) override;

    juce::MemoryBlock XgetValue() const;

protected:
    void xwriteStep (XCTLLiveParameter& parameter, const juce::var& input, juce::var** values, bool* present, bool* changed,
                     juce::Array<juce::String*>& targets, juce::StringArray& texts) override;
    void xreadStep (XCTLLiveParameter& parameter, const juce::var& deviceValue, juce::var** values, bool* present,
                    bool* changed, juce::Array<juce::String*>& targets, juce::StringArray& texts) override;

private:
    juce::MemoryBlock value;
};
