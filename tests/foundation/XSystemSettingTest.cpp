/*
 * Checks the application start-up and the Settings.xml handling of XSystemSetting.
 * XinitializeApplication makes the data folder under the home's .config and reads the settings
 * file there, XsaveSystemXML writes the singleton's fields back, and
 * XloadSystemSettingXMLAttribute maps one SYSTEM_SETTINGS element onto those fields. All tests
 * share the one C_Singleton, so the fixture resets the foundation state before each test and drops
 * the look and feel after it. Round-trip tests reset again between saving and starting afresh, and
 * table tests reset before every row.
 */
#include <gtest/gtest.h>
#include <thread>
#include "support/FoundationTestSupport.h"
#include "support/TestEnvironment.h"
#include "foundation/XXMLUtility.h"
#include "localisation/XTextTables.h"

namespace xsystemsettingtest
{

namespace
{
    juce::File dataFolderFor (const juce::String& applicationFolderName)
    {
        // The folder the start-up is expected to use for an application folder name; the home here
        // is the test environment's, as the first test checks.
        return juce::File::getSpecialLocation (juce::File::userHomeDirectory)
            .getChildFile (".config").getChildFile (applicationFolderName);
    }

    juce::File settingsFileOf (const juce::String& applicationFolderName)
    {
        return dataFolderFor (applicationFolderName).getChildFile ("Settings.xml");
    }

    // Writes the file, then runs the start-up on that data folder.
    void startUpWithSettingsFile (const juce::String& applicationFolderName, const juce::String& content)
    {
        // The folder is made first so the file can be written before any start-up has run.
        dataFolderFor (applicationFolderName).createDirectory();
        ASSERT_TRUE (settingsFileOf (applicationFolderName).replaceWithText (content));
        XSystemSetting::XinitializeApplication (applicationFolderName.toRawUTF8(), "Title", true, false);
    }

    juce::String settingsFileWithElement (const juce::String& attributes)
    {
        // Same header and layout as a saved file; the attributes text follows the tag name
        // directly, so it must start with a blank.
        return "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<VELMAR>\n"
               "  <VELMAR_HEADER XML_TYPE=\"4\"></VELMAR_HEADER>\n<SYSTEM_SETTINGS" + attributes
               + ">\n</SYSTEM_SETTINGS>\n</VELMAR>";
    }

    juce::StringArray temporaryFilesIn (const juce::File& folder)
    {
        juce::StringArray names;
        // Files and folders alike, top level only, whose names start with temp_.
        for (const auto& f : folder.findChildFiles (juce::File::findFilesAndDirectories, false, "temp_*"))
            names.add (f.getFileName());
        return names;
    }
}

class XSystemSettingTest : public ::testing::Test
{
protected:
    // Every test starts from the singleton's defaults.
    void SetUp() override { XresetFoundationState(); }
    // Drops any look and feel so none outlives the test.
    void TearDown() override { XSystemSetting::C_Singleton.lookAndFeel.reset(); }
};

TEST_F (XSystemSettingTest, StartUpCreatesDataFolderAndSubFoldersUnderHomeAndKeepsDefaults)
{
    // No settings file exists yet, so every field below keeps its start-up default.
    XSystemSetting::XinitializeApplication ("StarharborControl", "Starharbor Control", true, false);
    const auto& s = XSystemSetting::C_Singleton;

    const auto folder = dataFolderFor ("StarharborControl");
    EXPECT_TRUE (folder.isAChildOf (XTestEnvironment::home()));
    EXPECT_EQ (s.dataFolder, folder.getFullPathName());
    EXPECT_FALSE (s.dataFolder.endsWith ("/"));
    EXPECT_EQ (s.fileRequestFolder, s.dataFolder);
    EXPECT_TRUE (folder.isDirectory());
    EXPECT_TRUE (folder.getChildFile ("FirmwareCache").isDirectory());
    EXPECT_TRUE (folder.getChildFile ("DSPDesignTemplate").isDirectory());
    // With no file present the start-up writes none.
    EXPECT_FALSE (folder.getChildFile ("Settings.xml").exists());

    EXPECT_EQ (s.applicationFolderName, "StarharborControl");
    EXPECT_EQ (s.applicationTitle, "Starharbor Control");
    EXPECT_TRUE (s.webBrowserEnabled);
    EXPECT_FALSE (s.nativeControlStringEnabled);
    EXPECT_EQ (s.language, 0);
    EXPECT_EQ (s.region, 1);
    EXPECT_EQ (s.offlineTorance, 3);
    EXPECT_EQ (s.dsp3rdPartyPeriodicRead, 5);
    EXPECT_TRUE (s.fullParamRead);
    EXPECT_TRUE (s.displayStartup);
    EXPECT_FALSE (s.logToFile);
    EXPECT_EQ (s.softwareVersion, "4_0_0");
    // The foundation builds no GUI object: the application makes the look and feel.
    EXPECT_EQ (s.lookAndFeel, nullptr);
    // The default language 0 also reaches the label text table.
    EXPECT_EQ (XLabelText::C_CurrentLanguage, 0u);
}

TEST_F (XSystemSettingTest, AFileWhereTheDataFolderBelongsIsLeftUnchanged)
{
    const auto blocker = dataFolderFor ("Blocked");
    blocker.getParentDirectory().createDirectory();
    // A plain file sits where the data folder would go.
    ASSERT_TRUE (blocker.replaceWithText ("not a folder"));

    XSystemSetting::XinitializeApplication ("Blocked", "Blocked", true, false);

    // Start-up neither deletes nor overwrites that file, and defaults still apply.
    EXPECT_TRUE (blocker.existsAsFile());
    EXPECT_EQ (blocker.loadFileAsString(), "not a folder");
    EXPECT_EQ (XSystemSetting::C_Singleton.region, 1);
}

TEST_F (XSystemSettingTest, SaveGivesWellFormedFileWithHeaderAndReloadGivesSameSettings)
{
    XSystemSetting::XinitializeApplication ("RoundTrip", "Round Trip", true, false);
    auto& s = XSystemSetting::C_Singleton;

    // The fonts installed on the host decide which font name index 2 can store.
    const auto hostFonts = XLookAndFeel::XlistHostFontFamilies (juce::Font::findAllTypefaceNames());
    s.language = 2;
    s.region = 6;
    s.superUser = true;
    s.displayStartup = false;
    s.skipDante = true;
    s.logToFile = true;
    s.logDSPDebug = true;
    s.lastUsedIP = "10.0.0.5";
    // The values here exercise escaping (angle brackets, ampersands, quotes, non-ASCII), negative
    // and zero numbers, and booleans flipped from their defaults.
    s.lastUsedMAC = "00:11:22:<33>:44:55";
    s.lastControlWidth = 1024;
    s.lastControlHeight = -600;
    s.consoleEditingSimplifyCount = 12;
    s.offlineTorance = 6;
    s.fullParamRead = false;
    s.dspPeriodicRead = -4;
    s.dsp3rdPartyPeriodicRead = 0;
    s.selectedFont[2] = hostFonts.isEmpty() ? juce::String() : hostFonts[0];
    s.fontSize[2] = 3;
    s.selectedFont[5] = "Font & \"Quoted\" 'Name'";
    s.fontSize[5] = 7;
    s.advanceProperty = true;
    s.systemKalimbreBrandTree = "(Brand->A & B)";
    s.systemKalimbreTypeTree = "(Type->\"X\")";
    s.dspTree = "(DSP-><Mixer>)";
    s.ctlTree = "(CTL->'Logic')";
    s.controlTree = juce::String::fromUTF8 ("(Control->Ü&Ö)");

    XSystemSetting::XsaveSystemXML();

    const auto file = settingsFileOf ("RoundTrip");
    ASSERT_TRUE (file.existsAsFile());
    // The save leaves no temporary file beside the target.
    EXPECT_TRUE (temporaryFilesIn (file.getParentDirectory()).isEmpty());

    juce::String lintOutput;
    // Needs xmllint on the path; a non-zero exit code fails the test and prints the tool's output.
    EXPECT_EQ (XrunCommand ({ "xmllint", "--noout", file.getFullPathName() }, &lintOutput), 0) << lintOutput;

    juce::String app, version;
    VelmarOemID oem = VELMAR_OEM_0;
    // The header read back gives XML type 4, the app name, the version and OEM 1.
    EXPECT_EQ (XXMLUtility::XretrieverVelmarXMLType (file, app, version, oem), 4);
    EXPECT_EQ (app, "OrvaneConsole");
    EXPECT_EQ (version, "4_0_0");
    EXPECT_EQ (oem, VELMAR_OEM_1);

    // Start afresh and read the file back through the start-up.
    XresetFoundationState();
    XSystemSetting::XinitializeApplication ("RoundTrip", "Round Trip", true, false);

    EXPECT_EQ (s.language, 2);
    EXPECT_EQ (s.region, 6);
    EXPECT_TRUE (s.superUser);
    EXPECT_FALSE (s.displayStartup);
    EXPECT_TRUE (s.skipDante);
    EXPECT_TRUE (s.logToFile);
    EXPECT_TRUE (s.logDSPDebug);
    EXPECT_EQ (s.lastUsedIP, "10.0.0.5");
    EXPECT_EQ (s.lastUsedMAC, "00:11:22:<33>:44:55");
    EXPECT_EQ (s.lastControlWidth, 1024);
    EXPECT_EQ (s.lastControlHeight, -600);
    EXPECT_EQ (s.consoleEditingSimplifyCount, 12);
    EXPECT_EQ (s.offlineTorance, 6);
    EXPECT_FALSE (s.fullParamRead);
    EXPECT_EQ (s.dspPeriodicRead, -4);
    EXPECT_EQ (s.dsp3rdPartyPeriodicRead, 0);
    EXPECT_EQ (s.selectedFont[2], hostFonts.isEmpty() ? juce::String() : hostFonts[0]);
    // With no host font the stored name is empty, so the size is not saved and reads back as the
    // default 1.
    EXPECT_EQ (s.fontSize[2], hostFonts.isEmpty() ? 1 : 3);
    EXPECT_EQ (s.selectedFont[5], "Font & \"Quoted\" 'Name'");
    EXPECT_EQ (s.fontSize[5], 7);
    EXPECT_TRUE (s.advanceProperty);
    EXPECT_EQ (s.systemKalimbreBrandTree, "(Brand->A & B)");
    EXPECT_EQ (s.systemKalimbreTypeTree, "(Type->\"X\")");
    EXPECT_EQ (s.dspTree, "(DSP-><Mixer>)");
    EXPECT_EQ (s.ctlTree, "(CTL->'Logic')");
    EXPECT_EQ (s.controlTree, juce::String::fromUTF8 ("(Control->Ü&Ö)"));
    // The loaded language 2 is pushed into all three text tables.
    EXPECT_EQ (XLabelText::C_CurrentLanguage, 2u);
    EXPECT_EQ (XLiteral::C_CurrentLanguage, 2u);
    EXPECT_EQ (XTooltips::C_CurrentLanguage, 2u);
}

TEST_F (XSystemSettingTest, SavedFileHasTheAttributesInOrderUnderTheirConditions)
{
    auto& s = XSystemSetting::C_Singleton;
    // No start-up here: the folder is set directly and every other field stays at its reset
    // default.
    s.dataFolder = XmakeTestFolder ("order").getFullPathName();
    s.language = 1;
    s.superUser = true;
    s.lastUsedIP = "10.0.0.5";
    s.lastControlWidth = 0;
    s.lastControlHeight = 480;
    s.selectedFont[2] = "DejaVu Sans";
    s.fontSize[2] = 4;
    s.fontSize[3] = 5;   // no font name: neither key written
    s.advanceProperty = true;
    s.systemKalimbreBrandTree = "b";
    s.systemKalimbreTypeTree = "t";
    s.dspTree = "(A->B)";
    s.controlTree = "x";
    s.ctlTree = "y";

    XSystemSetting::XsaveSystemXML();

    // The whole file must match: a fixed attribute order, booleans written only when true (no
    // SKIP_DANTE, LOG_TO_FILE or LOG_DSP_DEBUG), no attribute for a width of 0 while the height
    // 480 is written, LAST_USED_MAC written even when empty, font keys only with a name, and "->"
    // escaped as "-&gt;".
    const juce::String expected =
        "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n"
        "<VELMAR>\n"
        "  <VELMAR_HEADER XML_TYPE=\"4\" XML_CONSOLE_APP=\"OrvaneConsole\" XML_APP_VERSION=\"4_0_0\" XML_OEM_ID=\"1\"></VELMAR_HEADER>\n"
        "<SYSTEM_SETTINGS LANGUAGE=\"1\" REGION=\"1\" SUPER_USER=\"TRUE\" DISPLAY_STARTUP=\"TRUE\""
        " LAST_USED_IP=\"10.0.0.5\" LAST_USED_MAC=\"\" LAST_CONTROL_HEIGTH=\"480\" CONSOLE_EDITING_SIMPLIFY_COUNT=\"0\""
        " OFFLINE_TORANCE=\"3\" FULL_PARAM_READ=\"TRUE\" DSP_PERIODIC_READ=\"0\" DSP_3RD_PARTY_PERIODIC_READ=\"5\""
        " SELECTED_FONT_2=\"DejaVu Sans\" FONT_SIZE_2=\"4\" ADVANCE_PROPERTY=\"TRUE\""
        " SYSTEM_KALIMBRE_BRAND_TREE=\"b\" SYSTEM_KALIMBRE_TYPE_TREE=\"t\" DSP_TREE=\"(A-&gt;B)\""
        " CONTROL_TREE=\"x\" CTL_TREE=\"y\">\n"
        "</SYSTEM_SETTINGS>\n"
        "</VELMAR>";
    EXPECT_EQ (juce::File (s.dataFolder).getChildFile ("Settings.xml").loadFileAsString(), expected);
}

TEST_F (XSystemSettingTest, AllBooleansOffWritesNoBooleanKeyAndReadsBackOff)
{
    auto& s = XSystemSetting::C_Singleton;
    // The other booleans already default to off, so turning these two off leaves all seven false.
    XSystemSetting::XinitializeApplication ("BooleansOff", "T", true, false);
    s.displayStartup = false;
    s.fullParamRead = false;
    XSystemSetting::XsaveSystemXML();

    const auto text = settingsFileOf ("BooleansOff").loadFileAsString();
    // No key is written for a false boolean.
    for (auto key : { "SUPER_USER", "DISPLAY_STARTUP", "SKIP_DANTE", "LOG_TO_FILE", "LOG_DSP_DEBUG",
                      "FULL_PARAM_READ", "ADVANCE_PROPERTY" })
        EXPECT_FALSE (text.contains (key)) << key;

    XresetFoundationState();
    XSystemSetting::XinitializeApplication ("BooleansOff", "T", true, false);
    // A file whose settings element has no boolean key reads both as false, even though their
    // start-up defaults are true.
    EXPECT_FALSE (s.displayStartup);
    EXPECT_FALSE (s.fullParamRead);
}

// The element reader: every keyed setting is assigned, missing attributes take their fallbacks,
// integers are read like atoi, booleans only from "TRUE", and language and region stay inside
// their tables.
TEST_F (XSystemSettingTest, ElementReaderTableOfBadAndEdgeInputs)
{
    struct Expect
    {
        // These defaults are the values a missing attribute yields; region ends at 0 when absent
        // but at 1 when out of range.
        int language = 0, region = 0, offline = 3, thirdParty = 5, periodic = 0, fontSize2 = 1;
        bool displayStartup = false, fullParamRead = false, logToFile = false;
        juce::String dspTree, lastUsedIP;
    };
    struct Case { const char* name; juce::String attributes; Expect expect; };

    // Builds an Expect from the fallbacks and applies one row's changes.
    auto with = [] (std::function<void (Expect&)> change) { Expect e; change (e); return e; };

    // Out-of-range and overflowing languages end at 0, out-of-range regions at 1; "true" and "
    // TRUE" both read false; lower-case attribute names are ignored.
    const Case cases[] =
    {
        { "empty element gives fallbacks", "", {} },
        { "only language", " LANGUAGE=\"3\"", with ([] (Expect& e) { e.language = 3; }) },
        { "language with trailing letters", " LANGUAGE=\"2x\"", with ([] (Expect& e) { e.language = 2; }) },
        { "language with leading blank and sign", " LANGUAGE=\" +4\"", with ([] (Expect& e) { e.language = 4; }) },
        { "language above the table", " LANGUAGE=\"7\"", {} },
        { "negative language", " LANGUAGE=\"-1\"", {} },
        { "language overflowing int", " LANGUAGE=\"99999999999999\"", {} },
        { "language without digits", " LANGUAGE=\"abc\"", {} },
        { "last region", " REGION=\"7\"", with ([] (Expect& e) { e.region = 7; }) },
        { "region above the table", " REGION=\"8\"", with ([] (Expect& e) { e.region = 1; }) },
        { "negative region", " REGION=\"-2\"", with ([] (Expect& e) { e.region = 1; }) },
        { "booleans only from TRUE", " LOG_TO_FILE=\"true\" DISPLAY_STARTUP=\" TRUE\" FULL_PARAM_READ=\"TRUE\"",
          with ([] (Expect& e) { e.fullParamRead = true; }) },
        { "boolean TRUE", " LOG_TO_FILE=\"TRUE\" DISPLAY_STARTUP=\"TRUE\"",
          with ([] (Expect& e) { e.logToFile = true; e.displayStartup = true; }) },
        { "present but empty integers read 0", " OFFLINE_TORANCE=\"\" DSP_3RD_PARTY_PERIODIC_READ=\"\" FONT_SIZE_2=\"\"",
          with ([] (Expect& e) { e.offline = 0; e.thirdParty = 0; e.fontSize2 = 0; }) },
        { "font size without font name is read", " FONT_SIZE_2=\"4\"", with ([] (Expect& e) { e.fontSize2 = 4; }) },
        { "lower-case attribute names are not keys", " language=\"3\" offline_torance=\"9\"", {} },
        { "entities in texts are decoded", " DSP_TREE=\"(A-&gt;B &amp; &quot;C&quot;)\" LAST_USED_IP=\"&lt;ip&gt;\"",
          with ([] (Expect& e) { e.dspTree = "(A->B & \"C\")"; e.lastUsedIP = "<ip>"; }) },
        { "negative and padded numbers", " DSP_PERIODIC_READ=\"-15\" OFFLINE_TORANCE=\"  12abc\"",
          with ([] (Expect& e) { e.periodic = -15; e.offline = 12; }) },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        XresetFoundationState();
        auto& s = XSystemSetting::C_Singleton;
        // Values that a missing attribute must overwrite, not keep.
        s.lastUsedIP = "previous";
        s.dspTree = "previous";
        s.offlineTorance = 42;
        // lastControlWidth appears in no row, so every read must set it to 0.
        s.lastControlWidth = 99;

        // The attributes text is spliced straight into a self-closing tag.
        auto element = juce::XmlDocument::parse ("<SYSTEM_SETTINGS" + c.attributes + "/>");
        ASSERT_NE (element, nullptr);
        XSystemSetting::XloadSystemSettingXMLAttribute (element.get());

        EXPECT_EQ (s.language, c.expect.language);
        EXPECT_EQ (s.region, c.expect.region);
        EXPECT_EQ (s.offlineTorance, c.expect.offline);
        EXPECT_EQ (s.dsp3rdPartyPeriodicRead, c.expect.thirdParty);
        EXPECT_EQ (s.dspPeriodicRead, c.expect.periodic);
        EXPECT_EQ (s.fontSize[2], c.expect.fontSize2);
        // Index 0 is in no row and must keep its reset values.
        EXPECT_EQ (s.fontSize[0], 1);
        EXPECT_EQ (s.displayStartup, c.expect.displayStartup);
        EXPECT_EQ (s.fullParamRead, c.expect.fullParamRead);
        EXPECT_EQ (s.logToFile, c.expect.logToFile);
        EXPECT_EQ (s.dspTree, c.expect.dspTree);
        EXPECT_EQ (s.lastUsedIP, c.expect.lastUsedIP);
        EXPECT_EQ (s.lastControlWidth, 0);
        EXPECT_TRUE (s.selectedFont[0].isEmpty());
    }

    XSystemSetting::XloadSystemSettingXMLAttribute (nullptr);   // ignored, no crash
}

// What the start-up reads from "Settings.xml" as a whole file.
TEST_F (XSystemSettingTest, StartUpFileTable)
{
    // defaults is true only when no element is read, since start-up then keeps displayStartup and
    // fullParamRead true.
    struct Case { const char* name; juce::String content; int language; int region; bool defaults; };
    // The rows show that the root name is not checked, the settings tag matches in any case, only
    // the first element and only a direct child of the root count, a found element without REGION
    // gives region 0, and a file that fails to parse or is empty leaves region 1.
    const Case cases[] =
    {
        { "settings element read", settingsFileWithElement (" LANGUAGE=\"3\" REGION=\"5\""), 3, 5, false },
        { "other root, lower-case settings tag",
          "<?xml version=\"1.0\"?><SOMETHING><system_settings LANGUAGE=\"2\"/></SOMETHING>", 2, 0, false },
        { "first settings element counts",
          "<VELMAR><SYSTEM_SETTINGS LANGUAGE=\"1\"/><SYSTEM_SETTINGS LANGUAGE=\"2\"/></VELMAR>", 1, 0, false },
        { "out-of-range language from file", settingsFileWithElement (" LANGUAGE=\"12\" REGION=\"99\""), 0, 1, false },
        { "file that does not parse", "<VELMAR><SYSTEM_SETTINGS LANGUAGE=\"3\"", 0, 1, true },
        { "no settings element", settingsFileWithElement ("").replace ("SYSTEM_SETTINGS", "OTHER"), 0, 1, true },
        { "settings element not a child of the root",
          "<VELMAR><GROUP><SYSTEM_SETTINGS LANGUAGE=\"3\"/></GROUP></VELMAR>", 0, 1, true },
        { "empty file", "", 0, 1, true },
    };

    int index = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        XresetFoundationState();
        // Each row gets its own application folder, so no row can read a file left by an earlier
        // one.
        startUpWithSettingsFile ("Table" + juce::String (index++), c.content);
        const auto& s = XSystemSetting::C_Singleton;
        EXPECT_EQ (s.language, c.language);
        EXPECT_EQ (s.region, c.region);
        EXPECT_EQ (s.displayStartup, c.defaults);
        EXPECT_EQ (s.fullParamRead, c.defaults);
        // The language read, or the default 0, also reaches the label and tooltip tables.
        EXPECT_EQ ((int) XLabelText::C_CurrentLanguage, c.language);
        EXPECT_EQ ((int) XTooltips::C_CurrentLanguage, c.language);
    }
}

TEST_F (XSystemSettingTest, StartUpDoesNotFollowExternalReferencesInTheSettingsFile)
{
    const auto folder = dataFolderFor ("Doctype");
    folder.createDirectory();
    folder.getChildFile ("secret.txt").replaceWithText ("LEAKED");
    // The DOCTYPE declares an external entity naming a file in the data folder; that file's text
    // must not end up in DSP_TREE.
    const juce::String content =
        "<?xml version=\"1.0\"?>\n<!DOCTYPE VELMAR [ <!ENTITY ext SYSTEM \"secret.txt\"> ]>\n"
        "<VELMAR><SYSTEM_SETTINGS LANGUAGE=\"1\" DSP_TREE=\"&ext;\"/></VELMAR>";
    startUpWithSettingsFile ("Doctype", content);
    EXPECT_FALSE (XSystemSetting::C_Singleton.dspTree.contains ("LEAKED"));
}

TEST_F (XSystemSettingTest, ConcurrentSavesSharingTheFolderLeaveOneCompleteFileAndNoTemporaries)
{
    auto& s = XSystemSetting::C_Singleton;
    const auto folder = XmakeTestFolder ("shared");
    s.dataFolder = folder.getFullPathName();
    // 2000 repeats of a 14-character text make 28000 characters, so each save runs long enough for
    // the threads to overlap.
    s.dspTree = juce::String::repeatedString ("(Branch->Leaf)", 2000);

    std::vector<std::thread> savers;
    for (int t = 0; t < 4; ++t)
        savers.emplace_back ([] { for (int i = 0; i < 10; ++i) XSystemSetting::XsaveSystemXML(); });
    for (auto& t : savers)
        t.join();

    EXPECT_TRUE (temporaryFilesIn (folder).isEmpty()) << temporaryFilesIn (folder).joinIntoString (", ");
    // The surviving file must parse and hold the whole tree, not a mix or a cut-off write.
    auto root = XXMLUtility::XparseXMLFile (folder.getChildFile ("Settings.xml"));
    ASSERT_NE (root, nullptr);
    auto* element = root->getChildByName ("SYSTEM_SETTINGS");
    ASSERT_NE (element, nullptr);
    EXPECT_EQ (element->getStringAttribute ("DSP_TREE"), s.dspTree);
}

TEST_F (XSystemSettingTest, SaveThatCannotReplaceTheTargetLeavesItAndNoTemporaryFile)
{
    auto& s = XSystemSetting::C_Singleton;
    const auto folder = XmakeTestFolder ("blocked");
    s.dataFolder = folder.getFullPathName();
    // A non-empty folder named like the target cannot be replaced by a file.
    const auto target = folder.getChildFile ("Settings.xml");
    target.createDirectory();
    target.getChildFile ("keep.txt").replaceWithText ("keep");

    XSystemSetting::XsaveSystemXML();

    // The directory and its content survive, and the temporary written for the failed replace is
    // gone.
    EXPECT_TRUE (target.isDirectory());
    EXPECT_EQ (target.getChildFile ("keep.txt").loadFileAsString(), "keep");
    EXPECT_TRUE (temporaryFilesIn (folder).isEmpty());

    // A data folder that is missing and cannot be made gives no file and no failure.
    s.dataFolder = folder.getChildFile ("keep-file").getFullPathName();
    juce::File (s.dataFolder).replaceWithText ("x");
    // The parent is a plain file, so keep-file/sub can never be made as a folder.
    s.dataFolder += "/sub";
    XSystemSetting::XsaveSystemXML();
    // Nothing is created, and the save returns without failing.
    EXPECT_FALSE (juce::File (s.dataFolder).exists());
}

TEST_F (XSystemSettingTest, NameTablesAndStartUpIndexesAfterDefaults)
{
    EXPECT_EQ (XSystemSetting::C_languageName[1], "Simplify Chinese");
    EXPECT_EQ (XSystemSetting::C_regionName[2], "North_America");
    EXPECT_EQ (XSystemSetting::C_samplingRateName[2], "192KHz");

    // A non-zero language is set first so that the reset to 0 shows.
    XTextTables::XsetCurrentLanguage (5);
    // Re-initialization puts all three text tables back to language 0 and clears font slots 0 to 6
    // to an empty name and size 1.
    XSystemSetting::XsingletonInitialization();
    EXPECT_EQ (XLabelText::C_CurrentLanguage, 0u);
    EXPECT_EQ (XLiteral::C_CurrentLanguage, 0u);
    EXPECT_EQ (XTooltips::C_CurrentLanguage, 0u);
    for (int n = 0; n < 7; ++n)
    {
        EXPECT_TRUE (XSystemSetting::C_Singleton.selectedFont[n].isEmpty());
        EXPECT_EQ (XSystemSetting::C_Singleton.fontSize[n], 1);
    }
}

} // namespace xsystemsettingtest
