/*
 * Checks how the control schematic container treats its children, its editor and paste rules, and
 * its XML, then hands a loaded schematic to the logic processing driver. Logic modules are built
 * by addLogicModule through the object factory and then added to the schematic. writeSchematic
 * wraps the schematic's XML in a VELMAR root so the written text parses as one document. The
 * round-trip test writes, reads and writes again, and the driver then runs one pass over the
 * loaded copy, reporting through ReportRows. registerProjectTestKinds and
 * XloadLogicModuleDefinitions are called before any module is made.
 */
#include "containers/ProjectTestSupport.h"
#include "containers/XControlSchematicContainer.h"
#include "modules/logic/XCTLProcessingDriver.h"
#include "modules/dsp/XDSPCompilableComponent.h"
#include "support/XLogicModuleHarness.h"

namespace xcontrolschematiccontainertest
{

using namespace projecttest;

namespace
{
    // Object IDs given to the factory for the NOT module and the logic feedback module.
    constexpr VelmarObjectID C_not = 800102;
    constexpr VelmarObjectID C_logicFeedback = 800600;

    // A logic module of the schematic, made by the factory with its points and buffer numbers.
    XCTLCompilableComponent* addLogicModule (XControlSchematicContainer& schematic, VelmarObjectID id, juce::uint16 componentID,
                                             juce::int32 inputBuffer, juce::int32 outputBuffer)
    {
        // The unique_ptr owns the object until XaddChild takes it, so a failed cast below deletes
        // it on return.
        std::unique_ptr<XBaseObject> object (XBaseObject::XcreateObject (id, &schematic, nullptr));
        auto* module = dynamic_cast<XCTLCompilableComponent*> (object.get());
        EXPECT_NE (module, nullptr) << id;
        if (module == nullptr)
            return nullptr;
        module->componentID = componentID;
        module->name = "Logic <" + juce::String ((int) componentID) + "> & co";
        // Set to KALIMBRE here so the first test can see that adding the module to the schematic
        // changes it.
        module->XsetDSPType (VELMAR_DSP_TYPE_KALIMBRE);
        module->XreConstructIOPointsFromDefinition();
        module->inputBuffers[0] = inputBuffer;
        module->outputBuffers[0] = outputBuffer;
        EXPECT_TRUE (schematic.XaddChild (object.release()));
        return module;
    }

    juce::String writeSchematic (XControlSchematicContainer& schematic, const juce::File& file)
    {
        // Returns the text written to the file; the && chain stops at the first write that fails.
        return modeltest::writeToText (file, [&] (juce::FileOutputStream* out)
        {
            return XXMLUtility::XappendText (out, "<VELMAR>") && schematic.XupdateXML (out, true, false, false)
                && XXMLUtility::XappendText (out, "\n</VELMAR>\n");
        });
    }

    class ReportRows : public XCTLProcessReportListener
    {
    public:
        // Targets and texts are paired by index, so every report of a pass can be compared as one
        // StringArray of target=text rows.
        void XprocessReportHandler (const juce::StringArray& targets, const juce::StringArray& texts) override
        {
            for (int k = 0; k < targets.size(); ++k)
                rows.add (targets[k] + "=" + texts[k]);
        }
        juce::StringArray rows;
    };
}

TEST (XControlSchematicContainer, LogicModulesTakeTheNewerFamilyOthersKeepTheirType)
{
    registerProjectTestKinds();
    XloadLogicModuleDefinitions();
    auto schematic = make<XControlSchematicContainer> (130022);
    auto* logic = addLogicModule (*schematic, C_not, 1, 0, 0);
    ASSERT_NE (logic, nullptr);
    // Adding a logic module is expected to switch its DSP type from KALIMBRE to ORVANE.
    EXPECT_EQ (logic->XgetDSPType(), VELMAR_DSP_TYPE_ORVANE);

    auto dsp = std::make_unique<XDSPCompilableComponent>();
    dsp->XsetDSPType (VELMAR_DSP_TYPE_KALIMBRE);
    ASSERT_TRUE (schematic->XaddChild (dsp.get()));
    // A non-logic component keeps KALIMBRE; release is called only after XaddChild succeeded,
    // leaving the schematic to own it.
    EXPECT_EQ (dsp.release()->XgetDSPType(), VELMAR_DSP_TYPE_KALIMBRE);
    EXPECT_TRUE (schematic->modified);
    EXPECT_FALSE (schematic->XaddChild (nullptr));
}

TEST (XControlSchematicContainer, PasteBitEditorAndDeviceProjectID)
{
    registerProjectTestKinds();
    auto schematic = make<XControlSchematicContainer> (130022);
    // Paste is allowed whenever bit 256 is set, with or without other bits; bit 2 alone is
    // refused.
    EXPECT_TRUE (schematic->XallowComponentPaste (256));
    EXPECT_TRUE (schematic->XallowComponentPaste (256 | 2));
    EXPECT_FALSE (schematic->XallowComponentPaste (2));
    EXPECT_EQ (schematic->XgetAssociatedDeviceProjectID(), 0xFFFE);

    VelmarEditingPanelType kind = 0;
    juce::Array<XBaseObject*> editors;
    XObjectFactory::XregisterCreator ("XControlSchematicEditor", &createTestEditor);
    ASSERT_TRUE (schematic->XcreateObjectEditor (nullptr, kind, editors));
    EXPECT_EQ (kind, 4);
    ASSERT_EQ (editors.size(), 1);
    // Both sides go through XBaseContainer to const void*, so the subject must be the schematic's
    // container base address, not just the same object.
    EXPECT_EQ (dynamic_cast<TestEditor*> (editors[0])->subject, static_cast<const void*> (static_cast<XBaseContainer*> (schematic.get())));
    delete editors[0];

    // Without an editor class the factory makes nothing.
    XObjectFactory::XregisterCreator ("XControlSchematicEditor", nullptr);
    editors.clear();
    EXPECT_FALSE (schematic->XcreateObjectEditor (nullptr, kind, editors));
    EXPECT_TRUE (editors.isEmpty());
}

// A feedback module feeding a NOT: written, linted, read, written the same, and run by the
// logic modules' processing driver.
TEST (XControlSchematicContainer, RoundTripAndOnePassOfTheDriver)
{
    registerProjectTestKinds();
    XloadLogicModuleDefinitions();
    auto schematic = make<XControlSchematicContainer> (130022);
    // Names and titles carry &, <, > and quotes to check that the written XML escapes them.
    schematic->name = "Logic & <more>";
    schematic->title = "T \"1\"";
    schematic->maxIOBuffer = 40;
    // The NOT module reads buffer 31 and writes 32; the feedback module, added after it, writes
    // 31.
    auto* notModule = addLogicModule (*schematic, C_not, 4, 31, 32);
    auto* feedback = addLogicModule (*schematic, C_logicFeedback, 3, 0, 31);
    ASSERT_NE (notModule, nullptr);
    ASSERT_NE (feedback, nullptr);
    // After reloading, the NOT's first input point is expected to hold this link.
    ASSERT_NE (feedback->outputPoints[0]->XcreateNewOutputLink (3, 0, 4, 0), nullptr);

    const auto folder = XmakeTestFolder ("ctl");
    const auto first = writeSchematic (*schematic, folder.getChildFile ("first.xml"));
    ASSERT_TRUE (modeltest::xmllintAccepts (folder.getChildFile ("first.xml")));
    EXPECT_TRUE (first.contains ("\n<CTL_SCHEMATIC DEF_ID=\"130022\""));
    EXPECT_TRUE (first.contains (" MAX_IO_BUF=\"40\">"));
    EXPECT_TRUE (first.contains ("NAME=\"Logic &amp; &lt;more&gt;\""));
    EXPECT_TRUE (first.contains ("NAME=\"Logic &lt;4&gt; &amp; co\""));
    EXPECT_TRUE (first.contains ("DSP_TYPE=\"1\""));
    EXPECT_FALSE (first.contains ("DSP_TYPE=\"0\""));
    EXPECT_TRUE (first.contains ("\n</CTL_SCHEMATIC>"));

    auto root = juce::parseXML (first);
    ASSERT_NE (root, nullptr);
    auto loaded = make<XControlSchematicContainer> (130022);
    ASSERT_TRUE (loaded->XloadXML (root->getChildByName ("CTL_SCHEMATIC")));
    ASSERT_EQ (loaded->children.size(), 2);
    EXPECT_EQ (loaded->maxIOBuffer, 40);
    // Loading builds the children without recording undo entries.
    EXPECT_TRUE (loaded->XgetUndoEntries().empty());
    auto* loadedNot = dynamic_cast<XCTLCompilableComponent*> (loaded->XgetChildComponent (4));
    ASSERT_NE (loadedNot, nullptr);
    EXPECT_EQ (loadedNot->XgetDSPType(), VELMAR_DSP_TYPE_ORVANE);
    EXPECT_NE (loadedNot->inputPoints[0]->inputLink, nullptr);
    // Writing the loaded copy gives the same text, so the round trip loses and reorders nothing.
    EXPECT_EQ (writeSchematic (*loaded, folder.getChildFile ("second.xml")), first);

    XCTLProcessingDriver driver;
    XFakeCTLClock clock;
    ReportRows reports;
    driver.XsetClock (&clock);
    driver.XaddReportListener (&reports);
    ASSERT_TRUE (driver.XloadSchematic (*loaded));
    // With maxIOBuffer 40 the buffers run from index 0 to 40, 41 in all.
    EXPECT_EQ (driver.XgetNumBuffers(), 41);
    ASSERT_EQ (driver.XgetProcessingOrder().size(), 2);
    // The feedback module, whose buffer 31 the NOT reads, runs first even though it was added
    // after the NOT.
    EXPECT_EQ (driver.XgetProcessingOrder()[0]->componentID, 3);
    ASSERT_TRUE (driver.XstartProcessing());
    // One pass yields exactly one report row, from the NOT module, and sets its output buffer 32
    // to true.
    driver.XrunPass();
    EXPECT_EQ (reports.rows, juce::StringArray ("/CTL/NOT____C/4/9/0/0/1=1"));
    EXPECT_TRUE ((bool) driver.XgetBufferValue (32));
    driver.XunloadModules();
}

} // namespace xcontrolschematiccontainertest
