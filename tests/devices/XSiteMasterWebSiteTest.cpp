#include "devices/SiteMasterTestSupport.h"
#include "devices/XOrvaneDSPDevice.h"
#include "foundation/XXMLUtility.h"

namespace xsitemasterwebsitetest
{

using namespace sitetest;

namespace
{
    // A page name cannot hold "/", so "</script>" goes into the password and the refused names.
    const juce::String C_hostileName = juce::String::fromUTF8 ("Q\"uote & Co <script>alert('x')<!-- \xc3\x9cml\xc3\xa4ut \xe6\x97\xa5\xe6\x9c\xac %41");
    const juce::String C_hostilePassword = juce::String::fromUTF8 ("pa\"ss&<wo>rd'</script> \xc3\xa9\xe2\x82\xac");
    const juce::String C_plainPassword ("Secret-4711");

    class XSiteMasterWebSiteTest : public NetworkTest
    {
    protected:
        void SetUp() override
        {
            NetworkTest::SetUp();
            XresetFoundationState();
            XSystemSetting::C_Singleton.dataFolder = XTestEnvironment::home().getFullPathName();
            XSystemSetting::C_Singleton.logToFile = true;
            // The runtime's own name, as the application sets it at start.
            XSystemSetting::C_Singleton.applicationFolderName = "StarharborControl";
        }
        void TearDown() override
        {
            XDefinitionLibraryManager::C_Singleton.XcleanupLibraries();
            NetworkTest::TearDown();
        }

        VelmarResultStatus status = VELMAR_RESULT_OK;
        juce::String message { "kept" };
    };

    juce::String textOf (const juce::File& file) { return file.loadFileAsString(); }
}

// Plain, blank-holding, all-blank, empty, protected and hostile pages: the buttons Python reads,
// the five configuration files xmllint accepts and reads back, the password file owner-only
// and absent from the log, only site files changed, and a second compile with the same bytes.
TEST_F (XSiteMasterWebSiteTest, ASiteOfEveryKindOfPageName)
{
    Site site ("Hall \"A\" & <B>");
    ASSERT_TRUE (site.ready());
    auto* lobby = site.addPage ("Lobby");
    Site::addButton (*lobby, 1);
    Site::addButton (*lobby, 2);
    auto* stage = site.addPage ("  Stage Left ");
    Site::addButton (*stage, 2);
    site.addPage ("Empty");
    auto* office = site.addPage ("Office", C_plainPassword);
    Site::addButton (*office, 3);
    auto* hostile = site.addPage (C_hostileName, C_hostilePassword);
    Site::addButton (*hostile, 4);
    Site::addButton (*site.addPage ("   "), 5);
    site.addSchedule (1, 5);
    site.addThirdPartyControl ("Volume <main> & \"more\"");

    // Files the site does not own stay as they are.
    dataFolder().getChildFile ("web").createDirectory();
    webFile ("keep.txt").replaceWithText ("mine");
    dataFolder().getChildFile ("notes.conf").replaceWithText ("<notes/>");
    const auto before = snapshot();

    auto compileAll = [&]
    {
        CompileMaps maps;
        EXPECT_TRUE (compileSite (site, status, message)) << message;
        EXPECT_TRUE (XKalimbreSMDevice::XgenericCompileScheduler (site.master->XgetScheduleContainer()->XgetChildrenSnapshot(), status, message));
        EXPECT_TRUE (XKalimbreSMDevice::XgenericCompile3rdPartyControl (site.master->XgetThirdPartyControlContainer()->XgetChildrenSnapshot(),
                                                                        maps.devices, status, message));
    };
    compileAll();
    EXPECT_EQ (status, VELMAR_RESULT_OK);
    EXPECT_EQ (message, "kept");

    const auto hostileStem = C_hostileName.replaceCharacter (' ', '_');
    const juce::StringArray pageFiles { "Lobby.html", "__Stage_Left_.html", "Empty.html", "Office.html", hostileStem + ".html",
                                        "___.html" };
    juce::StringArray expectedChanges { "project.conf", "scheduler.conf", "translator.conf", "web/index.html", "web/password.conf",
                                        "web/webserver.conf" };
    for (int i = 0; i < pageFiles.size(); ++i)
    {
        expectedChanges.add ("web/" + pageFiles[i]);
        expectedChanges.add ("web/javascript/XObjectList_" + juce::String (i) + ".js");
    }
    expectedChanges.sort (false);
    const auto first = snapshot();
    EXPECT_EQ (changedPaths (before, first), expectedChanges);

    // The buttons: the names as given, each target the login with its own page file.
    const auto buttons = pythonPageButtons (webFile ("index.html"));
    ASSERT_EQ (buttons.size(), 6u) << textOf (webFile ("index.html"));
    const juce::StringArray names { "Lobby", "  Stage Left ", "Empty", "Office", C_hostileName, "   " };
    for (int i = 0; i < 6; ++i)
    {
        EXPECT_EQ (buttons[(size_t) i].first, names[i]);
        EXPECT_EQ (buttons[(size_t) i].second, "cgi/XLogin.php?PAGE=" + pageFiles[i]);
    }
    EXPECT_FALSE (textOf (webFile ("index.html")).contains ("<script>"));

    // The five configuration files are well-formed and read back.
    for (const auto& file : { dataFolder().getChildFile ("project.conf"), webFile ("webserver.conf"), webFile ("password.conf"),
                              dataFolder().getChildFile ("scheduler.conf"), dataFolder().getChildFile ("translator.conf") })
    {
        juce::String errors;
        EXPECT_TRUE (xmllintAccepts (file, errors)) << file.getFileName() << ": " << errors << "\n" << textOf (file);
    }
    auto passwords = juce::parseXML (webFile ("password.conf"));
    ASSERT_NE (passwords, nullptr);
    juce::StringArray protectedPages, readPasswords;
    for (auto* page : passwords->getChildWithTagNameIterator ("PAGE"))
    {
        protectedPages.add (page->getChildByName ("PAGE_NAME")->getAllSubText());
        readPasswords.add (page->getChildByName ("PASSWORD")->getAllSubText());
    }
    EXPECT_EQ (protectedPages.joinIntoString ("|"), "Office.html|" + hostileStem + ".html");
    EXPECT_EQ (readPasswords.joinIntoString ("|"), C_plainPassword + "|" + C_hostilePassword);
    auto project = juce::parseXML (dataFolder().getChildFile ("project.conf"));
    ASSERT_NE (project, nullptr);
    EXPECT_EQ (project->getChildByName ("PROJECT")->getStringAttribute ("NAME"), "Hall \"A\" & <B>");
    auto server = juce::parseXML (webFile ("webserver.conf"));
    ASSERT_NE (server, nullptr);
    juce::StringArray entries;
    for (auto* dsp : server->getChildByName ("DSP_DATA")->getChildWithTagNameIterator ("DSP"))
        entries.add (dsp->getStringAttribute ("DEV") + " " + dsp->getStringAttribute ("PARAM") + " " + dsp->getStringAttribute ("PAGE"));
    // Parameter 2 is on pages 0 and 1 and is listed once, where it first comes.
    ASSERT_EQ (entries.size(), 5) << textOf (webFile ("webserver.conf"));
    EXPECT_EQ (entries[0], "0x000000001A2B 1 0");
    EXPECT_TRUE (entries[1] == "0x000000001A2B 2 0, 1" || entries[1] == "0x000000001A2B 2 1, 0") << entries[1];
    EXPECT_EQ (entries[2], "0x000000001A2B 3 3");
    EXPECT_EQ (entries[3], "0x000000001A2B 4 4");
    EXPECT_EQ (entries[4], "0x000000001A2B 5 5");

    // The passwords: owner-only, never in the log.
    EXPECT_EQ (permissionsOf (webFile ("password.conf")), 0600);
    const auto log = readLog();
    EXPECT_FALSE (log.contains (C_plainPassword));
    EXPECT_FALSE (log.contains (C_hostilePassword));
    EXPECT_FALSE (log.contains (XXMLUtility::XconvertTextForXML (C_hostilePassword)));

    // Again, from the same design: the same bytes everywhere, no temporary left.
    ::chmod (webFile ("password.conf").getFullPathName().toRawUTF8(), 0644);
    compileAll();
    EXPECT_EQ (changedPaths (first, snapshot()), juce::StringArray());
    EXPECT_EQ (permissionsOf (webFile ("password.conf")), 0600);
}

// A page name that gives no file, or two pages that give one file: status 2, the page line,
// and the site as it was.
TEST_F (XSiteMasterWebSiteTest, RefusedOrClashingPageNamesLeaveTheSiteAsItWas)
{
    const std::vector<juce::StringArray> cases = {
        { "Lobby", "" },
        { "Lobby", "a/b" },
        { "Q\"uote </script>" },
        { "Lobby", "..\\up" },
        { "~home" },
        { "index" },
        { "INDEX" },
        { "Main Hall", "Lobby", "Main_Hall" },
        { "Lobby", "lobby" },
    };
    for (const auto& names : cases)
    {
        SCOPED_TRACE (names.joinIntoString ("|"));
        Site site;
        ASSERT_TRUE (site.ready());
        auto* good = site.addPage ("Good", "pw");
        Site::addButton (*good, 1);
        ASSERT_TRUE (compileSite (site, status, message));
        site.server->XclearContainer();
        for (const auto& name : names)
            Site::addButton (*site.addPage (name, "secret-" + name), 2);

        const auto before = snapshot();
        status = VELMAR_RESULT_OK;
        message = "kept";
        EXPECT_FALSE (compileSite (site, status, message));
        EXPECT_EQ (status, VELMAR_RESULT_ERROR);
        EXPECT_EQ (message, "kept\nError compiling web control page!");
        EXPECT_EQ (changedPaths (before, snapshot()), juce::StringArray());
    }
    EXPECT_FALSE (readLog().contains ("secret-"));
}

// Pages whose files are named like a site file with a prefix or suffix (the usual names of a
// temporary file) keep their own files: the home page, the password list and the server
// configuration are written beside them without touching them, and nothing else is left.
TEST_F (XSiteMasterWebSiteTest, PagesNamedLikeTemporarySiteFilesKeepTheirFiles)
{
    Site site;
    ASSERT_TRUE (site.ready());
    const juce::StringArray names { "temp index", "temp password", "temp_webserver", "temp project", "index.html",
                                    "index.html.tmp", "password.conf", "webserver.conf", "index_temp", "tmp" };
    const juce::StringArray stems { "temp_index", "temp_password", "temp_webserver", "temp_project", "index.html",
                                    "index.html.tmp", "password.conf", "webserver.conf", "index_temp", "tmp" };
    for (const auto& name : names)
        Site::addButton (*site.addPage (name, "pw-" + name), 1);
    // Every file the compile writes is new.
    dataFolder().getChildFile ("web").deleteRecursively();
    const auto before = snapshot();
    ASSERT_TRUE (compileSite (site, status, message)) << message;
    EXPECT_EQ (status, VELMAR_RESULT_OK);
    EXPECT_EQ (message, "kept");

    juce::StringArray expected { "project.conf", "web/index.html", "web/password.conf", "web/webserver.conf" };
    for (int i = 0; i < names.size(); ++i)
    {
        SCOPED_TRACE (names[i]);
        const auto page = textOf (webFile (stems[i] + ".html"));
        EXPECT_TRUE (page.contains ("<div class=\"XPageHeader\">\nPage - " + names[i] + "\n</div>")) << page;
        EXPECT_FALSE (page.contains ("Web Control Home"));
        expected.add ("web/" + stems[i] + ".html");
        expected.add ("web/javascript/XObjectList_" + juce::String (i) + ".js");
    }
    expected.sort (false);
    EXPECT_EQ (changedPaths (before, snapshot()).joinIntoString ("\n"), expected.joinIntoString ("\n"));

    const auto buttons = pythonPageButtons (webFile ("index.html"));
    ASSERT_EQ (buttons.size(), (size_t) names.size()) << textOf (webFile ("index.html"));
    for (int i = 0; i < names.size(); ++i)
    {
        EXPECT_EQ (buttons[(size_t) i].first, names[i]);
        EXPECT_EQ (buttons[(size_t) i].second, "cgi/XLogin.php?PAGE=" + stems[i] + ".html");
    }
    auto passwords = juce::parseXML (webFile ("password.conf"));
    ASSERT_NE (passwords, nullptr) << textOf (webFile ("password.conf"));
    EXPECT_EQ (passwords->getNumChildElements(), names.size());
    auto server = juce::parseXML (webFile ("webserver.conf"));
    ASSERT_NE (server, nullptr) << textOf (webFile ("webserver.conf"));
    EXPECT_NE (server->getChildByName ("DSP_DATA"), nullptr);
}

// No page at all: the home page's two messages, an empty password list and an empty
// parameter list, exactly.
TEST_F (XSiteMasterWebSiteTest, ASiteWithoutPages)
{
    Site site;
    ASSERT_TRUE (site.ready());
    ASSERT_TRUE (compileSite (site, status, message));
    const juce::String edition (XOem::C_oemName[XOem::C_CurrentOEM % XOem::C_numEditions]);
    EXPECT_EQ (textOf (webFile ("index.html")),
               "<!DOCTYPE html>\n<html lang=\"en\">\n"
               "<head>\n<meta charset=\"utf-8\" name=\"viewport\" content=\"width=device-width; initial-scale=1.0; maximum-scale=1.0;\">\n"
               "<title>" + edition + " Web Control Home</title>\n"
               "<link rel=\"stylesheet\" href=\"styles/XHome.css\" />\n"
               "</head>\n<body bgcolor=\"black\">\n"
               "<div class=\"XHeader\">\n<p>" + edition + " Web Control Home</p></div>\n"
               "<div class=\"XButtonList\" align=\"center\">\n"
               "<div class=\"XMessage\">\n<p>No control page defined!</p></div>\n"
               "<div class=\"XMessage\">\n<p>Please use \"StarharborControl\" to setup web control page</p></div>\n"
               "</div>\n</body>\n</html>\n");
    EXPECT_EQ (textOf (webFile ("password.conf")), "<VELMAR>\n</VELMAR>");
    EXPECT_EQ (textOf (webFile ("webserver.conf")), "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<VELMAR>\n<DSP_DATA>\n</DSP_DATA>\n</VELMAR>");
    EXPECT_EQ (textOf (dataFolder().getChildFile ("project.conf")),
               "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<VELMAR>\n<PROJECT NAME=\"Hall\">\n</PROJECT>\n</VELMAR>\n");
}

// Display orders of any range, equal ones included: every control keeps its entry, in
// display order with equal orders in child order, and the orders become 0 ... n-1.
TEST_F (XSiteMasterWebSiteTest, DisplayOrdersOfAnyRangeKeepEveryControl)
{
    Site site;
    ASSERT_TRUE (site.ready());
    auto* page = site.addPage ("Page");
    const int orders[] = { 5, -1, 5, 2147483647, 2147483600, -2147483647 - 1 };
    juce::Array<XControlButtonComponent*> buttons;
    for (int i = 0; i < 6; ++i)
        buttons.add (Site::addButton (*page, (juce::uint8) (i + 1)));
    for (int i = 0; i < 6; ++i)
        buttons[i]->displayOrder = orders[i];
    auto* empty = site.addPage ("Empty");
    empty->highestDisplayOrder = 7;

    ASSERT_TRUE (compileSite (site, status, message)) << message;
    auto server = juce::parseXML (webFile ("webserver.conf"));
    ASSERT_NE (server, nullptr);
    juce::StringArray params;
    for (auto* dsp : server->getChildByName ("DSP_DATA")->getChildWithTagNameIterator ("DSP"))
        params.add (dsp->getStringAttribute ("PARAM"));
    EXPECT_EQ (params, juce::StringArray ({ "6", "2", "1", "3", "5", "4" }));
    const int expectedOrders[] = { 2, 1, 3, 5, 4, 0 };
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ (buttons[i]->displayOrder, expectedOrders[i]) << i;
    EXPECT_EQ (page->highestDisplayOrder, 5);
    EXPECT_EQ (empty->highestDisplayOrder, -1);
}

// The project file lists the DSP devices in child order, mapped or not.
TEST_F (XSiteMasterWebSiteTest, TheProjectFileListsTheDSPDevices)
{
    Site site;
    ASSERT_TRUE (site.ready());
    auto* mapped = new XOrvaneDSPDevice();
    mapped->mappedDeviceID = 6699;
    site.project->XaddChild (mapped);
    site.project->XaddChild (new XOrvaneDSPDevice());
    ASSERT_TRUE (compileSite (site, status, message));
    EXPECT_EQ (textOf (dataFolder().getChildFile ("project.conf")),
               "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<VELMAR>\n<PROJECT NAME=\"Hall\">\n"
               "    <DEVICE ID=\"0x000000001A2B\"></DEVICE>\n"
               "    <DEVICE ID=\"0x000000000000\"></DEVICE>\n"
               "</PROJECT>\n</VELMAR>\n");
    mapped->mappedDeviceID = 0;
}

// Site files that cannot be written: the log line, false, status and message untouched; a
// project file that cannot be written is only logged.
TEST_F (XSiteMasterWebSiteTest, FilesThatCannotBeWritten)
{
    Site site;
    ASSERT_TRUE (site.ready());
    Site::addButton (*site.addPage ("Lobby"), 1);

    webFile ("webserver.conf").createDirectory();
    EXPECT_FALSE (compileSite (site, status, message));
    EXPECT_EQ (countInLog ("XKalimbreSMDevice::XgenericCompileWebPanels: Cannot create web files. Web Panel NOT saved!"), 1);
    EXPECT_EQ (status, VELMAR_RESULT_OK);
    EXPECT_EQ (message, "kept");
    webFile ("webserver.conf").deleteRecursively();

    dataFolder().getChildFile ("project.conf").createDirectory();
    EXPECT_TRUE (compileSite (site, status, message));
    EXPECT_EQ (countInLog ("XProjectContainer::XgenerateProjectWebConfigFile: Cannot create web config file!"), 1);
    dataFolder().getChildFile ("project.conf").deleteRecursively();

    // A site file whose temporary cannot be made: the log line, no half-written file, no
    // temporary of the site's own left.
    ASSERT_TRUE (compileSite (site, status, message));
    webFile ("index.html.tmp").createDirectory();
    EXPECT_FALSE (compileSite (site, status, message));
    EXPECT_EQ (countInLog ("XKalimbreSMDevice::XgenericCompileWebPanels: Cannot generate web files. Web Panel NOT saved!"), 1);
    EXPECT_FALSE (webFile ("index.html").exists());
    EXPECT_EQ (webFile ("").findChildFiles (juce::File::findFiles, false, "*.tmp").size(), 0);
    EXPECT_EQ (status, VELMAR_RESULT_OK);
    EXPECT_EQ (message, "kept");
}

} // namespace xsitemasterwebsitetest
