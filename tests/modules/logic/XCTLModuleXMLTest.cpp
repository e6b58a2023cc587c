/*
 * Checks how compilable logic modules write and read their COMPONENT XML element, clone into other
 * objects, hand out I/O buffer numbers and publish their point counts as properties. make creates
 * a module from its definition ID and rebuilds its I/O points. componentText writes the element to
 * a temporary file and reads it back as text. reload parses text into a fresh module. Most tests
 * round-trip through these three and require the rewritten text to equal the first. A user-counted
 * class is registered with the object factory so that C_userCounted builds it.
 */
#include "modules/logic/LogicModuleTestSupport.h"
#include "support/TestEnvironment.h"
#include "modules/logic/XCTLCompilableUserDefinedComponent.h"
#include "modules/logic/XCTLIOModuleKinds.h"
#include "modules/logic/XCTLLogicGateModules.h"
#include "definitions/XDefinitionLibraryManager.h"
#include "definitions/XGenericValueTable.h"
#include "ids/XDSP3rdPartyParameterID.h"
#include "ids/XDSPGenericParameterID.h"
#include "ids/XDSPVelmarParameterID.h"
#include "model/XObjectFactory.h"
#include "foundation/XSystemSetting.h"

namespace xctlmodulexmltest
{

using namespace logictest;

namespace
{
    // The user-counted base as the script module builds on it.
    class UserCountedModule : public XCTLCompilableUserDefinedComponent {};
    // Factory creator for the user-counted class; the argument is not used.
    XBaseObject* createUserCounted (const void*) { return new UserCountedModule(); }
    // make registers the creator each time it is asked for this ID, before creating the object.
    constexpr VelmarObjectID C_userCounted = 800800;

    std::unique_ptr<XCTLCompilableComponent> make (VelmarObjectID id)
    {
        if (id == C_userCounted)
            XObjectFactory::XregisterCreator ("XCTLULUA___CComponent", &createUserCounted);
        // If creation gives null or another class, the cast gives null. The object is then deleted
        // and the returned pointer is empty, so callers that dereference it must not run after the
        // failed EXPECT.
        auto* object = XBaseObject::XcreateObject (id, nullptr, nullptr);
        auto* module = dynamic_cast<XCTLCompilableComponent*> (object);
        EXPECT_NE (module, nullptr) << id;
        if (module == nullptr)
            delete object;
        else
            module->XreConstructIOPointsFromDefinition();
        return std::unique_ptr<XCTLCompilableComponent> (module);
    }

    // The module's COMPONENT element as written.
    juce::String componentText (XCTLCompilableComponent& module, bool full = false)
    {
        // The inner block closes the stream, so its buffered text reaches the file before
        // loadFileAsString reads it; the temporary file goes away when the function returns.
        juce::TemporaryFile file;
        {
            juce::FileOutputStream out (file.getFile());
            // full is passed through; AModuleSavedWithItsValuesLoadsThemBack sets it so values and
            // presets are written too.
            EXPECT_TRUE (module.XupdateXML (&out, full, false, false));
        }
        return file.getFile().loadFileAsString();
    }

    // expected is what XloadXML must return. The module is returned even if loading failed, and it
    // is empty only when make failed.
    std::unique_ptr<XCTLCompilableComponent> reload (VelmarObjectID id, const juce::String& text, bool expected = true)
    {
        auto module = make (id);
        auto element = juce::parseXML (text);
        EXPECT_NE (element, nullptr) << text;
        if (module != nullptr && element != nullptr)
        {
            EXPECT_EQ (module->XloadXML (element.get()), expected) << text;
        }
        return module;
    }

    // Copies the first count buffer numbers into a vector so gtest can compare them and print both
    // sides.
    std::vector<int> buffers (const juce::int32* numbers, int count)
    {
        return std::vector<int> (numbers, numbers + count);
    }
}

class XCTLModuleXMLTest : public LogicModuleTest {};

TEST_F (XCTLModuleXMLTest, BufferNumbersAreSavedWhenNotZeroForTheFirst64PointsOnly)
{
    {
        SCOPED_TRACE ("three channels, some unconnected");
        auto module = make (C_not);
        // Raising the group count only takes effect after the points are rebuilt from the
        // definition.
        module->numInputGroups = 3;
        module->XreConstructIOPointsFromDefinition();
        module->compiledID = 513;
        module->dynamicID = 7;
        module->inputBuffers[0] = 5;
        // Larger than 16 bits, to show the full value is saved and read back.
        module->inputBuffers[2] = 70000;
        module->outputBuffers[1] = 9;
        const auto text = componentText (*module);
        EXPECT_TRUE (text.startsWith ("\n<COMPONENT ")) << text;
        // Only non-zero numbers are written, so IN_BUF_1 is left out. On loading, missing
        // attributes give 0, which is why input 3 reads as 0 below.
        EXPECT_TRUE (text.contains (" COMPILED_ID=\"513\" DYNAMIC_ID=\"7\" IN_BUF_0=\"5\" IN_BUF_2=\"70000\" OUT_BUF_1=\"9\"")) << text;
        EXPECT_FALSE (text.contains ("IN_BUF_1")) << text;
        EXPECT_TRUE (text.endsWith ("\n</COMPONENT>")) << text;

        auto loaded = reload (C_not, text);
        EXPECT_EQ (buffers (loaded->inputBuffers, 4), (std::vector<int> { 5, 0, 70000, 0 }));
        EXPECT_EQ (buffers (loaded->outputBuffers, 4), (std::vector<int> { 0, 9, 0, 0 }));
        EXPECT_EQ (loaded->compiledID, 513);
        EXPECT_EQ (loaded->dynamicID, 7);
        // Writing the loaded module must give exactly the same text, attributes and their order
        // included.
        EXPECT_EQ (componentText (*loaded), text);
    }
    {
        SCOPED_TRACE ("no buffers");
        auto module = make (C_and);
        const auto text = componentText (*module);
        // A fresh AND module has no non-zero numbers, so none are written, and all 64 slots load
        // as 0.
        EXPECT_FALSE (text.contains ("_BUF_")) << text;
        auto loaded = reload (C_and, text);
        EXPECT_EQ (buffers (loaded->inputBuffers, 64), std::vector<int> (64, 0));
        EXPECT_EQ (loaded->compiledID, 0);
    }
    {
        SCOPED_TRACE ("70 logic inputs");
        auto module = make (C_userCounted);
        // The property takes an item ID one above the count, so 71 gives 70 logic inputs.
        juce::var count (71);
        ASSERT_TRUE (module->XupdatePropertyAttributes (VELMAR_PROP_NUM_OF_CTL_LOGIC_IN, count));
        ASSERT_EQ (module->numInputs, 70);
        // Only the first 64 points get numbers; IN_BUF_63 is written and IN_BUF_64 is not.
        for (int n = 0; n < 64; ++n)
            module->inputBuffers[n] = 100 + n;
        auto text = componentText (*module);
        EXPECT_TRUE (text.contains (" IN_BUF_63=\"163\"")) << text;
        EXPECT_FALSE (text.contains ("IN_BUF_64")) << text;
        // Numbers for points past 64 in a file are not read.
        text = text.replace (" IN_BUF_63=\"163\"", " IN_BUF_63=\"163\" IN_BUF_64=\"999\" IN_BUF_69=\"999\"");
        auto loaded = reload (C_userCounted, text);
        EXPECT_EQ (loaded->numInputs, 70);
        EXPECT_EQ (loaded->inputBuffers[63], 163);
        EXPECT_EQ (loaded->inputBuffers[0], 100);
    }
}

TEST_F (XCTLModuleXMLTest, TheLastBindingReadWinsInTheOrderOwnThirdPartyGeneric)
{
    // The older files' "3rd_party_control" is no XML name: the framework's parser asserts on it
    // and keeps it.
    XTolerateFrameworkAssertions tolerate ("juce_XmlElement.cpp");
    // A user protocol whose message 5 reads through value table 0.
    const auto protocols = juce::File (XSystemSetting::C_Singleton.dataFolder).getChildFile ("ConfigXML")
                               .getChildFile ("CustomGenericProtocolConf.xml");
    protocols.getParentDirectory().createDirectory();
    // The protocol file is written before XreInitializeGenericProtocolDefinition runs. This lets a
    // GENERIC_CONTROL naming protocol 2500010 resolve, and its message 5 picks up value table 0,
    // which is checked below.
    protocols.replaceWithText (
        "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<VELMAR>\n<VELMAR_HEADER XML_TYPE=\"4\"/>\n<LIBRARY>"
        "<DEFINITION ID=\"2500010\" NAME=\"Projector\" CUSTOM=\"TRUE\" TRANSPORT=\"1\" PORT=\"4352\">"
        "<VALUE_TABLE TABLE_ID=\"0\"><ENTRY DSP=\"1\" UI=\"2\" DS=\"on\"/></VALUE_TABLE>"
        "<MSG ID=\"5\" LOOKUP_TABLE=\"0\" NAME=\"power\"/></DEFINITION></LIBRARY>\n</VELMAR>\n");
    XDefinitionLibraryManager::C_Singleton.XreInitializeGenericProtocolDefinition();

    const juce::String own = "<DSP_CONTROL MN=\"GAIN____\" MID=\"3\" DESC_NAME=\"gain\"/>";
    const juce::String third = "<THIRD_PARTY_CONTROL DESC_NAME=\"third\"/>";
    const juce::String thirdOld = "<3rd_party_control DESC_NAME=\"old third\"/>";
    const juce::String generic = "<GENERIC_CONTROL PROTOCOL=\"2500010\" WRITE_MSG_ID=\"5\" DESC_NAME=\"projector\"/>";
    struct Case
    {
        juce::String children;
        const char* kind;
        const char* description;
    };
    // The cases are traced as follows. A generic element wins wherever it sits, even after both
    // other kinds. A lower-case dsp_control after DSP_CONTROL replaces it. The old third-party
    // element after the new one gives "old third". In each case the description read is the one
    // kept.
    const Case cases[] = {
        { own, "own", "gain" },
        { third, "3rd", "third" },
        { thirdOld, "3rd", "old third" },
        { own + generic, "generic", "projector" },
        { generic + own, "generic", "projector" },
        { generic + third + own, "generic", "projector" },
        { own + "<dsp_control MN=\"LAST____\" DESC_NAME=\"second\"/>", "own", "second" },
        { third + thirdOld, "3rd", "old third" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.children);
        auto module = reload (C_logicIO, "<COMPONENT DEF_ID=\"800000\" COMP_ID=\"12\">" + c.children + "</COMPONENT>");
        ASSERT_NE (module->binding, nullptr);
        // The casts are tried in this order, and "?" marks a binding of none of the three classes.
        const juce::String kind = dynamic_cast<XDSPGenericParameterID*> (module->binding.get()) != nullptr ? "generic"
                                : dynamic_cast<XDSP3rdPartyParameterID*> (module->binding.get()) != nullptr ? "3rd"
                                : dynamic_cast<XDSPVelmarParameterID*> (module->binding.get()) != nullptr ? "own" : "?";
        EXPECT_EQ (kind, c.kind);
        EXPECT_EQ (module->binding->descriptionName, c.description);
        if (auto* address = dynamic_cast<XDSPGenericParameterID*> (module->binding.get()))
        {
            ASSERT_NE (address->valueTable, nullptr);
            EXPECT_EQ (address->valueTable->XgetTableID(), 0);
        }
        // Written back with its element, and read the same again.
        const auto text = componentText (*module);
        EXPECT_TRUE (text.contains ("DESC_NAME=\"" + juce::String (c.description) + "\"")) << text;
        // The kept binding is written back as its own element, and reading that gives the same
        // text again.
        EXPECT_EQ (componentText (*reload (C_logicIO, text)), text);
    }
}

TEST_F (XCTLModuleXMLTest, ACloneCopiesTheBindingAsANewAddressAndOnlyWhenThereIsOne)
{
    auto bound = make (C_not);
    bound->numInputGroups = 2;
    bound->XreConstructIOPointsFromDefinition();
    auto address = std::make_unique<XDSP3rdPartyParameterID>();
    address->descriptionName = "source";
    bound->binding = std::move (address);
    bound->compiledID = 44;
    // Numbers 1 to 64 make it visible which slots a clone copies.
    for (int n = 0; n < 64; ++n)
        bound->inputBuffers[n] = bound->outputBuffers[n] = n + 1;

    // Into a module without a binding: a new address of the same kind; the first
    // max(inputs, outputs) buffer numbers.
    auto target = make (C_not);
    bound->XobjectClone (target.get(), true);
    auto* copied = dynamic_cast<XDSP3rdPartyParameterID*> (target->binding.get());
    ASSERT_NE (copied, nullptr);
    // The target gets its own new address object, not the source's pointer.
    EXPECT_NE (copied, bound->binding.get());
    EXPECT_EQ (copied->descriptionName, "source");
    EXPECT_EQ (target->compiledID, 44);
    EXPECT_EQ (buffers (target->inputBuffers, 3), (std::vector<int> { 1, 2, 0 }));
    EXPECT_EQ (buffers (target->outputBuffers, 3), (std::vector<int> { 1, 2, 0 }));

    // A module without a binding leaves the target's in place.
    auto unbound = make (C_not);
    unbound->XobjectClone (target.get(), true);
    // Cloning from an unbound module keeps the target's binding object but still copies other
    // fields: compiledID drops back to 0.
    EXPECT_EQ (target->binding.get(), copied);
    EXPECT_EQ (target->compiledID, 0);

    // Another class of target: logged, nothing of the logic parts copied.
    std::unique_ptr<XBaseObject> schematic (XBaseObject::XcreateObject (130022, nullptr, nullptr));
    bound->XobjectClone (schematic.get(), true);
    // Exactly one log line for the one clone into a non-logic object.
    EXPECT_EQ (countLog ("XCTLModuleComponent::XobjectClone: Invalid object type!"), 1);
}

TEST_F (XCTLModuleXMLTest, IOBufferOperationsServeTheControllerPointKindsOnly)
{
    XUniqueOrvaneLogicIOBufferID numbering;
    // A fresh sequence makes the numbers predictable; the old pointer is put back at the end of
    // the test.
    auto* saved = XCompilableComponent::C_logicIOBufferSequencePtr;
    XCompilableComponent::C_logicIOBufferSequencePtr = &numbering;
    auto module = make (C_and);

    struct Case { VelmarIOType type; bool served; };
    // Types 17 to 19 are served; 0, 16 and 20 are refused.
    const Case cases[] = { { 0, false }, { 16, false }, { 17, true }, { 18, true }, { 19, true }, { 20, false } };
    // Served XgetNextIOBuffer calls return 0x1002, 0x1003 and 0x1004 in turn, each set logicHigh
    // to that number, and audioHigh stays 3 throughout.
    juce::uint16 expectedNext = 0x1002;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.type);
        juce::uint16 audioHigh = 3, logicHigh = 5;
        const int logged = countLog ("Invalid point type!");
        EXPECT_EQ (module->XgetNextIOBuffer (c.type, audioHigh, logicHigh), c.served ? expectedNext : 0);
        EXPECT_EQ (logicHigh, c.served ? expectedNext : 5);
        if (c.served)
            ++expectedNext;
        logicHigh = 5;
        // The empty input and output buffers are fixed numbers that do not use the sequence; the
        // output call sets logicHigh to 0x1001.
        EXPECT_EQ (module->XgetEmptyInputIOBuffer (c.type, audioHigh, logicHigh), c.served ? 0x1000 : 0);
        EXPECT_EQ (module->XgetEmptyOutputIOBuffer (c.type, audioHigh, logicHigh), c.served ? 0x1001 : 0);
        EXPECT_EQ (logicHigh, c.served ? 0x1001 : 5);
        module->XreleaseIOBuffer (c.type, 0x1002);
        EXPECT_EQ (audioHigh, 3);
        // A refused type logs "Invalid point type!" four times, once for each of the four calls.
        EXPECT_EQ (countLog ("Invalid point type!"), logged + (c.served ? 0 : 4));
    }
    // Three refused types give three lines from each of these two functions.
    EXPECT_EQ (countLog ("XCTLCompilableComponent::XgetNextIOBuffer: Invalid point type!"), 3);
    EXPECT_EQ (countLog ("XCTLCompilableComponent::XreleaseIOBuffer: Invalid point type!"), 3);
    // Numbers are never given back: the next one is new.
    juce::uint16 audioHigh = 0, logicHigh = 0;
    // Releasing 0x1002 did not make it reusable: the next number is 0x1005.
    EXPECT_EQ (module->XgetNextIOBuffer (17, audioHigh, logicHigh), expectedNext);
    XCompilableComponent::C_logicIOBufferSequencePtr = saved;
}

TEST_F (XCTLModuleXMLTest, UserCountedModulesPublishTheirCountsAsProperties189To194)
{
    auto module = make (C_userCounted);
    module->nonEditable = false;
    // The names are misleading: two holds item 3, a count of 2 numeric inputs, and one holds item
    // 2, a count of 1 binary output.
    juce::var two (3), one (2);
    ASSERT_TRUE (module->XupdatePropertyAttributes (VELMAR_PROP_NUM_OF_NUMERIC_IN, two));
    ASSERT_TRUE (module->XupdatePropertyAttributes (VELMAR_PROP_NUM_OF_BINARY_OUT, one));

    for (const bool editable : { false, true })
    {
        XPropertyDataList list;
        EXPECT_TRUE (module->XloadPropertyAttributes (list, editable, editable));
        EXPECT_FALSE (list.slots[10].present);
        EXPECT_FALSE (list.slots[11].present);
        std::vector<int> values;
        for (int p = 189; p <= 194; ++p)
        {
            EXPECT_TRUE (list.slots[p].present) << p;
            // Properties 189 to 194 are read-only exactly when the list is loaded as not editable.
            EXPECT_EQ (list.slots[p].readOnly, ! editable) << p;
            values.push_back ((int) list.slots[p].value);
        }
        // Item IDs: the count plus one.
        EXPECT_EQ (values, (std::vector<int> { 1, 1, 3, 1, 1, 2 }));
    }
    // Both counted numeric inputs appear in numInputs, and the binary output in numOutputs.
    EXPECT_EQ (module->numInputs, 2);
    EXPECT_EQ (module->numOutputs, 1);

    // Property 189 to item 1: no logic input (unchanged); asked again: false.
    juce::var none (1);
    EXPECT_FALSE (module->XupdatePropertyAttributes (VELMAR_PROP_NUM_OF_CTL_LOGIC_IN, none));
    juce::var threeLogic (4);
    // Item 4 adds three logic inputs to the two numeric ones, 5 in all. Going back to item 1 is a
    // change once (true), then not (false).
    EXPECT_TRUE (module->XupdatePropertyAttributes (VELMAR_PROP_NUM_OF_CTL_LOGIC_IN, threeLogic));
    EXPECT_EQ (module->numInputs, 5);
    EXPECT_TRUE (module->XupdatePropertyAttributes (VELMAR_PROP_NUM_OF_CTL_LOGIC_IN, none));
    EXPECT_FALSE (module->XupdatePropertyAttributes (VELMAR_PROP_NUM_OF_CTL_LOGIC_IN, none));
    EXPECT_EQ (module->numInputs, 2);

    // The counts travel with the element.
    const auto text = componentText (*module);
    // The element stores the counts as U_ attributes, here U_IN_18 with the value 2.
    EXPECT_TRUE (text.contains ("U_IN_18=\"2\"")) << text;
    auto loaded = reload (C_userCounted, text);
    EXPECT_EQ (loaded->numInputs, 2);
    EXPECT_EQ (loaded->numOutputs, 1);
    EXPECT_EQ (componentText (*loaded), text);
}

TEST_F (XCTLModuleXMLTest, IOModuleRangesTravelWithTheElementAndDefaultWhenMissing)
{
    auto module = make (C_numericIO);
    auto& io = dynamic_cast<XCTLNumericIOModuleComponent&> (*module);
    io.uiMax = 12.5;
    io.uiMin = -0.25;
    io.uiStep = 0.5;
    io.dspMax = 1000;
    io.dspMin = -1000;
    const auto text = componentText (io);
    // Values are written as their shortest text, e.g. 12.5 and -0.25, and the text is unchanged
    // after a reload.
    EXPECT_TRUE (text.contains (" UI_MAX=\"12.5\" UI_MIN=\"-0.25\" UI_STEP=\"0.5\" DSP_MAX=\"1000\" DSP_MIN=\"-1000\"")) << text;
    auto loaded = reload (C_numericIO, text);
    EXPECT_EQ (componentText (*loaded), text);

    auto bare = reload (C_numericIO, "<COMPONENT DEF_ID=\"800001\"/>");
    auto& defaults = dynamic_cast<XCTLNumericIOModuleComponent&> (*bare);
    // Missing range attributes default to the largest 32-bit int, or its negative for the
    // minimums, and are written back as such.
    EXPECT_EQ ((std::vector<double> { defaults.uiMax, defaults.uiMin, defaults.uiStep, (double) defaults.dspMax, (double) defaults.dspMin }),
               (std::vector<double> { 2147483647.0, -2147483647.0, 2147483647.0, 2147483647.0, -2147483647.0 }));
    EXPECT_TRUE (componentText (defaults).contains (" UI_MAX=\"2147483647\" UI_MIN=\"-2147483647\" UI_STEP=\"2147483647\" DSP_MAX=\"2147483647\" DSP_MIN=\"-2147483647\""))
        << componentText (defaults);
}

TEST_F (XCTLModuleXMLTest, AModuleSavedWithItsValuesLoadsThemBack)
{
    auto module = make (C_flipFlop);
    module->componentID = 21;
    module->XsetCurrentValue (5, 255, 0, 4, true);
    // Copies the current value set just before into preset 3. The full element then carries both,
    // and the loaded module has the value and a preset at 3.
    ASSERT_TRUE (module->XsetCurrentValueToPreset (3));
    const auto text = componentText (*module, true);
    auto loaded = reload (C_flipFlop, text);
    juce::var state;
    ASSERT_TRUE (loaded->XgetCurrentValuePreset()->XgetValue (5, 255, 0, 4, state));
    EXPECT_TRUE ((bool) state);
    EXPECT_NE (loaded->XgetBankPreset (3), nullptr);
    EXPECT_EQ (componentText (*loaded, true), text);
    EXPECT_EQ (loaded->XgetModuleDefinitionName(), "LFLIPF_C");
}

} // namespace xctlmodulexmltest
