#include "modules/ModuleTestSupport.h"
#include "ids/XDSPVelmarParameterID.h"
#include "live/XDSPProxyManager.h"

namespace xcompilablecomponenttest
{

using namespace moduletest;

namespace
{
    // One module element of the gain module (one channel) around the given children.
    juce::String gainElement (const juce::String& attributes, const juce::String& children)
    {
        return "<COMPONENT DEF_ID=\"1\" COMP_ID=\"7\" NAME=\"G\" NUM_IN=\"1\" NUM_OUT=\"1\" " + attributes + ">"
             + "<LA_IN DEF_ID=\"280000\"/><LA_OUT DEF_ID=\"280000\" IO=\"1\"/>" + children + "</COMPONENT>";
    }
}

class XCompilableComponentTest : public ModuleTest
{
protected:
    std::unique_ptr<XDSPCompilableComponent> load (const juce::String& text, bool expected = true)
    {
        auto element = juce::XmlDocument::parse (text);
        EXPECT_NE (element, nullptr) << text;
        std::unique_ptr<XDSPCompilableComponent> module (dynamic_cast<XDSPCompilableComponent*> (
            XBaseObject::XcreateObject (C_gain, &schematic, nullptr)));
        EXPECT_EQ (module->XloadXML (element.get()), expected) << text;
        return module;
    }

    static juce::int32 key (int mt, int c, int a, int p)
    {
        return XModuleValue::XpackKey ((juce::uint8) mt, (juce::uint8) c, (juce::uint8) a, (juce::uint8) p);
    }
};

TEST_F (XCompilableComponentTest, PresetElementsByTheirNumbers)
{
    // 1000 becomes the current values; the shape is recorded without a rebuild.
    auto current = load (gainElement ("DSP_TYPE=\"1\"", "<PRESET DEF_ID=\"230000\" ID=\"1000\"><DSP_V MT=\"0\" C=\"0\" A=\"0\" P=\"0\" V=\"-500\"/></PRESET>"));
    ASSERT_NE (current->XgetCurrentValuePreset(), nullptr);
    EXPECT_EQ (current->XgetCurrentValuePreset()->XgetNumValues(), 1);
    EXPECT_EQ (current->shapeChannels, 1);
    EXPECT_EQ (current->shapeAuxes, 1);
    EXPECT_EQ (current->shapeParameters, 4);

    // 70 is the current values on the older family, preset 70 of the bank on the newer.
    const juce::String preset70 ("<PRESET DEF_ID=\"230000\" ID=\"70\"><DSP_V MT=\"0\" C=\"0\" A=\"0\" P=\"0\" V=\"-7\"/></PRESET>");
    auto older = load (gainElement ("DSP_TYPE=\"0\"", preset70));
    EXPECT_EQ (older->XgetCurrentValuePreset()->presetNumber, 1000);
    EXPECT_EQ (older->XgetBankPreset (70), nullptr);
    auto newer = load (gainElement ("DSP_TYPE=\"1\"", preset70));
    ASSERT_NE (newer->XgetBankPreset (70), nullptr);
    EXPECT_EQ (newer->XgetBankPreset (70)->presetNumber, 70);

    // Without current values the defaults are built from the definition.
    auto defaults = load (gainElement ("DSP_TYPE=\"1\"", ""));
    ASSERT_NE (defaults->XgetCurrentValuePreset(), nullptr);
    juce::var v;
    EXPECT_TRUE (defaults->XgetCurrentValuePreset()->XgetValue (0, 0xFF, 0, 3, v));   // master gain, MODULE
    EXPECT_EQ ((int) v, 0);

    // 250 fails the load with its line.
    load (gainElement ("", "<PRESET DEF_ID=\"230000\" ID=\"250\"/>"), false);
    EXPECT_TRUE (logLines().contains ("XCompilableComponent->XloadXML: Invalid Preset id:250"));
}

TEST_F (XCompilableComponentTest, EditingAttributesMustNameAnEditingAttributesKind)
{
    auto good = load (gainElement ("", "<EDIT_ATTR DEF_ID=\"231002\" X=\"5\" GARPH_MIN=\"-40.5\"/>"));
    auto* attributes = dynamic_cast<XDSPComponentEditingAttributes*> (good->editingAttributes.get());
    ASSERT_NE (attributes, nullptr);
    EXPECT_EQ (attributes->x, 5);
    EXPECT_EQ (attributes->graphMinimum, -40.5);

    // Any other kind is refused before anything is built: a module, a container, a device.
    for (const char* id : { "1", "130001", "701001", "9999999", "abc" })
    {
        SCOPED_TRACE (id);
        auto bad = load (gainElement ("", juce::String ("<EDIT_ATTR DEF_ID=\"") + id + "\"/>"), false);
        EXPECT_EQ (bad->editingAttributes, nullptr);
    }
    EXPECT_EQ (countLog ("XCompilableComponent->XloadXML: Error loading Editing Attriubte!"), 5);
    EXPECT_EQ (countLog ("Not Yet Implemented"), 0);
}

TEST_F (XCompilableComponentTest, PointCountsBeyondTheLimitsAreRefused)
{
    const struct { const char* attributes; bool loads; } cases[] = {
        { "NUM_IN=\"64\" NUM_OUT=\"64\"", true },
        { "NUM_IN=\"256\" NUM_OUT=\"256\"", true },
        { "NUM_IN=\"257\" NUM_OUT=\"1\"", false },
        { "NUM_IN=\"1\" NUM_OUT=\"100000000\"", false },
        { "NUM_IN=\"2147483647\"", false },
        { "NUM_IN=\"-5\" NUM_OUT=\"-5\"", true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.attributes);
        auto element = juce::XmlDocument::parse (juce::String ("<COMPONENT DEF_ID=\"1\" COMP_ID=\"3\" ") + c.attributes + "/>");
        std::unique_ptr<XDSPCompilableComponent> module (dynamic_cast<XDSPCompilableComponent*> (
            XBaseObject::XcreateObject (C_gain, &schematic, nullptr)));
        EXPECT_EQ (module->XloadXML (element.get()), c.loads);
        EXPECT_LE (module->inputPoints.size(), 256);
        EXPECT_LE (module->outputPoints.size(), 256);
    }

    // The mixer lays out one point per group: 200 inputs and 200 outputs fit, 300 do not.
    auto* mixer = make (C_mixer, 1);
    juce::var value (200);
    EXPECT_TRUE (mixer->XupdatePropertyAttributes (VELMAR_PROP_NUM_OF_INPUT, value));
    EXPECT_EQ (mixer->inputPoints.size(), 200);
    value = 300;
    EXPECT_FALSE (mixer->XupdatePropertyAttributes (VELMAR_PROP_NUM_OF_INPUT, value));
    EXPECT_EQ (mixer->inputPoints.size(), 200);
}

TEST_F (XCompilableComponentTest, SavingWithoutDataWritesNoPresetsOrEditingAttributes)
{
    auto* module = make (C_gain, 1);
    module->XsetCurrentValueToPreset (3);
    module->XcreateEditingAttributes();
    const auto withData = writeDocument (file ("with.xml"), true);
    const auto without = writeDocument (file ("without.xml"), false);
    EXPECT_TRUE (withData.contains ("<PRESET DEF_ID=\"230000\" ID=\"1000\">"));
    EXPECT_TRUE (withData.contains ("<PRESET DEF_ID=\"230000\" ID=\"3\">"));
    EXPECT_TRUE (withData.contains ("<EDIT_ATTR DEF_ID=\"231002\""));
    EXPECT_FALSE (without.contains ("<PRESET"));
    EXPECT_FALSE (without.contains ("EDIT_ATTR"));
}

TEST_F (XCompilableComponentTest, CloneKeepsTheSourcesPresetsOnly)
{
    auto* source = make (C_gain, 1);
    source->XsetCurrentValue (0, 0, 0, 0, juce::var (-300));
    source->XsetCurrentValueToPreset (0);
    source->XsetCurrentValueToPreset (5);
    source->XcreateEditingAttributes();
    RecordingListener listener;
    source->XaddValueChangedListener (&listener);

    auto* target = make (C_gain, 2);
    target->XsetCurrentValueToPreset (5);
    target->XsetCurrentValueToPreset (7);
    target->XgetBankPreset (5)->XsetValue (key (0, 0, 0, 0), juce::var (1));

    source->XobjectClone (target, true);
    EXPECT_NE (target->XgetBankPreset (0), nullptr);
    EXPECT_NE (target->XgetBankPreset (5), nullptr);
    EXPECT_EQ (target->XgetBankPreset (7), nullptr);
    juce::var v;
    EXPECT_TRUE (target->XgetBankPreset (5)->XgetValue (0, 0, 0, 0, v));
    EXPECT_EQ ((int) v, -300);
    EXPECT_TRUE (target->XgetCurrentValuePreset()->XgetValue (0, 0, 0, 0, v));
    EXPECT_EQ ((int) v, -300);
    EXPECT_EQ (target->editingAttributes, nullptr);
    EXPECT_EQ (target->XgetNumValueChangedListeners(), 0);

    // The next generation rebuilds in full and keeps the cloned values.
    target->xreGenerateCurrentValueList (false, false, 0);
    EXPECT_TRUE (target->XgetCurrentValuePreset()->XgetValue (0, 0, 0, 0, v));
    EXPECT_EQ ((int) v, -300);
    source->XremoveValueChangedListener (&listener);
}

TEST_F (XCompilableComponentTest, LinkLoopsAreFoundThroughAnyChain)
{
    auto* a = make (C_gain, 1);
    auto* b = make (C_gain, 2);
    auto* c = make (C_mixer, 3, VELMAR_DSP_TYPE_ORVANE, 2, 1);
    auto* d = make (C_gain, 4);
    link (a, 0, b, 0);
    link (b, 0, c, 0);
    link (a, 0, c, 1);   // c is reached twice from a
    link (c, 0, d, 0);

    juce::uint32 pass = 1;
    // From b, target a: a is upstream of b, a link b -> a would not close a loop unless a is reachable.
    EXPECT_TRUE (b->XcheckLinkLoop (a, false, ++pass));
    // From a with target d: d is reachable from a.
    EXPECT_FALSE (a->XcheckLinkLoop (d, false, ++pass));
    EXPECT_FALSE (b->XcheckLinkLoop (d, false, ++pass));
    EXPECT_TRUE (d->XcheckLinkLoop (a, false, ++pass));
    // A module already searched in this pass answers true.
    c->linkLoopPass = pass + 1;
    EXPECT_TRUE (a->XcheckLinkLoop (d, false, pass + 1));
}

TEST_F (XCompilableComponentTest, ListenersInReverseOrderWithoutDuplicates)
{
    auto* module = make (C_gain, 1);
    juce::StringArray journal;
    RecordingListener a ("A ", &journal), b ("B ", &journal), c ("C ", &journal);
    module->XaddValueChangedListener (&a);
    module->XaddValueChangedListener (&b);
    module->XaddValueChangedListener (&a);
    module->XaddValueChangedListener (nullptr);
    module->XaddValueChangedListener (&c);
    EXPECT_EQ (module->XgetNumValueChangedListeners(), 3);

    // C removes itself while it is told; B and A are still told, once each.
    c.onCall = [&] { module->XremoveValueChangedListener (&c); };
    EXPECT_TRUE (module->XsetCurrentValue (0, 0, 0, 0, juce::var (5)));
    EXPECT_LIST (journal, juce::StringArray ({ "C value 0", "B value 0", "A value 0" }));

    // B removes A before A's turn: A is not told.
    journal.clear();
    b.onCall = [&] { module->XremoveValueChangedListener (&a); };
    module->XnotifyCurrentValueUpdated (0, true);
    EXPECT_LIST (journal, juce::StringArray ({ "B value 0 all" }));
    module->XremoveValueChangedListener (&b);
}

TEST_F (XCompilableComponentTest, InputBufferReleaseWalksUpstream)
{
    auto* s = make (C_generator, 1, VELMAR_DSP_TYPE_ORVANE, -1, 1);
    auto* a = make (C_gain, 2);
    auto* b = make (C_gain, 3);
    link (s, 0, a, 0);
    link (a, 0, b, 0);
    XUniqueOrvaneAudioIOBufferID audio;
    XUniqueOrvaneLogicIOBufferID logic;
    XIOBufferSequenceScope scope (&audio, &logic);

    // S's output buffer is still read by A until A takes its input.
    out (s, 0)->XassignPointAndLinkIOBuffer (audio.XgetNextIOBufferID());
    s->XreleaseAllInputPointIOBuffers();
    EXPECT_FALSE (out (s, 0)->bufferReleased);
    EXPECT_FALSE (s->inputBuffersReleased);

    // A releasing its inputs releases the link and then S's output buffer.
    a->XreleaseAllInputPointIOBuffers();
    EXPECT_TRUE (out (s, 0)->bufferReleased);
    EXPECT_EQ (audio.XgetNextIOBufferID(), 0x1002);
}

TEST_F (XCompilableComponentTest, ValuesReadFromTheDeviceComeFromItsExistingParameterProxies)
{
    const juce::uint64 device = 0x02000A4D0007ull;
    auto* module = make (C_gain, 3, VELMAR_DSP_TYPE_ORVANE, 2, 2);
    ASSERT_NE (module, nullptr);
    auto* manager = XDSPProxyManager::XgetInstance();

    // The device's proxy of channel 1's gain holds -600; no other parameter has a proxy.
    XDSPVelmarParameterID address;
    address.dspType = VELMAR_DSP_TYPE_ORVANE;
    address.processType = module->XdetermineOrvaneProcessType (VELMAR_VALUE_INTEGER);
    address.moduleDefinitionName = module->XgetDSPModuleDefinition()->name;
    address.modulePermID = 3;
    address.description = { 0, 1, 0, 0 };
    address.devicePhysicalID = device;
    address.XregenerateProxyKey();
    auto proxy = manager->XgetDSPProxyObject ((juce::int64) device, &address);
    ASSERT_NE (proxy, nullptr);
    juce::var reported (-600);
    proxy->XupdateUIObject (reported);

    module->xreGenerateCurrentValueList (false, true, device);
    juce::var v;
    ASSERT_TRUE (module->XgetCurrentValuePreset()->XgetValue (0, 1, 0, 0, v));
    EXPECT_EQ ((int) v, -600);
    ASSERT_TRUE (module->XgetCurrentValuePreset()->XgetValue (0, 0, 0, 0, v));
    EXPECT_EQ ((int) v, 0);
    EXPECT_EQ (manager->XgetNumProxies ((juce::int64) device), 1);

    // A reset, or no device, reads nothing.
    module->xreGenerateCurrentValueList (true, true, device);
    ASSERT_TRUE (module->XgetCurrentValuePreset()->XgetValue (0, 1, 0, 0, v));
    EXPECT_EQ ((int) v, 0);
    module->xreGenerateCurrentValueList (false, true, 0);
    ASSERT_TRUE (module->XgetCurrentValuePreset()->XgetValue (0, 1, 0, 0, v));
    EXPECT_EQ ((int) v, 0);
    proxy = nullptr;
    XDSPProxyManager::XdeleteInstance();
}

} // namespace xcompilablecomponenttest
