/*
 * Checks the XDefinitionLibraryManager singleton: which libraries each mode fills from embedded
 * data, reading the user generic-protocol file from the data folder, lookups by ID and by name
 * across libraries, reloading the generic-protocol library while another thread reads it, and the
 * export header and footer on working and failing streams. Every test works on C_Singleton, so
 * library contents carry from one test to the next unless a test initialises again or cleans up;
 * the global cleanup environment empties everything after the run. Tests that read the log call
 * useDataFolder first so messages go to the file the helpers read.
 */
#include "definitions/DefinitionTestSupport.h"
#include "definitions/XDefinitionLibraryManager.h"
#include "definitions/XGenericProtocolDefinition.h"
#include <thread>

namespace xdefinitionlibrarymanagertest
{

using D = XDefinitionTestData;

namespace
{
    XDefinitionLibraryManager& manager() { return XDefinitionLibraryManager::C_Singleton; }

    // These are the library types control mode is expected to fill; the other types listed in the
    // test below are expected to stay empty.
    const int controlModeTypes[] = { 2, 5, 6, 9, 10, 11, 13, 14, 15 };
}

TEST (XDefinitionLibraryManager, ControlModeLoadsTheEmbeddedSetAndNoUserFile)
{
    D::useDataFolder();
    // With no user protocol file present, the call returns false even though the embedded
    // libraries load; the next tests, which write a type-4 user file, expect true.
    EXPECT_FALSE (manager().XinitLibraries (VELMAR_LIBRARY_MODE_CONTROL));
    EXPECT_EQ (manager().XgetLibraryMode(), 1);

    for (auto type : controlModeTypes)
        EXPECT_GT (manager().XgetLibrary (type)->XgetNumDefinitions(), 0) << "library type " << type;
    for (auto type : { 0, 1, 3, 4, 7, 8, 12, 16 })
        EXPECT_EQ (manager().XgetLibrary (type)->XgetNumDefinitions(), 0) << "library type " << type;

    // Every embedded definition loads cleanly: no refusal and no duplicate.
    for (const auto& line : D::logLines())
        ADD_FAILURE() << line;
}

namespace
{
    // The escaped entities check that text is decoded on load and escaped again on export. The
    // first definition has a value table and a message that refers to it; the second has no
    // children.
    const juce::String userProtocols =
        "<DEFINITION ID=\"2500010\" NAME=\"Projector &amp; Screen\" DESC=\"d &quot;1&quot;\" MANUFACTURER=\"M\" OEM=\"O\""
        " REGION=\"R\" CUSTOM=\"TRUE\" TRANSPORT=\"1\" PORT=\"4352\">"
        "<VALUE_TABLE TABLE_ID=\"0\"><ENTRY DSP=\"1\" UI=\"2\" DS=\"a&lt;b\"/></VALUE_TABLE>"
        "<MSG ID=\"5\" LOOKUP_TABLE=\"0\" NAME=\"power\"/></DEFINITION>"
        "<DEFINITION ID=\"2500011\" NAME=\"Camera\" DESC=\"cam\" CUSTOM=\"TRUE\"/>";

    void writeUserFile (const juce::String& definitions, int xmlType = 4)
    {
        // The file goes where the manager looks in control mode; xmlType lets a test write a
        // header of another type.
        auto file = D::userProtocolFile();
        file.getParentDirectory().createDirectory();
        file.replaceWithText (D::libraryText (definitions, xmlType));
    }
}

TEST (XDefinitionLibraryManager, ControlModeWithUserFile)
{
    D::useDataFolder();
    writeUserFile (userProtocols);
    // Both user definitions land in the generic-protocol library, "&amp;" is decoded in the name,
    // lookup by name works, and C_maxCustomProtocolID rises to the highest custom ID read,
    // 2500011.
    EXPECT_TRUE (manager().XinitLibraries (VELMAR_LIBRARY_MODE_CONTROL));
    EXPECT_EQ (manager().XgetDefinitionIDList (VELMAR_DEF_LIB_GENERIC_PROTOCOL).size(), 2);
    auto* protocol = dynamic_cast<XGenericProtocolDefinition*> (manager().XgetDefinition (2500010u));
    ASSERT_NE (protocol, nullptr);
    EXPECT_EQ (protocol->name, "Projector & Screen");
    EXPECT_EQ (manager().XgetDefinition ("Camera")->definitionID, 2500011u);
    EXPECT_EQ (XGenericProtocolDefinition::C_maxCustomProtocolID.load(), 2500011u);
}

TEST (XDefinitionLibraryManager, UserFileOfAnotherTypeIsIgnoredQuietly)
{
    D::useDataFolder();
    // A header of type 3 makes the file be skipped without any log line, leaving the
    // generic-protocol library empty and the call returning false.
    writeUserFile (userProtocols, 3);
    EXPECT_FALSE (manager().XinitLibraries (VELMAR_LIBRARY_MODE_CONTROL));
    EXPECT_EQ (manager().XgetLibrary (VELMAR_DEF_LIB_GENERIC_PROTOCOL)->XgetNumDefinitions(), 0);
    EXPECT_EQ (D::logLines().size(), 0);

    // A broken user file of type 4 is logged.
    D::userProtocolFile().replaceWithText ("<VELMAR><VELMAR_HEADER XML_TYPE=\"4\"/><LIBRARY><DEFINITION");
    manager().XreInitializeGenericProtocolDefinition();
    EXPECT_EQ (manager().XgetLibrary (VELMAR_DEF_LIB_GENERIC_PROTOCOL)->XgetNumDefinitions(), 0);
}

TEST (XDefinitionLibraryManager, ConsoleModeStopsAtTheMissingIOResource)
{
    D::useDataFolder();
    // Loading stops at the VelmarIOConf_xml resource, which does not parse. That gives exactly one
    // log line and leaves every library empty.
    EXPECT_FALSE (manager().XinitLibraries (VELMAR_LIBRARY_MODE_CONSOLE));
    EXPECT_EQ (D::logLines().size(), 1);
    EXPECT_EQ (D::countLogLines ("XObjectDeifnitionLibrary->XloadLibraryXML: Cannot Parse XML from resource:VelmarIOConf_xml *** Error : "), 1);
    for (int type = 0; type < VELMAR_DEF_LIB_COUNT; ++type)
        EXPECT_EQ (manager().XgetLibrary (type)->XgetNumDefinitions(), 0) << type;

    // Console mode refuses the generic-protocol reload.
    manager().XreInitializeGenericProtocolDefinition();
    // The reload is refused and logged, leaving the libraries as they were.
    EXPECT_EQ (D::countLogLines ("XDefinitionLibraryManager::XreInitializeGenericProtocolDefinition: Generic protocol cannot be re-initialize in console mode"), 1);
}

TEST (XDefinitionLibraryManager, OtherModes)
{
    D::useDataFolder();
    // Mode 7 is accepted, returns true, reports 7 and loads nothing.
    EXPECT_TRUE (manager().XinitLibraries (7));
    EXPECT_EQ (manager().XgetLibraryMode(), 7);
    for (int type = 0; type < VELMAR_DEF_LIB_COUNT; ++type)
        EXPECT_EQ (manager().XgetLibrary (type)->XgetNumDefinitions(), 0) << type;

    // Reduced mode returns false and is expected to fill only types 2, 6, 10 and 13; type 17 has
    // no library and yields null.
    EXPECT_FALSE (manager().XinitLibraries (VELMAR_LIBRARY_MODE_REDUCED));
    for (int type = 0; type < VELMAR_DEF_LIB_COUNT; ++type)
    {
        const bool loaded = type == 2 || type == 6 || type == 10 || type == 13;
        EXPECT_EQ (manager().XgetLibrary (type)->XgetNumDefinitions() > 0, loaded) << type;
    }
    EXPECT_EQ (manager().XgetLibrary (17), nullptr);
}

TEST (XDefinitionLibraryManager, LookupOrderAndLists)
{
    auto fill = [] (int type, const juce::String& definitions)
    {
        // The library text is loaded straight into one library without any mode; an ASSERT in the
        // lambda leaves only the lambda.
        ASSERT_TRUE (manager().XgetLibrary (type)->XloadLibraryText (D::libraryText (definitions), "t"));
    };
    fill (VELMAR_DEF_LIB_CTL, "<DEFINITION ID=\"5\" NAME=\"Shared\" DESC=\"logic\"/>");
    fill (VELMAR_DEF_LIB_DSP, "<DEFINITION ID=\"5\" NAME=\"Shared\" DESC=\"dsp\"/>");
    fill (VELMAR_DEF_LIB_GENERIC_PROTOCOL, "<DEFINITION ID=\"6\" NAME=\"Proto\" DESC=\"p\"/>");
    fill (VELMAR_DEF_LIB_IO_BOARD, "<DEFINITION ID=\"6\" NAME=\"Proto\" DESC=\"board\"/>");
    fill (VELMAR_DEF_LIB_CONTAINER, "<DEFINITION ID=\"130020\" NAME=\"Page\" DESC=\"page\"/>");

    // When an ID or name appears in two libraries, lookup by ID and lookup by name pick the same
    // one: DSP over CTL and IO board over generic protocol.
    EXPECT_EQ (manager().XgetDefinition (5u)->description, "dsp");
    EXPECT_EQ (manager().XgetDefinition ("Shared")->description, "dsp");
    EXPECT_EQ (manager().XgetDefinition (6u)->description, "board");
    EXPECT_EQ (manager().XgetDefinition ("Proto")->description, "board");
    EXPECT_EQ (manager().XgetDefinition (130020u)->name, "Page");
    // Name lookup is case-sensitive ("page" does not find "Page"), and an empty name finds
    // nothing.
    EXPECT_EQ (manager().XgetDefinition ("page"), nullptr);
    EXPECT_EQ (manager().XgetDefinition (999u), nullptr);
    EXPECT_EQ (manager().XgetDefinition (juce::String()), nullptr);

    EXPECT_EQ (manager().XgetDefinitionIDList (VELMAR_DEF_LIB_GENERIC_PROTOCOL), juce::Array<int> ({ 6 }));
    EXPECT_EQ (manager().XgetDefinitionDescriptionList (VELMAR_DEF_LIB_GENERIC_PROTOCOL), juce::StringArray ({ "p" }));
    // Type numbers outside the library range give empty lists instead of failing.
    EXPECT_TRUE (manager().XgetDefinitionIDList (17).isEmpty());
    EXPECT_TRUE (manager().XgetDefinitionIDList (-1).isEmpty());
    EXPECT_TRUE (manager().XgetDefinitionDescriptionList (-1).isEmpty());

    // Cleaning up empties every library, so later tests do not see these definitions.
    manager().XcleanupLibraries();
    EXPECT_EQ (manager().XgetDefinition (5u), nullptr);
    EXPECT_EQ (manager().XgetDefinition (6u), nullptr);
}

TEST (XDefinitionLibraryManager, ReloadFollowsTheUserFile)
{
    D::useDataFolder();
    writeUserFile (userProtocols);
    EXPECT_TRUE (manager().XinitLibraries (VELMAR_LIBRARY_MODE_CONTROL));
    EXPECT_EQ (manager().XgetDefinitionIDList (VELMAR_DEF_LIB_GENERIC_PROTOCOL).size(), 2);

    // A reload replaces the whole generic-protocol library with the file's current contents: the
    // old IDs are gone, and "Only" is registered under "ONLY" while "Camera" is not.
    writeUserFile ("<DEFINITION ID=\"2500020\" NAME=\"Only\" CUSTOM=\"TRUE\"/>");
    manager().XreInitializeGenericProtocolDefinition();
    EXPECT_EQ (manager().XgetDefinitionIDList (VELMAR_DEF_LIB_GENERIC_PROTOCOL), juce::Array<int> ({ 2500020 }));
    EXPECT_EQ (manager().XgetDefinition (2500010u), nullptr);
    auto* library = dynamic_cast<XGenericProtocolDefinitionLibrary*> (manager().XgetLibrary (VELMAR_DEF_LIB_GENERIC_PROTOCOL));
    ASSERT_NE (library, nullptr);
    EXPECT_TRUE (library->XisNameRegistered ("ONLY"));
    EXPECT_FALSE (library->XisNameRegistered ("Camera"));

    // With the file gone, a reload leaves the library empty.
    D::userProtocolFile().deleteFile();
    manager().XreInitializeGenericProtocolDefinition();
    EXPECT_EQ (manager().XgetLibrary (VELMAR_DEF_LIB_GENERIC_PROTOCOL)->XgetNumDefinitions(), 0);
}

TEST (XDefinitionLibraryManager, LookupsDuringReloadsSeeWholeLibraries)
{
    D::useDataFolder();
    juce::String definitions;
    // The reader checks every seventh of 300 definitions by ID and by name, plus the list size,
    // while 30 reloads run; any miss means it saw a partly rebuilt library.
    for (int i = 0; i < 300; ++i)
        definitions << "<DEFINITION ID=\"" << (2500100 + i) << "\" NAME=\"P" << i << "\" CUSTOM=\"TRUE\"/>";
    writeUserFile (definitions);
    EXPECT_TRUE (manager().XinitLibraries (VELMAR_LIBRARY_MODE_CONTROL));

    std::atomic<bool> stop { false };
    std::atomic<int> misses { 0 }, lookups { 0 };
    std::thread reader ([&]
    {
        while (! stop.load())
        {
            for (int i = 0; i < 300; i += 7)
            {
                auto* byID = manager().XgetDefinition ((juce::uint32) (2500100 + i));
                auto* byName = manager().XgetDefinition ("P" + juce::String (i));
                if (byID == nullptr || byName == nullptr)
                    ++misses;
                if (manager().XgetDefinitionIDList (VELMAR_DEF_LIB_GENERIC_PROTOCOL).size() != 300)
                    ++misses;
                ++lookups;
            }
        }
    });
    for (int n = 0; n < 30; ++n)
        manager().XreInitializeGenericProtocolDefinition();
    stop = true;
    reader.join();
    // The reader may see stop already set before its first pass, so the lookup count shows it
    // really read during the reloads.
    EXPECT_GT (lookups.load(), 0);
    EXPECT_EQ (misses.load(), 0);
}

TEST (XDefinitionLibraryManager, ExportedFileIsWellFormedAndReloadsEqual)
{
    D::useDataFolder();
    writeUserFile (userProtocols);
    ASSERT_TRUE (manager().XinitLibraries (VELMAR_LIBRARY_MODE_CONTROL));

    // Keep copies of the loaded protocols, export them, reload from the exported file.
    juce::OwnedArray<XGenericProtocolDefinition> before;
    for (auto id : { 2500010u, 2500011u })
    {
        // The clones belong to this array, so the later comparison does not depend on the
        // library's objects, which the reload replaces.
        auto* copy = before.add (new XGenericProtocolDefinition());
        manager().XgetDefinition (id)->XcloneObject (copy);
    }

    auto exported = D::dataFolder().getChildFile ("export.xml");
    {
        juce::FileOutputStream out (exported);
        // An existing file would be appended to, so the position is reset and the file truncated
        // to start it empty.
        out.setPosition (0);
        out.truncate();
        ASSERT_TRUE (XDefinitionLibraryManager::XexportGenericProtocolXMLHeader (&out));
        for (auto* protocol : before)
            ASSERT_TRUE (protocol->XupdateXML (&out));
        ASSERT_TRUE (XDefinitionLibraryManager::XexportGenericProtocolXMLFooter (&out));
    }
    juce::ChildProcess lint;
    // xmllint must be found for start to succeed; wantStdErr captures its complaints for the
    // failure message.
    ASSERT_TRUE (lint.start (juce::StringArray { "xmllint", "--noout", exported.getFullPathName() }, juce::ChildProcess::wantStdErr));
    const auto lintOutput = lint.readAllProcessOutput();
    EXPECT_EQ (lint.getExitCode(), 0u) << lintOutput;

    // Moving the export over the user file makes the reload read exactly what was exported, so
    // equal fields and equal rewritten text show that export and load round-trip.
    ASSERT_TRUE (exported.moveFileTo (D::userProtocolFile()));
    manager().XreInitializeGenericProtocolDefinition();
    ASSERT_EQ (manager().XgetDefinitionIDList (VELMAR_DEF_LIB_GENERIC_PROTOCOL).size(), 2);
    for (auto* old : before)
    {
        auto* reloaded = dynamic_cast<XGenericProtocolDefinition*> (manager().XgetDefinition (old->definitionID));
        ASSERT_NE (reloaded, nullptr);
        EXPECT_EQ (reloaded->name, old->name);
        EXPECT_EQ (reloaded->description, old->description);
        EXPECT_EQ (reloaded->manufacturer, old->manufacturer);
        EXPECT_EQ (reloaded->oem, old->oem);
        EXPECT_EQ (reloaded->region, old->region);
        EXPECT_EQ (reloaded->custom, old->custom);
        EXPECT_EQ (D::writtenText (*reloaded), D::writtenText (*old)) << old->name;
    }
    // Message ID 5 refers to lookup table 0, whose entry maps DSP value 1 to "a<b", decoded from
    // "&lt;" through export and reload.
    const auto* table = dynamic_cast<XGenericProtocolDefinition*> (manager().XgetDefinition (2500010u))->XgetLookupTable (5, 0, 0, 0);
    ASSERT_NE (table, nullptr);
    EXPECT_EQ (table->XgetDisplayStringFromDSPValue (1), "a<b");
}

TEST (XDefinitionLibraryManager, ExportFrameOnAFailingStream)
{
    D::useDataFolder();
    // Null streams give false without a log line, since after the footer fails below the log holds
    // just one line.
    EXPECT_FALSE (XDefinitionLibraryManager::XexportGenericProtocolXMLHeader (nullptr));
    EXPECT_FALSE (XDefinitionLibraryManager::XexportGenericProtocolXMLFooter (nullptr));

    // /dev/full refuses every write; an unbuffered stream reports it at once.
    auto full = std::make_unique<juce::FileOutputStream> (juce::File ("/dev/full"), 0);
    ASSERT_TRUE (full->openedOk());
    EXPECT_FALSE (XDefinitionLibraryManager::XexportGenericProtocolXMLFooter (full.get()));
    EXPECT_EQ (D::logLines().size(), 1);
    EXPECT_EQ (D::countLogLines ("XGenericProtocolDefinitionLibrary::XexportGenericProtocolXMLFooter: Error writing end tag"), 1);
    EXPECT_FALSE (XDefinitionLibraryManager::XexportGenericProtocolXMLHeader (full.get()));
    EXPECT_EQ (D::countLogLines ("XGenericProtocolDefinitionLibrary::XexportGenericProtocolXMLHeader: Error writing header"), 1);
    full.reset();  // still the caller's stream
}

} // namespace xdefinitionlibrarymanagertest
