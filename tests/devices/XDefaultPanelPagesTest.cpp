/*
 * Checks how a device builds its default panel pages from the definition's child resource, and how
 * panel pages become displays. Test files are written into the screen folder, each wrapped by
 * library() in the XML header with a chosen file type. XcreateDefaultChild reads the named file,
 * adds one page per panel element and returns the last page. Dante and generic devices run through
 * the same cases, and the log is compared before and after each call to see which device reports a
 * missing configuration. Later tests show that only the Dante device consults an embedded template
 * first, and in what order pages become displays.
 */
#include "devices/DanteDeviceTestSupport.h"
#include "containers/XControlPanelFamilies.h"

namespace xdefaultpanelpagestest
{

using namespace dantetest;

namespace
{
    // Wraps a body in the library header with the type in XML_TYPE. Only type 4 is read as a panel
    // configuration here; the type-3 copy counts as missing.
    juce::String library (int type, const juce::String& body)
    {
        return "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<VELMAR>\n<VELMAR_HEADER XML_TYPE=\"" + juce::String (type)
             + "\" XML_CONSOLE_APP=\"OrvaneConsole\" XML_APP_VERSION=\"4_0_0\" XML_OEM_ID=\"1\"></VELMAR_HEADER>\n" + body + "\n</VELMAR>";
    }

    // Two panel elements whose tag names differ in case, with an unrelated element between them.
    // Both pages are expected, so the tag is matched regardless of case and the other element is
    // skipped.
    const juce::String C_twoPages ("<orvane_panel DEF_ID=\"130020\" NAME=\"Front\"/><NOTE/>"
                                   "<Orvane_Panel DEF_ID=\"130020\" NAME=\"Back\"/>");

    // Names of the device's children that are control panel pages, in child order; any other child
    // is skipped.
    juce::StringArray pageNames (XBaseContainer& device)
    {
        juce::StringArray names;
        for (auto* child : device.children)
            if (auto* page = dynamic_cast<XOrvaneControlPanelContainer*> (child))
                names.add (page->name);
        return names;
    }
}

class XDefaultPanelPagesTest : public DanteTest {};

TEST_F (XDefaultPanelPagesTest, PagesFromTheConfigurationFileOfTheDefinition)
{
    const auto folder = screenFolder();
    folder.getChildFile ("pages.xml").replaceWithText (library (4, C_twoPages));
    folder.getChildFile ("panel-3.xml").replaceWithText (library (3, C_twoPages));
    folder.getChildFile ("empty.xml").replaceWithText (library (4, "<NOTE/>"));
    // The element is left unclosed, so the file fails to parse.
    folder.getChildFile ("broken.xml").replaceWithText (library (4, "<ORVANE_PANEL NAME=\"x\"") );
    folder.getChildFile ("sub").createDirectory();
    // Written one level above the screen folder, for the relative-path case that must not reach
    // it.
    XTestEnvironment::home().getChildFile ("outside.xml").replaceWithText (library (4, C_twoPages));

    struct Case
    {
        const char* child;
        juce::StringArray pages;   // the last one is returned
        bool missing;              // the configuration counts as not found
    };
    // Paths leaving the folder, absolute paths, folders, other file types and unparsable files all
    // count as missing. An existing file without panels yields no pages and no complaint.
    const Case cases[] = {
        { "pages.xml", { "Front", "Back" }, false },
        { "empty.xml", {}, false },
        { "panel-3.xml", {}, true },   // another file type
        { "sub", {}, true },           // a folder
        { "absent.xml", {}, true },
        { "broken.xml", {}, true },    // not XML
        { "../outside.xml", {}, true },
        { "/etc/hostname", {}, true },
        { "", {}, false },             // no CHILD: nothing looked up
    };
    for (const bool dante : { true, false })
        for (const auto& c : cases)
        {
            SCOPED_TRACE (juce::String (dante ? "Dante " : "generic ") + c.child);
            // The log so far; only the text appended during this case is checked.
            const auto before = readLog();
            std::unique_ptr<XOrvaneBaseDevice> device;
            if (dante)
                device = make<XDanteDevice> (C_danteID);
            else
                device = make<XGenericDevice> (C_genericID);
            definition.childResource = c.child;
            device->definition = &definition;
            // Returns the last page added, or null when no page was added.
            auto* last = device->XcreateDefaultChild();
            EXPECT_EQ (pageNames (*device), c.pages);
            if (c.pages.isEmpty())
                EXPECT_EQ (last, nullptr);
            else
                EXPECT_EQ (last, device->children.getLast());
            // Only the Dante device tells that its configuration is missing.
            const auto logged = readLog().substring (before.length());
            EXPECT_EQ (logged.contains ("XDanteDevice::XcreateDefaultChild: Cannot locate panel config. Aborted!"), dante && c.missing) << logged;
            // Neither kind of device logs under the generic device's name.
            EXPECT_FALSE (logged.contains ("XGenericDevice::XcreateDefaultChild")) << logged;
            device->definition = nullptr;
        }
}

TEST_F (XDefaultPanelPagesTest, AnEmbeddedConfigurationComesBeforeTheFolderForTheDanteDeviceOnly)
{
    // An embedded panel template (no ORVANE_PANEL in it) and a folder file of the same name
    // holding two pages.
    const juce::String child ("ExpandablePanelTemplate.xml");
    screenFolder().getChildFile (child).replaceWithText (library (4, C_twoPages));
    definition.childResource = child;

    auto dante = make<XDanteDevice> (C_danteID);
    dante->definition = &definition;
    // For the Dante device the embedded template takes priority, and it holds no panels. No page
    // is made and no missing configuration is logged, even though the folder has a file of that
    // name.
    EXPECT_EQ (dante->XcreateDefaultChild(), nullptr);
    EXPECT_EQ (dante->children.size(), 0);
    EXPECT_EQ (countInLog ("Cannot locate panel config"), 0);
    dante->definition = nullptr;

    auto generic = make<XGenericDevice> (C_genericID);
    generic->definition = &definition;
    // The generic device ignores the template and reads the folder file, which gives both pages.
    EXPECT_NE (generic->XcreateDefaultChild(), nullptr);
    EXPECT_EQ (pageNames (*generic), juce::StringArray ({ "Front", "Back" }));
    generic->definition = nullptr;
}

TEST_F (XDefaultPanelPagesTest, DisplaysFollowTheDisplayOrderUpToItsFirstGap)
{
    struct Case
    {
        std::vector<int> orders;
        juce::StringArray shown;
    };
    // Displays are made for orders 0, 1, 2 and so on, stopping at the first number no page has.
    // {0, 1, 3} stops before 3, and {1, 2} shows nothing because no page has 0. In {1, 0, 0, 2},
    // order 0 picks p1 (the first page with it), 1 picks p0 and 2 picks p3, so p2 is left out.
    const Case cases[] = {
        { { 0, 1, 3 }, { "p0", "p1" } },
        { { 1, 2 }, {} },
        { { 1, 0, 0, 2 }, { "p1", "p0", "p3" } },   // a repeated order: its first page only
        { {}, {} },
    };
    for (const auto& c : cases)
    {
        auto device = make<XDanteDevice> (C_danteID);
        for (size_t i = 0; i < c.orders.size(); ++i)
        {
            auto* page = dynamic_cast<XOrvaneControlPanelContainer*> (XBaseObject::XcreateObject (130020, device.get(), nullptr));
            ASSERT_NE (page, nullptr);
            page->name = "p" + juce::String ((int) i);
            ASSERT_TRUE (device->XaddChild (page));
            // Set after the page is added, so the order read is the case's value whatever
            // XaddChild assigned.
            page->displayOrder = c.orders[i];
        }
        juce::Array<XBaseObject*> displays;
        juce::StringArray names;
        EXPECT_TRUE (device->XcreateObjectControlPanel (nullptr, displays, names));
        EXPECT_EQ (names, c.shown);
        EXPECT_EQ (displays.size(), c.shown.size());
        // The displays made belong to the caller, which deletes them.
        for (auto* display : displays)
            delete display;

        // A generic device never shows displays.
        auto generic = make<XGenericDevice> (C_genericID);
        // The generic device returns true without touching names, so names still holds the Dante
        // device's list.
        EXPECT_TRUE (generic->XcreateObjectControlPanel (nullptr, displays, names));
        EXPECT_EQ (names, c.shown);
    }
}

} // namespace xdefaultpanelpagestest
