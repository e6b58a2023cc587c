/*
 * Checks the binding objects that turn a control's display-raw integer into a device value, a
 * number and a shown text, and back, for three kinds of parameter: own-module definitions,
 * 3rd-party commands and generic parameters. Each test fills a parameter record, wraps it in a
 * binding and calls the conversions with XControlBindingLimits built by the local limits helper,
 * comparing the traced numbers and texts. Bindings from XControlBindingFactory that hold no
 * parameter must answer false or empty, or pass the control's limits through. The later tests
 * cover the per-kind capability answers, which parameter-ID accessors give a pointer back, device
 * attributes, and the property records published through XloadPropertyRecords and edited through
 * XupdatePropertyRecord.
 */
#include "controls/XControlBindingFactory.h"
#include "controls/XControlOwnModuleBinding.h"
#include "controls/XControl3rdPartyBinding.h"
#include "controls/XControlGenericBinding.h"
#include "modules/logic/XCTLControlLimits.h"
#include "definitions/XParameterDefinition.h"
#include "ids/XDSP3rdPartyParameterID.h"
#include "ids/XDSPGenericParameterID.h"
#include "ids/XDSPVelmarParameterID.h"
#include "foundation/XPropertyDataList.h"
#include <gtest/gtest.h>

namespace xcontrolbindingtest
{

namespace
{
    // The largest int32; a maximum equal to this counts as unset, so an own-module binding takes
    // the definition's maximum instead.
    constexpr juce::int32 C_unsetMax = 2147483647;
    // One above the int32 minimum, not the minimum itself; the button edits below expect this same
    // value when a range is unset.
    constexpr juce::int32 C_unsetMin = -2147483647;

    // Fields go in the order maximum, minimum, step, a fixed true flag and the value names; step
    // defaults to the binding's unset step and names to none.
    XControlBindingLimits limits (juce::int32 maximum, juce::int32 minimum, juce::int32 step = XControlBinding::C_unsetStep,
                                  const juce::StringArray* names = nullptr)
    {
        return { maximum, minimum, step, true, names };
    }

    // Compares every field of a converted value, with roundedNumber expected equal to number, so
    // each case here uses a number already on its step and decimal grid.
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
    // Data is held in tenths (precision 1), so the data range -800..100 reads as -80.0..10.0 and a
    // data step of 5 is 0.5 dB.
    XParameterDefinition level;
    level.precision = 1;
    level.displayDecimals = 1;
    level.displayFormat = "%.1f";
    level.unit = "dB";
    level.dataMin = -800;
    level.dataMax = 100;
    level.dataStep = 5;
    XControlOwnModuleBinding binding (&level);
    // Both bounds unset, so each effective limit below comes from the definition.
    const auto unset = limits (C_unsetMax, C_unsetMin);

    EXPECT_EQ (binding.XgetKind(), XCTLControlLimits::C_ownModuleBinding);
    EXPECT_TRUE (binding.XresolvesThroughDefinition());
    // The definition narrows the control's range; an unset step is the definition's, a set one
    // no finer than it.
    EXPECT_EQ (binding.XgetEffectiveMax (unset), 100);
    EXPECT_EQ (binding.XgetEffectiveMin (unset), -800);
    // A control maximum of 50 lies inside the definition's 100 and wins; the larger one never
    // does.
    EXPECT_EQ (binding.XgetEffectiveMax (limits (50, -900)), 50);
    EXPECT_EQ (binding.XgetEffectiveStep (unset), 5);
    // A step of 10 is a multiple of the definition's 5 and is kept.
    EXPECT_EQ (binding.XgetEffectiveStep (limits (C_unsetMax, C_unsetMin, 10)), 10);
    // A step of 2 is finer than the definition's 5, so 5 is used.
    EXPECT_EQ (binding.XgetEffectiveStep (limits (C_unsetMax, C_unsetMin, 2)), 5);

    XControlBindingValue v;
    // Device value -125 is also the display raw; the number is -125 / 10^1 = -12.5, and the text
    // is the display format plus the unit.
    ASSERT_TRUE (binding.XvalueFromDevice (juce::var (-125), unset, v));
    expectValue (v, -125, -125, -12.5, "-12.5dB");
    ASSERT_TRUE (binding.XvalueFromDisplayRaw (30, unset, v));
    expectValue (v, 30, 30, 3.0, "3.0dB");

    EXPECT_EQ (binding.XgetTextFromDevice (30, unset), "3.0dB");
    EXPECT_EQ (binding.XgetTextFromDisplayRaw (-5, unset), "-0.5dB");
    const juce::StringArray names { "Off", "On", "" };
    // With value names given, device 1 picks "On" from the list.
    EXPECT_EQ (binding.XgetTextFromDevice (1, limits (C_unsetMax, C_unsetMin, XControlBinding::C_unsetStep, &names)), "On");
    // Index 2 names an empty string, so the text falls back to the number: 2 / 10 = 0.2, formatted
    // with the unit.
    EXPECT_EQ (binding.XgetTextFromDevice (2, limits (C_unsetMax, C_unsetMin, XControlBinding::C_unsetStep, &names)), "0.2dB");

    juce::var device;
    // -12.5 * 10 = -125 in data units.
    ASSERT_TRUE (binding.XdeviceValueFromNumber (-12.5, unset, device));
    EXPECT_EQ (device, juce::var (-125));
    // 10.5 gives 105, past the definition's data maximum of 100, so nothing is written.
    EXPECT_FALSE (binding.XdeviceValueFromNumber (10.5, unset, device));
    juce::int32 raw = 0;
    // This conversion takes no limits, so 10.5 still becomes 105; the range check after it is what
    // rejects that value.
    ASSERT_TRUE (binding.XdisplayRawFromNumber (10.5, raw));
    EXPECT_EQ (raw, 105);
    EXPECT_FALSE (binding.XisDisplayRawInRange (105, unset));
    EXPECT_TRUE (binding.XisDisplayRawInRange (-800, unset));
    EXPECT_DOUBLE_EQ (binding.XnumberFromDisplayRaw (-125), -12.5);

    juce::String unit;
    EXPECT_TRUE (binding.XgetTextValueUnit (unit));
    EXPECT_EQ (unit, "dB");
    // Own-module bindings answer true here, while the 3rd-party binding below answers false.
    EXPECT_TRUE (binding.XtakesBinaryValues());
    juce::int32 maximum = 0, minimum = 0;
    ASSERT_TRUE (binding.XgetDeviceRange (maximum, minimum));
    EXPECT_EQ (maximum, 100);
    EXPECT_EQ (minimum, -800);
}

// A 3rd-party command of 0 to 255 behind a control of 0.0 to 100.0 (one decimal).
TEST (XControlBindingTest, ThirdPartyBindingMapsTheControlRangeOntoTheCommand)
{
    // Device range 0..255 with one decimal, shown as decimal text.
    XDSP3rdPartyParameterID command;
    command.dspMin = 0;
    command.dspMax = 255;
    command.numOfDecimal = 1;
    command.dspUnit = "%";
    command.valueFormat = VELMAR_3RD_PARTY_VALUE_DECIMAL_TEXT;
    XControl3rdPartyBinding binding (&command);
    // Display raw 0..1000 is 0.0..100.0 at one decimal.
    const auto range = limits (1000, 0);

    EXPECT_EQ (binding.XgetKind(), XCTLControlLimits::C_3rdPartyBinding);
    EXPECT_EQ (binding.XgetEffectiveMax (range), 1000);
    // No step comes from a 3rd-party command, so an unset step stays unset, unlike an own-module
    // definition.
    EXPECT_EQ (binding.XgetEffectiveStep (range), XControlBinding::C_unsetStep);

    XControlBindingValue v;
    // 255 * 500 / 1000 = 127.5, truncated.
    ASSERT_TRUE (binding.XvalueFromDisplayRaw (500, range, v));
    // The number is the display raw scaled by the command's one decimal: 500 / 10 = 50.0.
    expectValue (v, 500, 127, 50.0, "50.0%");
    // 1000 * 51 / 255 = 200; the device value stays as reported.
    ASSERT_TRUE (binding.XvalueFromDevice (juce::var (51), range, v));
    // The value's text carries the unit "%".
    expectValue (v, 200, 51, 20.0, "20.0%");

    // Text from a device value has no unit: 51 gives display raw 200 and so "20.0".
    EXPECT_EQ (binding.XgetTextFromDevice (51, range), "20.0");
    // The display raw is shown as is, 205 / 10 = 20.5, without snapping to the device's grid.
    EXPECT_EQ (binding.XgetTextFromDisplayRaw (205, range), "20.5");
    juce::var device;
    ASSERT_TRUE (binding.XdeviceValueFromNumber (50.0, range, device));
    // 50.0 becomes raw 500, then 255 * 500 / 1000 = 127.5, truncated to 127.
    EXPECT_EQ (device, juce::var (127));
    juce::int32 raw = 0;
    ASSERT_TRUE (binding.XdisplayRawFromNumber (12.34, raw));
    // 12.34 * 10 = 123.4, rounded to 123.
    EXPECT_EQ (raw, 123);
    // Both range bounds are inclusive.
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
    // True for the very command the binding was made with.
    EXPECT_TRUE (binding.XrefersTo (&command));
}

// A generic parameter of -100 to 100 behind a control of 0 to 10 (no decimals).
TEST (XControlBindingTest, GenericBindingMapsTheControlRangeOntoTheParameter)
{
    // No decimals are set, so display raw and number are the same integer.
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
    // The number is the display raw itself, and the value's text gets the unit.
    expectValue (v, 5, 0, 5.0, "5Hz");
    // 10 * 150 / 200 = 7.5, truncated.
    ASSERT_TRUE (binding.XvalueFromDevice (juce::var (50), range, v));
    // The display raw of 7 gives 7.0 and "7Hz", while the device value keeps its 50.
    expectValue (v, 7, 50, 7.0, "7Hz");

    // As with the 3rd-party binding, text from a device value has no unit.
    EXPECT_EQ (binding.XgetTextFromDevice (50, range), "7");
    juce::int32 raw = 0;
    ASSERT_TRUE (binding.XdisplayRawFromNumber (7.6, raw));
    // 7.6 rounds to 8, unlike the truncation of device-to-raw mapping.
    EXPECT_EQ (raw, 8);

    // Text and double values too, with the parameter's unit.
    juce::String unit;
    EXPECT_TRUE (binding.XgetTextValueUnit (unit));
    EXPECT_EQ (unit, "Hz");
    juce::Array<juce::int32> protocols { 7 };
    // Protocol 7 is already listed, so adding the parameter's protocol leaves the array as it was:
    // no duplicate.
    binding.XaddProtocol (protocols);
    EXPECT_EQ (protocols, juce::Array<juce::int32> ({ 7 }));
}

// Unresolved, every kind converts nothing, and a kind number the file format does not know
// keeps its number.
TEST (XControlBindingTest, UnresolvedBindingsAnswerThatTheyHaveNothing)
{
    // Kinds 1 to 3 are the three binding kinds; 4 is the number the file format does not know.
    for (const juce::int32 kind : { 1, 2, 3, 4 })
    {
        SCOPED_TRACE (kind);
        const auto binding = XControlBindingFactory::XcreateForKind (kind);
        // A step of 7 is used so that the pass-through of the control's own step is visible.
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
        // No definition to scale by, so the number is 0.0.
        EXPECT_EQ (binding->XnumberFromDisplayRaw (3), 0.0);
        // Snapping needs a parameter, so the raw value comes back unchanged.
        EXPECT_EQ (binding->XsnapDisplayRaw (3, range), 3);
        EXPECT_EQ (binding->XgetEffectiveMax (range), 100);
        EXPECT_EQ (binding->XgetEffectiveStep (range), 7);
        juce::String unit;
        EXPECT_FALSE (binding->XgetTextValueUnit (unit));
        EXPECT_FALSE (binding->XtakesBinaryValues());
    }
}


namespace
{
    // Which kind of parameter ID a binding makes: "own", "3rd", "generic" or "none".
    std::string madeKind (const XControlBinding& binding)
    {
        // XmakeParameterID returns an owning pointer to a new ID, or null when the kind makes
        // none; "other" stands for any type outside the three tested.
        const auto made = binding.XmakeParameterID();
        if (made == nullptr)
            return "none";
        if (dynamic_cast<XDSPVelmarParameterID*> (made.get()) != nullptr)
            return "own";
        if (dynamic_cast<XDSP3rdPartyParameterID*> (made.get()) != nullptr)
            return "3rd";
        if (dynamic_cast<XDSPGenericParameterID*> (made.get()) != nullptr)
            return "generic";
        return "other";
    }

    // The published records as "id" or "id=value", "r" marking read-only ones, in id order.
    std::string records (const XPropertyDataList& list)
    {
        // Every present slot, in list order, gives its id, an "r" when read-only, then "=" and its
        // value's text; the pieces are joined with single spaces.
        juce::StringArray out;
        for (const auto& slot : list.slots)
            if (slot.present)
                out.add (juce::String (slot.propertyID) + (slot.readOnly ? "r" : "") + "=" + slot.value.toString());
        return out.joinIntoString (" ").toStdString();
    }
}

// The answers the control's readers ask instead of comparing kind numbers, per kind.
TEST (XControlBindingTest, ReadersAnswersPerKind)
{
    XDSP3rdPartyParameterID command;
    XDSPGenericParameterID parameter;
    struct Case
    {
        const char* name;
        std::unique_ptr<XControlBinding> binding;
        std::string makes;
        bool designModule, severalParameters, controlDescription, optionValueDisplay, ownOptionTexts;
    };
    // Columns after the binding are: the kind of ID made, then the five capability answers in the
    // order they are checked below.
    Case cases[] = {
        { "own module", XControlBindingFactory::XcreateForKind (1), "own", true, true, false, false, false },
        { "3rd party", std::make_unique<XControl3rdPartyBinding> (&command), "3rd", false, false, false, true, false },
        { "generic", std::make_unique<XControlGenericBinding> (&parameter), "generic", false, true, true, true, true },
        { "unknown kind number", XControlBindingFactory::XcreateForKind (4), "none", false, false, false, false, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto& b = *c.binding;
        EXPECT_EQ (madeKind (b), c.makes);
        EXPECT_EQ (b.XusesDesignModule(), c.designModule);
        EXPECT_EQ (b.XholdsSeveralParameters(), c.severalParameters);
        EXPECT_EQ (b.XhasControlDescription(), c.controlDescription);
        EXPECT_EQ (b.XhasOptionValueDisplay(), c.optionValueDisplay);
        EXPECT_EQ (b.XtakesOwnOptionTexts(), c.ownOptionTexts);
        // The same kind, unresolved.
        const auto unresolved = b.XcreateUnresolved();
        EXPECT_EQ (unresolved->XgetKind(), b.XgetKind());
        EXPECT_FALSE (unresolved->XisResolved());
        EXPECT_EQ (madeKind (*unresolved), c.makes);
    }
    // A control bound to nothing has an unresolved own-module binding.
    const auto unbound = XControlBindingFactory::XcreateUnbound();
    // 1 is the own-module kind number, as in the factory cases above.
    EXPECT_EQ (unbound->XgetKind(), 1);
    EXPECT_FALSE (unbound->XisResolved());
}

// Each binding hands out the parameter IDs of its own kind only, resolved or not; an unknown
// kind number hands out none.
TEST (XControlBindingTest, KindSpecificParameterAccess)
{
    XDSPVelmarParameterID own;
    XDSP3rdPartyParameterID command;
    XDSPGenericParameterID parameter;
    const auto ownBinding = XControlBindingFactory::XcreateForKind (1);
    const auto unknown = XControlBindingFactory::XcreateForKind (4);
    // Built with null, so unresolved; they still hand out IDs of their own kind.
    const XControl3rdPartyBinding thirdParty (nullptr);
    const XControlGenericBinding generic (nullptr);
    struct Case { const char* name; const XControlBinding& binding; XDSPParameterID* id; std::string expected; };
    // A case's expected text lists the accessors that gave a pointer back; an empty text means all
    // three gave null.
    const Case cases[] = {
        { "own, own ID", *ownBinding, &own, "own" },
        { "own, 3rd-party ID", *ownBinding, &command, "" },
        { "own, generic ID", *ownBinding, &parameter, "" },
        { "own, none", *ownBinding, nullptr, "" },
        { "unknown kind, own ID", *unknown, &own, "" },
        { "3rd party, 3rd-party ID", thirdParty, &command, "3rd" },
        { "3rd party, own ID", thirdParty, &own, "" },
        { "3rd party, generic ID", thirdParty, &parameter, "" },
        { "generic, generic ID", generic, &parameter, "generic" },
        { "generic, 3rd-party ID", generic, &command, "" },
        { "generic, none", generic, nullptr, "" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        juce::StringArray given;
        // The "elsewhere" labels would show an accessor returning some other object than the one
        // given; no case expects one, so each accessor returns its argument or null.
        if (auto* p = c.binding.XgetOwnModuleParameterOf (c.id))
            given.add (p == c.id ? "own" : "own elsewhere");
        if (auto* p = c.binding.XgetThirdPartyParameterOf (c.id))
            given.add (p == c.id ? "3rd" : "3rd elsewhere");
        if (auto* p = c.binding.XgetGenericParameterOf (c.id))
            given.add (p == c.id ? "generic" : "generic elsewhere");
        EXPECT_EQ (given.joinIntoString (" ").toStdString(), c.expected);
    }
}

// Device attributes reach a generic parameter through a generic binding only.
TEST (XControlBindingTest, DeviceAttributesOnlyForGenericParameters)
{
    XDeviceGenericParameterID attributes;
    const juce::uint8 bytes[] = { 0x0a, 0x4d, 0x00, 0x07 };
    // One attribute entry is built from the four bytes; only its count is checked below.
    attributes.XaddDeviceAttr (bytes, sizeof (bytes));

    XDSPGenericParameterID parameter;
    // A temporary generic binding holding no parameter still copies the attributes into the
    // parameter it is given.
    XControlGenericBinding (nullptr).XapplyDeviceAttributes (parameter, &attributes);
    EXPECT_EQ (parameter.deviceAttributes.count, 1u);

    XDSPGenericParameterID untouched;
    // An own-module binding copies nothing, and a null attribute list copies nothing either, so
    // the count stays 0.
    XControlBindingFactory::XcreateForKind (1)->XapplyDeviceAttributes (untouched, &attributes);
    XControlGenericBinding (nullptr).XapplyDeviceAttributes (untouched, nullptr);
    EXPECT_EQ (untouched.deviceAttributes.count, 0u);
    XDSPVelmarParameterID own;
    // An own-module ID given to a generic binding has no expectation; the call only has to return.
    XControlGenericBinding (nullptr).XapplyDeviceAttributes (own, &attributes);
}

// The records a 3rd-party command publishes, and the edits of them; the shared ones a generic
// parameter takes too. Refused edits name their warning.
TEST (XControlBindingTest, ThirdPartyPropertyRecordsAndEdits)
{
    // The records are those of the control's first parameter ID.
    juce::OwnedArray<XDSPParameterID> ids;
    // The OwnedArray owns and deletes the command, so it is made with new and never deleted here.
    auto& command = *new XDSP3rdPartyParameterID();
    ids.add (&command);
    command.numOfDecimal = 1;
    command.dspUnit = "%";
    command.descriptionName = "Amp";
    command.deviceIPAddress = "10.77.0.5";
    command.port = 5000;
    command.transportType = 0;
    command.keepTCPConnection = true;
    command.periodicRead = false;
    XControl3rdPartyBinding binding (&command);

    XPropertyDataList list;
    const juce::String description;
    // Only the fifth field differs from the UDP call below, and only this call's records come out
    // read-only.
    binding.XloadPropertyRecords ({ list, ids, nullptr, false, true, true, false, description, -1, false });
    // Description, address, port, transport (TCP = 1), keep-connected, periodic read, decimals
    // (counted from 1) and unit, read-only as asked.
    EXPECT_EQ (records (list), "137r=Amp 138r=10.77.0.5 139r=5000 140r=1 141r=1 142r=0 143r=2 144r=%");
    // Over UDP there is no connection to keep.
    command.transportType = 1;
    XPropertyDataList udp;
    binding.XloadPropertyRecords ({ udp, ids, nullptr, false, false, true, false, description, -1, false });
    // Record 141 is absent over UDP.
    EXPECT_EQ (records (udp), "137=Amp 138=10.77.0.5 139=5000 140=2 142=0 143=2 144=%");
    // TCP is restored so that the "UDP" case below is a real change and is taken.
    command.transportType = 0;

    XDSPGenericParameterID parameter;
    XControlGenericBinding generic (&parameter);
    const auto ownBinding = XControlBindingFactory::XcreateForKind (1);
    const XControlBinding& own = *ownBinding;
    const XControlGenericBinding unresolved (nullptr);
    XDSPVelmarParameterID own3rd;
    struct Case
    {
        const char* name;
        const XControlBinding& binding;
        XDSPParameterID* first;
        int property;
        juce::var value;
        bool taken;
        int warning;
    };
    // Cases run in order and edit the same command and parameter, so a repeat such as "port
    // unchanged" meets the value that the case before it stored and is refused without a warning.
    const Case cases[] = {
        { "address", binding, &command, 138, "10.77.0.9", true, 0 },
        { "address 0.0.0.0", binding, &command, 138, "0.0.0.0", false, 53 },
        { "address no IP", binding, &command, 138, "ten", false, 53 },
        { "port", binding, &command, 139, 6000, true, 0 },
        { "port unchanged", binding, &command, 139, 6000, false, 0 },
        { "port 0", binding, &command, 139, 0, false, 143 },
        { "port 65536", binding, &command, 139, 65536, false, 143 },
        { "UDP", binding, &command, 140, 2, true, 0 },
        { "UDP unchanged", binding, &command, 140, 2, false, 0 },
        { "keep connected off", binding, &command, 141, false, true, 0 },
        { "periodic read unchanged", binding, &command, 142, false, false, 0 },
        { "periodic read", binding, &command, 142, true, true, 0 },
        { "decimals 5", binding, &command, 143, 6, false, 0 },
        { "decimals 3", binding, &command, 143, 4, true, 0 },
        { "unit", binding, &command, 144, "Hz", true, 0 },
        { "description", binding, &command, 137, "Gain", true, 0 },
        { "generic address", generic, &parameter, 138, "10.77.0.10", true, 0 },
        { "generic periodic read off", generic, &parameter, 142, false, true, 0 },
        { "generic decimals 2", generic, &parameter, 143, 3, true, 0 },
        { "generic unit", generic, &parameter, 144, "ms", true, 0 },
        { "generic has no port", generic, &parameter, 139, 6000, false, 0 },
        { "generic has no description record", generic, &parameter, 137, "Gain", false, 0 },
        { "own module takes none", own, &own3rd, 138, "10.77.0.9", false, 0 },
        { "generic binding, 3rd-party ID", generic, &command, 138, "10.77.0.9", false, 0 },
        { "unresolved, the ID's decimals", unresolved, &parameter, 143, 5, true, 0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Starts at -1 so each case proves the call wrote a warning, 0 when there is none.
        int warning = -1;
        EXPECT_EQ (c.binding.XupdatePropertyRecord (c.first, c.property, c.value, warning), c.taken);
        EXPECT_EQ (warning, c.warning);
    }
    // Each field holds the last edit that was taken: port 6000, transport 1 from published 2, and
    // 3 decimals from published 4.
    EXPECT_EQ (command.deviceIPAddress, "10.77.0.9");
    EXPECT_EQ (command.port, 6000u);
    EXPECT_EQ (command.transportType, 1);
    EXPECT_FALSE (command.keepTCPConnection);
    EXPECT_TRUE (command.periodicRead);
    EXPECT_EQ (command.numOfDecimal, 3);
    EXPECT_EQ (command.dspUnit, "Hz");
    EXPECT_EQ (command.descriptionName, "Gain");
    EXPECT_EQ (parameter.ipAddress, "10.77.0.10");
    EXPECT_EQ (parameter.periodicRead, 0);
    // 4 comes from the unresolved case, which ran after the generic one.
    EXPECT_EQ (parameter.numOfDecimal, 4);
    EXPECT_EQ (parameter.dspUnit, "ms");
}

}
