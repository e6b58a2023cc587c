/*
 * Checks that the factory turns each listed object ID into a system block, and that the block has
 * its definition, its picture and its I/O points. The same tests cover how a block writes its
 * element and reads it back, how it refuses point counts past the limit, how it reports a failed
 * write, how it fills its property slots, how it handles a null bill-of-materials row, and how it
 * draws itself into DXF. Each test builds its objects through make, which loads the definitions
 * first. It then drives the block's read, write, property or drawing call and compares the result
 * with fixed values. The DXF test wraps the block's output in a whole document with writeDxf and
 * checks what ezdxf reads back.
 */
#include "systemview/SystemViewModelSupport.h"
#include "compiler/XSchematicContainer.h"
#include "definitions/XSimpleDefinitions.h"
#include "BinaryData.h"

namespace xsystemcomponenttest
{

using namespace systemviewtest;

TEST (SystemComponent, TheFactoryBuildsABlockForEveryBlockIDAndNotForTheDrawingObjects)
{
    // Every ID here must come out of the factory as an XSystemComponent with the same GUI ID, a
    // limit of 10 points and the three system point masks, so a change to any of these in one
    // block type fails with that ID in the message.
    const VelmarObjectID blocks[] = { 65532, 65533, 65534, 66000, 70000, 70001, 70009, 70012, 70013, 70014,
                                      70018, 70020, 75000, 75014, 76000, 76029, 77000, 77004, 78000 };
    // The definitions are loaded explicitly here because this test calls XcreateObject directly
    // instead of going through make.
    loadDefinitions();
    for (auto id : blocks)
    {
        std::unique_ptr<XBaseObject> object (XBaseObject::XcreateObject (id, nullptr, nullptr));
        auto* block = dynamic_cast<XSystemComponent*> (object.get());
        ASSERT_NE (block, nullptr) << id;
        EXPECT_EQ (block->guiObjectID, 501000) << id;
        EXPECT_EQ (block->allowedIOCount, 10) << id;
        EXPECT_EQ (block->allowedInputIO, XIO::C_SystemAllowedInputIO) << id;
        EXPECT_EQ (block->allowedOutputIO, XIO::C_SystemAllowedOutputIO) << id;
        EXPECT_EQ (block->allowedInputOutputIO, XIO::C_SystemAllowedInputOutputIO) << id;
    }
    // These IDs must not yield a block; dynamic_cast of a null object is also null, so an ID the
    // factory builds nothing for passes as well.
    for (VelmarObjectID id : { 70010, 70011, 70015, 70016, 70017, 70021, 74999 })
    {
        std::unique_ptr<XBaseObject> object (XBaseObject::XcreateObject (id, nullptr, nullptr));
        EXPECT_EQ (dynamic_cast<XSystemComponent*> (object.get()), nullptr) << id;
    }
}

TEST (SystemComponent, TheGenericBlocksHaveTheirDefinitionsPicturesAndPoints)
{
    // Each row holds the factory ID, the definition name and description, the picture resource
    // name (empty when the block has none), and the input and output point types joined by spaces.
    struct Row { VelmarObjectID id; const char* name; const char* description; const char* picture; const char* inputs; const char* outputs; };
    // Inputs and outputs as the types of the points built with one group each.
    const Row rows[] = {
        { 70000, "SYSTEM_GENERIC", "Generic System Component", "", "", "" },
        { 70001, "SYSTEM_SPEAKER", "Speaker", "Speaker_Symbol_png", "4", "" },
        { 70002, "SYSTEM_AMPLIFIER", "Amplifier", "Amplifier_Symbol_png", "4", "4" },
        { 70003, "SYSTEM_CD", "CD Player", "Audio_Symbol_png", "", "4 4" },
        { 70004, "SYSTEM_MIC", "Mic", "Mic_Symbol_png", "", "4" },
        { 70005, "SYSTEM_AUDIO_SOURCE", "Audio Source", "Audio_Symbol_png", "", "4" },
        { 70006, "SYSTEM_LOGIC_SOURCE", "Logic Source", "Logic_Symbol_png", "", "5" },
        { 70007, "SYSTEM_LOGIC_DEST", "Logic Element", "Logic_Symbol_png", "5", "" },
        { 70008, "SYSTEM_AUDIO_GENERIC", "Audio Component", "Audio_Symbol_png", "4", "4" },
        { 70009, "SYSTEM_AUDIO_DEST", "Audio Destination", "Audio_Symbol_png", "4", "" },
        { 70012, "SYSTEM_PROJECT_DATA", "System Project Data", "", "", "" },
        { 70013, "SYSTEM_DANTE_TRANSMITTER", "Dante Virtual Transmitter", "Dante_Symbol_png", "", "2" },
        { 70014, "SYSTEM_DANTE_RECEIVER", "Dante Virtual Receiver", "Dante_Symbol_png", "2", "" },
        { 70018, "SYSTEM_LOGIC_COMPONENT", "Logic Component", "Logic_Symbol_png", "5", "5" },
        { 70019, "SYSTEM_DANTE_IO_TRANSMITTER", "Dante IO Transmitter", "Dante_Symbol_png", "4", "2" },
        { 70020, "SYSTEM_DANTE_IO_RECEIVER", "Dante IO Receiver", "Dante_Symbol_png", "2", "4" },
        { 78000, "SYSTEM_ETHERNET_SWITCH", "Ethernet Switch", "Network_Symbol_png", "9", "" },
    };
    for (const auto& row : rows)
    {
        // Puts the row's name into every failure message from this pass of the loop.
        SCOPED_TRACE (row.name);
        auto block = make<XSystemComponent> (row.id);
        ASSERT_NE (block, nullptr);
        auto* definition = dynamic_cast<XSystemComponentDefinition*> (block->definition);
        ASSERT_NE (definition, nullptr);
        EXPECT_EQ (definition->name, row.name);
        EXPECT_EQ (definition->description, row.description);
        EXPECT_EQ (definition->image, row.picture);
        // Only a non-empty picture name is looked up; getNamedResource returns null for a name
        // that has no compiled resource, so a definition and its resources that disagree fail
        // here.
        if (definition->image.isNotEmpty())
        {
            int size = 0;
            EXPECT_NE (BinaryData::getNamedResource (definition->image.toRawUTF8(), size), nullptr);
        }
        // The points are rebuilt from the definition before the lists are read; for example, the
        // CD player (70003) builds no inputs and two outputs of type 4, which join to "4 4".
        ASSERT_TRUE (block->XreConstructIOPointsFromDefinition());
        juce::StringArray inputs, outputs;
        for (auto* p : block->inputPoints)
            inputs.add (juce::String (p->pointType));
        for (auto* p : block->outputPoints)
            outputs.add (juce::String (p->pointType));
        // An empty list joins to "", which matches the empty columns of the rows.
        EXPECT_EQ (inputs.joinIntoString (" "), row.inputs);
        EXPECT_EQ (outputs.joinIntoString (" "), row.outputs);
    }
}

TEST (SystemComponent, PastingIsAllowedIntoAProjectAndRefusedInASchematic)
{
    auto block = make<XSystemComponent> (70002);
    auto project = make<XProjectContainer> (130001);
    auto schematic = make<XSchematicContainer> (130005);
    ASSERT_TRUE (block != nullptr && project != nullptr && schematic != nullptr);
    // With mask 1 the project container accepts the paste and the schematic container refuses it.
    EXPECT_EQ (block->pasteMask, 1u);
    EXPECT_TRUE (project->XallowComponentPaste (block->pasteMask));
    EXPECT_FALSE (schematic->XallowComponentPaste (block->pasteMask));
    // The bit is added to what the mask holds.
    block->pasteMask = 6u;
    // The qualified call runs this class's initializer on a mask that already holds 6; only bit 1
    // is checked afterwards, so the bits that were already set neither block nor replace it.
    block->XSystemComponent::XobjectInitialize();
    EXPECT_EQ (block->pasteMask & 1u, 1u);
}

TEST (SystemComponent, ABlockWithoutPointsWritesItsElementWithNothingInside)
{
    auto block = make<XSystemComponent> (70000);
    ASSERT_NE (block, nullptr);
    // The name holds quotes, an ampersand and angle brackets, so the written attribute must show
    // each one as an XML entity.
    block->name = "Rack \"A\" & <B>";
    // As a read sets it: a block without the mark rebuilds its points from its definition.
    block->chOffsetDone = true;
    bool ok = false;
    // ok receives the write's own return value, apart from the text that was produced.
    const auto text = elementText (*block, &ok);
    EXPECT_TRUE (ok);
    EXPECT_TRUE (text.startsWith ("\n<COMPONENT DEF_ID=\"70000\"")) << text;
    EXPECT_TRUE (text.endsWith (">\n</COMPONENT>")) << text;
    // The text starts with "\n<", so searching from index 2 skips the opening tag's "<"; if the
    // next "<" is also the last one, only the closing tag follows it.
    EXPECT_EQ (text.indexOf (2, "<"), text.lastIndexOf ("<")) << text;   // no element between
    EXPECT_TRUE (text.contains ("Rack &quot;A&quot; &amp; &lt;B&gt;")) << text;

    // Parsing proves that the escaped text is well-formed; the reread block must get the original
    // name back and write text identical to the first write.
    auto element = parse (text);
    auto again = make<XSystemComponent> (70000);
    ASSERT_TRUE (again->XloadXML (element.get()));
    EXPECT_EQ (again->name, block->name);
    EXPECT_EQ (elementText (*again), text);
}

// Group counts whose layout would pass 256 points on a side are refused with a log line: the
// block keeps its definition's counts and builds its points from them; counts within the limit
// (and those below 1, which lay out nothing) are taken as before.
TEST (SystemComponent, GroupCountsPastThePointLimitAreRefusedAndTheBlockStillLoads)
{
    // Collects the log lines so that each refusal can be counted as exactly one new line.
    LogCapture log;
    // The speaker has one input per group, the amplifier one input and one output.
    struct Case { VelmarObjectID id; const char* counts; int inputs, outputs; bool refused; };
    // Each case gives the block ID, the count attributes, the numInputs and numOutputs expected
    // when the counts are taken (-1 where unused), and whether they are refused; 256 is taken,
    // while 257, the largest int and the smallest int paired with 65536 are refused.
    const Case cases[] = {
        { 70001, "NUM_IN=\"256\"", 256, 0, false },
        { 70001, "NUM_IN=\"-3\"", 0, 0, false },
        { 70002, "NUM_IN=\"3\" NUM_OUT=\"256\"", 3, 256, false },
        { 70001, "NUM_IN=\"257\"", -1, -1, true },
        { 70001, "NUM_IN=\"2147483647\"", -1, -1, true },
        { 70002, "NUM_IN=\"2\" NUM_OUT=\"2147483647\"", -1, -1, true },
        { 70002, "NUM_IN=\"-2147483648\" NUM_OUT=\"65536\"", -1, -1, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.counts);
        auto block = make<XSystemComponent> (c.id);
        ASSERT_NE (block, nullptr);
        // The log size is taken before the read, so only the lines this read adds are counted.
        const int before = log.lines().size();
        // Without CH_OFFSET_DONE the read rebuilds the points from the counts.
        auto element = parse (juce::String ("<COMPONENT DEF_ID=\"") + juce::String (c.id) + "\" NAME=\"Rack\" " + c.counts + "/>");
        ASSERT_TRUE (block->XloadXML (element.get()));
        EXPECT_EQ (block->name, "Rack");
        if (c.refused)
        {
            // A fresh block rebuilt from its definition supplies the counts that a refused read
            // must fall back to.
            auto reference = make<XSystemComponent> (c.id);
            ASSERT_TRUE (reference->XreConstructIOPointsFromDefinition());
            EXPECT_EQ (block->numInputGroups, reference->numInputGroups);
            EXPECT_EQ (block->numOutputGroups, reference->numOutputGroups);
            EXPECT_EQ (block->numInputs, reference->numInputs);
            EXPECT_EQ (block->numOutputs, reference->numOutputs);
            const auto lines = log.lines();
            ASSERT_EQ (lines.size(), before + 1);
            // Only the prefix is compared; the counts that follow in the line vary by case.
            EXPECT_TRUE (lines[before].startsWith ("XModuleConnectivityComponent::XloadXMLAttribute: Point counts out of range NUM_IN="))
                << lines[before];
        }
        else
        {
            EXPECT_EQ (block->numInputs, c.inputs);
            EXPECT_EQ (block->numOutputs, c.outputs);
            EXPECT_EQ (log.lines().size(), before);
        }
        // Whether the counts were taken or refused, neither point list may grow past
        // C_maxPointsPerList.
        EXPECT_LE (block->inputPoints.size(), XIO::C_maxPointsPerList);
        EXPECT_LE (block->outputPoints.size(), XIO::C_maxPointsPerList);
    }
}

TEST (SystemComponent, AFailedWriteReportsFalse)
{
    auto block = make<XSystemComponent> (70001);
    ASSERT_NE (block, nullptr);
    // The stream writes to /dev/full, where every write fails, so XupdateXML must pass that
    // failure up as false.
    auto stream = failingStream();
    EXPECT_FALSE (block->XupdateXML (stream.get(), false, false, false));
    // A null stream must also give false.
    EXPECT_FALSE (block->XupdateXML (nullptr, false, false, false));
}

// Which point elements a block reads back, and on which side.
TEST (SystemComponent, ReadsThePointElementsOfTheTenKindsAndSkipsTheOthers)
{
    // Each case gives the point element name, its DEF_ID, and how many points land on the input
    // and output sides.
    struct Case { const char* element; int defID; int inputs; int outputs; };
    const Case cases[] = {
        { "SA_IN", 280004, 1, 0 }, { "SL_OUT", 280005, 0, 1 }, { "SC_INOUT", 280008, 1, 0 },
        { "NA_IN", 280002, 1, 0 }, { "NL_INOUT", 280003, 1, 0 }, { "NC_IN", 280007, 1, 0 },
        { "NC_INOUT", 280007, 1, 0 }, { "NC_OUT", 280007, 0, 1 }, { "SE_INOUT", 280009, 1, 0 },
        { "SPOT_IN", 280012, 1, 0 }, { "SPOT_OUT", 280012, 0, 1 }, { "S232_INOUT", 280010, 1, 0 },
        { "S232_OUT", 280010, 0, 1 }, { "S485_IN", 280011, 1, 0 }, { "S485_OUT", 280011, 0, 1 },
        // Dante detail points are rebuilt by their device, never read; names compare exactly.
        { "DD_OUT", 280013, 0, 0 }, { "DD_IN", 280013, 0, 0 }, { "sa_in", 280004, 0, 0 },
        { "LA_IN", 280000, 0, 0 }, { "IN_X", 280004, 0, 0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.element);
        auto block = make<XSystemComponent> (70000);
        // The IO attribute comes from the element name: names containing INOUT give 2, names
        // ending in OUT give 1, all others 0; "NC_INOUT" gives 2, "SL_OUT" 1, "sa_in" 0, and the
        // table expects two-way points on the input side.
        const auto io = juce::String (c.element).contains ("INOUT") ? 2 : juce::String (c.element).endsWith ("OUT") ? 1 : 0;
        // CH_OFFSET_DONE="TRUE" stops the read from rebuilding points from the definition, so the
        // lists hold only what came from the child element.
        auto element = parse ("<COMPONENT DEF_ID=\"70000\" CH_OFFSET_DONE=\"TRUE\"><" + juce::String (c.element)
                              + " DEF_ID=\"" + juce::String (c.defID) + "\" IO=\"" + juce::String (io) + "\" LBL=\"p\"/></COMPONENT>");
        ASSERT_TRUE (block->XloadXML (element.get()));
        EXPECT_EQ (block->inputPoints.size(), c.inputs);
        EXPECT_EQ (block->outputPoints.size(), c.outputs);
        // Each point that is read must keep its element's DEF_ID, its label and its IO value.
        for (auto* list : { &block->inputPoints, &block->outputPoints })
            for (auto* point : *list)
            {
                EXPECT_EQ (point->objectID, c.defID);
                EXPECT_EQ (point->label, "p");
                EXPECT_EQ (point->ioBehavior, io);
            }
    }
}

TEST (SystemComponent, ManufacturerAndModelAreReadOnlyExactlyWhenNotEditable)
{
    for (bool editable : { true, false })
    {
        SCOPED_TRACE (editable);
        auto block = make<XSystemComponent> (70002);
        block->manufacturerOverride = "Maker & Sons";
        block->modelOverride = "M-1";
        XPropertyDataList list;
        EXPECT_TRUE (block->XloadPropertyAttributes (list, editable, true));
        // Slots 20 and 42 of the list carry the manufacturer and model entries.
        const auto& maker = list.slots[20];
        const auto& model = list.slots[42];
        EXPECT_TRUE (maker.present);
        EXPECT_TRUE (model.present);
        // readOnly is always the inverse of the editable flag passed in.
        EXPECT_EQ (maker.readOnly, ! editable);
        EXPECT_EQ (model.readOnly, ! editable);
        EXPECT_EQ (maker.value.toString(), "Maker & Sons");
        EXPECT_EQ (model.value.toString(), "M-1");
        // The module's own properties come first: the name and the group counts.
        EXPECT_TRUE (list.slots[1].present);
        EXPECT_TRUE (list.slots[10].present);
    }
    // The edits go through the component part.
    auto block = make<XSystemComponent> (70002);
    juce::var maker ("New maker"), model ("New model");
    // An update by property ID must land in the same override fields that the list reads from.
    EXPECT_TRUE (block->XupdatePropertyAttributes (VELMAR_PROP_MANUFACTURER, maker));
    EXPECT_TRUE (block->XupdatePropertyAttributes (VELMAR_PROP_MODEL_PART, model));
    EXPECT_EQ (block->manufacturerOverride, "New maker");
    EXPECT_EQ (block->modelOverride, "New model");
}

TEST (SystemComponent, AMissingBillOfMaterialsRowIsLoggedAndChangesNothing)
{
    auto block = make<XSystemComponent> (70002);
    LogCapture log;
    // The out-parameters start at chosen values so the test can show that a null row leaves them
    // alone: added stays true, item stays 4, sub stays 2 and rows stays empty.
    juce::Array<XBOMData*> rows;
    bool added = true;
    int item = 4, sub = 2;
    block->XfillBOMList (nullptr, true, added, rows, true, item, sub);
    EXPECT_TRUE (added);
    EXPECT_EQ (item, 4);
    EXPECT_EQ (sub, 2);
    EXPECT_TRUE (rows.isEmpty());
    // toLines compares the log with exactly one expected line.
    EXPECT_EQ (toLines (log.lines()), toLines (juce::StringArray ("XSystemComponent::XfillBOMList: null bomData")));
}

// The worked position: a block at (100, 50), 120 by 80, drawn from origin (10, 500).
TEST (SystemComponent, TheDxfPictureSitsInTheBlockBelowItsName)
{
    // 70001 has the speaker picture and 70000 has an empty picture name; both must register
    // exactly one image and produce one IMAGE entity.
    for (VelmarObjectID id : { 70001, 70000 })
    {
        SCOPED_TRACE (id);
        auto block = make<XSystemComponent> (id);
        block->name = "Speaker";
        block->x = 100;
        block->y = 50;
        block->width = 120;
        block->height = 80;
        juce::Array<juce::String> names;
        const auto file = testFile ("block.dxf");
        ASSERT_TRUE (writeDxf (file, [&] (juce::FileOutputStream& out)
        {
            // handle starts at 100 and is passed by reference so that the call can use it and
            // advance it; size starts at zero.
            juce::Point<int> origin (10, 500), size (0, 0);
            juce::uint32 handle = 100;
            const bool ok = block->XprintDXFAttribute (&out, &origin, &size, handle, 0xFF000000u);
            // The names are read inside the callback, while writeDxf's export scope still holds
            // the registered images.
            for (auto* image : XDxfDocWriter::XgetImages())
                names.add (image->name);
            return ok;
        }));
        const auto json = readDxf (file);
        // ezdxf's audit must find no errors, and that depends on writeDxf adding an IMAGEDEF for
        // every registered picture.
        EXPECT_EQ (json["errors"].size(), 0) << juce::JSON::toString (json["errors"]);
        EXPECT_EQ (names, juce::Array<juce::String> ({ id == 70001 ? juce::String ("Speaker_Symbol_png") : juce::String() }));
        const auto images = entitiesOf (json, "IMAGE");
        ASSERT_EQ (images.size(), 1);
        const auto& image = images.getReference (0);
        // u is the width of one pixel in drawing units, so the pixel size multiplied by u gives
        // the drawn width w and height h.
        const double scale = image["u"];
        const double w = (double) image["size"][0] * scale, h = (double) image["size"][1] * scale;
        if (id == 70001)
        {
            // Inside the 116-wide box from x 113, centred; its top edge at y 431.
            EXPECT_NEAR ((double) image["insert"][0] + w / 2, 113 + 116 / 2.0, 0.01);
            // Insert y plus the drawn height gives the image's top edge.
            EXPECT_NEAR ((double) image["insert"][1] + h, 431, 0.01);
            EXPECT_LE (w, 116.01);
        }
        // The named block comes first: its box and name.
        EXPECT_EQ (entitiesOf (json, "MTEXT").size(), 1);
        // The only text entity is the block's name.
        EXPECT_EQ (entitiesOf (json, "MTEXT")[0]["text"].toString(), "Speaker");
    }
}

} // namespace xsystemcomponenttest
