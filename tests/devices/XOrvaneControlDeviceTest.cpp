/*
 * Exercises loading, writing and editing of XOrvaneControlDevice panel configurations. Test XML is
 * either the shipped example or text built by panelFile and page, written into the test home by
 * write and loaded by XloadOrvaneControlDeviceXML into a device made by runtimeDevice. Round trips
 * go through written, which wraps XupdateXML between the control-panel header and footer, and the
 * output is then loaded into a second device. The definition libraries are set up in control mode
 * in SetUp and released last in TearDown.
 */
#include "live/LiveTestSupport.h"
#include "devices/XOrvaneControlDevice.h"
#include "containers/XControlPanelFamilies.h"
#include "controls/XControlBaseComponent.h"
#include "controls/XControlLedComponent.h"
#include "definitions/XDefinitionLibraryManager.h"
#include "drawing/XDrawingLabelComponent.h"
#include "drawing/XDrawingPageButtonComponent.h"
#include "foundation/XXMLUtility.h"
#include "ids/XDSPVelmarParameterID.h"
#include "model/XObjectFactory.h"
#include "support/XDocumentMutation.h"
#include "live/XPhysicalDeviceManager.h"

namespace xorvanecontroldevicetest
{

using namespace livetest;

namespace
{
    // XML type 3 in this header is the value the first test reads from the example through
    // XretrieverVelmarXMLType, so every generated file declares the same type as the example.
    const juce::String C_header ("<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<VELMAR>\n"
                                 "  <VELMAR_HEADER XML_TYPE=\"3\" XML_CONSOLE_APP=\"OrvaneConsole\" XML_APP_VERSION=\"4_0_0\" XML_OEM_ID=\"0\">"
                                 "</VELMAR_HEADER>\n");

    // The example sits in an examples folder beside the directory named by
    // STARHARBOR_TEST_SOURCE_DIR; the tests here only read it.
    juce::File exampleFile()
    {
        return juce::File (STARHARBOR_TEST_SOURCE_DIR).getSiblingFile ("examples").getChildFile ("ControlPanelConfig.xml");
    }

    // A panel configuration around the given device element body.
    juce::String panelFile (const juce::String& deviceBody, const juce::String& deviceAttributes = {})
    {
        // Every generated device element carries DEF_ID 701003 and the name Runtime;
        // deviceAttributes is inserted raw before the closing bracket, so it must start with a
        // space.
        return C_header + "<ORVANE_CONTROL_DEVICE DEF_ID=\"701003\" NAME=\"Runtime\"" + deviceAttributes + ">\n" + deviceBody
             + "</ORVANE_CONTROL_DEVICE>\n</VELMAR>";
    }

    // DEF_ID 130020 is the page kind the loader accepts, as the edge cases show by failing for
    // 130000 and skipping 112100; extra is inserted raw into the start tag and body goes between
    // the tags.
    juce::String page (int order, const juce::String& name, const juce::String& extra = {}, const juce::String& body = {})
    {
        return "<ORVANE_PANEL DEF_ID=\"130020\" DISPLAY_ORDER=\"" + juce::String (order) + "\" NAME=\"" + name + "\"" + extra + ">"
             + body + "</ORVANE_PANEL>\n";
    }

    // Names follow XgetPagesInDisplayOrder, which the edge cases show stops at the first missing
    // order, so this can list fewer pages than the device has children.
    juce::StringArray pageNames (const XOrvaneControlDevice& device)
    {
        juce::StringArray names;
        for (auto* p : device.XgetPagesInDisplayOrder())
            names.add (p->name);
        return names;
    }

    // Returns null both when no child has the ID and when the child is of another type; IDs are
    // cast to 16 bits as XgetChildComponent takes them.
    template <typename T>
    T* child (XBaseContainer& container, int componentID)
    {
        return dynamic_cast<T*> (container.XgetChildComponent ((juce::uint16) componentID));
    }

    class XOrvaneControlDeviceTest : public LiveTest
    {
    protected:
        void SetUp() override
        {
            LiveTest::SetUp();
            XDefinitionLibraryManager::C_Singleton.XinitLibraries (VELMAR_LIBRARY_MODE_CONTROL);
        }

        void TearDown() override
        {
            // The manager singleton is deleted in every test, so each test starts without an
            // instance left over from an earlier one.
            XPhysicalDeviceManager::XdeleteInstance();
            LiveTest::TearDown();
            XDefinitionLibraryManager::C_Singleton.XcleanupLibraries();
        }

        // A control device made as the runtime makes it: through the factory, not mapping on load.
        static std::unique_ptr<XOrvaneControlDevice> runtimeDevice()
        {
            std::unique_ptr<XOrvaneControlDevice> device (
                dynamic_cast<XOrvaneControlDevice*> (XBaseObject::XcreateObject (701003, nullptr, nullptr)));
            EXPECT_NE (device, nullptr);
            // mapOnLoad is turned off so that loading a file does not map the device to a physical
            // unit; the example test checks mappedPhysicalDevice stays null.
            if (device != nullptr)
                device->mapOnLoad = false;
            return device;
        }

        static juce::File write (const juce::String& text, const juce::String& name = "ControlPanelConfig.xml")
        {
            const auto file = XTestEnvironment::home().getChildFile (name);
            // Any earlier file or folder of that name is removed first, so each case starts from
            // only the text given.
            file.deleteRecursively();
            file.replaceWithText (text);
            return file;
        }

        static juce::String written (XOrvaneControlDevice& device)
        {
            const auto file = XTestEnvironment::home().getChildFile ("written.xml");
            // The stream lives in its own block so it is flushed and closed before the file is
            // read back.
            file.deleteFile();
            {
                juce::FileOutputStream stream (file);
                EXPECT_TRUE (XXMLUtility::XwriteXMLHeader (&stream, VELMAR_XML_CONTROL_PANEL));
                EXPECT_TRUE (device.XupdateXML (&stream, true, false, false));
                EXPECT_TRUE (XXMLUtility::XwriteXMLFooter (&stream));
            }
            return file.loadFileAsString();
        }
    };
}

TEST_F (XOrvaneControlDeviceTest, TheExampleLoadsWithItsPagesPasswordsAndBindings)
{
    ASSERT_TRUE (exampleFile().existsAsFile()) << exampleFile().getFullPathName();
    juce::String app, version;
    VelmarOemID oem;
    EXPECT_EQ (XXMLUtility::XretrieverVelmarXMLType (exampleFile(), app, version, oem), 3);

    auto device = runtimeDevice();
    ASSERT_TRUE (device->XloadOrvaneControlDeviceXML (exampleFile()));
    EXPECT_EQ (device->name, "Example Panel");
    EXPECT_EQ (device->password, "2580");
    EXPECT_EQ (device->loadPassword, "1593");
    EXPECT_EQ (device->mappedPhysicalDevice, nullptr);
    EXPECT_EQ (pageNames (*device), juce::StringArray ({ "Main", "Levels", "Service" }));

    struct PageCase
    {
        const char* password;
        bool autoLogout, timeoutLogout;
        int children;
    };
    // Expected values per page in display order Main, Levels, Service; Main's seven children are
    // the label (1), four controls (2 to 5) and two page buttons (6, 7) checked below.
    const PageCase pages[] = { { "", false, false, 7 }, { "", false, false, 2 }, { "4711", true, true, 2 } };
    const auto loaded = device->XgetPagesInDisplayOrder();
    for (int i = 0; i < loaded.size(); ++i)
    {
        EXPECT_EQ (loaded[i]->password, pages[i].password) << i;
        EXPECT_EQ (loaded[i]->autoLogout, pages[i].autoLogout) << i;
        EXPECT_EQ (loaded[i]->timeoutLogout, pages[i].timeoutLogout) << i;
        EXPECT_EQ (loaded[i]->children.size(), pages[i].children) << i;
        EXPECT_EQ (loaded[i]->containerWidth, 800);
        EXPECT_EQ (loaded[i]->containerHeight, 480);
    }

    auto& main = *loaded[0];
    ASSERT_NE (child<XDrawingLabelComponent> (main, 1), nullptr);
    EXPECT_EQ (child<XDrawingLabelComponent> (main, 1)->labelText, "Main Zone");
    // Page buttons on Main name the pages they open; both the target and the caption equal the
    // page name.
    for (auto [id, target] : { std::pair { 6, "Levels" }, std::pair { 7, "Service" } })
    {
        auto* pageButton = child<XDrawingPageButtonComponent> (main, id);
        ASSERT_NE (pageButton, nullptr) << id;
        EXPECT_EQ (pageButton->pageName, target);
        EXPECT_EQ (pageButton->label, target);
    }

    // The four controls, bound to the simulated DSP device (MAC 02-00-0A-4D-00-02).
    struct ControlCase
    {
        int componentID;
        VelmarObjectID id;
        const char* target;
        int proxies;
    };
    const ControlCase controls[] = {
        { 2, 112000, "/DSP/GAIN___0/2/0/0/0/0", 1 },   // dial
        { 3, 112005, "/DSP/GAIN___0/2/0/0/0/1", 1 },   // button
        { 4, 112006, "/DSP/GAIN___0/2/0/0/0/1", 1 },   // LED
        { 5, 112003, "/DSP/METER__0/4/1/0/0/0", 1 },   // meter
    };
    for (const auto& c : controls)
    {
        SCOPED_TRACE (c.componentID);
        auto* control = child<XControlBaseComponent> (main, c.componentID);
        ASSERT_NE (control, nullptr);
        EXPECT_EQ (control->objectID, c.id);
        // Each control has exactly one parameter binding; the button and the LED share one target,
        // so the same parameter drives both.
        ASSERT_EQ (control->parameterIds.size(), 1);
        auto* binding = dynamic_cast<XDSPVelmarParameterID*> (control->parameterIds[0]);
        ASSERT_NE (binding, nullptr);
        EXPECT_EQ (binding->devicePhysicalID, 0x02000A4D0002ull);
        EXPECT_EQ (binding->dspType, VELMAR_DSP_TYPE_ORVANE);
        EXPECT_EQ (binding->controlString, c.target);
        EXPECT_EQ (control->XgetAttachedProxies().size(), c.proxies);
    }
    // The meter's level is one the device reports by itself to subscribers; the LED lights
    // for mute on (1) only.
    EXPECT_TRUE (child<XControlBaseComponent> (main, 5)->XisPeriodicBroadcast());
    EXPECT_FALSE (child<XControlBaseComponent> (main, 2)->XisPeriodicBroadcast());
    ASSERT_NE (child<XControlLedComponent> (main, 4), nullptr);
    EXPECT_EQ (child<XControlLedComponent> (main, 4)->threshold, 1);

    // Written back and read again: the same pages, passwords and bindings.
    const auto text = written (*device);
    // The second device loads the first one's output, and its own output must match that text
    // exactly, so writing is stable across a load.
    auto again = runtimeDevice();
    ASSERT_TRUE (again->XloadOrvaneControlDeviceXML (write (text, "again.xml")));
    EXPECT_EQ (pageNames (*again), pageNames (*device));
    EXPECT_EQ (again->password, "2580");
    EXPECT_EQ (again->XgetPagesInDisplayOrder()[2]->password, "4711");
    EXPECT_EQ (written (*again), text);
}

TEST_F (XOrvaneControlDeviceTest, LoadingEdgeCases)
{
    struct Case
    {
        const char* what;
        juce::String text;
        bool result;
        juce::StringArray pages;
        const char* password;
    };
    // Each case gives the file text, the expected load result, the pages listed in display order
    // afterwards and the device password. Listed pages stop at the first gap in display order
    // (orders 0, 1, 3 list two; order 1 alone lists none; 2147483647 lies after a gap), a repeated
    // order keeps the first page, and a failing page or component makes the load return false
    // while the earlier pages stay listed.
    const Case cases[] = {
        { "lower-case device tag", C_header + "<orvane_control_device DEF_ID=\"701003\" PASSWORD=\"p\">" + page (0, "A")
                                       + "</orvane_control_device></VELMAR>", true, { "A" }, "p" },
        { "two device elements: the first only", C_header + "<ORVANE_CONTROL_DEVICE DEF_ID=\"701003\">" + page (0, "First")
                                       + "</ORVANE_CONTROL_DEVICE><ORVANE_CONTROL_DEVICE DEF_ID=\"701003\" PASSWORD=\"x\">"
                                       + page (0, "Second") + "</ORVANE_CONTROL_DEVICE></VELMAR>", true, { "First" }, "" },
        { "orders 0, 1, 3", panelFile (page (0, "A") + page (1, "B") + page (3, "D")), true, { "A", "B" }, "" },
        { "order 1 only", panelFile (page (1, "B")), true, {}, "" },
        { "a non-page child with the next number is passed over",
          panelFile (page (0, "A") + "<ORVANE_PANEL DEF_ID=\"112100\" DISPLAY_ORDER=\"1\" NAME=\"label\"/>" + page (2, "C")),
          true, { "A", "C" }, "" },
        { "other elements and tags are skipped",
          panelFile ("<COMPONENT DEF_ID=\"112100\" NAME=\"stray\"/><orvane_panel DEF_ID=\"130020\" NAME=\"lower\"/>" + page (0, "A")),
          true, { "A" }, "" },
        { "a page without DEF_ID is skipped", panelFile ("<ORVANE_PANEL DISPLAY_ORDER=\"0\" NAME=\"no id\"/>" + page (0, "A")),
          true, { "A" }, "" },
        { "huge display order", panelFile (page (0, "A") + page (2147483647, "Far")), true, { "A" }, "" },
        { "repeated display orders: the first", panelFile (page (0, "A") + page (0, "A2") + page (1, "B")), true, { "A", "B" }, "" },
        { "unknown page DEF_ID fails the load", panelFile (page (0, "A") + "<ORVANE_PANEL DEF_ID=\"130000\" DISPLAY_ORDER=\"1\"/>"),
          false, { "A" }, "" },
        { "a component the factory cannot make fails its page",
          panelFile (page (0, "A") + page (1, "B", {}, "<COMPONENT DEF_ID=\"130000\"/>") + page (2, "C")), false, { "A" }, "" },
        // The runtime made the device; the element's own DEF_ID is not read.
        { "device element without DEF_ID", C_header + "<ORVANE_CONTROL_DEVICE>" + page (0, "A") + "</ORVANE_CONTROL_DEVICE></VELMAR>",
          true, { "A" }, "" },
        { "device element of another kind", C_header + "<ORVANE_CONTROL_DEVICE DEF_ID=\"701008\">" + page (0, "A")
                                       + "</ORVANE_CONTROL_DEVICE></VELMAR>", true, { "A" }, "" },
        { "no device element", C_header + page (0, "A") + "</VELMAR>", false, {}, "" },
        { "malformed", C_header + "<ORVANE_CONTROL_DEVICE DEF_ID=\"701003\"><ORVANE_PANEL", false, {}, "" },
        { "empty file", {}, false, {}, "" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto device = runtimeDevice();
        // Only log lines written during this case are searched, by cutting off the length the log
        // had before it.
        const auto before = readLog();
        EXPECT_EQ (device->XloadOrvaneControlDeviceXML (write (c.text)), c.result);
        EXPECT_EQ (pageNames (*device), c.pages);
        EXPECT_EQ (device->password, c.password);
        // objectID stays 701003 whatever DEF_ID the file's device element carries, including none
        // or 701008.
        EXPECT_EQ (device->objectID, 701003);
        // Every file here exists, so the missing-file message must not appear even when the
        // content fails.
        EXPECT_FALSE (readLog().substring (before.length()).contains ("does not exists")) << c.what;
    }
}

TEST_F (XOrvaneControlDeviceTest, BrokenFilesAreRefusedAndAGoodOneLoadsAfter)
{
    const auto folder = XTestEnvironment::home().getChildFile ("folder.xml");
    // A directory named like an XML file, refused with the same message as a missing file.
    folder.createDirectory();
    // A file over the size cap, sparse so that it costs no disk.
    const auto huge = XTestEnvironment::home().getChildFile ("huge.xml");
    huge.deleteFile();
    {
        juce::FileOutputStream stream (huge);
        // Seeking to C_maxConfigFileSize and writing one byte makes a file of C_maxConfigFileSize
        // + 1 bytes, the smallest size that must be refused.
        stream.setPosition (XOrvaneControlDevice::C_maxConfigFileSize);
        stream.writeByte ('x');
    }
    struct Case
    {
        const char* what;
        juce::File file;
        const char* logged;
    };
    const Case cases[] = {
        { "missing", XTestEnvironment::home().getChildFile ("missing.xml"),
          "XOrvaneControlDevice::XloadOrvaneControlDeviceXML: Panel Device file does not exists!" },
        { "empty path", juce::File(), "XOrvaneControlDevice::XloadOrvaneControlDeviceXML: Panel Device file does not exists!" },
        { "a folder", folder, "XOrvaneControlDevice::XloadOrvaneControlDeviceXML: Panel Device file does not exists!" },
        { "over the cap", huge, "XOrvaneControlDevice::XloadOrvaneControlDeviceXML: Panel Device file too large: " },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto device = runtimeDevice();
        const auto before = countInLog (c.logged);
        EXPECT_FALSE (device->XloadOrvaneControlDeviceXML (c.file));
        // Each refusal logs its message exactly once and leaves the device with no children.
        EXPECT_EQ (countInLog (c.logged), before + 1);
        EXPECT_TRUE (device->children.isEmpty());
        // The same device then loads the example fully, so a refused file does not stop a later
        // load on that object.
        EXPECT_TRUE (device->XloadOrvaneControlDeviceXML (exampleFile()));
        EXPECT_EQ (device->XgetPagesInDisplayOrder().size(), 3);
    }
}

TEST_F (XOrvaneControlDeviceTest, MoreComponentsThanSixteenBitIDsLoadWithinTheFile)
{
    // More labels on one page than there are component IDs: the ones beyond the last free ID
    // are logged, none is lost.
    constexpr int count = 65600;
    std::string components;
    // 65600 components against the 65536 values a juce::uint16 ID can hold, so at least 64 cannot
    // get a distinct ID; all of them must still be children of the page.
    for (int i = 0; i < count; ++i)
        components += "<COMPONENT DEF_ID=\"112100\"/>";
    const juce::String body (components);
    auto device = runtimeDevice();
    ASSERT_TRUE (device->XloadOrvaneControlDeviceXML (write (panelFile (page (0, "Crowded", {}, body)))));
    const auto pages = device->XgetPagesInDisplayOrder();
    ASSERT_EQ (pages.size(), 1);
    EXPECT_EQ (pages[0]->children.size(), count);
}

TEST_F (XOrvaneControlDeviceTest, PasswordsAreWrittenEscapedAndNeverLogged)
{
    struct Case
    {
        const char* password;
        const char* loadPassword;
        const char* attributes;   // written after the mapping attributes
    };
    // The expected text is the tail of the device start tag: an empty password writes no attribute
    // at all, and all five XML special characters come out as entities and load back to the
    // original text.
    const Case cases[] = {
        { "", "", "" },
        { "pw", "", " PASSWORD=\"pw\"" },
        { "", "ld", " LOAD_PASSWORD=\"ld\"" },
        { "a&b\"c<'>", "x&y", " PASSWORD=\"a&amp;b&quot;c&lt;&apos;&gt;\" LOAD_PASSWORD=\"x&amp;y\"" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.attributes);
        auto device = runtimeDevice();
        device->password = c.password;
        device->loadPassword = c.loadPassword;
        const auto text = written (*device);
        // start is the device start tag between its name and the first '>', a character the
        // escaped values never contain.
        const auto start = text.fromFirstOccurrenceOf ("<ORVANE_CONTROL_DEVICE", false, false).upToFirstOccurrenceOf (">", false, false);
        EXPECT_TRUE (start.endsWith (c.attributes)) << start;
        EXPECT_EQ (start.contains ("PASSWORD"), juce::String (c.attributes).contains ("PASSWORD"));
        auto back = runtimeDevice();
        ASSERT_TRUE (back->XloadOrvaneControlDeviceXML (write (text)));
        EXPECT_EQ (back->password, c.password);
        EXPECT_EQ (back->loadPassword, c.loadPassword);
    }

    // Load, edit, clone into right and wrong targets, and write: no password in the log.
    auto device = runtimeDevice();
    ASSERT_TRUE (device->XloadOrvaneControlDeviceXML (exampleFile()));
    XPropertyDataList list;
    device->XloadPropertyAttributes (list, true, true);
    // Slot 69 holds the password and slot 172 the load password, as their values show.
    EXPECT_EQ (list.slots[69].value.toString(), "2580");
    EXPECT_EQ (list.slots[172].value.toString(), "1593");
    // The last argument of XloadPropertyAttributes decides editability: true leaves the password
    // slot writable, false below makes it read-only.
    EXPECT_FALSE (list.slots[69].readOnly);
    juce::var changed ("9753");
    // modified is cleared first, so the check after the update proves XupdatePropertyAttributes
    // set it.
    device->modified = false;
    EXPECT_TRUE (device->XupdatePropertyAttributes (VELMAR_PROP_REMOTE_LOADING_PASSWORD, changed));
    EXPECT_EQ (device->loadPassword, "9753");
    EXPECT_TRUE (device->modified);
    XPropertyDataList readOnlyList;
    device->XloadPropertyAttributes (readOnlyList, true, false);
    EXPECT_TRUE (readOnlyList.slots[69].readOnly);

    auto clone = runtimeDevice();
    // The clone gets both passwords, including the load password just changed to 9753.
    device->XobjectClone (clone.get(), false);
    EXPECT_EQ (clone->password, "2580");
    EXPECT_EQ (clone->loadPassword, "9753");
    XNamedComponent wrong;
    device->XobjectClone (&wrong, false);
    // Cloning into an XNamedComponent logs one invalid-type line under each of the two class
    // names.
    EXPECT_EQ (countInLog ("XOrvaneBaseDevice::XobjectClone: Invalid object type!"), 1);
    EXPECT_EQ (countInLog ("XOrvaneControlDevice::XobjectClone: Invalid object type!"), 1);
    written (*device);

    // The whole log after loading, editing, cloning and writing is searched for all four
    // passwords, including the page password 4711 from the example.
    const auto log = readLog();
    for (const char* secret : { "2580", "1593", "9753", "4711" })
        EXPECT_FALSE (log.contains (secret)) << secret;
}

TEST_F (XOrvaneControlDeviceTest, DefaultPageAndPageEditors)
{
    // Editor creation goes through the factory under this name; registering a plain
    // XNamedComponent lets the test create editors.
    XObjectFactory::XregisterCreator ("XControlPanelEditor", [] (const void*) -> XBaseObject* { return new XNamedComponent(); });

    auto device = runtimeDevice();
    // The default child is a page named Page 1 at display order 0, already added to the device.
    auto* first = dynamic_cast<XOrvaneControlPanelContainer*> (device->XcreateDefaultChild());
    ASSERT_NE (first, nullptr);
    EXPECT_EQ (first->name, "Page 1");
    EXPECT_TRUE (device->XisChild (first));
    EXPECT_EQ (first->displayOrder, 0);

    // The default page made above keeps order 0 across this load, so the display order runs 0, 1
    // and breaks before 3.
    ASSERT_TRUE (device->XloadOrvaneControlDeviceXML (write (panelFile (page (1, "B") + page (3, "D")))));
    VelmarEditingPanelType kind = 0;
    juce::OwnedArray<XBaseObject> owned;
    juce::Array<XBaseObject*> editors;
    // kind comes back as 1 with one editor per listed page; the caller owns them, hence the
    // OwnedArray.
    EXPECT_TRUE (device->XcreateObjectEditor (nullptr, kind, editors));
    EXPECT_EQ (kind, 1);
    EXPECT_EQ (editors.size(), 2);   // orders 0 and 1; 3 is after the gap
    for (auto* e : editors)
        owned.add (e);

    std::unique_ptr<XBaseObject> editor (device->XcreateObjectEditorForChild (nullptr, first));
    EXPECT_NE (editor, nullptr);
    // A page that is not a child of the device gets no editor and one logged line.
    XOrvaneControlPanelContainer stranger;
    EXPECT_EQ (device->XcreateObjectEditorForChild (nullptr, &stranger), nullptr);
    EXPECT_EQ (countInLog ("XOrvaneControlDevice->XcreateObjectEditorForChild: Child not found!"), 1);

    // No page with order 0: no editor.
    auto empty = runtimeDevice();
    // A device whose pages all lie after a gap returns true with no editors.
    ASSERT_TRUE (empty->XloadOrvaneControlDeviceXML (write (panelFile (page (1, "B")))));
    juce::Array<XBaseObject*> none;
    EXPECT_TRUE (empty->XcreateObjectEditor (nullptr, kind, none));
    EXPECT_TRUE (none.isEmpty());
}

TEST_F (XOrvaneControlDeviceTest, MutatedExamplesLoadOrFailCleanly)
{
    const auto original = exampleFile().loadFileAsString();
    const juce::StringArray elements { "ORVANE_PANEL", "COMPONENT", "DSP_CONTROL", "ORVANE_CONTROL_DEVICE", "EDIT_ATTR",
                                       "DEVICE_IO_CARD", "IN", "OUT", "VELMAR_HEADER" };
    // A fixed seed makes all 300 rounds repeat identically; each round applies one to four
    // mutations to the listed element names.
    juce::Random random (2803);
    int loaded = 0;
    for (int round = 0; round < 300; ++round)
    {
        auto text = original;
        for (int m = 1 + random.nextInt (4); m > 0; --m)
            text = xmlfuzz::XmutateDocument (text, random, elements);
        SCOPED_TRACE (round);
        auto device = runtimeDevice();
        // A refused mutation is accepted; only files that load are checked further.
        if (! device->XloadOrvaneControlDeviceXML (write (text)))
            continue;
        ++loaded;
        // What loaded is written and read back.
        EXPECT_LE (device->XgetPagesInDisplayOrder().size(), device->children.size());
        auto again = runtimeDevice();
        EXPECT_TRUE (again->XloadOrvaneControlDeviceXML (write (written (*device), "again.xml")));
    }
    // At least one mutated file must load, or the round-trip checks never ran.
    EXPECT_GT (loaded, 0);
}

} // namespace xorvanecontroldevicetest
