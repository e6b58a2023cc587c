/*
 * Tests the export of a control-panel web container to an HTML page and a numbered JavaScript
 * object list under the data folder's "web" folder. External Python and Node check scripts parse
 * both files and report them back as JSON. SetUp registers test kinds in the object factory by
 * class name and also adds their definition IDs to the control library, so that adding a child by
 * ID builds one of the test classes below. The tests cover child order and the control hash,
 * hostile names, display-order renumbering, empty pages, page file naming, failures that must
 * leave the page index and files outside the web folder unchanged, a disk-limit write failure, and
 * the XML round trip.
 */
#include "containers/ProjectTestSupport.h"
#include "containers/XControlPanelWebContainer.h"
#include "model/XComponentEditingAttributes.h"
#include <csignal>
#include <optional>
#include <sys/resource.h>

namespace xcontrolpanelwebcontainertest
{

using namespace projecttest;

namespace
{
    // Folder of the check scripts: readPage and runScript run web_page_check.py and
    // object_list_check.js from here.
    const juce::File C_checks = juce::File (STARHARBOR_TEST_SOURCE_DIR).getChildFile ("containers/web");

    // A kind with an export of its own, as the control and drawing kinds write theirs: one
    // entry in the object list, a comment and a div in the page, and (for a control) its
    // parameter's page in the control hash.
    class TestWebObject : public Element<XNamedComponent>
    {
    public:
        // The kind name is written as objType in the list and as the suffix of the div's CSS
        // class. The control flag decides whether numParam and a control-hash entry are written.
        TestWebObject (juce::String kindName, bool control) : Element<XNamedComponent> ("COMPONENT"), kind (std::move (kindName)), isControl (control) {}

        // On a forced failure it writes an unfinished comment and div opening, logs, and returns
        // false; the partial-failure test expects the page to end exactly there. Otherwise it
        // opens a list entry, lets the named-component base write its members, and adds the
        // control part if needed. It then closes the entry and writes the comment and div to the
        // page.
        bool XgenerateWebFiles (juce::FileOutputStream* html, juce::FileOutputStream* script, XWebControlHash& hash,
                                int& pageIndex, int& objectNumber) override
        {
            if (fail)
            {
                XXMLUtility::XappendText (html, "<!-- " + kind + " -->\n<div id=\"X_");
                XLogger::Xlog (XLOG_ERROR, "TestWebObject: failed");
                return false;
            }
            // Post-increment: the first exporting child takes slot 0, and objectNumber is left one
            // past the last slot used.
            const int index = objectNumber++;
            const auto id = "X_" + juce::String ((int) componentID);
            XXMLUtility::XappendText (script, "G_objectList[" + juce::String (index) + "] = {objType:\"" + kind
                                                  + "\", objName:\"" + id + "\",\n");
            // A base failure returns with the entry still open and nothing yet written to the
            // page.
            if (! XNamedComponent::XgenerateWebFiles (html, script, hash, pageIndex, objectNumber))
                return false;
            if (isControl)
            {
                XXMLUtility::XappendText (script, "numParam:1,\n");
                // The inner map is created on first use. The hash holds raw pointers, which the
                // fixture's TearDown deletes.
                if (! hash.contains (parameterKey))
                    hash.set (parameterKey, new juce::HashMap<int, int>());
                // Key and value are both the page index, so each page generated adds one entry.
                // Two pages under key 77 give size 2.
                hash[parameterKey]->set (pageIndex, pageIndex);
            }
            XXMLUtility::XappendText (script, "};\n");
            XXMLUtility::XappendText (html, "<!-- " + kind + " -->\n<div id=\"" + id + "\" class=\"X" + kind + "\">" + padding
                                                + "</div>\n");
            return true;
        }

        juce::String kind;
        bool isControl;
        bool fail = false;
        int parameterKey = 0;
        // Text placed inside the div. The disk-limit test fills it with 200000 characters to pass
        // the 64 KiB file limit.
        juce::String padding;
    };

    // The common control part alone (graphs and the other control kinds): members only.
    class TestMembersOnlyControl : public Element<XNamedComponent>
    {
    public:
        TestMembersOnlyControl() : Element<XNamedComponent> ("COMPONENT") {}
        // Calls the sizable-component export directly, skipping the named-component one, and
        // writes numParam:0 without opening or closing an entry. The first test expects no
        // "numParam:0" anywhere in the generated script.
        bool XgenerateWebFiles (juce::FileOutputStream* html, juce::FileOutputStream* script, XWebControlHash& hash,
                                int& pageIndex, int& objectNumber) override
        {
            if (! XSizableComponent::XgenerateWebFiles (html, script, hash, pageIndex, objectNumber))
                return false;
            XXMLUtility::XappendText (script, "numParam:0,\n");
            return true;
        }
    };

    // One registered test kind: the factory class name, its definition ID, the kind name it
    // exports, and whether it is a control.
    struct Kind
    {
        const char* className;
        VelmarObjectID id;
        const char* kind;   // null: no export of its own
        bool control;
    };
    // Tests index this table by position. The first twelve rows export, in the order the first
    // test expects their entries. The last three export nothing of their own.
    const Kind C_kinds[] = {
        { "XControlButtonComponent", 112005, "Button", true },
        { "XControlDialComponent", 112000, "Dial", true },
        { "XControlMeterComponent", 112003, "Meter", true },
        { "XControlLedComponent", 112006, "Led", true },
        { "XControlPresetButtonComponent", 112012, "PresetButton", true },
        { "XControlTextBoxComponent", 116004, "TextBox", true },
        { "XDrawingEllipseComponent", 112104, "Ellipse", false },
        { "XDrawingImageComponent", 112101, "Image", false },
        { "XDrawingLabelComponent", 112100, "Label", false },
        { "XDrawingLineComponent", 112103, "Line", false },
        { "XDrawingPageButtonComponent", 112016, "PageButton", false },
        { "XDrawingRectangleComponent", 112102, "Rectangle", false },
        { "XControlGraphComponent", 112010, nullptr, true },
        { "XDrawingWebBrowserComponent", 112105, nullptr, false },
        { "XSystemComponent", 70000, nullptr, false },
    };

    // Factory creator for row N. A named kind gets a TestWebObject. A control without one gets the
    // members-only control. The web browser gets a sizable component, and the remaining row gets a
    // named one. The argument is ignored.
    template <int N>
    XBaseObject* createKind (const void*)
    {
        const auto& k = C_kinds[N];
        if (k.kind != nullptr)
            return new TestWebObject (k.kind, k.control);
        if (k.control)
            return new TestMembersOnlyControl();
        if (juce::String (k.className) == "XDrawingWebBrowserComponent")
            return new TestSizable ("COMPONENT");
        return new TestNamed ("COMPONENT");
    }

    // The fold expression registers one creator per row, because each needs its own function
    // pointer with N fixed. The loop then adds a definition pairing each row's ID with its class
    // name to the control library.
    template <int... N>
    void registerKinds (std::integer_sequence<int, N...>)
    {
        (XObjectFactory::XregisterCreator (C_kinds[N].className, &createKind<N>), ...);
        for (const auto& k : C_kinds)
        {
            auto* d = new XObjectDefinition();
            d->definitionID = (juce::uint32) k.id;
            d->name = k.className;
            XDefinitionLibraryManager::C_Singleton.XgetLibrary (VELMAR_DEF_LIB_CONTROL)->xaddDefinition (d);
        }
    }

    // Runs a command and expects exit code 0 and a JSON object on stdout. On failure the message
    // carries the command and its output. The parsed value is returned even then, possibly void.
    juce::var runJson (const juce::StringArray& command)
    {
        juce::String output;
        const int code = XrunCommand (command, &output);
        EXPECT_EQ (code, 0) << command.joinIntoString (" ") << "\n" << output;
        auto parsed = juce::JSON::parse (output);
        EXPECT_TRUE (parsed.isObject()) << output;
        return parsed;
    }

    // A value that is not an array yields an empty list.
    juce::StringArray strings (const juce::var& array)
    {
        juce::StringArray result;
        if (auto* items = array.getArray())
            for (const auto& item : *items)
                result.add (item.toString());
        return result;
    }

    // A listing of a folder tree (relative path, size and time of every file and folder).
    juce::StringArray listing (const juce::File& folder, const juce::String& skip = {})
    {
        juce::StringArray lines;
        // Recursive walk that does not follow symlinks, so a linked folder's contents are never
        // listed.
        for (const auto& entry : juce::RangedDirectoryIterator (folder, true, "*", juce::File::findFilesAndDirectories, juce::File::FollowSymlinks::no))
        {
            const auto path = entry.getFile().getRelativePathFrom (folder);
            // Skips the named path and everything below it. With skip "web", a sibling such as
            // "webx" is still listed.
            if (skip.isNotEmpty() && (path == skip || path.startsWith (skip + "/")))
                continue;
            lines.add (path + " " + juce::String (entry.getFileSize()) + " " + juce::String (entry.getModificationTime().toMilliseconds()));
        }
        // Sorted case-sensitively, so the comparison does not depend on iteration order.
        lines.sort (false);
        return lines;
    }

    class XWebPageTest : public ::testing::Test
    {
    protected:
        // Each test starts from reset foundation state with a new log capture, the kinds
        // registered, and fresh data and outside folders. The settings point at the data folder,
        // so pages land in data/web. keep.txt is a file outside "web" that the failure test checks
        // is left alone.
        void SetUp() override
        {
            XresetFoundationState();
            log.emplace();
            registerProjectTestKinds();
            // For the 15 rows this expands to createKind<0> through createKind<14>.
            registerKinds (std::make_integer_sequence<int, (int) std::size (C_kinds)>());
            dataFolder = XmakeTestFolder ("data");
            outside = XmakeTestFolder ("outside");
            XSystemSetting::C_Singleton.dataFolder = dataFolder.getFullPathName();
            XSystemSetting::C_Singleton.applicationFolderName = "StarharborControl";
            dataFolder.getChildFile ("keep.txt").replaceWithText ("keep");
        }

        // The inner maps are heap-allocated, so they are deleted before the hash is cleared.
        void TearDown() override
        {
            for (XWebControlHash::Iterator entry (hash); entry.next();)
                delete entry.getValue();
            hash.clear();
        }

        // 130015 is the definition ID the page serialises as DEF_ID in the XML test.
        std::unique_ptr<XControlPanelWebContainer> makeWebPage (const juce::String& pageName)
        {
            auto page = make<XControlPanelWebContainer> (130015);
            page->name = pageName;
            return page;
        }

        // Adds a child by definition ID and renames it only when a name is given. Sizable children
        // get a 40 by 20 box at y 5, with x taken from the page's current child count.
        template <typename T = XBaseObject>
        T* add (XControlPanelWebContainer& page, VelmarObjectID id, const juce::String& childName = {})
        {
            auto* child = addChild<T> (page, id, [&] (T& c)
            {
                if (auto* named = dynamic_cast<XNamedComponent*> (&c))
                    named->name = childName.isNotEmpty() ? childName : named->name;
                if (auto* sizable = dynamic_cast<XSizableComponent*> (&c))
                {
                    sizable->x = 10 * page.children.size();
                    sizable->y = 5;
                    sizable->width = 40;
                    sizable->height = 20;
                }
            });
            return child;
        }

        // Resolves the file through the container's own naming rule and expects the name to be
        // accepted.
        juce::File pageFile (const juce::String& pageName)
        {
            juce::String fileName;
            EXPECT_TRUE (XControlPanelWebContainer::XgetWebPageFileName (pageName, fileName)) << pageName;
            return dataFolder.getChildFile ("web").getChildFile (fileName);
        }

        // One object-list script per page index, e.g. index 6 gives XObjectList_6.js.
        juce::File scriptFile (int index)
        {
            return dataFolder.getChildFile ("web/javascript/XObjectList_" + juce::String (index) + ".js");
        }

        juce::var readPage (const juce::File& file)
        {
            return runJson ({ "python3", C_checks.getChildFile ("web_page_check.py").getFullPathName(), file.getFullPathName() });
        }

        // A syntax check with node --check runs first. The check script then reports pageIndex,
        // length, entries and initCalls.
        juce::var runScript (const juce::File& file)
        {
            juce::String output;
            EXPECT_EQ (XrunCommand ({ "node", "--check", file.getFullPathName() }, &output), 0) << output;
            return runJson ({ "node", C_checks.getChildFile ("object_list_check.js").getFullPathName(), file.getFullPathName() });
        }

        // Optional so that SetUp can start a new capture after the foundation reset.
        std::optional<LogCapture> log;
        juce::File dataFolder, outside;
        // Shared by every generation within a test, so entries accumulate across pages.
        XWebControlHash hash;
    };
}

// Every table kind is added as "Obj " plus its class name, followed by one child that is no
// sizable component. All exporting children share parameter key 77.
TEST_F (XWebPageTest, EveryExportingKindInOrderUnderTheFrameOfThePage)
{
    auto page = makeWebPage ("Main Page");
    juce::Array<XBaseObject*> added;
    for (const auto& k : C_kinds)
        added.add (add (*page, k.id, juce::String ("Obj ") + k.className));
    // One that is no sizable component at all.
    added.add (add (*page, 231000));
    for (auto* child : added)
        if (auto* object = dynamic_cast<TestWebObject*> (child))
            object->parameterKey = 77;

    int pageIndex = 0;
    ASSERT_TRUE (page->XgenerateContainerWebFiles (hash, pageIndex));
    // A successful page advances the index by one: 0 becomes 1.
    EXPECT_EQ (pageIndex, 1);
    // The space in the page name becomes an underscore.
    EXPECT_TRUE (pageFile ("Main Page").getFileName() == "Main_Page.html");
    ASSERT_TRUE (scriptFile (0).existsAsFile());

    const auto html = readPage (pageFile ("Main Page"));
    EXPECT_EQ (toLines (strings (html["problems"])), Lines());
    EXPECT_EQ (html["doctype"].toString(), "DOCTYPE html");
    EXPECT_EQ (html["lang"].toString(), "en");
    EXPECT_EQ (html["meta"]["charset"].toString(), "utf-8");
    EXPECT_EQ (html["title"].toString(), "Starharbor Web Control - Main Page");
    EXPECT_EQ (html["header"].toString(), "\nPage - Main Page\n");
    EXPECT_EQ (html["onload"].toString(), "XscreenInit()");
    EXPECT_EQ (html["home"]["class"].toString(), "XHomeButton");
    EXPECT_EQ (html["home"]["onclick"].toString(), "window.location='index.html'");
    juce::StringArray sheets;
    for (const auto& link : *html["links"].getArray())
        sheets.add (link[0].toString() + " " + link[1].toString() + " " + link[2].toString());
    EXPECT_EQ (sheets.joinIntoString ("|"),
               "stylesheet styles/XHome.css text/css|stylesheet styles/XSlider.css text/css|stylesheet styles/XLabel.css text/css|"
               "stylesheet styles/XButton.css text/css|stylesheet styles/XMeter.css text/css|stylesheet styles/XImage.css text/css|"
               "stylesheet styles/XOption.css text/css|stylesheet styles/XTextDial.css text/css|"
               "stylesheet styles/XPresetButton.css text/css|stylesheet styles/XRectangle.css text/css|"
               "stylesheet styles/XLed.css text/css");
    EXPECT_EQ (strings (html["scripts"]).joinIntoString ("|"),
               "javascript/XBaseCore.js|javascript/XObjectList_0.js|javascript/XSlider.js|javascript/XLabel.js|"
               "javascript/XButton.js|javascript/XMeter.js|javascript/XImage.js|javascript/XOption.js|"
               "javascript/XTextDial.js|javascript/XPresetButton.js|javascript/XRectangle.js|javascript/XLed.js");

    // The main element: the exporting kinds' comments and divs, in child order.
    juce::StringArray main;
    for (const auto& item : *html["main"].getArray())
        main.add (item[0] == "comment" ? "<!-- " + item[1].toString() + " -->" : item[2].toString());
    juce::StringArray expected;
    // added[i] lines up with C_kinds[i] because children were added in table order. The extra
    // child at the end exports nothing.
    for (int i = 0; i < (int) std::size (C_kinds); ++i)
        if (C_kinds[i].kind != nullptr)
            expected.add ("<!-- " + juce::String (C_kinds[i].kind) + " -->"), expected.add ("X_" + juce::String ((int) added[i]->componentID));
    EXPECT_EQ (main, expected);
    EXPECT_TRUE (strings (html["messages"]).isEmpty());

    // The script: sized by every child, one entry per exporting kind, then the init call.
    const auto script = runScript (scriptFile (0));
    EXPECT_EQ ((int) script["pageIndex"], 0);
    // 15 table kinds plus the non-sizable child gives 16, so the list is sized by every child, not
    // only the exporting ones.
    EXPECT_EQ ((int) script["length"], (int) std::size (C_kinds) + 1);
    EXPECT_EQ ((int) script["initCalls"], 1);
    const auto& entries = *script["entries"].getArray();
    // The first twelve entries are the exporting kinds in child order. The remaining four slots of
    // the sized array stay void.
    for (int i = 0; i < 12; ++i)
    {
        EXPECT_EQ (entries[i]["type"].toString(), juce::String (C_kinds[i].kind)) << i;
        EXPECT_EQ (entries[i]["name"].toString(), "X_" + juce::String ((int) added[i]->componentID)) << i;
        EXPECT_EQ (entries[i]["label"].toString(), juce::String ("Obj ") + C_kinds[i].className) << i;
        EXPECT_EQ ((int) entries[i]["y"], 35) << i;
    }
    for (int i = 12; i < entries.size(); ++i)
        EXPECT_TRUE (entries[i].isVoid()) << i;
    // Children without an entry of their own leave nothing in the list.
    EXPECT_EQ (scriptFile (0).loadFileAsString().indexOf ("numParam:0"), -1);

    // The control hash: the parameter key names page 0.
    ASSERT_TRUE (hash.contains (77));
    EXPECT_TRUE (hash[77]->contains (0));

    // Generated again as the second page: replaced, the new index used, the same hash.
    const auto firstText = pageFile ("Main Page").loadFileAsString();
    // Regenerating with the index now 1 rewrites the same page file. Only its script reference
    // changes, to XObjectList_1.js.
    ASSERT_TRUE (page->XgenerateContainerWebFiles (hash, pageIndex));
    EXPECT_EQ (pageIndex, 2);
    EXPECT_EQ (pageFile ("Main Page").loadFileAsString(), firstText.replace ("XObjectList_0.js", "XObjectList_1.js"));
    EXPECT_EQ ((int) runScript (scriptFile (1))["pageIndex"], 1);
    // Key 77 now maps pages 0 and 1.
    EXPECT_EQ (hash[77]->size(), 2);
    EXPECT_TRUE (log->lines().isEmpty());
}

// The name mixes quotes, tags, an ampersand, CR LF, a Unicode line separator and non-ASCII
// letters. None of these is a path separator, so the name is accepted.
TEST_F (XWebPageTest, HostilePageAndControlNamesReadBackAsTheyAre)
{
    // A page name cannot hold "/" (it names a file): its markup opens tags instead.
    const auto hostile = juce::String::fromUTF8 ("Lobby \"1\" <title><script>alert('x') & <b> 'x'\r\n\xe2\x80\xa8 Z\xc3\xbcrich");
    auto page = makeWebPage (hostile);
    auto* label = dynamic_cast<TestWebObject*> (add (*page, 112100, hostile));
    auto* dial = dynamic_cast<TestWebObject*> (add (*page, 112000, "</script><script>alert('x')</script>\\"));
    ASSERT_NE (label, nullptr);
    ASSERT_NE (dial, nullptr);
    int pageIndex = 3;
    ASSERT_TRUE (page->XgenerateContainerWebFiles (hash, pageIndex));

    const auto html = readPage (pageFile (hostile));
    EXPECT_EQ (toLines (strings (html["problems"])), Lines());
    EXPECT_EQ (html["title"].toString(), "Starharbor Web Control - " + hostile);
    EXPECT_EQ (html["header"].toString(), "\nPage - " + hostile + "\n");
    // Two children give a comment and a div each.
    EXPECT_EQ (html["main"].getArray()->size(), 4);

    const auto script = runScript (scriptFile (3));
    const auto& entries = *script["entries"].getArray();
    ASSERT_EQ (entries.size(), 2);
    // Line feeds become blanks in a web label; everything else reads back unchanged.
    EXPECT_EQ (entries[0]["label"].toString(), hostile.replaceCharacter ('\n', ' '));
    EXPECT_EQ (entries[1]["label"].toString(), dial->name);
}

// Orders 7, 2, 2, 9 renumber by ascending order with ties kept in child order: B gets 0, C gets 1,
// A gets 2, D gets 3. The expected result is therefore 2, 0, 1, 3, with 3 as the highest.
TEST_F (XWebPageTest, DisplayOrdersAreRenumberedAndVisitedInOrder)
{
    auto page = makeWebPage ("Orders");
    juce::Array<XBaseObject*> children;
    for (const char* name : { "A", "B", "C", "D" })
        children.add (add (*page, 112100, name));
    const int orders[] = { 7, 2, 2, 9 };
    for (int i = 0; i < 4; ++i)
        children[i]->displayOrder = orders[i];
    int pageIndex = 0;
    ASSERT_TRUE (page->XgenerateContainerWebFiles (hash, pageIndex));
    EXPECT_EQ (displayOrders (*page), std::vector<int> ({ 2, 0, 1, 3 }));
    EXPECT_EQ (page->highestDisplayOrder, 3);
    juce::StringArray labels;
    const auto first = runScript (scriptFile (0));
    for (const auto& entry : *first["entries"].getArray())
        labels.add (entry["label"].toString());
    EXPECT_EQ (labels, juce::StringArray ({ "B", "C", "A", "D" }));

    // Orders at the ends of the 32-bit range: each child once, in order.
    auto huge = makeWebPage ("Huge");
    children.clear();
    for (const char* name : { "max", "below max", "min", "minus one", "max again" })
        children.add (add (*huge, 112100, name));
    // The minimum comes first, then -1, then 2147483646, then both maximums in child order. This
    // gives the renumbering 3, 2, 0, 1, 4.
    const int hugeOrders[] = { 2147483647, 2147483646, (int) 0x80000000, -1, 2147483647 };
    for (int i = 0; i < 5; ++i)
        children[i]->displayOrder = hugeOrders[i];
    // The index is now 1 after the first page, so this page writes script 1.
    ASSERT_TRUE (huge->XgenerateContainerWebFiles (hash, pageIndex));
    labels.clear();
    const auto second = runScript (scriptFile (1));
    for (const auto& entry : *second["entries"].getArray())
        labels.add (entry["label"].toString());
    EXPECT_EQ (labels, juce::StringArray ({ "min", "minus one", "below max", "max", "max again" }));
    EXPECT_EQ (displayOrders (*huge), std::vector<int> ({ 3, 2, 0, 1, 4 }));
}

// A page with no children gets a highest display order of -1 and a list of length 0 that still
// defines XscreenInit.
TEST_F (XWebPageTest, PagesWithoutEntriesShowTheTwoNotices)
{
    auto empty = makeWebPage ("Empty");
    int pageIndex = 0;
    ASSERT_TRUE (empty->XgenerateContainerWebFiles (hash, pageIndex));
    EXPECT_EQ (empty->highestDisplayOrder, -1);
    EXPECT_EQ (scriptFile (0).loadFileAsString(),
               "var G_pageIndex = 0;\nvar G_objectList = new Array(0);\nfunction XscreenInit()\n{\nXobjectListInit();\n}\n");
    auto html = readPage (pageFile ("Empty"));
    EXPECT_EQ (strings (html["messages"]),
               juce::StringArray ({ "No control object defined!", "Please use \"StarharborControl\" to setup web control page" }));
    EXPECT_TRUE (pageFile ("Empty").loadFileAsString().endsWith ("</div>\n</body>\n</html>\n"));

    // Only children that write no entry: the notices, and the list still sized by them.
    auto quiet = makeWebPage ("   ");
    add (*quiet, 231000);
    add (*quiet, 112105);
    add (*quiet, 112010);
    add (*quiet, 70000);
    ASSERT_TRUE (quiet->XgenerateContainerWebFiles (hash, pageIndex));
    EXPECT_EQ (pageFile ("   ").getFileName(), "___.html");
    html = readPage (pageFile ("   "));
    EXPECT_EQ (strings (html["messages"]).size(), 2);
    const auto script = runScript (scriptFile (1));
    // Four children, none writing an entry, still size the array to 4.
    EXPECT_EQ ((int) script["length"], 4);
    EXPECT_EQ ((int) script["initCalls"], 1);
}

// Blanks become underscores and dots are kept. Empty names, "index" in any case, slashes,
// backslashes, a leading tilde and markup are refused.
TEST_F (XWebPageTest, PageFileNamesGivenOrRefused)
{
    struct Case
    {
        const char* pageName;
        const char* fileName;   // null: refused
    };
    const Case cases[] = {
        { "Main Page", "Main_Page.html" },
        { "Main_Page", "Main_Page.html" },
        { " ", "_.html" },
        { "index ", "index_.html" },
        { "..", "...html" },
        { "a.b", "a.b.html" },
        { "", nullptr },
        { "index", nullptr },
        { "INDEX", nullptr },
        { "a/b", nullptr },
        { "/etc/x", nullptr },
        { "../up", nullptr },
        { "a\\b", nullptr },
        { "~home", nullptr },
        { "Lobby </title>", nullptr },
    };
    for (const auto& c : cases)
    {
        // Preset so the check can tell that a refusal leaves the output untouched.
        juce::String fileName ("unchanged");
        EXPECT_EQ (XControlPanelWebContainer::XgetWebPageFileName (c.pageName, fileName), c.fileName != nullptr) << c.pageName;
        EXPECT_EQ (fileName, juce::String (c.fileName != nullptr ? c.fileName : "unchanged")) << c.pageName;
    }
}

TEST_F (XWebPageTest, FailuresLeaveTheIndexAndEverythingOutsideTheWebFolder)
{
    // Everything in the data folder except "web" is recorded, to be compared after all the failure
    // cases.
    const auto before = listing (dataFolder, "web");
    struct Case
    {
        const char* pageName;
        const char* logLine;
    };
    const Case refused[] = {
        { "", "XControlPanelWebContainer::XgenerateContainerWebFiles: Web page name is null or empty string. Web Panel NOT saved!" },
        { "index", "XControlPanelWebContainer::XgenerateContainerWebFiles: Web page name cannot name a page file. Web Panel NOT saved!" },
        { "../../outside/x", "XControlPanelWebContainer::XgenerateContainerWebFiles: Web page name cannot name a page file. Web Panel NOT saved!" },
    };
    for (const auto& c : refused)
    {
        LogCapture one;
        auto page = makeWebPage (c.pageName);
        add (*page, 112100);
        int pageIndex = 4;
        // A refused name returns false, keeps the index, logs one line, creates no web folder and
        // leaves display orders unrenumbered.
        EXPECT_FALSE (page->XgenerateContainerWebFiles (hash, pageIndex)) << c.pageName;
        EXPECT_EQ (pageIndex, 4);
        EXPECT_EQ (toLines (one.lines()), toLines ({ c.logLine }));
        // Nothing touched: not even the folder.
        EXPECT_FALSE (dataFolder.getChildFile ("web").exists()) << c.pageName;
        // The display orders are left as they were.
        EXPECT_EQ (page->children[0]->displayOrder, 0);
    }

    // A folder where either file should be.
    const juce::String cannot ("XControlPanelWebContainer::XgenerateContainerWebFiles: Cannot create web files. Web Panel NOT saved!");
    for (int which = 0; which < 2; ++which)
    {
        LogCapture one;
        // Pass 0 puts a directory where the page file goes. Pass 1 puts one where script 6 goes.
        auto folder = which == 0 ? pageFile ("Blocked") : scriptFile (6);
        ASSERT_TRUE (folder.createDirectory());
        auto page = makeWebPage ("Blocked");
        int pageIndex = 6;
        EXPECT_FALSE (page->XgenerateContainerWebFiles (hash, pageIndex));
        EXPECT_EQ (pageIndex, 6);
        EXPECT_EQ (toLines (one.lines()), toLines ({ cannot }));
        EXPECT_TRUE (folder.isDirectory());
        // Removed so the next pass starts without the blocking directory.
        folder.deleteRecursively();
    }

    // A "web" folder that leads out of the data folder.
    dataFolder.getChildFile ("web").deleteRecursively();
    // A "web" link pointing to the outside folder. Generation must refuse it and write nothing
    // there.
    ASSERT_TRUE (outside.createSymbolicLink (dataFolder.getChildFile ("web"), true));
    {
        LogCapture one;
        auto page = makeWebPage ("Escape");
        int pageIndex = 0;
        EXPECT_FALSE (page->XgenerateContainerWebFiles (hash, pageIndex));
        EXPECT_EQ (toLines (one.lines()), toLines ({ cannot }));
        EXPECT_EQ (outside.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);
    }
    // Removes only the link, not the outside folder.
    dataFolder.getChildFile ("web").deleteFile();

    // The second of three objects fails: both files end where it stopped, index unchanged.
    {
        LogCapture one;
        auto page = makeWebPage ("Partial");
        add (*page, 112100, "one");
        // The second child fails. The page ends at its unfinished div, and the script ends after
        // the first child's closed entry, with no init call and nothing from the third child.
        dynamic_cast<TestWebObject*> (add (*page, 112005, "two"))->fail = true;
        add (*page, 112102, "three");
        int pageIndex = 2;
        EXPECT_FALSE (page->XgenerateContainerWebFiles (hash, pageIndex));
        EXPECT_EQ (pageIndex, 2);
        EXPECT_EQ (toLines (one.lines()), toLines ({ "TestWebObject: failed" }));
        const auto html = pageFile ("Partial").loadFileAsString();
        EXPECT_TRUE (html.endsWith ("<!-- Button -->\n<div id=\"X_")) << html;
        const auto script = scriptFile (2).loadFileAsString();
        EXPECT_TRUE (script.endsWith ("};\n")) << script;
        EXPECT_EQ (script.indexOf ("XobjectListInit"), -1);
        EXPECT_EQ (script.indexOf ("three"), -1);
    }
    // After every failure case, nothing outside "web" has changed.
    EXPECT_EQ (listing (dataFolder, "web"), before);
    EXPECT_EQ (dataFolder.getChildFile ("keep.txt").loadFileAsString(), "keep");
}

TEST_F (XWebPageTest, AWriteThatDoesNotReachTheDiskIsAFailure)
{
    auto page = makeWebPage ("Big");
    dynamic_cast<TestWebObject*> (add (*page, 112100))->padding = juce::String::repeatedString ("x", 200000);
    // Files may not grow past 64 KiB while it runs; the log is far smaller.
    ::signal (SIGXFSZ, SIG_IGN);
    rlimit old {};
    ::getrlimit (RLIMIT_FSIZE, &old);
    rlimit small = old;
    small.rlim_cur = 65536;
    ASSERT_EQ (::setrlimit (RLIMIT_FSIZE, &small), 0);
    int pageIndex = 0;
    LogCapture one;
    const bool generated = page->XgenerateContainerWebFiles (hash, pageIndex);
    ::setrlimit (RLIMIT_FSIZE, &old);
    EXPECT_FALSE (generated);
    EXPECT_EQ (pageIndex, 0);
    EXPECT_EQ (toLines (one.lines()),
               toLines ({ "XControlPanelWebContainer::XgenerateContainerWebFiles: Cannot write web files. Web Panel NOT saved!" }));
}

TEST (XControlPanelWebContainer, ElementPasteAndFactory)
{
    registerProjectTestKinds();
    auto page = make<XControlPanelWebContainer> (130015);
    EXPECT_EQ (page->guiObjectID, VELMAR_NO_OBJECT_ID);
    EXPECT_EQ (page->allowedXMLNode[0], "COMPONENT");
    // Masks 0x40, 0xd8 and 0x1db may be pasted. Masks 0x20 and 0x1 may not.
    for (const auto& c : { std::make_pair (0x40u, true), std::make_pair (0xd8u, true), std::make_pair (0x20u, false),
                           std::make_pair (0x1u, false), std::make_pair (0x1dbu, true) })
        EXPECT_EQ (page->XallowComponentPaste (c.first), c.second) << c.first;

    page->name = "Web & co";
    page->password = "secret";
    addChild<TestControl> (*page, C_controlID);
    const auto text = elementText (*page);
    EXPECT_TRUE (text.startsWith ("\n<WEB_PANEL DEF_ID=\"130015\"")) << text;
    // The ampersand in the name is escaped in the attribute.
    EXPECT_TRUE (text.contains ("NAME=\"Web &amp; co\" PASSWORD=\"secret\"")) << text;
    EXPECT_TRUE (text.endsWith ("\n</COMPONENT>\n</WEB_PANEL>")) << text;
    auto back = make<XControlPanelWebContainer> (130015);
    // Loading the text into a new page and serialising it again must give identical text.
    ASSERT_TRUE (back->XloadXML (juce::parseXML (text).get()));
    EXPECT_EQ (elementText (*back), text);
}

} // namespace xcontrolpanelwebcontainertest
