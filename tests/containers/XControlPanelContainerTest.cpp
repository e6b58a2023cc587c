/*
 * Exercises the page container families through their XML, property and file interfaces. Every
 * family is written, checked by xmllint, read back and rewritten byte for byte. Separate tests
 * cover attribute defaults, bad image data, property visibility and updates, loading backgrounds
 * from files and names, templates, bad children, editors and paste masks. The helpers fill a page
 * with text that needs escaping, load a page of the kind an element's DEF_ID names, point the
 * shared settings' data folder at a test folder, and write patterned bytes. TestControlDevice acts
 * as a device that holds pages, and createRecordingStandIn serves as the factory's editor and
 * display creator.
 */
#include "containers/ContainerTestSupport.h"
#include "foundation/XResources.h"
#include "localisation/XTextTables.h"
#include <sys/stat.h>

namespace xcontrolpanelcontainertest
{

using namespace containertest;

namespace
{
    // Pairs a page DEF_ID with the element tag it is written under. 130008 and 210003 share
    // MINI_PANEL.
    struct Family
    {
        VelmarObjectID id;
        const char* element;
    };
    const Family C_families[] = {
        { 130020, "ORVANE_PANEL" }, { 130023, "TOLVA_PANEL" }, { 130021, "EXPANABLE_PANEL" }, { 130008, "MINI_PANEL" },
        { 210003, "MINI_PANEL" }, { 130007, "PC_PANEL" }, { 130013, "TOUCH_PANEL" }, { 130024, "CAN_PANEL" },
    };

    // A control device as the runtime's will be: it holds newer-family pages.
    class TestControlDevice : public Element<XNamedContainer>
    {
    public:
        // The static array outlives the object, so the pointer kept in allowedXMLNode stays valid.
        // Only the upper-case ORVANE_PANEL tag is accepted as a child.
        TestControlDevice() : Element<XNamedContainer> ("ORVANE_CONTROL_DEVICE")
        {
            static const juce::String elements[] = { "ORVANE_PANEL" };
            allowedXMLNode = elements;
            allowedXMLNodeCount = 1;
        }
    };

    // Records the extra pointer the factory hands to an editor or a display.
    struct MadeWith
    {
        // It is static so that a plain creator function can record into it without a capture. Each
        // creation overwrites it.
        static inline const void* extra = nullptr;
    };
    // The same function is registered for both the editor and the display, so both come back as a
    // TestNamed tagged EDITOR.
    XBaseObject* createRecordingStandIn (const void* extra)
    {
        MadeWith::extra = extra;
        return new TestNamed ("EDITOR");
    }

    // Byte i is (i*37+11) modulo 256, so the block is recognisable after a round trip. For
    // example, bytes 0, 1 and 2 are 11, 48 and 85.
    juce::MemoryBlock someBytes (int count)
    {
        juce::MemoryBlock block ((size_t) count);
        for (int i = 0; i < count; ++i)
            static_cast<juce::uint8*> (block.getData())[i] = (juce::uint8) (i * 37 + 11);
        return block;
    }

    // Every text field holds &, quotes or angle brackets, so the writer's escaping shows in the
    // output and must be undone exactly on reading.
    void fillPage (XControlPanelContainer& page)
    {
        page.name = "Page & \"1\" <a>";
        page.componentID = 3;
        page.password = "p&ss\"'<>";
        page.autoLogout = true;
        page.timeoutLogout = true;
        page.backgroundColour = "Red&<x>";
        page.backgroundImageName = "pics/bg & 1.png";
        page.backgroundImageData = someBytes (300);
        addChild<TestControl> (page, C_controlID, [] (TestControl& c) { c.name = "Gain & \"trim\" <1>"; c.x = 20; });
        addChild<TestNamed> (page, C_labelID, [] (TestNamed& n) { n.name = "It's <b>"; n.y = 40; });
    }

    // Returns null, with nothing loaded, when makePage does not know the ID. A failed load fails
    // the current test but still returns the page.
    std::unique_ptr<XControlPanelContainer> loadPage (const juce::XmlElement& element)
    {
        const auto id = (VelmarObjectID) element.getIntAttribute ("DEF_ID");
        auto page = makePage (id);
        if (page != nullptr)
        {
            EXPECT_TRUE (page->XloadXML (const_cast<juce::XmlElement*> (&element)));
        }
        return page;
    }

    // Background names are resolved against this folder, as the Not Found messages in the name
    // tests show by carrying its path.
    juce::File useDataFolder()
    {
        const auto folder = XmakeTestFolder ("data");
        XSystemSetting::XguardInitialized();
        XSystemSetting::C_Singleton.dataFolder = folder.getFullPathName();
        return folder;
    }

    void writeBytes (const juce::File& file, int count)
    {
        EXPECT_TRUE (file.replaceWithData (someBytes (count).getData(), (size_t) count));
    }
}

TEST (XControlPanelContainer, EveryFamilyRoundTripsByteForByte)
{
    registerContainerTestKinds();
    for (const auto& family : C_families)
    {
        SCOPED_TRACE (family.element);
        auto page = makePage (family.id);
        ASSERT_NE (page, nullptr);
        fillPage (*page);
        // Only the CAN family has a bus ID and a resource, and they are written after SYS.
        if (auto* can = dynamic_cast<XControlPanelCANContainer*> (page.get()))
        {
            can->canBusID = 44;
            can->resource = "res & <x> \"q\"";
        }

        const auto first = testFile (juce::String (family.id) + "_first.xml");
        const auto text = writeFile (*page, first);
        // xmllint must also accept the file, so the escaping is checked by a separate parser as
        // well.
        ASSERT_TRUE (xmllintAccepts (first));
        const juce::String element (family.element);
        // Each page element starts on its own line with DEF_ID first, and closes directly before
        // the closing VELMAR tag.
        EXPECT_TRUE (text.contains ("\n<" + element + " DEF_ID=\"" + juce::String (family.id) + "\"")) << text;
        EXPECT_TRUE (text.contains ("\n</" + element + "></VELMAR>"));
        // Attributes follow a fixed order. Image data is written as its byte count, a dot, then
        // the encoded bytes.
        EXPECT_TRUE (text.contains (" PASSWORD=\"p&amp;ss&quot;&apos;&lt;&gt;\" AUTO_LOGOUT=\"TRUE\" TIMEOUT_LOGOUT=\"TRUE\""
                                    " BG_COLOR=\"Red&amp;&lt;x&gt;\" BG_IMAGE=\"pics/bg &amp; 1.png\" BG_IMAGE_DATA=\"300."));
        if (family.id == 130024)
        {
            EXPECT_TRUE (text.contains (" SYS=\"TRUE\" BUS_ID=\"44\" RESOURCE=\"res &amp; &lt;x&gt; &quot;q&quot;\">"));
        }

        auto root = juce::parseXML (text);
        ASSERT_NE (root, nullptr);
        auto* pageElement = root->getChildByName (element);
        ASSERT_NE (pageElement, nullptr);
        auto reread = loadPage (*pageElement);
        ASSERT_NE (reread, nullptr);
        EXPECT_EQ (reread->password, page->password);
        EXPECT_EQ (reread->backgroundColour, page->backgroundColour);
        EXPECT_EQ (reread->backgroundImageData, page->backgroundImageData);
        EXPECT_EQ (reread->children.size(), 2);
        // Loading must leave no undo entries behind.
        EXPECT_TRUE (reread->XgetUndoEntries().empty());
        // Writing the reread page must reproduce the first text exactly, so a load loses and
        // reorders nothing.
        EXPECT_EQ (writeFile (*reread, testFile (juce::String (family.id) + "_second.xml")), text);
    }
}

TEST (XControlPanelContainer, DefaultsAndAbsentAttributes)
{
    registerContainerTestKinds();
    auto page = makePage (130007);
    EXPECT_EQ (page->containerWidth, 800);
    EXPECT_EQ (page->containerHeight, 600);
    EXPECT_EQ (page->selectionTreeKind, VELMAR_TREE_CONTROL_PANEL);
    const auto text = writeFile (*page, testFile ("defaults.xml"));
    // Size, the name Name, the transparentBlack colour and SYS are written even at their defaults.
    // Password, logout flags and image attributes are left out when empty or false.
    EXPECT_TRUE (text.contains ("CONTAINER_WIDTH=\"800\" CONTAINER_HEIGHT=\"600\" NAME=\"Name\" BG_COLOR=\"transparentBlack\" SYS=\"TRUE\">"))
        << text;

    struct Case
    {
        const char* attributes;
        const char* password;
        bool autoLogout, timeoutLogout, systemImage;
        const char* colour;
    };
    // Logout flags load only with a password, so the second case drops both. AUTO_LOGOUT is read
    // only as upper-case TRUE, so the third case keeps it false. SYS sets systemImage only when it
    // is TRUE. An empty BG_COLOR stays empty, while an absent one gives transparentBlack.
    const Case cases[] = {
        { "", "", false, false, false, "transparentBlack" },
        { "AUTO_LOGOUT=\"TRUE\" TIMEOUT_LOGOUT=\"TRUE\"", "", false, false, false, "transparentBlack" },
        { "PASSWORD=\"9\" AUTO_LOGOUT=\"true\" TIMEOUT_LOGOUT=\"TRUE\" SYS=\"TRUE\"", "9", false, true, true, "transparentBlack" },
        { "BG_COLOR=\"\" SYS=\"FALSE\"", "", false, false, false, "" },
        { "PASSWORD=\"&amp;\" AUTO_LOGOUT=\"TRUE\" BG_COLOR=\"navy\"", "&", true, false, false, "navy" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.attributes);
        auto xml = juce::parseXML (juce::String ("<PC_PANEL DEF_ID=\"130007\" ") + c.attributes + "/>");
        auto loaded = loadPage (*xml);
        EXPECT_EQ (loaded->password, c.password);
        EXPECT_EQ (loaded->autoLogout, c.autoLogout);
        EXPECT_EQ (loaded->timeoutLogout, c.timeoutLogout);
        EXPECT_EQ (loaded->systemImage, c.systemImage);
        EXPECT_EQ (loaded->backgroundColour, c.colour);
        // These elements carry no size attributes, so the width reads as 0, replacing the 800 a
        // new page starts with.
        EXPECT_EQ (loaded->containerWidth, 0);   // as the sizable part reads it
    }
}

TEST (XControlPanelContainer, ImageBytesWithBadCountsAreKeptAndLogged)
{
    registerContainerTestKinds();
    LogCapture log;
    const auto original = someBytes (12);
    const auto valid = someBytes (40).toBase64Encoding();
    struct Case
    {
        juce::String data;
        bool changes;
    };
    // Image data must be a non-negative count, a dot, and encoded text that carries at least count
    // bytes, with the count at most 2097152. Any other value, or no attribute at all, leaves the
    // old bytes in place. The value "0." counts as valid.
    const Case cases[] = {
        { "", false },
        { "no dot", false },
        { "-5.ABCDEFGH", false },
        { "-1.", false },
        { "99999999999999.AB", false },
        { "2097153." + juce::String::repeatedString ("A", 2800000), false },   // over the image limit
        { "10.ABCD", false },                                                   // more than the text carries
        { valid, true },
        { "0.", true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.data.substring (0, 30));
        auto page = makePage (130020);
        page->backgroundImageData = original;
        juce::XmlElement element ("ORVANE_PANEL");
        element.setAttribute ("DEF_ID", 130020);
        if (c.data.isNotEmpty())
            element.setAttribute ("BG_IMAGE_DATA", c.data);
        ASSERT_TRUE (page->XloadXMLAttribute (&element));
        if (c.changes)
            EXPECT_NE (page->backgroundImageData, original);
        else
            EXPECT_EQ (page->backgroundImageData, original);
    }
    // This element has no DEF_ID, yet the attribute is still decoded into the 40 original bytes.
    auto page = makePage (130020);
    juce::XmlElement element ("ORVANE_PANEL");
    element.setAttribute ("BG_IMAGE_DATA", valid);
    page->XloadXMLAttribute (&element);
    EXPECT_EQ (page->backgroundImageData, someBytes (40));
    // Nine cases, minus the empty one (which sets no attribute) and the two valid ones, leave six
    // log lines. The last valid load adds none.
    EXPECT_EQ (log.lines().size(), 6);
    EXPECT_TRUE (log.lines().contains ("XControlPanelContainer::XloadXMLAttribute: Invalid BG_IMAGE_DATA ignored, page: "));
}

TEST (XControlPanelContainer, PagesWithPasswordsLoadPageByPage)
{
    registerContainerTestKinds();
    const juce::String fixture = R"XML(<?xml version="1.0" encoding="utf-8" ?>
<VELMAR>
  <VELMAR_HEADER XML_TYPE="3" XML_CONSOLE_APP="OrvaneConsole" XML_APP_VERSION="4_0_0" XML_OEM_ID="1"></VELMAR_HEADER>
<ORVANE_CONTROL_DEVICE DEF_ID="701003" NAME="Runtime">
<ORVANE_PANEL DEF_ID="130020" COMP_ID="1" DISPLAY_ORDER="0" NAME="Open" CONTAINER_WIDTH="800" CONTAINER_HEIGHT="480">
<COMPONENT DEF_ID="112000" COMP_ID="1" NAME="Volume"/>
</ORVANE_PANEL>
<ORVANE_PANEL DEF_ID="130020" COMP_ID="2" DISPLAY_ORDER="1" NAME="Locked" PASSWORD="1234"/>
<ORVANE_PANEL DEF_ID="130020" COMP_ID="3" DISPLAY_ORDER="2" NAME="Auto" PASSWORD="42" AUTO_LOGOUT="TRUE"/>
<ORVANE_PANEL DEF_ID="130020" COMP_ID="4" DISPLAY_ORDER="3" NAME="Timed" PASSWORD="7" AUTO_LOGOUT="TRUE" TIMEOUT_LOGOUT="TRUE"/>
<ORVANE_PANEL DEF_ID="130020" COMP_ID="5" DISPLAY_ORDER="4" NAME="Flags only" AUTO_LOGOUT="TRUE" TIMEOUT_LOGOUT="TRUE"/>
<ORVANE_PANEL DEF_ID="130020" COMP_ID="6" DISPLAY_ORDER="5" NAME="Lower case" PASSWORD="x" TIMEOUT_LOGOUT="true"/>
<orvane_panel DEF_ID="130020" COMP_ID="7" NAME="Not a page element"/>
</ORVANE_CONTROL_DEVICE>
</VELMAR>)XML";

    struct Expected
    {
        const char* name;
        const char* password;
        bool autoLogout, timeoutLogout;
    };
    // "Flags only" loses both flags because it has no password. "Lower case" loses TIMEOUT_LOGOUT
    // because only upper-case TRUE is read.
    const Expected expected[] = {
        { "Open", "", false, false }, { "Locked", "1234", false, false }, { "Auto", "42", true, false },
        { "Timed", "7", true, true }, { "Flags only", "", false, false }, { "Lower case", "x", false, false },
    };

    auto root = juce::parseXML (fixture);
    TestControlDevice device;
    device.objectID = 701003;
    LogCapture log;
    ASSERT_TRUE (device.XloadXML (root->getChildByName ("ORVANE_CONTROL_DEVICE")));
    // The lower-case orvane_panel element is skipped without a log line, because the device
    // accepts only the upper-case tag.
    EXPECT_TRUE (log.lines().isEmpty()) << log.lines().joinIntoString ("\n");
    ASSERT_EQ (device.children.size(), (int) std::size (expected));
    for (int i = 0; i < device.children.size(); ++i)
    {
        auto* page = dynamic_cast<XOrvaneControlPanelContainer*> (device.children[i]);
        ASSERT_NE (page, nullptr);
        SCOPED_TRACE (page->name);
        EXPECT_EQ (page->name, expected[i].name);
        EXPECT_EQ (page->password, expected[i].password);
        EXPECT_EQ (page->autoLogout, expected[i].autoLogout);
        EXPECT_EQ (page->timeoutLogout, expected[i].timeoutLogout);
        // displayOrder equals the page's position in the device, and each page's parent points at
        // the device.
        EXPECT_EQ (page->displayOrder, i);
        EXPECT_EQ (page->parent, &device);
    }
    EXPECT_EQ (dynamic_cast<XControlPanelContainer*> (device.children[0])->children.size(), 1);
    // The first page read its CONTAINER_WIDTH of 800, while pages without the attribute read 0.
    EXPECT_EQ (dynamic_cast<XControlPanelContainer*> (device.children[0])->containerWidth, 800);
}

TEST (XControlPanelContainer, PropertyRecordsPerFamily)
{
    registerContainerTestKinds();
    // Per family: whether the password, the log-out flags and the background are shown
    // (with a password set).
    struct Case
    {
        VelmarObjectID id;
        bool password, logout, background;
    };
    const Case cases[] = {
        { 130020, true, true, true }, { 130023, false, false, false }, { 130021, true, true, false },
        { 130008, false, true, false }, { 130007, true, true, false }, { 130013, true, true, false },
        { 130024, false, true, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.id);
        for (bool withPassword : { true, false })
        {
            auto page = makePage (c.id);
            page->password = withPassword ? "pw" : "";
            XPropertyDataList list;
            page->XloadPropertyAttributes (list, true, true);
            // These slots stay hidden for every family, with or without a password.
            for (int hidden : { 0, 1, 3, 4, 5, 6, 7, 8, 9, 22 })
                EXPECT_FALSE (list.slots[hidden].present) << hidden;
            // Slot 2 is shown for every family.
            EXPECT_TRUE (list.slots[2].present);
            EXPECT_EQ (list.slots[70].present, c.password);
            // The two logout slots appear only when the family supports them and a password is
            // set.
            EXPECT_EQ (list.slots[151].present, c.logout && withPassword);
            EXPECT_EQ (list.slots[152].present, c.logout && withPassword);
            // Only 130020 shows the two background slots.
            EXPECT_EQ (list.slots[153].present, c.background);
            EXPECT_EQ (list.slots[154].present, c.background);
            if (c.password)
            {
                // The password slot shows the page's password and can be edited.
                EXPECT_EQ (list.slots[70].value.toString(), page->password);
                EXPECT_FALSE (list.slots[70].readOnly);
            }
        }
    }

    // A non-editable page publishes read-only records.
    auto page = makePage (130020);
    page->nonEditable = true;
    XPropertyDataList list;
    page->XloadPropertyAttributes (list, true, true);
    EXPECT_TRUE (list.slots[70].readOnly);
    EXPECT_TRUE (list.slots[153].readOnly);
}

TEST (XControlPanelContainer, PropertyUpdates)
{
    registerContainerTestKinds();
    struct Case
    {
        VelmarObjectID id;
        int property;
        juce::var value;
        bool taken;
        std::function<void (XControlPanelContainer&)> check;
    };
    // Clearing the password through slot 70 also clears both logout flags, while setting a new one
    // keeps them. Slot 153 on a PC page is refused and leaves the colour untouched, so a family's
    // visibility also gates updates. Upper-case DEFAULT clears the colour, while default is stored
    // as written. An empty slot 154 empties the image data and clears imageReload. A new name
    // keeps the old 5 bytes and sets imageReload. Slot 160 is refused.
    const Case cases[] = {
        { 130020, 70, "", true, [] (XControlPanelContainer& p) { EXPECT_TRUE (p.password.isEmpty()); EXPECT_FALSE (p.autoLogout || p.timeoutLogout); } },
        { 130020, 70, "new", true, [] (XControlPanelContainer& p) { EXPECT_EQ (p.password, "new"); EXPECT_TRUE (p.autoLogout); } },
        { 130007, 151, false, true, [] (XControlPanelContainer& p) { EXPECT_FALSE (p.autoLogout); } },
        { 130007, 152, false, true, [] (XControlPanelContainer& p) { EXPECT_FALSE (p.timeoutLogout); } },
        { 130023, 70, "x", true, [] (XControlPanelContainer& p) { EXPECT_EQ (p.password, "x"); } },
        { 130007, 153, "red", false, [] (XControlPanelContainer& p) { EXPECT_EQ (p.backgroundColour, "transparentBlack"); } },
        { 130020, 153, "DEFAULT", true, [] (XControlPanelContainer& p) { EXPECT_TRUE (p.backgroundColour.isEmpty()); } },
        { 130020, 153, "default", true, [] (XControlPanelContainer& p) { EXPECT_EQ (p.backgroundColour, "default"); } },
        { 130020, 154, "", true, [] (XControlPanelContainer& p) { EXPECT_TRUE (p.backgroundImageData.isEmpty()); EXPECT_FALSE (p.imageReload); } },
        { 130020, 154, "other.png", true, [] (XControlPanelContainer& p) { EXPECT_EQ (p.backgroundImageData.getSize(), 5u); EXPECT_TRUE (p.imageReload); } },
        { 130020, 160, 1, false, [] (XControlPanelContainer& p) { EXPECT_FALSE (p.modified); } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.id) + " " + juce::String (c.property) + " " + c.value.toString());
        auto page = makePage (c.id);
        page->password = "pw";
        page->autoLogout = page->timeoutLogout = true;
        page->backgroundImageName = "bg.png";
        page->backgroundImageData = someBytes (5);
        RecordingListener listener;
        page->XaddContainerListener (&listener);
        auto value = c.value;
        EXPECT_EQ (page->XupdatePropertyAttributes ((VelmarPropertyID) c.property, value), c.taken);
        EXPECT_EQ (page->modified, c.taken);
        c.check (*page);
        // Only accepted background changes notify the listener, once, with the colour and image
        // name joined by a bar.
        const bool background = c.taken && (c.property == 153 || c.property == 154);
        EXPECT_EQ (listener.lines().size(), background ? 1 : 0);
        if (background)
        {
            EXPECT_EQ (listener.lines()[0], "L background " + page->backgroundColour + "|" + page->backgroundImageName);
        }
    }

    // The default colour is not written and reads back as the default.
    auto page = makePage (130020);
    juce::var value ("DEFAULT");
    page->XupdatePropertyAttributes (VELMAR_PROP_BG_COLOR, value);
    // An empty colour is left out of the file, so reading the file back gives transparentBlack
    // rather than the empty colour.
    const auto text = writeFile (*page, testFile ("nocolour.xml"));
    EXPECT_FALSE (text.contains ("BG_COLOR"));
    auto root = juce::parseXML (text);
    EXPECT_EQ (loadPage (*root->getChildByName ("ORVANE_PANEL"))->backgroundColour, "transparentBlack");
}

TEST (XControlPanelContainer, ResourceImagesAreWrittenWithoutTheirBytes)
{
    registerContainerTestKinds();
    auto page = makePage (130020);
    // LockIcon_png is an embedded resource name, as the next test confirms, and is written without
    // BG_IMAGE_DATA. A path or an empty name keeps the 20 bytes.
    page->backgroundImageName = "LockIcon_png";
    page->backgroundImageData = someBytes (20);
    EXPECT_FALSE (writeFile (*page, testFile ("resource.xml")).contains ("BG_IMAGE_DATA"));
    page->backgroundImageName = "/home/user/LockIcon.png";
    EXPECT_TRUE (writeFile (*page, testFile ("file.xml")).contains ("BG_IMAGE_DATA=\"20."));
    page->backgroundImageName = "";
    EXPECT_TRUE (writeFile (*page, testFile ("noname.xml")).contains ("BG_IMAGE_DATA=\"20."));
}

TEST (XControlPanelContainer, BackgroundFromAFileUpToTheLimit)
{
    registerContainerTestKinds();
    XTextTables::XsetCurrentLanguage (0);
    const auto folder = useDataFolder();
    auto page = makePage (130020);
    juce::String message;

    // Exactly 2097152 bytes load. One byte more is refused, with the size in the message, and the
    // earlier bytes are kept.
    writeBytes (folder.getChildFile ("limit.png"), 2097152);
    EXPECT_TRUE (page->XloadBackgroundImageDataFromFile (folder.getChildFile ("limit.png").getFullPathName(), message));
    EXPECT_EQ (page->backgroundImageData.getSize(), 2097152u);

    writeBytes (folder.getChildFile ("over.png"), 2097153);
    EXPECT_FALSE (page->XloadBackgroundImageDataFromFile (folder.getChildFile ("over.png").getFullPathName(), message));
    EXPECT_EQ (message, "Image File larger than 2M image size limit, size =2097153");
    EXPECT_EQ (page->backgroundImageData.getSize(), 2097152u);

    // An empty name and a directory both report not found, with the given path appended.
    EXPECT_FALSE (page->XloadBackgroundImageDataFromFile ("", message));
    EXPECT_EQ (message, "Image File Not Found:");
    EXPECT_FALSE (page->XloadBackgroundImageDataFromFile (folder.getFullPathName(), message));
    EXPECT_EQ (message, "Image File Not Found:" + folder.getFullPathName());

    // A FIFO exists on disk but fails at open, so reading it cannot block waiting for a writer.
    const auto fifo = folder.getChildFile ("pipe.png");
    ASSERT_EQ (::mkfifo (fifo.getFullPathName().toRawUTF8(), 0600), 0);
    EXPECT_FALSE (page->XloadBackgroundImageDataFromFile (fifo.getFullPathName(), message));
    EXPECT_EQ (message, "Error opening image file :" + fifo.getFullPathName());
}

TEST (XControlPanelContainer, BackgroundNamesFromAFileStayInsideTheDataFolder)
{
    registerContainerTestKinds();
    XTextTables::XsetCurrentLanguage (0);
    LogCapture log;
    const auto folder = useDataFolder();
    const auto outside = XmakeTestFolder ("outside");
    // The data folder gets a plain file, a file in a subfolder, a symbolic link to a file outside,
    // a link to the outside folder and a FIFO. The outside folder holds the file the outward names
    // point at.
    writeBytes (outside.getChildFile ("secret.png"), 64);
    writeBytes (folder.getChildFile ("bg.png"), 10);
    folder.getChildFile ("sub").createDirectory();
    writeBytes (folder.getChildFile ("sub/deep.png"), 11);
    ASSERT_TRUE (outside.getChildFile ("secret.png").createSymbolicLink (folder.getChildFile ("link.png"), true));
    ASSERT_TRUE (outside.createSymbolicLink (folder.getChildFile ("dir"), true));
    ASSERT_EQ (::mkfifo (folder.getChildFile ("pipe.png").getFullPathName().toRawUTF8(), 0600), 0);
    int resourceSize = 0;
    ASSERT_NE (BinaryData::getNamedResource ("LockIcon_png", resourceSize), nullptr);

    struct Case
    {
        juce::String name;
        bool loads;
        int size;   // bytes loaded; -1: the marker stays
    };
    // Only names that resolve to a regular file inside the data folder, or to an embedded
    // resource, load. Absolute paths, .. steps, links leading out, ~, FIFOs, missing files and
    // directories all fail. LockIcon.png is not a file in the folder; it loads the resource once
    // its dot becomes an underscore.
    const Case cases[] = {
        { "bg.png", true, 10 },
        { "sub/deep.png", true, 11 },
        { "LockIcon.png", true, resourceSize },                 // embedded, after "." became "_"
        { outside.getChildFile ("secret.png").getFullPathName(), false, -1 },
        { "../" + outside.getFileName() + "/secret.png", false, -1 },
        { "sub/../../" + outside.getFileName() + "/secret.png", false, -1 },
        { "link.png", false, -1 },
        { "dir/secret.png", false, -1 },
        { "pipe.png", false, -1 },
        { "~/secret.png", false, -1 },
        { "missing.png", false, -1 },
        { "sub", false, -1 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto page = makePage (130020);
        page->backgroundImageName = c.name;
        page->backgroundImageData = someBytes (3);
        juce::String message;
        EXPECT_EQ (page->XloadBackgroundImageDataFromImageName (message), c.loads);
        if (c.loads)
        {
            EXPECT_EQ ((int) page->backgroundImageData.getSize(), c.size);
            EXPECT_FALSE (page->imageReload);
        }
        else
        {
            EXPECT_EQ (page->backgroundImageData, someBytes (3));
            // On failure the old bytes stay, and the message joins the data folder and the name as
            // given, even for absolute or ../ names.
            EXPECT_EQ (message, "Image File Not Found:" + folder.getFullPathName() + "/" + c.name);
        }
    }
    // Only the link case is checked in the log, and its line names the image as given.
    EXPECT_TRUE (log.lines().contains ("XControlPanelContainer::XloadBackgroundImageDataFromImageName: Image name outside the data folder: link.png"));

    // A picture the user just picked opens where it is, but never a FIFO.
    auto page = makePage (130020);
    juce::var picked (outside.getChildFile ("secret.png").getFullPathName());
    // Once a path is picked through the property update, that same absolute path outside the data
    // folder loads its 64 bytes, unlike the absolute-path case above.
    ASSERT_TRUE (page->XupdatePropertyAttributes (VELMAR_PROP_BG_IMAGE, picked));
    juce::String message;
    EXPECT_TRUE (page->XloadBackgroundImageDataFromImageName (message));
    EXPECT_EQ (page->backgroundImageData, someBytes (64));
    EXPECT_FALSE (page->imageReload);

    juce::var pipe (folder.getChildFile ("pipe.png").getFullPathName());
    page->XupdatePropertyAttributes (VELMAR_PROP_BG_IMAGE, pipe);
    EXPECT_FALSE (page->XloadBackgroundImageDataFromImageName (message));
    page->backgroundImageName = "";
    // An empty name fails with its own message rather than the not-found one.
    EXPECT_FALSE (page->XloadBackgroundImageDataFromImageName (message));
    EXPECT_EQ (message, "No image name specified! Please retry!");
}

TEST (XControlPanelContainer, TemplatesOfTheLoaderFamilies)
{
    registerContainerTestKinds();
    LogCapture log;
    struct Case
    {
        VelmarObjectID id;
        const char* resource;
        const char* name;
        int width;
    };
    // Each loader family reads its own template. The mini template is loaded through DEF_ID
    // 210000.
    const Case cases[] = {
        { 130023, "TolvaPanelTemplate_xml", "Wall Controller", 800 },
        { 130021, "ExpandablePanelTemplate_xml", "Expandable Page", 800 },
        { 210000, "MiniPanelTemplate_xml", "Mini Panel", 400 },
        { 130024, "CANPanelTemplate_xml", "CAN Panel", 400 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.resource);
        auto page = makePage (c.id);
        ASSERT_TRUE (page->XloadContainerXMLFromResource (c.resource));
        EXPECT_EQ (page->name, c.name);
        EXPECT_EQ (page->containerWidth, c.width);
        // Loading a template leaves no undo entries.
        EXPECT_TRUE (page->XgetUndoEntries().empty());
    }
    EXPECT_TRUE (log.lines().isEmpty());

    // Another family's template, an unknown resource, and the pages without a loader.
    EXPECT_FALSE (makePage (130024)->XloadContainerXMLFromResource ("MiniPanelTemplate_xml"));
    EXPECT_FALSE (makePage (130023)->XloadContainerXMLFromResource ("NoSuchTemplate_xml"));
    EXPECT_FALSE (makePage (130020)->XloadContainerXMLFromResource ("TolvaPanelTemplate_xml"));
    const auto lines = log.lines();
    // The three failures are logged in order. The CAN page finds no node of its tag in the mini
    // template. The Tolva page cannot parse a missing resource. The 130020 page falls through to
    // the base container's not-implemented message.
    ASSERT_EQ (lines.size(), 3);
    EXPECT_EQ (lines[0], "XControlPanelCANContainer->XloadContainerXMLFromResource: Node NOT found:");
    EXPECT_TRUE (lines[1].startsWith ("XTolvaPanelContainer->XloadContainerXMLFromResource: Cannot Parse XML from resource:"
                                      "NoSuchTemplate_xml *** Error : ")) << lines[1];
    EXPECT_EQ (lines[2], "XBaseContainer->XloadContainerXMLFromResource: Not implemented for resource:TolvaPanelTemplate_xml");
}

TEST (XControlPanelContainer, BadChildrenStopOrAreSkipped)
{
    registerContainerTestKinds();
    LogCapture log;
    // The LABEL and the lower-case component are skipped without a log line. "one" loads with
    // COMP_ID 4. "two" repeats COMP_ID 4 and is still added, with two log lines. The unknown
    // DEF_ID 123456 stops the load, so "never" is not read.
    auto xml = juce::parseXML (
        "<ORVANE_PANEL DEF_ID=\"130020\">"
        "<LABEL DEF_ID=\"112000\"/><component DEF_ID=\"112000\"/>"
        "<COMPONENT DEF_ID=\"112000\" COMP_ID=\"4\" NAME=\"one\"/><COMPONENT DEF_ID=\"112100\" COMP_ID=\"4\" NAME=\"two\"/>"
        "<COMPONENT DEF_ID=\"123456\"/><COMPONENT DEF_ID=\"112000\" NAME=\"never\"/>"
        "</ORVANE_PANEL>");
    auto page = makePage (130020);
    EXPECT_FALSE (page->XloadXML (xml.get()));
    // The loading flag is cleared even when a load stops part-way, and the children read before
    // the stop are kept.
    EXPECT_FALSE (page->XisLoading());
    ASSERT_EQ (page->children.size(), 2);
    EXPECT_EQ (page->children[0]->componentID, 4);
    EXPECT_EQ (page->children[1]->componentID, 4);
    EXPECT_EQ (toLines (log.lines()), toLines ({ "XBaseContainer::XaddChild: duplicate child compID. Cannot add to ID list :4",
                                                 "XBaseContainer::XaddChild: duplicate child compID :4",
                                                 "XBaseObject->XcreateObject: Unknown object ID 123456",
                                                 "XBaseObject->XcreateObject: Not Yet Implemented object ID 123456" }));
}

TEST (XControlPanelContainer, EditorsDisplayAndPaste)
{
    registerContainerTestKinds();
    LogCapture log;
    auto page = makePage (130020);
    auto* child = addChild<TestControl> (*page, C_controlID);
    // The kind starts at 7, so the reset to 0 on refusal is visible.
    VelmarEditingPanelType kind = 7;
    juce::Array<XBaseObject*> editors;

    // Without an editor kind in the factory: refused, nothing appended.
    XObjectFactory::XregisterCreator ("XControlPanelEditor", nullptr);
    EXPECT_FALSE (page->XcreateObjectEditor (nullptr, kind, editors));
    EXPECT_EQ (kind, 0);
    EXPECT_TRUE (editors.isEmpty());

    XObjectFactory::XregisterCreator ("XControlPanelEditor", &createRecordingStandIn);
    XObjectFactory::XregisterCreator ("XControlDisplay", &createRecordingStandIn);
    TestNamed owner ("OWNER");
    // The editor's parent is the owner passed in, and the factory receives the page, as a base
    // container pointer, as its extra argument.
    ASSERT_TRUE (page->XcreateObjectEditor (&owner, kind, editors));
    ASSERT_EQ (editors.size(), 1);
    // The editor is appended to the array, and the test wraps it so that it is deleted at the end.
    std::unique_ptr<XBaseObject> editor (editors[0]);
    EXPECT_EQ (editor->objectID, 220008);
    EXPECT_EQ (editor->parent, &owner);
    EXPECT_EQ (MadeWith::extra, static_cast<XBaseContainer*> (page.get()));

    std::unique_ptr<XBaseObject> forChild (page->XcreateObjectEditorForChild (&owner, child));
    ASSERT_NE (forChild, nullptr);
    EXPECT_EQ (forChild->objectID, 220008);
    // Only a child of this page gets an editor. Any other object, or null, gives null and logs
    // that the child was not found.
    EXPECT_EQ (page->XcreateObjectEditorForChild (&owner, &owner), nullptr);
    EXPECT_EQ (page->XcreateObjectEditorForChild (&owner, nullptr), nullptr);
    EXPECT_TRUE (log.lines().contains ("XControlPanelContainer->XcreateObjectEditorForChild: Child not found!"));

    std::unique_ptr<XBaseObject> display (page->XcreateControlDisplay (nullptr));
    ASSERT_NE (display, nullptr);
    // The display is made through the same factory and also receives the page as its extra
    // argument.
    EXPECT_EQ (display->objectID, 215000);
    EXPECT_EQ (MadeWith::extra, static_cast<XBaseContainer*> (page.get()));

    // The paste bit of every family, against the masks the object kinds set.
    struct Case
    {
        VelmarObjectID id;
        juce::uint32 bit;
    };
    // A family allows paste only when the mask contains its own bit, so 130021, with bit 0, never
    // allows it. The masks mix combined and single-bit values so each family's bit is tested both
    // set and clear.
    const Case cases[] = { { 130020, 0x80 }, { 130023, 0x200 }, { 130021, 0 }, { 130008, 0x20 }, { 130007, 0x10 },
                           { 130013, 0x08 }, { 130024, 0x20 } };
    for (const auto& c : cases)
        for (juce::uint32 mask : { 0xd8u, 0xd9u, 0x1dbu, 0x1u, 0x20u, 0x200u, 0x80u })
            EXPECT_EQ (makePage (c.id)->XallowComponentPaste (mask), (mask & c.bit) != 0) << c.id << " " << mask;
}

} // namespace xcontrolpanelcontainertest
