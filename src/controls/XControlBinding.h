#pragma once
#include "foundation/XJuceHeaders.h"
#include "definitions/XParameterDefinition.h"
#include <memory>

class XDSPVelmarParameterID;
class XDSP3rdPartyParameterID;
class XDSPGenericParameterID;
class XDSPParameterID;
class XDeviceGenericParameterID;
class XDSPProxy;
class XProjectContainer;
class XPropertyDataList;

// The control's own settings that a binding's conversions work within.
struct XControlBindingLimits
{
    juce::int32 maximum;
    juce::int32 minimum;
    // The control's STEP; XControlBinding::C_unsetStep when unset.
    juce::int32 step;
    bool showUnit;
    // The names a dynamic-name control shows for its device values; null when it has none.
    const juce::StringArray* dynamicNames;
};

// What a binding publishes its property records from: the control's parameters and settings.
struct XControlBindingProperties
{
    XPropertyDataList& list;
    const juce::OwnedArray<XDSPParameterID>& parameterIds;
    // The project above the control; null when it has none.
    XProjectContainer* project;
    // The control is a preset button (one parameter, shown by its device and module).
    bool presetButton;
    // Read-only while not editing with drag and drop, or for a control that is not editable.
    bool readOnly;
    // Read-only unless the user is the super user.
    bool superUserOnly;
    bool superUser;
    const juce::String& controlDescription;
    juce::int32 netDelay;
    bool nonControllable;
};

// One value in every form a control holds it.
struct XControlBindingValue
{
    juce::int32 displayRaw = 0;
    juce::var device;
    double number = 0.0;
    double roundedNumber = 0.0;
    juce::String text;
};

// How a panel control is bound to a device parameter: one subclass per kind (own DSP module
// parameter, 3rd-party command, generic protocol parameter). It holds the kind's cached
// parameter data, once resolved, and answers the conversions between the control's value forms.
// An unresolved binding converts nothing: each answer says so, and the control keeps what it holds.
class XControlBinding
{
public:
    virtual ~XControlBinding() = default;

    static constexpr juce::int32 C_unsetStep = XParameterDefinition::C_unsetStep;

    // An unresolved binding of the same kind (and kind number).
    virtual std::unique_ptr<XControlBinding> XcreateUnresolved() const = 0;

    // A binding of the same kind resolved to a parameter ID of the control (3rd-party and generic
    // kinds; an own-module binding resolves through its module's definition): unresolved when the
    // ID is not of the kind.
    virtual std::unique_ptr<XControlBinding> XresolvedFor (XDSPParameterID& parameterID) const;

    // True when the binding resolves through the definition of its parameter's module (own
    // module); else through XresolvedFor.
    virtual bool XresolvesThroughDefinition() const = 0;

    // The kind number as the panel file stores it.
    virtual juce::int32 XgetKind() const = 0;
    // True once the kind's parameter data is cached.
    virtual bool XisResolved() const = 0;

    // ---- Range ----
    // The range and step the control works with: the control's own unless the kind narrows them.
    virtual juce::int32 XgetEffectiveMax (const XControlBindingLimits& limits) const { return limits.maximum; }
    virtual juce::int32 XgetEffectiveMin (const XControlBindingLimits& limits) const { return limits.minimum; }
    virtual juce::int32 XgetEffectiveStep (const XControlBindingLimits& limits) const { return limits.step; }
    // A display raw value a widget wrote, brought onto the kind's step grid.
    virtual juce::int32 XsnapDisplayRaw (juce::int32 displayRaw, const XControlBindingLimits& limits) const = 0;

    // ---- Value forms ----
    // Every form of a device value the binding reports; false when unresolved.
    virtual bool XvalueFromDevice (const juce::var& device, const XControlBindingLimits& limits, XControlBindingValue& value) const = 0;
    // Every form of a display raw value a widget wrote (the device value derived); false when unresolved.
    virtual bool XvalueFromDisplayRaw (juce::int32 displayRaw, const XControlBindingLimits& limits, XControlBindingValue& value) const = 0;
    // The display text of a device raw value, respectively of a display raw value; empty when unresolved.
    virtual juce::String XgetTextFromDevice (juce::int32 deviceRaw, const XControlBindingLimits& limits) const = 0;
    virtual juce::String XgetTextFromDisplayRaw (juce::int32 displayRaw, const XControlBindingLimits& limits) const = 0;
    // The display raw value of a device raw value, and back; the binding must be resolved.
    virtual juce::int32 XdisplayRawFromDevice (juce::int64 deviceRaw, const XControlBindingLimits& limits) const = 0;
    virtual juce::int32 XdeviceRawFromDisplay (juce::int64 displayRaw, const XControlBindingLimits& limits) const = 0;
    // The device value of a display number; false when there is none (unresolved, or outside the
    // range where the kind checks it).
    virtual bool XdeviceValueFromNumber (double number, const XControlBindingLimits& limits, juce::var& device) const = 0;
    // The display raw value of a display number, unchecked; false when unresolved.
    virtual bool XdisplayRawFromNumber (double number, juce::int32& displayRaw) const = 0;
    // True when a display raw value lies within the range the kind checks; false when unresolved.
    virtual bool XisDisplayRawInRange (juce::int32 displayRaw, const XControlBindingLimits& limits) const = 0;
    // The display number of a display raw value; 0 when unresolved.
    virtual double XnumberFromDisplayRaw (juce::int32 displayRaw) const = 0;

    // ---- Text, double and binary values ----
    // The unit shown after a text or double value; false when the kind takes no such values.
    virtual bool XgetTextValueUnit (juce::String& unit) const = 0;
    // True when the kind takes binary values.
    virtual bool XtakesBinaryValues() const { return false; }
    // The forms of a text value (with the unit when shown) or of a binary value (as hex text).
    static XControlBindingValue XtextOrBinaryValue (const juce::var& value, const juce::String& unit, bool showUnit);

    // ---- The kind's data ----
    // The cached data of the kind; null for another kind or while unresolved.
    virtual XParameterDefinition* XgetParameterDefinition() const { return nullptr; }
    virtual XDSP3rdPartyParameterID* XgetThirdPartyParameter() const { return nullptr; }
    virtual XDSPGenericParameterID* XgetGenericParameter() const { return nullptr; }
    // The device range of the bound parameter (the definition's data range, the command's device
    // range); false while unresolved.
    virtual bool XgetDeviceRange (juce::int32& maximum, juce::int32& minimum) const;
    // True when the cached data is this parameter ID of the control.
    virtual bool XrefersTo (const XDSPParameterID* parameterID) const { juce::ignoreUnused (parameterID); return false; }
    // True when the value of the first parameter ID may be read from the device through the proxy.
    virtual bool XcanReadFromNetwork (XDSPParameterID* first, XDSPProxy& proxy) const = 0;
    // Adds the object ID of the protocol the binding speaks through, when it names one.
    virtual void XaddProtocol (juce::Array<juce::int32>& protocols) const { juce::ignoreUnused (protocols); }

    // ---- What the control's readers ask ----
    // An empty parameter ID of the kind, to be filled by a copy or a load.
    virtual std::unique_ptr<XDSPParameterID> XmakeParameterID() const = 0;
    // The parameter ID as an own DSP module parameter when the binding is of that kind and the
    // ID is one; null otherwise.
    virtual XDSPVelmarParameterID* XgetOwnModuleParameterOf (XDSPParameterID* parameterID) const
    {
        juce::ignoreUnused (parameterID);
        return nullptr;
    }
    // The parameter ID as a 3rd-party command, respectively a generic parameter, when the binding
    // is of that kind and the ID is one (resolved or not); null otherwise.
    virtual XDSP3rdPartyParameterID* XgetThirdPartyParameterOf (XDSPParameterID* parameterID) const
    {
        juce::ignoreUnused (parameterID);
        return nullptr;
    }
    virtual XDSPGenericParameterID* XgetGenericParameterOf (XDSPParameterID* parameterID) const
    {
        juce::ignoreUnused (parameterID);
        return nullptr;
    }
    // True when the bound parameters belong to a DSP module of a design (its presets, its
    // configuration names); only own-module bindings.
    virtual bool XusesDesignModule() const { return false; }
    // True when the control may hold several parameters (more added by a drop, one removed
    // from its list).
    virtual bool XholdsSeveralParameters() const { return false; }
    // True when the control's description names the bound parameter (and is edited as a property).
    virtual bool XhasControlDescription() const { return false; }
    // True when an option dial shows its own option labels for the device values.
    virtual bool XhasOptionValueDisplay() const { return false; }
    // True when the control's option texts come from its own labels, not from a definition.
    virtual bool XtakesOwnOptionTexts() const { return false; }
    // Copies the device attributes of the kind into a parameter ID of the control.
    virtual void XapplyDeviceAttributes (XDSPParameterID& parameterID, const XDeviceGenericParameterID* attributes) const
    {
        juce::ignoreUnused (parameterID, attributes);
    }

    // ---- Property records ----
    // Publishes the records the kind shows for the control's binding.
    virtual void XloadPropertyRecords (const XControlBindingProperties& properties) const = 0;
    // Takes an edit of a record of the first parameter ID: true when taken; false when not the
    // kind's, unchanged or refused (then `warningLiteral` names the warning to show, else 0).
    virtual bool XupdatePropertyRecord (XDSPParameterID* first, int property, const juce::var& value, int& warningLiteral) const
    {
        juce::ignoreUnused (first, property, value);
        warningLiteral = 0;
        return false;
    }

protected:
    XControlBinding() = default;

    // The scale of a 3rd-party or generic value: DSP_DECIMAL counts from 1 to 4, else none.
    static double xdecimalScale (juce::int32 decimals);

private:
    JUCE_DECLARE_NON_COPYABLE (XControlBinding)
};
