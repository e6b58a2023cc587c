#include "containers/ProjectTestSupport.h"
#include "containers/XControlSchematicContainer.h"
#include "containers/XControlLogicModule.h"
#include "modules/XDSPCompilableComponent.h"

using namespace projecttest;

namespace
{
    // A logic module as the control schematic sees one: a named component with a DSP type
    // that answers the logic-module interface.
    class TestLogicModule : public modeltest::TestNamed, public XControlLogicModule
    {
    public:
        TestLogicModule() : modeltest::TestNamed ("COMPONENT") {}
        void XsetLogicModuleDSPType (VelmarDSPType type) override { dspType = type; }

        bool XloadXMLAttribute (juce::XmlElement* element) override
        {
            dspType = (VelmarDSPType) element->getIntAttribute ("DSP_TYPE");
            return modeltest::TestNamed::XloadXMLAttribute (element);
        }
        bool XupdateXMLAttribute (juce::FileOutputStream* stream, bool second, bool third) override
        {
            return modeltest::TestNamed::XupdateXMLAttribute (stream, second, third)
                && XXMLUtility::XappendText (stream, " DSP_TYPE=\"" + juce::String ((int) dspType) + "\"");
        }

        VelmarDSPType dspType = VELMAR_DSP_TYPE_KALIMBRE;
    };

    void registerLogicModule()
    {
        registerProjectTestKinds();
        XObjectFactory::XregisterCreator ("XCTLAND____CComponent", [] (const void*) -> XBaseObject* { return new TestLogicModule(); });
    }

    juce::String writeSchematic (XControlSchematicContainer& schematic, const juce::File& file)
    {
        return modeltest::writeToText (file, [&] (juce::FileOutputStream* out)
        {
            return XXMLUtility::XappendText (out, "<VELMAR>") && schematic.XupdateXML (out, true, false, false)
                && XXMLUtility::XappendText (out, "\n</VELMAR>\n");
        });
    }
}

TEST (XControlSchematicContainer, LogicModulesTakeTheNewerFamilyOthersKeepTheirType)
{
    registerLogicModule();
    auto schematic = make<XControlSchematicContainer> (130022);
    auto logic = std::make_unique<TestLogicModule>();
    logic->dspType = VELMAR_DSP_TYPE_KALIMBRE;
    auto dsp = std::make_unique<XDSPCompilableComponent>();
    dsp->dspType = VELMAR_DSP_TYPE_KALIMBRE;
    ASSERT_TRUE (schematic->XaddChild (logic.get()));
    ASSERT_TRUE (schematic->XaddChild (dsp.get()));
    auto* logicModule = logic.release();
    auto* dspModule = dsp.release();
    EXPECT_EQ (logicModule->dspType, VELMAR_DSP_TYPE_ORVANE);
    EXPECT_EQ (dspModule->dspType, VELMAR_DSP_TYPE_KALIMBRE);
    EXPECT_TRUE (schematic->modified);
    EXPECT_FALSE (schematic->XaddChild (nullptr));
}

TEST (XControlSchematicContainer, PasteBitEditorAndDeviceProjectID)
{
    registerLogicModule();
    auto schematic = make<XControlSchematicContainer> (130022);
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
    EXPECT_EQ (dynamic_cast<TestEditor*> (editors[0])->subject, static_cast<const void*> (static_cast<XBaseContainer*> (schematic.get())));
    delete editors[0];

    // Without an editor class the factory makes nothing.
    XObjectFactory::XregisterCreator ("XControlSchematicEditor", nullptr);
    editors.clear();
    EXPECT_FALSE (schematic->XcreateObjectEditor (nullptr, kind, editors));
    EXPECT_TRUE (editors.isEmpty());
}

TEST (XControlSchematicContainer, WriteLintReadAndWriteTheSameBytes)
{
    registerLogicModule();
    auto schematic = make<XControlSchematicContainer> (130022);
    schematic->name = "Logic & <more>";
    schematic->title = "T \"1\"";
    schematic->maxIOBuffer = 12;
    for (juce::uint16 id = 1; id <= 2; ++id)
    {
        auto module = make<TestLogicModule> (C_logicModuleID, schematic.get());
        module->componentID = id;
        module->name = "and " + juce::String (id);
        ASSERT_TRUE (schematic->XaddChild (module.release()));
    }
    const auto folder = XmakeTestFolder ("ctl");
    const auto first = writeSchematic (*schematic, folder.getChildFile ("first.xml"));
    ASSERT_TRUE (modeltest::xmllintAccepts (folder.getChildFile ("first.xml")));
    EXPECT_TRUE (first.contains ("\n<CTL_SCHEMATIC DEF_ID=\"130022\""));
    EXPECT_TRUE (first.contains (" MAX_IO_BUF=\"12\">"));
    EXPECT_TRUE (first.contains ("NAME=\"Logic &amp; &lt;more&gt;\""));
    EXPECT_TRUE (first.contains ("DSP_TYPE=\"1\""));
    EXPECT_TRUE (first.contains ("\n</CTL_SCHEMATIC>"));

    auto root = juce::parseXML (first);
    ASSERT_NE (root, nullptr);
    auto loaded = make<XControlSchematicContainer> (130022);
    ASSERT_TRUE (loaded->XloadXML (root->getChildByName ("CTL_SCHEMATIC")));
    ASSERT_EQ (loaded->children.size(), 2);
    EXPECT_EQ (dynamic_cast<TestLogicModule*> (loaded->children[1])->dspType, VELMAR_DSP_TYPE_ORVANE);
    EXPECT_EQ (loaded->maxIOBuffer, 12);
    EXPECT_TRUE (loaded->undoBuffer.empty());
    EXPECT_EQ (writeSchematic (*loaded, folder.getChildFile ("second.xml")), first);
}
