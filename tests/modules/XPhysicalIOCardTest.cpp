/*
 * Tests the physical IO card components. The definition ID a card is created from fixes its point
 * type, direction and GUI object. XsetCardSlotNumber then builds the card's points, name, channel
 * offset and IO buffers. Cards are made through the fixture's card helper, which adds each one to
 * the schematic before slotting it. XsetSystemModules links a card to the hardware, system and CPU
 * modules, whose value-changed listeners record what resets and slot changes write. Label checks,
 * label mirroring, XML attributes, cloning and the DXF drawing of modules and cards, audited with
 * ezdxf, are covered too.
 */
#include "modules/ModuleTestSupport.h"
#include "support/XDxfTestDocument.h"

namespace xphysicaliocardtest
{

using namespace moduletest;

namespace
{
    // Schematic that records each connectivity label change it is told of as one line of point
    // type, direction, point number and label, so the mirroring test can compare them.
    class LabelRecordingSchematic : public TestSchematic
    {
    public:
        // Accepts every change by returning true; the point is read as an XIO to take its type,
        // behaviour and number.
        bool XtriggerConnectivityComponentLabelChange (bool, XComponent* point, XComponent*, bool, juce::String& label) override
        {
            auto* io = dynamic_cast<XIO*> (point);
            changes.add ("type " + juce::String (io->pointType) + " dir " + juce::String (io->ioBehavior) + " nu "
                         + juce::String (io->pointNumber) + " " + label);
            return true;
        }
        juce::StringArray changes;
    };
}

class XPhysicalIOCardTest : public ModuleTest
{
protected:
    // Creates a card from a definition ID and fails the test if it is not of kind T. It then gives
    // the card a component ID and adds it to the schematic. Only after that does it set slot and
    // point count, which builds the points and the name.
    template <typename T>
    T* card (VelmarObjectID id, juce::uint16 componentID, juce::uint32 slot, juce::uint32 points)
    {
        auto* object = XBaseObject::XcreateObject (id, &schematic, nullptr);
        auto* result = dynamic_cast<T*> (object);
        EXPECT_NE (result, nullptr) << id;
        result->componentID = componentID;
        schematic.XaddChild (result);
        result->XsetCardSlotNumber (slot, points);
        return result;
    }
};

TEST_F (XPhysicalIOCardTest, FactorySetsKindDirectionAndAudioKind)
{
    // Each definition ID with the point type, input direction and GUI object ID its factory must
    // set; all but the last row share one GUI object ID.
    const struct { VelmarObjectID id; int pointType; bool input; int gui; } kinds[] = {
        { 65527, 4, true, 500002 }, { 65526, 4, false, 500002 }, { 65515, 4, true, 500002 }, { 65512, 4, false, 500002 },
        { 65525, 2, true, 500002 }, { 65524, 2, false, 500002 }, { 65523, 5, true, 500002 }, { 65522, 5, false, 500002 },
        { 65505, 5, false, 500002 }, { 65521, 8, true, 500002 }, { 65507, 7, true, 500002 }, { 65506, 7, false, 500002 },
        { 65511, 3, true, 500002 }, { 65510, 3, false, 500002 }, { 65509, 7, true, 500002 }, { 65508, 7, false, 500002 },
        { 65520, 5, false, 500003 } };
    for (const auto& k : kinds)
    {
        SCOPED_TRACE (k.id);
        std::unique_ptr<XBaseObject> object (XBaseObject::XcreateObject (k.id, &schematic, nullptr));
        auto* c = dynamic_cast<XDSPPhysicalIOCardComponent*> (object.get());
        ASSERT_NE (c, nullptr);
        EXPECT_EQ (c->devicePointType, k.pointType);
        EXPECT_EQ (c->inputCard, k.input);
        EXPECT_EQ (c->guiObjectID, k.gui);
        // A freshly made card is unslotted, has no points, and can be neither deleted nor copied.
        EXPECT_EQ (c->slotNumber, 0u);
        EXPECT_EQ (c->pointsPerCard, 0);
        EXPECT_FALSE (c->XallowDelete() || c->XallowCopy());
    }
    // The two audio kinds are checked apart: 65515 must give audio card kind 1 and 65512 kind 2.
    std::unique_ptr<XBaseObject> aes (XBaseObject::XcreateObject (65515, &schematic, nullptr));
    EXPECT_EQ (dynamic_cast<XDSPAudioPhysicalIOCardComponent*> (aes.get())->audioCardKind, 1);
    std::unique_ptr<XBaseObject> usb (XBaseObject::XcreateObject (65512, &schematic, nullptr));
    EXPECT_EQ (dynamic_cast<XDSPAudioPhysicalIOCardComponent*> (usb.get())->audioCardKind, 2);
}

TEST_F (XPhysicalIOCardTest, SlotsNamesOffsetsAndBuffers)
{
    // Slot 3 with 8 points gives offset (3 − 1) × 8 = 16, and point p uses buffer 16 + p, so point
    // 5 uses 21.
    auto* analog = card<XDSPAudioPhysicalIOCardComponent> (65527, 1, 3, 8);
    EXPECT_EQ (analog->outputPoints.size(), 8);
    EXPECT_TEXT (analog->name, "Analog Audio Card S3");
    EXPECT_EQ (analog->XgetModuleChannelOffset(), 16);
    for (int p : { 0, 5 })
        EXPECT_EQ (analog->XgetIOBufferForPhysicalPoint (p), 16 + p);
    // Same points, another slot: only the name changes, points and links stay.
    auto* firstPoint = analog->outputPoints[0];
    analog->XsetCardSlotNumber (5, 8);
    EXPECT_TEXT (analog->name, "Analog Audio Card S5");
    EXPECT_EQ (analog->outputPoints[0], firstPoint);

    // The cards named with a slot suffix get offset (slot − 1) × points, e.g. USB in slot 4 with 2
    // points: 3 × 2 = 6. The cards named without a slot (Serial, Dante, the network cards and the
    // action trigger module) do not. Buffer 0 is not always the offset, as the relay and voltage
    // rows show, but buffer 2 is always buffer 0 + 2.
    const struct { VelmarObjectID id; juce::uint32 slot, points; const char* name; int offset; int buffer0; int buffer2; } cases[] = {
        { 65512, 4, 2, "USB Card S4", 6, 6, 8 },
        { 65514, 2, 4, "AES/EBU Card S2", 4, 4, 6 },
        { 65505, 3, 8, "Relay Card S3", 16, 8, 10 },
        { 65523, 2, 8, "GPIO Card S2", 8, 8, 10 },
        { 65521, 2, 4, "GPIO Voltage Card S2", 4, 260, 262 },
        { 65507, 3, 2, "Serial", 2, 8, 10 },
        { 65525, 31, 16, "Dante Card", 0, 64, 66 },
        { 65511, 33, 4, "Network Logic", 0, 64, 66 },
        { 65509, 7, 4, "Network Voltage", 0, 320, 322 },
        { 65520, 32, 8, "Action Trigger Module", 0, 128, 130 },
    };
    // Component IDs count up from 10, so each card stays distinct from the analog card's ID 1.
    juce::uint16 id = 10;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto* k = card<XDSPPhysicalIOCardComponent> (c.id, id++, c.slot, c.points);
        EXPECT_TEXT (k->name, c.name);
        EXPECT_EQ (k->XgetModuleChannelOffset(), c.offset);
        EXPECT_EQ (k->XgetIOBufferForPhysicalPoint (0), c.buffer0);
        EXPECT_EQ (k->XgetIOBufferForPhysicalPoint (2), c.buffer2);
    }
}

TEST_F (XPhysicalIOCardTest, CardArithmeticNeverOverflows)
{
    // A 2-point card, so outputPoints[1] exists for the label call in the loop.
    auto* analog = card<XDSPAudioPhysicalIOCardComponent> (65527, 1, 1, 2);
    // Each row drives (slot − 1) × points beyond 32 bits. Slot 0xFFFFFFFF with INT32_MAX points is
    // far above it. Slot 0 with INT32_MIN points gives (−1) × −2^31 = 2^31. Slot 2^31 with 256
    // points gives (2^31 − 1) × 256 = 2^39 − 256. All three are above INT32_MAX.
    const struct { juce::uint32 slot; juce::int32 points; int index; } cases[] = {
        { 0xFFFFFFFFu, 0x7FFFFFFF, 0x7FFFFFFF }, { 0, -0x7FFFFFFF - 1, -0x7FFFFFFF - 1 }, { 0x80000000u, 256, 255 } };
    for (const auto& c : cases)
    {
        analog->slotNumber = c.slot;
        analog->pointsPerCard = c.points;
        analog->typeOrder = 0x7FFFFFFF;
        // The exact product in 64 bits; the offset must equal it clamped to the int32 range, so
        // every row expects INT32_MAX.
        const juce::int64 expected = ((juce::int64) c.slot - 1) * c.points;
        EXPECT_EQ (analog->XgetModuleChannelOffset(),
                   (juce::int32) juce::jlimit ((juce::int64) INT32_MIN, (juce::int64) INT32_MAX, expected));
        // The buffer uses the unclamped product, added to the base and the point index and then
        // wrapped to 16 bits.
        const auto buffer = ((juce::int64) analog->ioBufferBase + c.index + expected) & 0xFFFF;
        EXPECT_EQ ((juce::int64) analog->XgetIOBufferForPhysicalPoint (c.index), buffer);
        juce::String label ("x");
        // The label path must still accept the change with slot, point count and typeOrder all at
        // these extremes.
        EXPECT_TRUE (analog->XtriggerConnectivityComponentPostLabelChangeProcessing (true, analog->outputPoints[1], nullptr, label));
    }
    // The base kind answers no buffer.
    auto* plain = dynamic_cast<XDSPPhysicalIOCardComponent*> (analog);
    // Called explicitly through the base class, that version answers 0xFFFF and writes the log
    // line checked next.
    EXPECT_EQ (plain->XDSPPhysicalIOCardComponent::XgetIOBufferForPhysicalPoint (0), 0xFFFF);
    EXPECT_TRUE (logLines().contains ("XDSPPhysicalIOCardComponent::XgetIOBufferForPhysicalPoint: Not handled by child. Error!"));
}

TEST_F (XPhysicalIOCardTest, SystemModuleResetsByKind)
{
    // Hardware and system are both made from the hardware definition. Each listener tags its
    // journal lines with hw, sys or cpu, so both the order and the source of every reset can be
    // checked.
    auto* hardware = make (C_orvaneHardware, 100, VELMAR_DSP_TYPE_ORVANE, 64);
    auto* cpu = make<XDSPActionTriggerCompilableComponent> (C_orvaneCpu, 101, VELMAR_DSP_TYPE_ORVANE, 64);
    juce::StringArray journal;
    RecordingListener hwListener ("hw ", &journal), cpuListener ("cpu ", &journal);
    hardware->XaddValueChangedListener (&hwListener);
    cpu->XaddValueChangedListener (&cpuListener);
    auto* system = make (C_orvaneHardware, 102, VELMAR_DSP_TYPE_ORVANE, 64);
    RecordingListener sysListener ("sys ", &journal);
    system->XaddValueChangedListener (&sysListener);

    // Analogue input card of 8 points in slot 2: channels 8-15, hardware then system each time.
    auto* input = card<XDSPAudioPhysicalIOCardComponent> (65527, 1, 2, 8);
    input->XsetSystemModules (hardware, system, cpu);
    // Only the parameters kept outside presets go back to their defaults.
    hardware->XsetCurrentValue (4, 9, 0, 1, juce::var (true));
    hardware->XsetCurrentValue (0, 9, 0, 3, juce::var (juce::MemoryBlock ("\x01\x02", 2)));
    journal.clear();
    input->XresetSystemModuleParameters();
    // 8 points × 2 modules gives 16 lines, alternating hardware and system for each channel.
    ASSERT_EQ (journal.size(), 16);
    for (int i = 0; i < 16; ++i)
        EXPECT_TEXT (journal[i], i % 2 == 0 ? "hw value 0 all" : "sys value 0 all");
    juce::var phantom, serial;
    EXPECT_TRUE (hardware->XgetCurrentValuePreset()->XgetValue (4, 9, 0, 1, phantom));
    EXPECT_TRUE ((bool) phantom);
    EXPECT_TRUE (hardware->XgetCurrentValuePreset()->XgetValue (0, 9, 0, 3, serial));
    ASSERT_NE (serial.getBinaryData(), nullptr);
    EXPECT_EQ (serial.getBinaryData()->getSize(), 0u);

    // An output card of the same kind resets nothing; a logic output card only the hardware.
    journal.clear();
    auto* output = card<XDSPAudioPhysicalIOCardComponent> (65526, 2, 2, 8);
    output->XsetSystemModules (hardware, system, cpu);
    output->XresetSystemModuleParameters();
    EXPECT_TRUE (journal.isEmpty());
    // A logic output card of 4 points gives four hardware lines and no system lines.
    auto* logicOut = card<XDSPLogicPhysicalIOCardComponent> (65522, 3, 1, 4);
    logicOut->XsetSystemModules (hardware, system, cpu);
    logicOut->XresetSystemModuleParameters();
    EXPECT_LIST (journal, juce::StringArray ({ "hw value 0 all", "hw value 0 all", "hw value 0 all", "hw value 0 all" }));

    // The reset covers at most the card's points, whatever NUM_IN says.
    journal.clear();
    logicOut->numInputGroups = 1000;
    logicOut->XresetSystemModuleParameters();
    EXPECT_EQ (journal.size(), 4);

    // The trigger card: 16 -> 8 points resets CPU channels 8-63; 64 points resets none.
    auto* trigger = card<XDSPTriggerActionIOCardComponent> (65520, 4, 32, 16);
    trigger->XsetSystemModules (hardware, system, cpu);
    // A CPU value set before the shrink reads back 0 afterwards, which shows the shrink reset it.
    cpu->XsetCurrentValue (7, 9, 0, 7, juce::var (1));
    journal.clear();
    // Changing the point count alone triggers the reset, with no explicit call: 64 − 8 = 56 lines,
    // one per CPU channel.
    trigger->XsetCardSlotNumber (32, 8);
    EXPECT_EQ (journal.size(), 56);
    juce::var type;
    EXPECT_TRUE (cpu->XgetCurrentValuePreset()->XgetValue (7, 9, 0, 7, type));
    EXPECT_EQ ((int) type, 0);
    journal.clear();
    trigger->XsetCardSlotNumber (32, 64);
    EXPECT_TRUE (journal.isEmpty());
    // An explicit reset with 64 points covers all 64 CPU channels, one line each.
    trigger->XresetSystemModuleParameters();
    EXPECT_EQ (journal.size(), 64);

    // The listeners are locals, so they are detached from the modules before the test returns.
    hardware->XremoveValueChangedListener (&hwListener);
    cpu->XremoveValueChangedListener (&cpuListener);
    system->XremoveValueChangedListener (&sysListener);
}

TEST_F (XPhysicalIOCardTest, DanteOutputCardLabels)
{
    // A Dante output card of 3 points whose labels sit on inputPoints; point 0 is labelled Front
    // first.
    auto* danteOut = card<XDSPNetworkPhysicalIOCardComponent> (65524, 1, 31, 3);
    danteOut->inputPoints[0]->label = "Front";
    juce::String empty, refusal;
    // An empty label on another point is refused, and the reason is written into refusal.
    EXPECT_FALSE (danteOut->XtriggerConnectivityComponentCheckLabelName (false, danteOut->inputPoints[1], nullptr, empty, refusal));
    EXPECT_TEXT (refusal, "Dante Output label cannot be empty! Please retry!");
    juce::String front ("Front");
    // Front is already on point 0, so the same label on point 1 is refused as a duplicate.
    EXPECT_FALSE (danteOut->XtriggerConnectivityComponentCheckLabelName (false, danteOut->inputPoints[1], nullptr, front, refusal));
    EXPECT_TEXT (refusal, "Detected duplicate label name for Dante output channels :Front");

    auto* danteIn = card<XDSPNetworkPhysicalIOCardComponent> (65525, 2, 31, 3);
    juce::String none;
    // The input direction accepts an empty label that the output card refused.
    EXPECT_TRUE (danteIn->XtriggerConnectivityComponentCheckLabelName (false, danteIn->outputPoints[1], nullptr, none, refusal));
}

TEST_F (XPhysicalIOCardTest, LabelsMirrorOntoTheDevicesPoints)
{
    // The card is created under the recording schematic so the label change it passes on can be
    // read back.
    LabelRecordingSchematic parent;
    parent.objectID = VELMAR_NO_OBJECT_ID;
    parent.XobjectInitialize();
    std::unique_ptr<XDSPAudioPhysicalIOCardComponent> analog (dynamic_cast<XDSPAudioPhysicalIOCardComponent*> (
        XBaseObject::XcreateObject (65527, &parent, nullptr)));
    analog->XsetCardSlotNumber (3, 8);
    analog->typeOrder = 1;
    juce::String label ("Podium");
    // Relabelling point 2 of this card in slot 3 with typeOrder 1 reaches the parent once, as
    // point type 4, direction 0 and point number 10.
    EXPECT_TRUE (analog->XtriggerConnectivityComponentPostLabelChangeProcessing (true, analog->outputPoints[2], nullptr, label));
    EXPECT_LIST (parent.changes, juce::StringArray ("type 4 dir 0 nu 10 Podium"));
    parent.children.clear();
}

TEST_F (XPhysicalIOCardTest, XmlAttributesAndClone)
{
    auto* analog = card<XDSPAudioPhysicalIOCardComponent> (65527, 1, 3, 8);
    // A name with & and quotes checks XML escaping on write and unescaping on read.
    analog->nameOverride = "Stage & \"Left\"";
    analog->typeOrder = 2;
    // The card is set as its own hardware, system and CPU module, so the clone below can show
    // these links are not copied.
    analog->XsetSystemModules (analog, analog, analog);
    // Writes only the attribute text and reads it back. The tail must list slot, point count,
    // escaped name and type order in that order.
    const auto attributes = writeToText (file ("card.xml"), [&] (juce::FileOutputStream* s) { return analog->XupdateXMLAttribute (s, false, false); });
    EXPECT_TRUE (attributes.endsWith (" Slot=\"3\" PointsPerCard=\"8\" NameOverride=\"Stage &amp; &quot;Left&quot;\" TypeOrder=\"2\"")) << attributes;

    // The attribute text is wrapped in an element so XloadXMLAttribute reads it as it would from a
    // file.
    auto element = juce::XmlDocument::parse ("<COMPONENT" + attributes + "/>");
    std::unique_ptr<XDSPPhysicalIOCardComponent> loaded (dynamic_cast<XDSPPhysicalIOCardComponent*> (XBaseObject::XcreateObject (65527, &schematic, nullptr)));
    ASSERT_TRUE (loaded->XloadXMLAttribute (element.get()));
    EXPECT_EQ (loaded->slotNumber, 3u);
    EXPECT_EQ (loaded->pointsPerCard, 8);
    EXPECT_EQ (loaded->typeOrder, 2);
    EXPECT_TEXT (loaded->nameOverride, "Stage & \"Left\"");
    EXPECT_TRUE (loaded->outputPoints.isEmpty());   // reading the attributes rebuilds nothing

    // An element without Slot puts slotNumber back to 0 instead of keeping the 3 loaded before.
    auto bare = juce::XmlDocument::parse ("<COMPONENT DEF_ID=\"65527\"/>");
    ASSERT_TRUE (loaded->XloadXMLAttribute (bare.get()));
    EXPECT_EQ (loaded->slotNumber, 0u);

    // The clone copies slot, type order and name override onto the loaded card but leaves
    // hardwareComponent null.
    analog->XobjectClone (loaded.get(), true);
    EXPECT_EQ (loaded->slotNumber, 3u);
    EXPECT_EQ (loaded->typeOrder, 2);
    EXPECT_EQ (loaded->hardwareComponent, nullptr);
    EXPECT_TEXT (loaded->nameOverride, analog->nameOverride);
}

namespace
{
    // Each drawn entity as ezdxf reads it: type, true colour, and for texts the plain text,
    // insertion point and text height.
    const char* const kDrawnEntities = R"PY(
out = {"errors": errors, "entities": []}
for e in doc.modelspace():
    item = {"type": e.dxftype(), "colour": e.dxf.get("true_color", -1)}
    if e.dxftype() == "MTEXT":
        item["text"] = e.plain_text()
        item["x"] = e.dxf.insert[0]
        item["y"] = e.dxf.insert[1]
        item["height"] = e.dxf.char_height
    out["entities"].append(item)
print(json.dumps(out))
)PY";

    // The entities an object draws at (10, 20), 100 x 60, font size 14, from the origin (0, 1000).
    juce::var drawnEntities (XSizableComponent& object, const juce::File& file)
    {
        // Fixed geometry and font size, so the caption position and text height the card test
        // expects are the same for every object.
        object.x = 10;
        object.y = 20;
        object.width = 100;
        object.height = 60;
        object.fontSize = 14;
        // The border colour named Gold must come out on the outlines as true colour 0xFFD700.
        object.borderColour = "Gold";
        const bool written = dxftest::XwriteDocument (file, [&] (juce::FileOutputStream& out)
        {
            // XprintDXF gets the drawing origin, a size and the next free entity handle, starting
            // at 100.
            juce::Point<int> origin (0, 1000), size (0, 0);
            juce::uint32 handle = 100;
            return object.XprintDXF (&out, &origin, &size, handle);
        });
        EXPECT_TRUE (written);
        int code = 0;
        // Runs the ezdxf script over the written file. A non-zero exit code or any audit error
        // fails the test, and only the entity list is returned.
        auto json = dxftest::XauditDocument (file, kDrawnEntities, code);
        EXPECT_EQ (code, 0) << "ezdxf could not read " << file.getFullPathName();
        EXPECT_EQ (json["errors"].size(), 0) << juce::JSON::toString (json["errors"]);
        return json["entities"];
    }
}

TEST_F (XPhysicalIOCardTest, DxfFillsModulesByValidityAndCardsBySlotTypeAndDirection)
{
    // Modules: a filled box, then the outline in the border colour (gold), then the name label.
    auto* gain = make (C_gain, 1);
    ASSERT_NE (gain, nullptr);
    for (const bool valid : { true, false })
    {
        SCOPED_TRACE (valid);
        // Validity alone picks the module's fill: 0x555555 when valid, 0x5A0A0A when not.
        gain->XsetModuleValid (valid);
        const auto entities = drawnEntities (*gain, file ("module.dxf"));
        ASSERT_GE (entities.size(), 2);
        EXPECT_EQ ((juce::String) entities[0]["type"], "HATCH");
        EXPECT_EQ ((int) entities[0]["colour"], valid ? 0x555555 : 0x5A0A0A);
        EXPECT_EQ ((juce::String) entities[1]["type"], "LWPOLYLINE");
        EXPECT_EQ ((int) entities[1]["colour"], 0xFFD700);
        // The name label, and no caption: the texts after the outline are the name and the
        // points' labels.
        juce::StringArray texts;
        for (int i = 0; i < entities.size(); ++i)
            if (entities[i]["type"] == juce::var ("MTEXT"))
                texts.add (entities[i]["text"].toString());
        EXPECT_TRUE (texts.contains ("M1")) << texts.joinIntoString ("|");
        // Entity 2 is not text, so a module draws no caption straight after its outline.
        EXPECT_NE ((juce::String) entities[2]["type"], "MTEXT");
    }

    // Cards: fill and caption by slot, IO type and direction; the caption box (70 x 45 below a
    // 15-unit band) starts 30 units in unless the card's definition is a signal source.
    struct Case { VelmarObjectID id; juce::uint32 slot; const char* caption; int fill; double captionX; };
    // Each card gets 2 points. The caption is S plus the slot for the numbered slots and a fixed
    // text for slots 31 to 34, even for an analog output card placed in slot 32.
    const Case cases[] = {
        { C_analogInCard, 3, "S3", 0x60A060, 45.0 },
        { C_analogOutCard, 4, "S4", 0x8273FF, 75.0 },
        { C_logicOutCard, 2, "S2", 0xD06A3E, 75.0 },
        { 65521, 5, "S5", 0xE0A050, 45.0 },                   // control input card, IO type 8
        { 65523, 7, "S7", 0xE0A050, 45.0 },                   // logic input card, IO type 5
        { C_networkControlInCard, 6, "S6", 0x6060FF, 45.0 },   // IO type 7
        { C_danteInCard, 31, "Dante", 0xC0C0FF, 45.0 },
        { C_analogOutCard, 32, "Action Trigger", 0xC0C0FF, 75.0 },
        { 65511, 33, "Netowrk Logic", 0xC0C0FF, 45.0 },
        { 65508, 34, "Netowrk Voltage", 0xC0C0FF, 75.0 },
    };
    juce::uint16 componentID = 10;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.id) + " in slot " + juce::String (c.slot));
        auto* io = card<XDSPPhysicalIOCardComponent> (c.id, componentID++, c.slot, 2);
        ASSERT_NE (io, nullptr);
        const auto entities = drawnEntities (*io, file ("card.dxf"));
        ASSERT_GE (entities.size(), 3);
        EXPECT_EQ ((juce::String) entities[0]["type"], "HATCH");
        EXPECT_EQ ((int) entities[0]["colour"], c.fill);
        EXPECT_EQ ((juce::String) entities[1]["type"], "LWPOLYLINE");
        EXPECT_EQ ((int) entities[1]["colour"], 0xFFD700);
        EXPECT_EQ ((juce::String) entities[2]["type"], "MTEXT");
        EXPECT_EQ ((juce::String) entities[2]["text"], c.caption);
        EXPECT_EQ ((int) entities[2]["colour"], 0xFFFFFF);
        // captionX is 45 for the input cards and 75 for the output cards, the 30-unit shift
        // described above.
        EXPECT_DOUBLE_EQ ((double) entities[2]["x"], c.captionX);
        // The caption's y is the same for every card, and its text height follows the font size of
        // 14.
        EXPECT_DOUBLE_EQ ((double) entities[2]["y"], 965.0 - 22.0);
        EXPECT_DOUBLE_EQ ((double) entities[2]["height"], 14.0);
    }
}

} // namespace xphysicaliocardtest
