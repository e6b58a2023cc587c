/*
 * Keeps an IO module's UI range and step and its DSP limits, and saves and loads them as XML
 * attributes. Each pass, under the module lock, a written first input goes to the live parameter's
 * write step and a device value to its read step. The static helpers take a control's DSP limits
 * from its parameter definition, else from its binding's limits, else from its own MAX and MIN.
 * Those limits choose the module kind, and the control's ranges set the UI values.
 */
#include "modules/logic/XCTLIOModuleComponent.h"
#include "definitions/XParameterDefinition.h"
#include "foundation/XLogger.h"
#include "foundation/XXMLUtility.h"
#include <charconv>

const juce::String XCTLIOModuleComponent::C_uiMaxTag (" UI_MAX=\"");
const juce::String XCTLIOModuleComponent::C_uiMinTag (" UI_MIN=\"");
const juce::String XCTLIOModuleComponent::C_uiStepTag (" UI_STEP=\"");
const juce::String XCTLIOModuleComponent::C_dspMaxTag (" DSP_MAX=\"");
const juce::String XCTLIOModuleComponent::C_dspMinTag (" DSP_MIN=\"");

namespace
{
    // A UI limit as the shortest text that reads back as the same double; the framework's
    // default text keeps six digits, so 2147483647 would load as 2147480000.
    juce::String xrangeText (double value)
    {
        char text[32];
        // Without a format, to_chars writes the shortest text that parses back to the same double.
        // It writes no terminator, so the length comes from the returned end pointer.
        const auto result = std::to_chars (text, text + sizeof (text), value);
        return juce::String (text, (size_t) (result.ptr - text));
    }
}

void XCTLIOModuleComponent::XobjectInitialize()
{
    // No live parameter after initialisation, so nothing is relayed until one is set.
    XsetLiveParameter (nullptr);
    dspMax = C_defaultDSPMax;
    dspMin = C_defaultDSPMin;
    uiMax = C_defaultUIMax;
    uiMin = C_defaultUIMin;
    uiStep = C_defaultUIStep;
    XCTLCompilableComponent::XobjectInitialize();
}

void XCTLIOModuleComponent::XobjectClone (XBaseObject* clone, bool flag)
{
    XCTLCompilableComponent::XobjectClone (clone, flag);
    // A clone of another type only logs an error; no fields of this class are copied here.
    if (dynamic_cast<XCTLIOModuleComponent*> (clone) == nullptr)
        XLogger::Xlog (XLOG_ERROR, "XCTLIOModuleComponent::XobjectClone: Invalid object type!");
}

bool XCTLIOModuleComponent::XloadXMLAttribute (juce::XmlElement* element)
{
    if (! XCTLCompilableComponent::XloadXMLAttribute (element))
        return false;
    uiMax = element->getDoubleAttribute ("UI_MAX", C_defaultUIMax);
    uiMin = element->getDoubleAttribute ("UI_MIN", C_defaultUIMin);
    uiStep = element->getDoubleAttribute ("UI_STEP", C_defaultUIStep);
    // A DSP limit takes the leading integer of its attribute text, or the default when the
    // attribute is absent.
    dspMax = element->hasAttribute ("DSP_MAX") ? XUtility::XparseLeadingInt (element->getStringAttribute ("DSP_MAX")) : C_defaultDSPMax;
    dspMin = element->hasAttribute ("DSP_MIN") ? XUtility::XparseLeadingInt (element->getStringAttribute ("DSP_MIN")) : C_defaultDSPMin;
    return true;
}

bool XCTLIOModuleComponent::XupdateXMLAttribute (juce::FileOutputStream* stream, bool second, bool third)
{
    // Each append runs only if the earlier ones succeeded, and the first failure returns false.
    return XCTLCompilableComponent::XupdateXMLAttribute (stream, second, third)
        && XXMLUtility::XappendText (stream, C_uiMaxTag + xrangeText (uiMax) + C_endQuote)
        && XXMLUtility::XappendText (stream, C_uiMinTag + xrangeText (uiMin) + C_endQuote)
        && XXMLUtility::XappendText (stream, C_uiStepTag + xrangeText (uiStep) + C_endQuote)
        && XXMLUtility::XappendText (stream, C_dspMaxTag + juce::String (dspMax) + C_endQuote)
        && XXMLUtility::XappendText (stream, C_dspMinTag + juce::String (dspMin) + C_endQuote);
}

bool XCTLIOModuleComponent::XneedToProcessModule (const bool*)
{
    // Processed in every pass, so a device value is read even without a changed input.
    return true;
}

void XCTLIOModuleComponent::XsetLiveParameter (std::shared_ptr<XCTLLiveParameter> parameter)
{
    const juce::ScopedLock sl (moduleLock);
    liveParameter = std::move (parameter);
}

std::shared_ptr<XCTLLiveParameter> XCTLIOModuleComponent::XgetLiveParameter() const
{
    const juce::ScopedLock sl (moduleLock);
    return liveParameter;
}

void XCTLIOModuleComponent::XprocessControlModule (juce::var** values, bool* present, bool* changed, int,
                                                   juce::Array<juce::String*>& targets, juce::StringArray& texts)
{
    const juce::ScopedLock sl (moduleLock);
    if (liveParameter != nullptr)
    {
        auto& parameter = *liveParameter;
        // Buffer number 0 means no buffer, so an unconnected input is skipped.
        const int i = inputBuffers[0];
        if (i > 0 && present[i] && changed[i])
            xwriteStep (parameter, *values[i], values, present, changed, targets, texts);
        // The input is written before the device value is read, both in the same pass.
        if (parameter.XhasDeviceValue())
            xreadStep (parameter, parameter.XgetValue(), values, present, changed, targets, texts);
    }
    xsetProcessRequest (false);
}

void XCTLIOModuleComponent::xwriteToDevice (XCTLLiveParameter& parameter, const juce::var& value)
{
    if (parameter.XisOnline())
        parameter.XupdateNetwork (value, false);
}

//==============================================================================
void XCTLIOModuleComponent::XreadControlDSPLimits (XCTLControlLimits& control, juce::int32& maximum, juce::int32& minimum)
{
    // An own-module definition's data limits come before any binding.
    if (const auto* definition = control.XgetControlParameterDefinition())
    {
        maximum = definition->dataMax;
        minimum = definition->dataMin;
        return;
    }
    const int kind = control.XgetControlBindingKind();
    // Each binding's limits apply only to that kind and only when the control has them.
    if (kind == XCTLControlLimits::C_genericBinding && control.XgetControlGenericDSPLimits (maximum, minimum))
        return;
    if (kind == XCTLControlLimits::C_3rdPartyBinding && control.XgetControl3rdPartyDSPLimits (maximum, minimum))
        return;
    maximum = control.XgetControlMax();
    minimum = control.XgetControlMin();
}

VelmarObjectID XCTLIOModuleComponent::XgetIOModuleKindForControl (XCTLControlLimits* control)
{
    if (control == nullptr)
        return 0;
    const auto* definition = control->XgetControlParameterDefinition();
    if (control->XgetControlBindingKind() == XCTLControlLimits::C_ownModuleBinding && definition != nullptr
        && definition->valueType == VELMAR_VALUE_BINARY)
        return C_binaryIOModuleID;
    juce::int32 maximum = 0, minimum = 0;
    XreadControlDSPLimits (*control, maximum, minimum);
    // The difference is taken in 64 bits, so it cannot overflow. Max 1 and min 0 give the logic
    // module, while max 100 and min 0, or max 0 and min 0, give the numeric one.
    return (juce::int64) maximum - minimum == 1 ? C_logicIOModuleID : C_numericIOModuleID;
}

void XCTLIOModuleComponent::xtakeRangesFromControl (XCTLControlLimits& control, bool displayUnits)
{
    const auto display = [&control, displayUnits] (juce::int32 raw)
    {
        return displayUnits ? control.XconvertDisplayRawValueToDisplayDouble (raw) : (double) raw;
    };
    const auto controlMax = control.XgetControlMax();
    const auto controlMin = control.XgetControlMin();
    const auto controlStep = control.XgetControlStep();
    if (const auto* paramDef = control.XgetControlParameterDefinition())
    {
        // The control's step is used only when it is coarser than the definition's and is not the
        // int32 maximum. A control step of 5 over a definition step of 1 gives 5.
        const bool ownStep = controlStep > paramDef->dataStep && controlStep != std::numeric_limits<juce::int32>::max();
        // The UI range is the overlap: control 0..200 over definition -100..100 gives 0..100.
        uiMax = display (juce::jmin (controlMax, (juce::int32) paramDef->dataMax));
        uiMin = display (juce::jmax (controlMin, (juce::int32) paramDef->dataMin));
        uiStep = display (ownStep ? controlStep : (juce::int32) paramDef->dataStep);
    }
    else
    {
        uiMax = display (controlMax);
        uiMin = display (controlMin);
        uiStep = display (controlStep);
    }
    XreadControlDSPLimits (control, dspMax, dspMin);
}
