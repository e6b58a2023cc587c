#pragma once
#include "modules/logic/XCTLCompilableComponent.h"
#include "modules/logic/XCTLControlLimits.h"
#include "modules/logic/XCTLLiveParameter.h"
#include <memory>

// Base of the IO modules, which tie a control schematic to one device parameter: the input
// ("Control") carries the value to write to the parameter, the output ("Read") the value the
// device reports. A processing driver hands the module the live mirror of its binding; every
// pass writes a changed input to the device and reads the device's value onto the output. The
// UI and DSP ranges (UI_MAX, UI_MIN, UI_STEP, DSP_MAX, DSP_MIN) come from the panel control the
// module was made for and are saved with it.
class XCTLIOModuleComponent : public XCTLCompilableComponent
{
public:
    void XobjectInitialize() override;
    // The binding, compiled ID and buffer numbers; the ranges keep the target's defaults.
    void XobjectClone (XBaseObject* target, bool flag) override;
    bool XloadXMLAttribute (juce::XmlElement* element) override;
    bool XupdateXMLAttribute (juce::FileOutputStream* stream, bool second, bool third) override;
    // Always: the device value is read in every pass.
    bool XneedToProcessModule (const bool* changed) override;
    // The write part for a connected, present and changed input, then the read part, while
    // the module has its live parameter.
    void XprocessControlModule (juce::var** values, bool* present, bool* changed, int count,
                                juce::Array<juce::String*>& targets, juce::StringArray& texts) override;

    // Whether the control's parameter suits this kind.
    virtual bool XcheckDSPRange (XCTLControlLimits* control) = 0;
    // Takes the ranges from the control; false when the control does not suit this kind.
    virtual bool XupdateDSPRange (XCTLControlLimits* control) = 0;

    // The live mirror of the binding (null: none); set by the driver, held until replaced.
    void XsetLiveParameter (std::shared_ptr<XCTLLiveParameter> parameter);
    std::shared_ptr<XCTLLiveParameter> XgetLiveParameter() const;

    // The kind of IO module a control gets: byte stream for an own-module parameter of value
    // type 4, logic for DSP limits one apart, numeric otherwise; 0 for no control.
    static VelmarObjectID XgetIOModuleKindForControl (XCTLControlLimits* control);
    // The DSP limits of the parameter a control is bound to: its own-module definition's, else
    // those of its generic or 3rd-party binding, else the control's own.
    static void XreadControlDSPLimits (XCTLControlLimits& control, juce::int32& maximum, juce::int32& minimum);

    static constexpr VelmarObjectID C_logicIOModuleID = 800000;
    static constexpr VelmarObjectID C_numericIOModuleID = 800001;
    static constexpr VelmarObjectID C_binaryIOModuleID = 800006;

    static constexpr juce::int32 C_defaultDSPMax = 2147483647;
    static constexpr juce::int32 C_defaultDSPMin = -2147483647;
    static constexpr double C_defaultUIMax = 2147483647.0;
    static constexpr double C_defaultUIMin = -2147483647.0;
    static constexpr double C_defaultUIStep = 2147483647.0;

    juce::int32 dspMax = C_defaultDSPMax;
    juce::int32 dspMin = C_defaultDSPMin;
    double uiMax = C_defaultUIMax;
    double uiMin = C_defaultUIMin;
    double uiStep = C_defaultUIStep;

    static const juce::String C_uiMaxTag, C_uiMinTag, C_uiStepTag, C_dspMaxTag, C_dspMinTag;

protected:
    // A changed input value (buffer i) to the device; the module lock is held.
    virtual void xwriteStep (XCTLLiveParameter& parameter, const juce::var& input, juce::var** values, bool* present,
                             bool* changed, juce::Array<juce::String*>& targets, juce::StringArray& texts) = 0;
    // The device's value onto the output; the module lock is held.
    virtual void xreadStep (XCTLLiveParameter& parameter, const juce::var& deviceValue, juce::var** values, bool* present,
                            bool* changed, juce::Array<juce::String*>& targets, juce::StringArray& texts) = 0;

    // Writes a value to the device while the parameter is online.
    static void xwriteToDevice (XCTLLiveParameter& parameter, const juce::var& value);
    // The UI range and step from a control, for the logic and numeric kinds: bounded by the
    // parameter definition when the control has one; display units when asked.
    void xtakeRangesFromControl (XCTLControlLimits& control, bool displayUnits);

    // The module's target of parameter 0 (9, 255, 0, 0).
    juce::String target;

private:
    std::shared_ptr<XCTLLiveParameter> liveParameter;
};
