/*
 * Tests the system input and output module components. It covers which system I/O type and
 * direction each object kind takes, which property slots each DSP family shows, the label checks
 * on the Dante output module, passing point label changes on to the parent, editing attributes
 * written as XML, DXF drawing of the active physical points, and cloning. LabelRecordingSchematic
 * overrides the parent's label-change hook and records each forwarded change as one line of text,
 * so the tests can compare what a module passes upward.
 */
#include "modules/ModuleTestSupport.h"
#include "export/XDxfDocWriter.h"

namespace xdspiomoduletest
{

using namespace moduletest;

namespace
{
    // A parent that records the label changes its modules pass on.
    class LabelRecordingSchematic : public TestSchematic
    {
    public:
        // Builds one line per forwarded change: the propagate flag as "p" or "-", the point's
        // type, direction and number, "pos" or "idx" for how the point is addressed, then the
        // label. It returns true, so the module sees the change as accepted.
        bool XtriggerConnectivityComponentLabelChange (bool propagate, XComponent* point, XComponent*, bool byPosition,
                                                       juce::String& label) override
        {
            auto* io = dynamic_cast<XIO*> (point);
            changes.add (juce::String (propagate ? "p" : "-") + " type " + juce::String (io->pointType) + " dir "
                         + juce::String (io->ioBehavior) + " nu " + juce::String (io->pointNumber)
                         + (byPosition ? " pos " : " idx ") + label);
            return true;
        }
        juce::StringArray changes;
    };
}

class XDSPIOModuleTest : public ModuleTest {};

TEST_F (XDSPIOModuleTest, KindsAndTheirSystemTypes)
{
    // Each row pairs an object kind with its expected system I/O type and with whether it is a
    // source. The kind's number is also used as the module's component ID.
    const struct { VelmarObjectID id; int type; bool input; } kinds[] = {
        { 3, 4, true }, { 4, 4, false }, { 116, 4, true }, { 117, 4, false }, { 63, 2, true }, { 64, 2, false },
        { 73, 5, true }, { 119, 5, false }, { 121, 5, false }, { 122, 8, true }, { 123, 8, false } };
    for (const auto& k : kinds)
    {
        SCOPED_TRACE (k.id);
        auto* module = make<XDSPIOModuleComponent> (k.id, (juce::uint16) k.id);
        ASSERT_NE (module, nullptr);
        EXPECT_EQ (module->systemIOType, k.type);
        EXPECT_EQ (module->XisSource(), k.input);
        // Every IO kind refuses delete and copy, uses GUI object 500001 and starts with no
        // physical input connection.
        EXPECT_FALSE (module->XallowDelete());
        EXPECT_FALSE (module->XallowCopy());
        EXPECT_EQ (module->guiObjectID, 500001);
        EXPECT_EQ (module->XgetPhysicalInputConnection(), 0);
    }
    // The CPU action-trigger module uses GUI object 500000, unlike the IO modules.
    auto* cpu = make<XDSPActionTriggerCompilableComponent> (C_orvaneCpu, 1);
    EXPECT_EQ (cpu->guiObjectID, 500000);
}

TEST_F (XDSPIOModuleTest, OlderFamilyHidesThePointCountChoice)
{
    for (auto type : { VELMAR_DSP_TYPE_KALIMBRE, VELMAR_DSP_TYPE_ORVANE })
    {
        // Each family gets its own component ID because both modules stay in the same schematic.
        auto* module = make<XDSPIOModuleComponent> (C_audioIn, type == VELMAR_DSP_TYPE_ORVANE ? 2 : 1, type);
        XPropertyDataList list;
        module->XloadPropertyAttributes (list, true, true);
        // Slots 10 and 11 are shown, and slot 10 is given options, only on the newer family.
        EXPECT_EQ (list.slots[10].present, type == VELMAR_DSP_TYPE_ORVANE);
        EXPECT_EQ (list.slots[10].optionsSet, type == VELMAR_DSP_TYPE_ORVANE);
        EXPECT_EQ (list.slots[11].present, type == VELMAR_DSP_TYPE_ORVANE);
    }
}

TEST_F (XDSPIOModuleTest, DanteOutputLabelsStayNonEmptyAndDistinct)
{
    // The module has three input points. Point 0 is labelled "Left", and point 1 has an empty
    // label with base label "Centre".
    auto* output = make<XDSPIOModuleComponent> (C_danteOut, 1, VELMAR_DSP_TYPE_KALIMBRE, 3);
    ASSERT_EQ (output->inputPoints.size(), 3);
    output->inputPoints[0]->label = "Left";
    output->inputPoints[1]->label = "";
    output->inputPoints[1]->baseLabel = "Centre";

    // "Centre" counts as a duplicate, so a point with an empty label is compared by its base
    // label. The last row accepts point 0's own label "Left", so a point is not compared with
    // itself.
    const struct { int point; const char* label; bool accepted; const char* refusal; } cases[] = {
        { 2, "", false, "Dante Output label cannot be empty! Please retry!" },
        { 2, "Left", false, "Detected duplicate label name for Dante output channels :Left" },
        { 2, "Centre", false, "Detected duplicate label name for Dante output channels :Centre" },
        { 2, "Right", true, "" },
        { 0, "Left", true, "" },   // its own label
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        juce::String label (c.label), refusal;
        EXPECT_EQ (output->XtriggerConnectivityComponentCheckLabelName (false, output->inputPoints[c.point],
                                                                         output->inputPoints[c.point], label, refusal), c.accepted);
        EXPECT_TEXT (refusal, c.refusal);
    }

    // Not on the Dante input module, nor on an audio output module.
    for (auto id : { C_danteIn, C_audioOut })
    {
        // Dante input (whose labelled points are outputs) and audio output accept even an empty
        // label, so the check applies to the Dante output module only.
        auto* other = make<XDSPIOModuleComponent> (id, (juce::uint16) (10 + id), VELMAR_DSP_TYPE_KALIMBRE, 2);
        auto& points = id == C_danteIn ? other->outputPoints : other->inputPoints;
        juce::String empty, refusal;
        EXPECT_TRUE (other->XtriggerConnectivityComponentCheckLabelName (false, points[0], points[0], empty, refusal));
    }
}

TEST_F (XDSPIOModuleTest, LabelsArePassedOnToTheDevicesPoints)
{
    LabelRecordingSchematic parent;
    parent.objectID = VELMAR_NO_OBJECT_ID;
    parent.XobjectInitialize();
    std::unique_ptr<XDSPIOModuleComponent> input (dynamic_cast<XDSPIOModuleComponent*> (XBaseObject::XcreateObject (C_audioIn, &parent, nullptr)));
    // Four input groups rebuild the points. The point number is then set by hand so that it
    // appears in the recorded line.
    input->numInputGroups = 4;
    input->XreConstructIOPointsFromDefinition();
    input->outputPoints[2]->pointNumber = 2;

    juce::String label ("Mic 3");
    EXPECT_TRUE (input->XtriggerConnectivityComponentPostLabelChangeProcessing (true, input->outputPoints[2], nullptr, label));
    // The call asked to propagate, yet the forwarded line has "-", is addressed by position, and
    // gives the point type 4 and direction 0.
    EXPECT_LIST (parent.changes, juce::StringArray ("- type 4 dir 0 nu 2 pos Mic 3"));
    // The module's own point is unchanged.
    EXPECT_EQ (input->outputPoints[2]->pointType, 0);
    EXPECT_EQ (input->outputPoints[2]->ioBehavior, VELMAR_IO_OUTPUT);

    // A point of another object causes nothing.
    XIO stranger;
    // A point that does not belong to the module still returns true but forwards nothing.
    EXPECT_TRUE (input->XtriggerConnectivityComponentPostLabelChangeProcessing (true, &stranger, nullptr, label));
    EXPECT_EQ (parent.changes.size(), 1);
    parent.children.clear();
}

TEST_F (XDSPIOModuleTest, EditingAttributesWriteOnlyChangedGraphSettings)
{
    auto* module = make (C_peq, 1);
    auto* attributes = dynamic_cast<XDSPComponentEditingAttributes*> (module->XcreateEditingAttributes());
    ASSERT_NE (attributes, nullptr);
    // A second create call returns the existing object instead of building a new one.
    EXPECT_EQ (module->XcreateEditingAttributes(), attributes);
    EXPECT_EQ (attributes->objectID, 231002);
    EXPECT_EQ (attributes->graphMaximum, 40.0);
    EXPECT_EQ (attributes->graphMinimum, -40.0);

    auto write = [&]
    {
        return writeToText (file ("e.xml"), [&] (juce::FileOutputStream* s) { return attributes->XupdateXML (s, true, false, false); });
    };
    // With all settings at their defaults, only DEF_ID is written.
    EXPECT_TEXT (write(), "\n<EDIT_ATTR DEF_ID=\"231002\">\n</EDIT_ATTR>");
    attributes->graphMinimum = -40.5;
    attributes->showPhase = 1;
    // Only the two changed settings are written, each under its own attribute name, in this order.
    EXPECT_TEXT (write(), "\n<EDIT_ATTR DEF_ID=\"231002\" GARPH_MIN=\"-40.5\" GRAPH_SHOW_PHASE=\"1\">\n</EDIT_ATTR>");

    auto element = juce::XmlDocument::parse ("<EDIT_ATTR DEF_ID=\"231002\"/>");
    XDSPComponentEditingAttributes fresh;
    fresh.graphMaximum = 1;
    // Loading an element without graph attributes resets the range to -40 and 40 and magnitude to
    // 0, overriding the maximum of 1 set before.
    ASSERT_TRUE (fresh.XloadXMLAttribute (element.get()));
    EXPECT_EQ (fresh.graphMaximum, 40.0);
    EXPECT_EQ (fresh.graphMinimum, -40.0);
    EXPECT_EQ (fresh.showMagnitude, 0);
}

TEST_F (XDSPIOModuleTest, DxfMarksTheActivePhysicalPoints)
{
    auto* module = make<XDSPIOModuleComponent> (C_audioOut, 1, VELMAR_DSP_TYPE_KALIMBRE, 4);
    auto draw = [&]
    {
        return writeToText (file ("io.dxf"), [&] (juce::FileOutputStream* s)
        {
            // The drawing starts at origin (0,1000) with DXF handle 1.
            juce::Point<int> origin (0, 1000), size (0, 0);
            juce::uint32 handle = 1;
            return module->XprintDXFAttribute (s, &origin, &size, handle, 0);
        });
    };
    const auto none = draw();
    EXPECT_FALSE (none.contains ("Active"));
    // With no physical connection, every point keeps label colour 0xFFFFFFFF and nothing is marked
    // active.
    for (auto* point : module->inputPoints)
        EXPECT_EQ (point->labelColour, 0xFFFFFFFFu);

    // Connection 2 marks the first two points: the "Active" text, a HATCH entity and a changed
    // label colour. Point 2 keeps the old colour, so the value counts active points from the
    // start.
    module->XsetPhysicalInputConnection (2);
    const auto some = draw();
    EXPECT_TRUE (some.contains ("\\U+0041\\U+0063\\U+0074\\U+0069\\U+0076\\U+0065"));   // "Active"
    EXPECT_TRUE (some.contains ("HATCH"));
    EXPECT_EQ (module->inputPoints[0]->labelColour, 0xFF00EE33u);
    EXPECT_EQ (module->inputPoints[1]->labelColour, 0xFF00EE33u);
    EXPECT_EQ (module->inputPoints[2]->labelColour, 0xFFFFFFFFu);
}

TEST_F (XDSPIOModuleTest, CloneCopiesCountsButNotTheSystemType)
{
    auto* source = make<XDSPIOModuleComponent> (C_audioIn, 1, VELMAR_DSP_TYPE_KALIMBRE, 2);
    source->XsetPhysicalOutputConnection (2);
    auto* target = make<XDSPIOModuleComponent> (C_danteIn, 2, VELMAR_DSP_TYPE_KALIMBRE, 2);
    source->XobjectClone (target, true);
    // The physical output connection is copied, but the Dante input target keeps its own system
    // type 2.
    EXPECT_EQ (target->XgetPhysicalOutputConnection(), 2);
    EXPECT_EQ (target->systemIOType, 2);

    auto* plain = make (C_gain, 3);
    // Cloning into a non-IO module logs an invalid object type.
    source->XobjectClone (plain, true);
    EXPECT_TRUE (logLines().contains ("XDSPIOModuleComponent::XobjectClone: Invalid object type!"));
}

} // namespace xdspiomoduletest
