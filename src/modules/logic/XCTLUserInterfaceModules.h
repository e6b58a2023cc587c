#pragma once
#include "modules/logic/XCTLCompilableComponent.h"

// A toggle button of a panel: the panel writes its "Current State", its logic input (unless the
// input only updates the control) drives the output as well.
class XCTLUIBTN__CComponent : public XCTLCompilableComponent
{
public:
    void XinitializeProcessControl() override;
    void XcleanupProcessControl() override {}
    void XprocessControlModule (juce::var** values, bool* present, bool* changed, int count,
                                juce::Array<juce::String*>& targets, juce::StringArray& texts) override;
    // Channel 255: 0 in state, 1 out state, 2 button type, 3 current state, 4 input updates the
    // control only.
    void XupdateModuleParamFromNetwork (juce::uint8 channel, juce::uint8 aux, juce::uint8 parameter,
                                        const juce::String& text) override;

private:
    juce::String inTarget, outTarget, currentTarget;
    bool inState = false, outState = false, currentState = false, inputUpdatesUIOnly = false;
    juce::int32 buttonType = 0;
};

// A momentary button of a panel: the output follows the "Current State" the panel writes.
class XCTLUIMBTN_CComponent : public XCTLCompilableComponent
{
public:
    void XinitializeProcessControl() override;
    void XcleanupProcessControl() override {}
    void XprocessControlModule (juce::var** values, bool* present, bool* changed, int count,
                                juce::Array<juce::String*>& targets, juce::StringArray& texts) override;
    // Channel 255: 0 out state, 1 current state.
    void XupdateModuleParamFromNetwork (juce::uint8 channel, juce::uint8 aux, juce::uint8 parameter,
                                        const juce::String& text) override;

private:
    juce::String outTarget;
    bool outState = false, currentState = false;
};

// A slider (or, with the radio flag, a radio button) of a panel: a position of 0 to 1000 over the
// range from the value at position 0 to the value at position 1000. The panel writes "Current
// Value"; the numeric input moves the control and (unless it only updates the control) drives
// the output.
class XCTLUISliderComponent : public XCTLCompilableComponent
{
public:
    void XinitializeProcessControl() override;
    void XcleanupProcessControl() override {}
    void XprocessControlModule (juce::var** values, bool* present, bool* changed, int count,
                                juce::Array<juce::String*>& targets, juce::StringArray& texts) override;
    // Channel 255: 0 in value, 1 out value, 2 value at position 0, 3 value at position 1000,
    // 4 current position, 5 input updates the control only.
    void XupdateModuleParamFromNetwork (juce::uint8 channel, juce::uint8 aux, juce::uint8 parameter,
                                        const juce::String& text) override;

    // The position of a value (0 at or below low, 1000 at or above high, 0 for NaN) and the value
    // of a position.
    static juce::int32 XpositionOf (double value, double low, double high);
    static double XvalueOf (juce::int32 position, double low, double high);

protected:
    // A radio button re-derives its output from its position only on a request.
    virtual bool xfollowsPositionAlways() const { return true; }

private:
    juce::String inTarget, outTarget, positionTarget;
    double inValue = 0.0, outValue = 0.0, low = 0.0, high = 0.0;
    juce::int32 position = 0;
    bool inputUpdatesUIOnly = false;
};

class XCTLUISLID_CComponent : public XCTLUISliderComponent {};

class XCTLUIRBTN_CComponent : public XCTLUISliderComponent
{
protected:
    bool xfollowsPositionAlways() const override { return false; }
};
