/*
 * Checks the web export of controls. The support's runWebPage writes one page for the given
 * controls, records their parameters in the shared hash and returns the parsed entries. The tests
 * check the common fields of an entry, where value texts come from, and how a control without a
 * web form behaves. They also check the configuration XML, where each parameter gets one DSP line
 * listing every page it appeared on. Pages must run before XgenerateWebConfigFiles, because that
 * call consumes the hash. TearDown frees whatever is left in it.
 */
#include "controls/ControlTestSupport.h"

namespace xcontrolwebtest
{

using namespace controltest;

namespace
{
    // One hostile text from the support is written into colours, units and names, so each check
    // shows it comes back unchanged through the page and the XML.
    const juce::String C_hostile = hostileText();

    // A kind with a web form: opens the entry, lets the base write the common fields, closes it.
    class EntryControl : public XControlBaseComponent
    {
    public:
        bool XhasWebEntry() const override { return true; }
        bool XgenerateWebFiles (juce::FileOutputStream* html, juce::FileOutputStream* script, XWebControlHash& hash,
                                int& pageIndex, int& objectIndex) override
        {
            // Opens a G_objectList entry at the current object index and advances the index; the
            // base writes the common fields between the braces. A base failure returns false and
            // leaves the entry unclosed.
            XXMLUtility::XappendText (script, "G_objectList[" + juce::String (objectIndex++) + "] =\n{\n");
            if (! XControlBaseComponent::XgenerateWebFiles (html, script, hash, pageIndex, objectIndex))
                return false;
            XXMLUtility::XappendText (script, "\n};\n");
            return true;
        }
    };

    std::unique_ptr<EntryControl> entryControl()
    {
        auto control = std::make_unique<EntryControl>();
        control->objectID = 112000;
        // The object ID is set before XobjectInitialize runs; the XML fixtures load controls with
        // the same DEF_ID.
        control->XobjectInitialize();
        return control;
    }

}

class XControlWebTest : public ControlTest
{
protected:
    void TearDown() override
    {
        // The page sets recorded in the hash are freed before the base teardown runs.
        deletePageSets (hash);
        ControlTest::TearDown();
    }

    juce::var runPage (const juce::Array<XControlBaseComponent*>& controls, int pageIndex = 0)
    {
        // The page index given here is the one that later appears in the PAGE list of the
        // configuration lines.
        return runWebPage (controls, hash, pageIndex);
    }

    XWebControlHash hash;
};

TEST_F (XControlWebTest, CommonFieldsOfAnEntryWithHostileTexts)
{
    auto* gain = definitionOf (3);
    // The definition is shared by every test, so its unit is saved here and put back right after
    // the page run.
    const auto savedUnit = gain->unit;
    gain->unit = C_hostile;

    auto control = entryControl();
    control->componentColour = C_hostile;
    control->borderColour = C_hostile + "1";
    control->textColour = C_hostile + "2";
    control->maxValue = 600;
    control->stepValue = 10;
    control->nonControllable = true;
    // The entry below shows the arguments as parameter 3 on device 0x1234, module number 12 and
    // channel 2.
    auto id = ownParameter (3, 0x1234, 12, 2);
    id->moduleDefinitionName = C_testModuleName;
    ASSERT_TRUE (control->XaddDSPParameter (id.release()));
    // A device number above 32 bits checks that the entry keeps all 64 bits.
    auto second = ownParameter (1, 0xABCDEF123456ull, 13);
    control->XaddDSPParameter (second.release());

    auto result = runPage ({ control.get() });
    gain->unit = savedUnit;
    const auto entry = result["entries"][0];
    EXPECT_EQ (entry["objColor"].toString(), C_hostile);
    EXPECT_EQ (entry["borderColor"].toString(), C_hostile + "1");
    EXPECT_EQ (entry["textColor"].toString(), C_hostile + "2");
    EXPECT_EQ ((int) entry["numParam"], 2);
    EXPECT_EQ ((juce::int64) entry["device"][0], (juce::int64) 0x1234);
    EXPECT_EQ ((juce::int64) entry["device"][1], (juce::int64) 0xABCDEF123456ll);
    EXPECT_EQ (entry["modName"][0].toString(), C_testModuleName);
    EXPECT_EQ ((int) entry["modNum"][0], 12);
    EXPECT_EQ ((int) entry["modNum"][1], 13);
    EXPECT_EQ ((int) entry["channel"][0], 2);
    EXPECT_EQ ((int) entry["param"][1], 1);
    // max, min and step come from the parameter definition. uimax 600 and uistep 10 come from the
    // control's own settings; uimin falls back to the definition's -1200 because the control's min
    // is unset.
    EXPECT_EQ ((int) entry["max"], 1200);
    EXPECT_EQ ((int) entry["min"], -1200);
    EXPECT_EQ ((int) entry["step"], 1);
    EXPECT_FALSE (entry.hasProperty ("mapStr"));
    EXPECT_TRUE ((bool) entry["nonControl"]);
    EXPECT_EQ ((int) entry["uimax"], 600);
    EXPECT_EQ ((int) entry["uimin"], -1200);
    EXPECT_EQ ((int) entry["uistep"], 10);
    EXPECT_EQ (entry["unit"].toString(), C_hostile);
    EXPECT_TRUE ((bool) entry["showunit"]);
    EXPECT_EQ ((int) entry["precision"], 1);
}

TEST_F (XControlWebTest, ValueTextsComeFromTheDynamicNamesOrTheDefinition)
{
    auto named = entryControl();
    named->hasDynamicNames = true;
    // Dynamic names replace the definition's texts: the entry has exactly these two, and mapStr is
    // set.
    named->dynamicDisplayNames.addArray ({ C_hostile, "second" });
    ASSERT_TRUE (named->XaddDSPParameter (ownParameter (2).release()));
    auto plain = entryControl();
    plain->XaddDSPParameter (ownParameter (2).release());
    auto emptyRange = entryControl();
    emptyRange->hasDynamicNames = true;
    emptyRange->dynamicDisplayNames.add ("never");
    // With max -1 the single dynamic name is not used; the entry lists the definition's four texts
    // instead.
    emptyRange->maxValue = -1;
    emptyRange->XaddDSPParameter (ownParameter (2).release());
    // A control with no binding at all.
    auto bare = entryControl();

    auto result = runPage ({ named.get(), plain.get(), emptyRange.get(), bare.get() });
    const auto& entries = result["entries"];
    EXPECT_TRUE ((bool) entries[0]["mapStr"]);
    ASSERT_EQ (entries[0]["str"].size(), 2);
    EXPECT_EQ (entries[0]["str"][0].toString(), C_hostile);
    ASSERT_EQ (entries[1]["str"].size(), 4);
    EXPECT_EQ (entries[1]["str"][3].toString(), "High");
    EXPECT_EQ (entries[2]["str"].size(), 4);
    // Without bindings and definition: the unset range as it stands.
    EXPECT_EQ ((int) entries[3]["numParam"], 0);
    EXPECT_FALSE (entries[3].hasProperty ("device"));
    // These are the unset max and min, written as they stand because no definition narrows them.
    EXPECT_EQ ((juce::int64) entries[3]["uimax"], 2147483647);
    EXPECT_EQ ((juce::int64) entries[3]["uimin"], -2147483647);
    EXPECT_EQ (entries[3]["unit"].toString(), "");
    EXPECT_EQ ((int) entries[3]["precision"], 0);
}

TEST_F (XControlWebTest, AControlWithoutAWebFormWritesNoLooseLinesButListsItsParameters)
{
    auto plain = makeControl();
    plain->XaddDSPParameter (ownParameter (1).release());
    juce::TemporaryFile page (".html"), script (".js");
    {
        juce::FileOutputStream html (page.getFile()), list (script.getFile());
        // The page index is arbitrary here. objectIndex shows whether an entry was opened.
        int pageIndex = 4, objectIndex = 0;
        EXPECT_TRUE (plain->XgenerateWebFiles (&html, &list, hash, pageIndex, objectIndex));
        // A control without a web form opens no entry, yet its parameter is still recorded in the
        // hash.
        EXPECT_EQ (objectIndex, 0);
        // Refused without streams: nothing recorded.
        EXPECT_FALSE (plain->XgenerateWebFiles (nullptr, &list, hash, pageIndex, objectIndex));
    }
    EXPECT_EQ (script.getFile().getSize(), 0);
    EXPECT_EQ (hash.size(), 1);
    // The null-stream message is logged under the name XSizableComponent.
    EXPECT_TRUE (log->lines().contains ("XSizableComponent::XgenerateWebFiles: null file stream! Abort!"));
}

TEST_F (XControlWebTest, EachParameterGetsOneConfigLineWithItsPages)
{
    // All three controls bind parameter 1 of device 4660 (0x1234) with the hostile module name and
    // module type 3; c also binds parameter 3.
    auto a = entryControl(), b = entryControl(), c = entryControl();
    for (auto* control : { a.get(), b.get(), c.get() })
    {
        auto id = ownParameter (1, 4660);
        id->moduleDefinitionName = C_hostile;
        id->description.moduleType = 3;
        control->XaddDSPParameter (id.release());
    }
    c->XaddDSPParameter (ownParameter (3, 4660).release());
    // a and b go on page 0 and c on page 2. The shared parameter is one hash key across both
    // pages, so only two keys remain.
    runPage ({ a.get(), b.get() }, 0);
    runPage ({ c.get() }, 2);
    EXPECT_EQ (hash.size(), 2);

    juce::TemporaryFile conf (".conf");
    {
        juce::FileOutputStream out (conf.getFile());
        // The header and footer are written by hand, so the file is a complete document that
        // xmllint can check.
        XXMLUtility::XappendText (&out, "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<VELMAR>\n<DSP_DATA>\n");
        for (auto* control : { a.get(), b.get(), c.get() })
            EXPECT_TRUE (control->XgenerateWebConfigFiles (&out, hash));
        XXMLUtility::XappendText (&out, "</DSP_DATA>\n</VELMAR>\n");
    }
    EXPECT_TRUE (modeltest::xmllintAccepts (conf.getFile()));
    EXPECT_EQ (hash.size(), 0);
    const auto lines = juce::StringArray::fromLines (conf.getFile().loadFileAsString());
    // DEV is the device number as 12 zero-padded hex digits. NAME is escaped for XML with newlines
    // as &#10;, so a parser gives the text back exactly. PAGE lists both pages the shared
    // parameter appeared on.
    EXPECT_EQ (lines[3], "<DSP DEV=\"0x000000001234\" NAME=\"" + XXMLUtility::XconvertTextForXML (C_hostile).replace ("\n", "&#10;")
                             + "\" MT=\"3\" MOD=\"7\" CH=\"0\" AUX=\"0\" PARAM=\"1\" PAGE=\"0, 2\" ></DSP>");
    // Parameter 3 was added without a module name override, so its line carries the module name
    // ownParameter gives it.
    EXPECT_TRUE (lines[4].startsWith ("<DSP DEV=\"0x000000001234\" NAME=\"CTLTST_0\""));
    EXPECT_TRUE (lines[4].endsWith ("PARAM=\"3\" PAGE=\"2\" ></DSP>"));
    EXPECT_EQ (lines[5], "</DSP_DATA>");

    // The parsed configuration gives the name back.
    auto root = juce::XmlDocument::parse (conf.getFile());
    ASSERT_NE (root, nullptr);
    const auto name = root->getChildByName ("DSP_DATA")->getChildElement (0)->getStringAttribute ("NAME");
    // Parsing undoes the escaping, and the name comes back equal to the hostile text.
    EXPECT_EQ (name, C_hostile);
}

} // namespace xcontrolwebtest
