#include "controls/XControlOwnModuleBinding.h"
#include "controls/XControl3rdPartyBinding.h"
#include "controls/XControlGenericBinding.h"
#include "modules/logic/XCTLControlLimits.h"
#include "definitions/XParameterDefinition.h"
#include "ids/XDSP3rdPartyParameterID.h"
#include "ids/XDSPGenericParameterID.h"
#include <gtest/gtest.h>

namespace xcontrolbindingtest
{

namespace
{
    constexpr juce::int32 C_unsetMax = 2147483647;
    constexpr juce::int32 C_unsetMin = -2147483647;

    XControlBindingLimits limits (juce::int32 maximum, juce::int32 minimum, juce::int32 step = XControlBinding::C_unsetStep,
                                  const juce::StringArray* names = nullptr)
    {
        return { maximum, minimum, step, true, names };
    }

    void expectValue (const XControlBindingValue& v, juce::int32 displayRaw, const juce::var& device, double number,
                      const juce::String& text)
    {
        EXPECT_EQ (v.displayRaw, displayRaw);
        EXPECT_EQ (v.device, device);
        EXPECT_DOUBLE_EQ (v.number, number);
        EXPECT_DOUBLE_EQ (v.roundedNumber, number);
        EXPECT_EQ (v.text, text);
    }
}

// A level in tenths of a dB from -80.0 to 10.0 in steps of 0.5, shown with one decimal.
TEST (XControlBindingTest, OwnModuleBindingConvertsThroughTheDefinition)
{
    XParameterDefinition level;
    level.precision = 1;
    level.displayDecimals = 1;
    level.displayFormat = "%.1f";
    level.unit = "dB";
    level.dataMin = -800;
    level.dataMax = 100;
    level.dataStep = 5;
    XControlOwnModuleBinding binding (&level);
    const auto unset = limits (C_unsetMax, C_unsetMin);

    EXPECT_EQ (binding.XgetKind(), XCTLControlLimits::C_ownModuleBinding);
    EXPECT_TRUE (binding.XresolvesThroughDefinition());
    // The definition narrows the control's range; an unset step is the definition's, a set one
    // no finer than it.
    EXPECT_EQ (binding.XgetEffectiveMax (unset), 100);
    EXPECT_EQ (binding.XgetEffectiveMin (unset), -800);
    EXPECT_EQ (binding.XgetEffectiveMax (limits (50, -900)), 50);
    EXPECT_EQ (binding.XgetEffectiveStep (unset), 5);
    EXPECT_EQ (binding.XgetEffectiveStep (limits (C_unsetMax, C_unsetMin, 10)), 10);
    EXPECT_EQ (binding.XgetEffectiveStep (limits (C_unsetMax, C_unsetMin, 2)), 5);

    XControlBindingValue v;
    ASSERT_TRUE (binding.XvalueFromDevice (juce::var (-125), unset, v));
    expectValue (v, -125, -125, -12.5, "-12.5dB");
    ASSERT_TRUE (binding.XvalueFromDisplayRaw (30, unset, v));
    expectValue (v, 30, 30, 3.0, "3.0dB");

    EXPECT_EQ (binding.XgetTextFromDevice (30, unset), "3.0dB");
    EXPECT_EQ (binding.XgetTextFromDisplayRaw (-5, unset), "-0.5dB");
    const juce::StringArray names { "Off", "On", "" };
    EXPECT_EQ (binding.XgetTextFromDevice (1, limits (C_unsetMax, C_unsetMin, XControlBinding::C_unsetStep, &names)), "On");
    EXPECT_EQ (binding.XgetTextFromDevice (2, limits (C_unsetMax, C_unsetMin, XControlBinding::C_unsetStep, &names)), "0.2dB");

    juce::var device;
    ASSERT_TRUE (binding.XdeviceValueFromNumber (-12.5, unset, device));
    EXPECT_EQ (device, juce::var (-125));
    EXPECT_FALSE (binding.XdeviceValueFromNumber (10.5, unset, device));
    juce::int32 raw = 0;
    ASSERT_TRUE (binding.XdisplayRawFromNumber (10.5, raw));
    EXPECT_EQ (raw, 105);
    EXPECT_FALSE (binding.XisDisplayRawInRange (105, unset));
    EXPECT_TRUE (binding.XisDisplayRawInRange (-800, unset));
    EXPECT_DOUBLE_EQ (binding.XnumberFromDisplayRaw (-125), -12.5);

    juce::String unit;
    EXPECT_TRUE (binding.XgetTextValueUnit (unit));
    EXPECT_EQ (unit, "dB");
    EXPECT_TRUE (binding.XtakesBinaryValues());
    juce::int32 maximum = 0, minimum = 0;
    ASSERT_TRUE (binding.XgetDeviceRange (maximum, minimum));
    EXPECT_EQ (maximum, 100);
    EXPECT_EQ (minimum, -800);
}

// A 3rd-party command of 0 to 255 behind a control of 0.0 to 100.0 (one decimal).
TEST (XControlBindingTest, ThirdPartyBindingMapsTheControlRangeOntoTheCommand)
{
    XDSP3rdPartyParameterID command;
    command.dspMin = 0;
    command.dspMax = 255;
    command.numOfDecimal = 1;
    command.dspUnit = "%";
    command.valueFormat = VELMAR_3RD_PARTY_VALUE_DECIMAL_TEXT;
    XControl3rdPartyBinding binding (&command);
    const auto range = limits (1000, 0);

    EXPECT_EQ (binding.XgetKind(), XCTLControlLimits::C_3rdPartyBinding);
    EXPECT_EQ (binding.XgetEffectiveMax (range), 1000);
    EXPECT_EQ (binding.XgetEffectiveStep (range), XControlBinding::C_unsetStep);

    XControlBindingValue v;
    // 255 * 500 / 1000 = 127.5, truncated.
    ASSERT_TRUE (binding.XvalueFromDisplayRaw (500, range, v));
    expectValue (v, 500, 127, 50.0, "50.0%");
    // 1000 * 51 / 255 = 200; the device value stays as reported.
    ASSERT_TRUE (binding.XvalueFromDevice (juce::var (51), range, v));
    expectValue (v, 200, 51, 20.0, "20.0%");

    EXPECT_EQ (binding.XgetTextFromDevice (51, range), "20.0");
    EXPECT_EQ (binding.XgetTextFromDisplayRaw (205, range), "20.5");
    juce::var device;
    ASSERT_TRUE (binding.XdeviceValueFromNumber (50.0, range, device));
    EXPECT_EQ (device, juce::var (127));
    juce::int32 raw = 0;
    ASSERT_TRUE (binding.XdisplayRawFromNumber (12.34, raw));
    EXPECT_EQ (raw, 123);
    EXPECT_TRUE (binding.XisDisplayRawInRange (1000, range));
    EXPECT_FALSE (binding.XisDisplayRawInRange (1001, range));
    EXPECT_DOUBLE_EQ (binding.XnumberFromDisplayRaw (205), 20.5);

    // Integer values only.
    juce::String unit;
    EXPECT_FALSE (binding.XgetTextValueUnit (unit));
    EXPECT_FALSE (binding.XtakesBinaryValues());
    juce::int32 maximum = 0, minimum = 0;
    ASSERT_TRUE (binding.XgetDeviceRange (maximum, minimum));
    EXPECT_EQ (maximum, 255);
    EXPECT_EQ (minimum, 0);
    EXPECT_TRUE (binding.XrefersTo (&command));
}

// A generic parameter of -100 to 100 behind a control of 0 to 10 (no decimals).
TEST (XControlBindingTest, GenericBindingMapsTheControlRangeOntoTheParameter)
{
    XDSPGenericParameterID parameter;
    parameter.dspMin = -100;
    parameter.dspMax = 100;
    parameter.dspUnit = "Hz";
    parameter.protocolID = 7;
    XControlGenericBinding binding (&parameter);
    const auto range = limits (10, 0);

    EXPECT_EQ (binding.XgetKind(), XCTLControlLimits::C_genericBinding);
    XControlBindingValue v;
    // -100 + 200 * 5 / 10 = 0.
    ASSERT_TRUE (binding.XvalueFromDisplayRaw (5, range, v));
    expectValue (v, 5, 0, 5.0, "5Hz");
    // 10 * 150 / 200 = 7.5, truncated.
    ASSERT_TRUE (binding.XvalueFromDevice (juce::var (50), range, v));
    expectValue (v, 7, 50, 7.0, "7Hz");

    EXPECT_EQ (binding.XgetTextFromDevice (50, range), "7");
    juce::int32 raw = 0;
    ASSERT_TRUE (binding.XdisplayRawFromNumber (7.6, raw));
    EXPECT_EQ (raw, 8);

    // Text and double values too, with the parameter's unit.
    juce::String unit;
    EXPECT_TRUE (binding.XgetTextValueUnit (unit));
    EXPECT_EQ (unit, "Hz");
    juce::Array<juce::int32> protocols { 7 };
    binding.XaddProtocol (protocols);
    EXPECT_EQ (protocols, juce::Array<juce::int32> ({ 7 }));
}

// Unresolved, every kind converts nothing, and a kind number the file format does not know
// keeps its number.
TEST (XControlBindingTest, UnresolvedBindingsAnswerThatTheyHaveNothing)
{
    for (const juce::int32 kind : { 1, 2, 3, 4 })
    {
        SCOPED_TRACE (kind);
        const auto binding = XControlBinding::XcreateForKind (kind);
        const auto range = limits (100, 0, 7);
        EXPECT_EQ (binding->XgetKind(), kind);
        EXPECT_FALSE (binding->XisResolved());
        XControlBindingValue v;
        EXPECT_FALSE (binding->XvalueFromDevice (juce::var (3), range, v));
        EXPECT_FALSE (binding->XvalueFromDisplayRaw (3, range, v));
        EXPECT_EQ (binding->XgetTextFromDevice (3, range), "");
        EXPECT_EQ (binding->XgetTextFromDisplayRaw (3, range), "");
        juce::var device;
        EXPECT_FALSE (binding->XdeviceValueFromNumber (3.0, range, device));
        juce::int32 raw = 0;
        EXPECT_FALSE (binding->XdisplayRawFromNumber (3.0, raw));
        EXPECT_FALSE (binding->XisDisplayRawInRange (3, range));
        EXPECT_EQ (binding->XnumberFromDisplayRaw (3), 0.0);
        EXPECT_EQ (binding->XsnapDisplayRaw (3, range), 3);
        EXPECT_EQ (binding->XgetEffectiveMax (range), 100);
        EXPECT_EQ (binding->XgetEffectiveStep (range), 7);
        juce::String unit;
        EXPECT_FALSE (binding->XgetTextValueUnit (unit));
        EXPECT_FALSE (binding->XtakesBinaryValues());
    }
}

}
