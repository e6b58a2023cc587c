/*
 * Drives a wall-controller device model through its push, save, load, password, compile, clone and
 * editor paths, and checks both the results and what is left on disk. The PanelPushTest fixture
 * builds devices from inline XML through wallDevice and makeWallDevice. It maps each device to a
 * proxied unit, either a recording wall proxy or a processor proxy, and then inspects the data
 * folder. A directory created where a temporary file would go makes that write fail, which is how
 * single steps are failed on purpose. The simulator fixture instead discovers a simulated unit,
 * pushes through the live proxy and waits on the message loop for the ready state before reading
 * what the unit stored. A fuzz test mutates the device XML and requires every document that loads
 * to save, validate and push without leaving files behind, apart from the one protocol file.
 */
#include "devices/DevicePushTestSupport.h"
#include "live/OrvaneProxyTestSupport.h"
#include "devices/XTolvaDevice.h"
#include "containers/XControlPanelFamilies.h"
#include "controls/XControlTolvaControlComponent.h"
#include "foundation/XPropertyDataList.h"
#include "ids/XKalimbreDeviceID.h"
#include "ids/XOrvaneDeviceID.h"
#include "live/XKalimbreDSPDeviceProxy.h"
#include "live/XOrvanePanelDeviceProxies.h"
#include "support/ScriptedUserPrompt.h"
#include "support/XDocumentMutation.h"

namespace xtolvadevicetest
{

using namespace livetest;
using namespace pushtest;

namespace
{
    // The device name as the XML in wallDevice decodes it. Its quotes, ampersand and angle
    // brackets exercise escaping on every save and inside the expected push messages.
    const juce::String C_name ("Hall \"A\" & <B>");

    // A wall controller with its page holding the given controls.
    juce::String wallDevice (const juce::String& controls, const juce::String& extra = {})
    {
        // The entities in NAME and PASSWORD decode to C_name and to the password the later tests
        // expect. extra is pasted inside the opening tag, so it must start with a space and hold
        // whole attributes.
        return "<TOLVA_DEVICE DEF_ID=\"701021\" NAME=\"Hall &quot;A&quot; &amp; &lt;B&gt;\" PASSWORD=\"1&quot;&amp;&lt;\"" + extra + ">"
               "<TOLVA_PANEL DEF_ID=\"130023\" NAME=\"Wall &apos;1&apos;\" CONTAINER_WIDTH=\"800\" CONTAINER_HEIGHT=\"600\">"
             + controls + "</TOLVA_PANEL></TOLVA_DEVICE>";
    }

    std::unique_ptr<XTolvaDevice> makeWallDevice (const juce::String& controls = {}, const juce::String& extra = {})
    {
        return deviceFrom<XTolvaDevice> (701021, wallDevice (controls, extra));
    }

    // Every wall control shares component definition 113003; only the control ID and the protocol
    // vary.
    juce::String wallControl (int id, int protocol) { return genericControl (id, protocol, "113003"); }

    // The generic protocols a push of the device mapped to that unit leaves in the data folder.
    juce::File protocolFileOf (juce::int64 unitID)
    {
        // The name is the unit ID followed by a fixed suffix, so ID -5 gives
        // "-5temp_ControlGenericProtocol.xml". Unmapped rows look up ID 0 and expect no such file.
        return dataFolder().getChildFile (juce::String (unitID) + "temp_ControlGenericProtocol.xml");
    }

    // What the unit must hold as its panel file.
    void expectDeviceFile (const juce::MemoryBlock& received, XTolvaDevice& device)
    {
        // A second local save of the same device must give exactly the received bytes, so the unit
        // is sent the device's own save output unchanged.
        const auto again = XTestEnvironment::home().getChildFile ("again.xml");
        ASSERT_TRUE (device.XsaveTolvaDeviceXML (again));
        EXPECT_EQ (received, bytesOf (again));
        // 13 is the same value PushEdgeCases passes to expectHandedOver for the recorded push.
        EXPECT_EQ (xmlTypeOf (received), 13);
        const auto root = juce::parseXML (textOf (received));
        ASSERT_NE (root, nullptr);
        EXPECT_NE (root->getChildByName ("TOLVA_DEVICE"), nullptr);
        // The password must reach the unit still entity-escaped, neither decoded nor escaped
        // twice.
        EXPECT_TRUE (textOf (received).contains (" PASSWORD=\"1&quot;&amp;&lt;\""));
        EXPECT_TRUE (xmllintAccepts (received));
    }

    // Fixture for the unmapped and mock-proxy cases; unitProxy picks the kind of unit each case
    // maps to.
    class XTolvaDeviceTest : public PanelPushTest
    {
    protected:
        using WallProxy = RecordingProxy<XTolvaDeviceProxy>;

        // NONE leaves the device unmapped, WALL records the commands it receives, and DSP maps to
        // a processor proxy, which the push must reject.
        enum Unit { NONE, WALL, DSP };

        // The WALL proxy is named "Wall <id>", which the compile test reads back as physicalName.
        // Any other value, NONE included, gets a nameless processor proxy, but callers only pass
        // NONE when they want no proxy at all.
        XDeviceProxy::Ptr unitProxy (Unit unit, juce::int64 id)
        {
            if (unit == WALL)
                return makeUnitProxy<WallProxy, XOrvaneDeviceID> (id, "Wall " + juce::String (id), 300012, definition);
            return makeUnitProxy<XKalimbreDSPDeviceProxy, XKalimbreDeviceID> (id, {}, 300002, definition);
        }
    };
}

TEST_F (XTolvaDeviceTest, PushEdgeCases)
{
    // Controls 1 and 3 share the known protocol and control 2 uses an unknown one. The expected
    // lists show that the unknown protocol is dropped and the repeated one appears only once.
    const auto twice = wallControl (1, C_knownProtocol) + wallControl (2, C_unknownProtocol) + wallControl (3, C_knownProtocol);
    struct Case
    {
        const char* what;
        Unit unit;
        juce::int64 id;
        juce::String controls;
        // Whether the recording proxy accepts the command; only WALL rows read it.
        bool accept;
        // Name of a directory made in the data folder before the push so that writing a file of
        // that name fails; empty means no directory.
        juce::String blocker;
        bool result;
        juce::String message;          // after the name: "" none, else the row's text ("*" the not-mapped line)
        juce::String logLine;
        // Whether the push gets as far as saving, which clears every page's modified flag.
        bool saved;
        // Passed to expectReadyAfterPush as whether the unit was given the design.
        bool handedOver;
        juce::StringArray protocols;
        juce::StringArray kept;        // the protocols of the file left in the data folder
    };
    // The rows locate each step of the push. Blocking "temp_TolvaDevice.xml" fails creating the
    // device file, while blocking the ID-prefixed name fails the copy that follows, so the device
    // file is written to a temporary name first. Blocking the protocol file's temporary name still
    // leaves saved true, so the protocol export comes after the save. The processor row keeps a
    // protocol file, so the export also comes before the unit's kind is checked.
    const Case cases[] = {
        { "unmapped", NONE, 0, twice, true, {}, false, "*", {}, false, false, {}, {} },
        { "two controls of one protocol put it in once", WALL, 21, twice + wallControl (4, C_otherKnownProtocol), true, {}, true, {}, {},
          true, true, { "2000001", "2000002" }, { "2000001", "2000002" } },
        { "no protocol: empty protocol text", WALL, 22, {}, true, {}, true, {}, {}, true, true, {}, {} },
        { "a processor is no wall controller", DSP, 23, twice, true, {}, false, "*", {}, true, false, {}, { "2000001" } },
        { "a refused command", WALL, 24, twice, false, {}, false, "Error Loading Netlist to Device:", {}, true, false, { "2000001" },
          { "2000001" } },
        { "a negative device ID names the device file with a minus", WALL, -5, twice, true, "-5temp_TolvaDevice.xml", false,
          "Cannot save design for Device:", "XTolvaDevice::XsaveTolvaDeviceXML: Error copying temp file", false, false, {}, {} },
        { "the save file cannot be made", WALL, 25, twice, true, "temp_TolvaDevice.xml", false, "Cannot save design for Device:",
          "XTolvaDevice::XsaveTolvaDeviceXML: Error creating temp file", false, false, {}, {} },
        { "the protocol file cannot be made", WALL, 26, twice, true, "temp_ControlGenericProtocol.xml", false,
          "Cannot obtain compiled data for Device:", "XGenericProtocolDefinitionLibrary::XexportGenericProtocolXML: Error creating protocol file",
          true, false, {}, {} },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto device = makeWallDevice (c.controls);
        ASSERT_NE (device, nullptr);
        XDeviceProxy::Ptr proxy;
        XPhysicalDevice* unit = nullptr;
        // Unmapped rows leave proxy and unit null, so every later proxy and unit check is skipped
        // for them.
        if (c.unit != NONE)
        {
            proxy = unitProxy (c.unit, c.id);
            unit = mapToUnit (*device, c.id);
            ASSERT_NE (unit, nullptr);
            if (auto* p = dynamic_cast<WallProxy*> (proxy.get()))
                p->accept = c.accept;
        }
        // A directory with the temporary file's name makes writing that file fail.
        if (c.blocker.isNotEmpty())
        {
            ASSERT_TRUE (dataFolder().getChildFile (c.blocker).createDirectory().wasOk());
        }
        // Marking the device and its pages modified lets the check below see which pushes reach
        // the save, because the save clears the pages' flags.
        device->modified = true;
        for (auto* page : device->XgetChildrenSnapshot())
            dynamic_cast<XComponent*> (page)->modified = true;

        juce::Array<XPhysicalDevice*> devices;
        // The message starts with text so the check can show the push appends to it rather than
        // replacing it.
        juce::String message ("earlier\n");
        // Counted before the push so that only the line this push adds is checked; rows with an
        // empty logLine are counted but never checked.
        const auto logBefore = countInLog (c.logLine);
        EXPECT_EQ (device->XpushProjectToPhysicalDevice (devices, false, false, message), c.result);

        juce::String expected ("earlier\n");
        // "*" rows expect the not-mapped text for the name. Other non-empty rows expect their
        // prefix, then C_name, then a newline, for example "Cannot save design for Device:"
        // followed by the name.
        if (c.message == "*")
            expected << notMapped (C_name);
        else if (c.message.isNotEmpty())
            expected << c.message << C_name << "\n";
        EXPECT_EQ (message, expected);
        if (c.logLine.isNotEmpty())
        {
            EXPECT_EQ (countInLog (c.logLine), logBefore + 1);
        }
        // Every path, failing or not, must leave panelConfig released.
        EXPECT_EQ (device->panelConfig, nullptr);
        for (auto* page : device->XgetChildrenSnapshot())
            EXPECT_EQ (dynamic_cast<XComponent*> (page)->modified, ! c.saved);
        // The unit is listed only when a wall controller was saved and nothing was blocked. The
        // protocol-blocker row is saved, but its unit is still not listed.
        EXPECT_EQ (devices.contains (unit), c.unit == WALL && c.saved && c.blocker.isEmpty());

        if (auto* recording = dynamic_cast<WallProxy*> (proxy.get()))
        {
            // A command reaches the proxy exactly when saving succeeded and no later step was
            // blocked. The refused-command row is therefore called even though its push fails.
            const bool called = ! recording->commands.isEmpty();
            EXPECT_EQ (called, c.saved && c.blocker.isEmpty());
            if (called)
            {
                // The last argument is true only for the row without controls, the one that
                // expects empty protocol text.
                expectHandedOver (*recording, C_name, c.id, 13, c.protocols, c.controls.isEmpty());
                // The hash sent with the panel must equal XgenerateFileHashCode of those same
                // panel bytes written to a file.
                EXPECT_EQ (recording->hash, XUtility::XgenerateFileHashCode (asFile (recording->panel, "panel.xml")));
                if (! recording->protocol.isEmpty())
                {
                    EXPECT_TRUE (xmllintAccepts (recording->protocol));
                }
            }
        }
        if (unit != nullptr)
            expectReadyAfterPush (*unit, *proxy, c.handedOver);

        // The protocol file stays after the push, with what the unit was given.
        const auto protocolFile = protocolFileOf (c.id);
        EXPECT_EQ (protocolFile.existsAsFile(), ! c.kept.isEmpty());
        EXPECT_EQ (protocolIDsIn (bytesOf (protocolFile)), c.kept);
        if (auto* recording = dynamic_cast<WallProxy*> (proxy.get()); recording != nullptr && ! c.kept.isEmpty())
        {
            EXPECT_EQ (bytesOf (protocolFile), recording->protocol);
        }
        // Deleted so the next row starts without a protocol file.
        protocolFile.deleteFile();
        endCase (c.blocker, device, proxy);
    }
}

// The protocol file of the last push that had protocols stays in the data folder; the next
// push with protocols deletes it before it writes its own, one without protocols leaves it.
TEST_F (XTolvaDeviceTest, TheProtocolFileOfTheLastPushWithProtocolsStays)
{
    constexpr juce::int64 id = 31;
    auto proxy = unitProxy (WALL, id);
    auto* recording = dynamic_cast<WallProxy*> (proxy.get());
    ASSERT_NE (recording, nullptr);
    const auto protocolFile = protocolFileOf (id);
    // A directory at this name makes the protocol export's temporary file fail.
    const auto blocker = dataFolder().getChildFile ("temp_ControlGenericProtocol.xml");
    struct Step
    {
        const char* what;
        juce::String controls;
        bool blocked;                  // the export's temporary file cannot be made
        bool result;
        juce::StringArray kept;        // the protocols of the file afterwards, none: no file
    };
    // The steps run in order against one proxy and unit ID, so each step sees whatever file the
    // earlier steps left. The failed export in step four shows the old file is removed even when
    // the new one is never written.
    const Step steps[] = {
        { "two protocols", wallControl (1, C_knownProtocol) + wallControl (2, C_otherKnownProtocol), false, true, { "2000001", "2000002" } },
        { "one protocol replaces them", wallControl (1, C_otherKnownProtocol), false, true, { "2000002" } },
        { "no protocol leaves the file", {}, false, true, { "2000002" } },
        { "a failed export leaves no file", wallControl (1, C_knownProtocol), true, false, {} },
        { "a push after the failure", wallControl (1, C_knownProtocol), false, true, { "2000001" } },
    };
    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.what);
        auto device = makeWallDevice (step.controls);
        ASSERT_NE (device, nullptr);
        // Each step builds a new device mapped to the same ID, so the protocol file name never
        // changes.
        ASSERT_NE (mapToUnit (*device, id), nullptr);
        if (step.blocked)
        {
            ASSERT_TRUE (blocker.createDirectory().wasOk());
        }
        // Cleared so the comparison below sees only what this step sent.
        recording->protocol.reset();
        juce::Array<XPhysicalDevice*> devices;
        juce::String message;
        EXPECT_EQ (device->XpushProjectToPhysicalDevice (devices, false, false, message), step.result) << message;
        // Removed right after the push so only the blocked step is affected.
        blocker.deleteRecursively();

        EXPECT_EQ (protocolFile.existsAsFile(), ! step.kept.isEmpty());
        EXPECT_EQ (protocolIDsIn (bytesOf (protocolFile)), step.kept);
        // Only successful steps with controls send protocols. The no-protocol step keeps an older
        // file, which would not match what it sent.
        if (step.result && step.controls.isNotEmpty())
        {
            EXPECT_EQ (bytesOf (protocolFile), recording->protocol);
        }
        // Nothing else of the push stays.
        EXPECT_EQ (leftovers(), step.kept.isEmpty() ? juce::StringArray() : juce::StringArray ({ protocolFile.getFileName() }));
    }
    protocolFile.deleteFile();
    proxy = nullptr;
}

TEST_F (XTolvaDeviceTest, PasswordEntries)
{
    // The scripted prompt records each box the device shows, so a rejection can be checked by its
    // exact texts.
    XScriptedUserPrompt prompt;
    auto device = makeWallDevice();
    struct Case
    {
        const char* what;
        juce::String entry;
        bool accepted;
    };
    // Only an exact four-digit entry or an empty one is accepted. Wrong length, a letter, a blank
    // and the wide-digit entry are each rejected.
    const Case cases[] = {
        { "four digits", "1234", true },
        { "five digits", "12345", false },
        { "a letter among four", "12a4", false },
        { "three digits", "123", false },
        { "four wide digits are no digits", juce::String (juce::CharPointer_UTF8 ("\xef\xbc\x91\xef\xbc\x92\xef\xbc\x93\xef\xbc\x94")), false },
        { "a blank among four", "12 4", false },
        { "four digits again", "0000", true },
        { "empty clears it", "", true },
    };
    // current tracks the last accepted value, starting from the password loaded from the XML,
    // because a rejected entry must leave the password unchanged.
    juce::String current = device->password;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        prompt.shown.clear();
        // Reset on every row so that modified shows whether this entry alone changed the device.
        device->modified = false;
        juce::var value (c.entry);
        EXPECT_EQ (device->XupdatePropertyAttributes (VELMAR_PROP_DEVICE_CONFIG_PASSWORD, value), c.accepted);
        if (c.accepted)
            current = c.entry;
        EXPECT_EQ (device->password, current);
        EXPECT_EQ (device->modified, c.accepted);
        // An ASSERT, so front() below is only read when exactly one box exists.
        ASSERT_EQ (prompt.shown.size(), c.accepted ? 0u : 1u);
        if (! c.accepted)
        {
            const auto& box = prompt.shown.front();
            EXPECT_EQ (box.icon, XUserPrompt::XICON_WARNING);
            EXPECT_EQ (box.title, "Warning Detected!");
            EXPECT_EQ (box.message, "Password need to be a 4 digit password.");
            EXPECT_EQ (box.okText, "Ok");
            EXPECT_EQ (box.cancelText, "Cancel");
        }
    }

    // Empty: the attribute is not written. Other properties are not the device's.
    const auto file = XTestEnvironment::home().getChildFile ("wall.xml");
    // The last accepted entry was empty, so this save shows that an empty password omits the
    // attribute entirely.
    ASSERT_TRUE (device->XsaveTolvaDeviceXML (file));
    EXPECT_FALSE (file.loadFileAsString().contains ("PASSWORD"));
    juce::var other ("x");
    // Another property ID is not handled here, so the call returns false.
    EXPECT_FALSE (device->XupdatePropertyAttributes (VELMAR_PROP_PASSWORD, other));

    // Read-only unless both flags are set and the device is editable.
    for (auto [first, second, nonEditable, readOnly] : { std::tuple { true, true, false, false }, { true, false, false, true },
                                                        { false, true, false, true }, { true, true, true, true } })
    {
        device->nonEditable = nonEditable;
        XPropertyDataList list;
        device->XloadPropertyAttributes (list, first, second);
        EXPECT_EQ (list.slots[69].readOnly, readOnly);
    }
}

TEST_F (XTolvaDeviceTest, HostileNamesRoundTripByteIdentical)
{
    // The second component's name contains a closing device tag and its label holds a character
    // reference for a newline. Written unescaped, either one would change the document's structure
    // or the text that is read back.
    const auto controls = wallControl (1, C_knownProtocol)
                        + "<COMPONENT DEF_ID=\"113003\" COMP_ID=\"2\" DISPLAY_ORDER=\"2\" X=\"1\" Y=\"2\" WIDTH=\"30\" HEIGHT=\"40\""
                          " NAME=\"&lt;/TOLVA_DEVICE&gt;&amp;&quot;&apos;\" TOLVA_LABEL=\"Vol &amp; &quot;Main&quot; &#10; &lt;x&gt;\"/>";
    // An escaped quote in an extra attribute, which the save must escape again.
    auto first = makeWallDevice (controls, " MAPPED_CONTROL_IP=\"10.0.0.&quot;1\"");
    ASSERT_NE (first, nullptr);
    const auto a = XTestEnvironment::home().getChildFile ("a.xml");
    ASSERT_TRUE (first->XsaveTolvaDeviceXML (a));
    EXPECT_TRUE (xmllintAccepts (bytesOf (a)));

    const auto root = XXMLUtility::XparseXMLFile (a, 1 << 20);
    ASSERT_NE (root, nullptr);
    auto* element = root->getChildByName ("TOLVA_DEVICE");
    ASSERT_NE (element, nullptr);
    std::unique_ptr<XTolvaDevice> second (dynamic_cast<XTolvaDevice*> (XBaseObject::XcreateObject (701021, nullptr, nullptr)));
    // Mapping on load is switched off so that reading the element involves no unit.
    second->mapOnLoad = false;
    ASSERT_TRUE (second->XloadXML (element));
    EXPECT_EQ (second->name, C_name);
    EXPECT_EQ (second->password, "1\"&<");
    const auto b = XTestEnvironment::home().getChildFile ("b.xml");
    ASSERT_TRUE (second->XsaveTolvaDeviceXML (b));
    // Byte equality after a load and a second save shows each escaped value decodes and re-encodes
    // to the same text.
    EXPECT_EQ (bytesOf (a), bytesOf (b));
    // The saved file must be readable and writable by its owner only.
    EXPECT_EQ (permissionsOf (b), 0600);
}

TEST_F (XTolvaDeviceTest, DeviceEdgeCases)
{
    // Map on load: ID 0 is not mapped, a known positive ID is.
    auto proxy = unitProxy (WALL, 51);
    // ID 51 already has a proxy from the line above; ID 0 must stay unmapped.
    for (auto [id, mapped] : { std::pair { 0, false }, { 51, true } })
    {
        std::unique_ptr<XTolvaDevice> device (dynamic_cast<XTolvaDevice*> (XBaseObject::XcreateObject (701021, nullptr, nullptr)));
        ASSERT_TRUE (device->mapOnLoad);
        // These are the defaults of a new device before any XML is loaded.
        EXPECT_EQ (device->containerWidth, 200);
        EXPECT_EQ (device->containerHeight, 800);
        auto xml = juce::parseXML (wallDevice ({}, " MAPPED_DEVICE_ID=\"" + juce::String (id) + "\""));
        ASSERT_TRUE (device->XloadXML (xml.get()));
        EXPECT_EQ (device->mappedPhysicalDevice != nullptr, mapped) << id;
    }

    // The compile of an online, mapped wall controller; an unmapped one is skipped.
    auto device = makeWallDevice (wallControl (1, C_knownProtocol));
    XDeviceIDMap deviceMap, allMap;
    XGenericParameterMap genericMap;
    XDSPTypeMap typeMap;
    // mapped starts true and online starts false, so the calls below show the compile overwriting
    // each of them.
    bool mapped = true, online = false;
    juce::String physicalName, message;
    auto modified = VELMAR_NETLIST_SAME;
    auto status = VELMAR_RESULT_OK;
    // An unmapped device still compiles, but it reports mapped as false and lowers the status from
    // OK to WARNING.
    EXPECT_TRUE (device->XcompileDevice (deviceMap, allMap, genericMap, typeMap, mapped, physicalName, online, modified, message, status));
    EXPECT_FALSE (mapped);
    EXPECT_EQ (status, VELMAR_RESULT_WARNING);

    // The proxy is set online before mapping, so the next compile sees an online unit and can
    // report its name.
    proxy->XsetProxyOnlineStatus (true);
    ASSERT_TRUE (device->XmapPhysicalDevice (51));
    status = VELMAR_RESULT_OK;
    EXPECT_TRUE (device->XcompileDevice (deviceMap, allMap, genericMap, typeMap, mapped, physicalName, online, modified, message, status));
    EXPECT_TRUE (mapped);
    EXPECT_TRUE (online);
    EXPECT_EQ (physicalName, "Wall 51");
    // modified started as SAME and comes back as NOT_COMPARED, so the compile sets this value
    // rather than leaving it alone.
    EXPECT_EQ (modified, VELMAR_NETLIST_NOT_COMPARED);
    EXPECT_EQ (status, VELMAR_RESULT_OK);

    // Cloning into another wall controller copies the password; into anything else it is logged.
    std::unique_ptr<XTolvaDevice> copy (dynamic_cast<XTolvaDevice*> (XBaseObject::XcreateObject (701021, nullptr, nullptr)));
    device->XobjectClone (copy.get(), false);
    EXPECT_EQ (copy->password, "1\"&<");
    // A null target is logged once by each of the two XobjectClone levels, as the two counts show.
    device->XobjectClone (nullptr, false);
    EXPECT_EQ (countInLog ("XOrvaneBaseDevice::XobjectClone: Invalid object type!"), 1);
    EXPECT_EQ (countInLog ("XTolvaDevice::XobjectClone: Invalid object type!"), 1);

    // The default page comes from the definition's template.
    std::unique_ptr<XTolvaDevice> fresh (dynamic_cast<XTolvaDevice*> (XBaseObject::XcreateObject (701021, nullptr, nullptr)));
    // XcreateDefaultChild both creates the page and adds it to the device, as XisChild confirms.
    auto* page = dynamic_cast<XTolvaPanelContainer*> (fresh->XcreateDefaultChild());
    ASSERT_NE (page, nullptr);
    EXPECT_EQ (page->name, "Wall Controller");
    EXPECT_TRUE (fresh->XisChild (page));
    // One slot per key of the four-key wall controller, numbered from 0.
    ASSERT_EQ (page->children.size(), 4);
    for (int i = 0; i < 4; ++i)
    {
        auto* slot = dynamic_cast<XControlTolvaControlComponent*> (page->children[i]);
        ASSERT_NE (slot, nullptr) << i;
        // controllerId counts from 0 and the label from 1, so slot 0 is labelled "Key 1".
        EXPECT_EQ ((int) slot->controllerId, i);
        EXPECT_EQ (slot->tolvaLabel, "Key " + juce::String (i + 1));
    }

    // A first child that is no wall-controller page: no editor, even with a page after it.
    std::unique_ptr<XTolvaDevice> odd (dynamic_cast<XTolvaDevice*> (XBaseObject::XcreateObject (701021, nullptr, nullptr)));
    // 130020 adds a child of another kind first; 130023, the page definition used in wallDevice,
    // is added second.
    auto* other = XBaseObject::XcreateObject (130020, odd.get(), nullptr);
    ASSERT_TRUE (odd->XaddChild (other));
    auto* later = XBaseObject::XcreateObject (130023, odd.get(), nullptr);
    ASSERT_TRUE (odd->XaddChild (later));
    // kind starts at 5 so the check can show the failed call resets it to 0.
    VelmarEditingPanelType kind = 5;
    juce::Array<XBaseObject*> editors;
    EXPECT_FALSE (odd->XcreateObjectEditor (nullptr, kind, editors));
    EXPECT_EQ (kind, 0);
    EXPECT_TRUE (editors.isEmpty());
    EXPECT_EQ (countInLog ("XTolvaDevice::XcreateObjectEditor: Not able to obtain Tolva panel for device"), 1);
    // Asking for the editor of a child that is present still returns null and logs once.
    EXPECT_EQ (odd->XcreateObjectEditorForChild (nullptr, other), nullptr);
    EXPECT_EQ (countInLog ("XTolvaDevice->XcreateObjectEditorForChild: Child not found!"), 1);

    device.reset();
    proxy = nullptr;
}

// ---- against a simulated wall controller ----

namespace
{
    // Fixture against a simulated unit. SetUp requires the design libraries, and TearDown frees
    // the device, then the physical device manager instance, then the base fixture.
    class XTolvaDeviceSimulatorTest : public OrvaneProxyTest
    {
    protected:
        void SetUp() override
        {
            OrvaneProxyTest::SetUp();
            ASSERT_TRUE (useDesignLibraries());
        }

        void TearDown() override
        {
            device.reset();
            XPhysicalDeviceManager::XdeleteInstance();
            OrvaneProxyTest::TearDown();
        }

        // Pushes and waits for the worker's final ready state.
        VelmarDeviceReadyStatus push (XDeviceProxy& proxy)
        {
            // The proxy's reference count before the push, which settle waits to return to.
            const int holders = proxy.getReferenceCount();
            juce::Array<XPhysicalDevice*> devices;
            juce::String message;
            EXPECT_TRUE (device->XpushProjectToPhysicalDevice (devices, false, false, message)) << message;
            // Waits up to 60000 for the state to leave NO_DESIGN; any other state counts as the
            // worker having finished.
            EXPECT_TRUE (XpumpMessageLoopUntil ([&] { return proxy.XgetReadyStatus() != VELMAR_DEVICE_NO_DESIGN; }, 60000));
            // The worker lets go of the proxy when its command has ended.
            EXPECT_TRUE (settle (proxy, holders));
            return proxy.XgetReadyStatus();
        }

        std::unique_ptr<XTolvaDevice> device;
    };
}

TEST_F (XTolvaDeviceSimulatorTest, TheWallControllerReceivesItsFileAndProtocols)
{
    auto proxy = discover();
    ASSERT_NE (dynamic_cast<XTolvaDeviceProxy*> (proxy.get()), nullptr);
    // The online action ends by setting the ready state; a push must not race it.
    ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return proxy->XgetReadyStatus() == VELMAR_DEVICE_READY; }, 20000));
    auto* unit = physicalFor (*proxy);
    ASSERT_NE (unit, nullptr);
    // Three controls over two protocols, with controls 1 and 3 sharing one, so the unit must
    // receive each protocol ID only once.
    device = makeWallDevice (wallControl (1, C_knownProtocol) + wallControl (2, C_otherKnownProtocol) + wallControl (3, C_knownProtocol));
    // Mapped to the simulator's own ID so the push goes through the discovered proxy.
    ASSERT_TRUE (device->XmapPhysicalDevice ((juce::int64) simulator->deviceID()));

    EXPECT_EQ (push (*proxy), VELMAR_DEVICE_READY);
    EXPECT_TRUE (XpumpMessageLoopUntil ([&] { return unit->XgetReadyStatus() == VELMAR_DEVICE_READY; }, 10000));
    expectDeviceFile (simulator->getFile ("/./ControlPanelConfig.xml"), *device);
    const auto protocols = simulator->getFile ("/root/data/CustomGenericProtocolConf.xml");
    EXPECT_EQ (protocolIDsIn (protocols), juce::StringArray ({ "2000001", "2000002" }));
    EXPECT_TRUE (xmllintAccepts (protocols));
    // The push also sets the unit's name to the device name, in its decoded form.
    EXPECT_EQ (simulator->getValue ("/Dev/Name"), C_name);
    // Only the protocol file stays in the data folder, with what the unit received.
    const auto protocolFile = protocolFileOf ((juce::int64) simulator->deviceID());
    EXPECT_EQ (leftovers(), juce::StringArray ({ protocolFile.getFileName() }));
    EXPECT_EQ (bytesOf (protocolFile), protocols);

    // Without generic protocols the unit's protocol file is deleted; ours stays as it was.
    device = makeWallDevice();
    ASSERT_TRUE (device->XmapPhysicalDevice ((juce::int64) simulator->deviceID()));
    EXPECT_EQ (push (*proxy), VELMAR_DEVICE_READY);
    EXPECT_FALSE (simulator->hasFile ("/root/data/CustomGenericProtocolConf.xml"));
    expectDeviceFile (simulator->getFile ("/./ControlPanelConfig.xml"), *device);
    EXPECT_EQ (leftovers(), juce::StringArray ({ protocolFile.getFileName() }));
    // The local protocol file still holds the first push's protocols, because a push without
    // protocols leaves it in place.
    EXPECT_EQ (bytesOf (protocolFile), protocols);
    protocolFile.deleteFile();
}

TEST_F (XTolvaDeviceSimulatorTest, UnitFaultsEndInReadyTwoWithTheStepsLogLine)
{
    auto proxy = discover();
    ASSERT_NE (proxy, nullptr);
    ASSERT_NE (physicalFor (*proxy), nullptr);
    // The online action ends by setting the ready state; a push must not race it.
    ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return proxy->XgetReadyStatus() == VELMAR_DEVICE_READY; }, 20000));
    // Every fault's log line starts with this prefix; each row lists only the rest.
    const juce::String prefix ("XTolvaDeviceProxy::xloadDevicePanelConfig: ");
    struct Case
    {
        const char* what;
        std::function<void (XOrvaneDeviceSimulator&)> fault;
        bool protocols;
        juce::String logLine;
    };
    // Each row injects one fault. The first six rows expect READ_FAILED and one more copy of their
    // log line, and the clean row expects READY. The delete row pushes no protocols, so the unit
    // is asked to delete its protocol file, and that request is the one refused.
    const Case cases[] = {
        { "always busy", [] (XOrvaneDeviceSimulator& s) { s.setBusyReplies (1000000); }, true, "error updating device Panel Config!" },
        { "silent", [] (XOrvaneDeviceSimulator& s) { s.setSilent (true); }, true, "error updating device Panel Config!" },
        { "the upload refused", [] (XOrvaneDeviceSimulator& s) { s.setErrorTarget ("/./ControlPanelConfig.xml"); }, true,
          "error updating device Panel Config!" },
        { "the protocol upload refused", [] (XOrvaneDeviceSimulator& s) { s.setErrorTarget ("/root/data/CustomGenericProtocolConf.xml"); },
          true, "error updating device generic protocol definition!" },
        { "the protocol delete refused", [] (XOrvaneDeviceSimulator& s) { s.setErrorTarget ("/root/data/CustomGenericProtocolConf.xml"); },
          false, "error deleting device generic protocol definition!" },
        { "the run refused", [] (XOrvaneDeviceSimulator& s) { s.setErrorTarget ("/Dev/NetlistRun"); }, true,
          "error sending netwlist run command to device!" },
        { "a clean push", [] (XOrvaneDeviceSimulator&) {}, true, {} },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        device = makeWallDevice (c.protocols ? wallControl (1, C_knownProtocol) : juce::String());
        ASSERT_TRUE (device->XmapPhysicalDevice ((juce::int64) simulator->deviceID()));
        c.fault (*simulator);
        // Clean rows skip the count because they have no line to look for.
        const auto before = c.logLine.isEmpty() ? 0 : countInLog (prefix + c.logLine);
        const auto ready = push (*proxy);
        if (c.logLine.isEmpty())
        {
            EXPECT_EQ (ready, VELMAR_DEVICE_READY);
        }
        else
        {
            EXPECT_EQ (ready, VELMAR_DEVICE_READ_FAILED);
            EXPECT_EQ (countInLog (prefix + c.logLine), before + 1);
        }
        // The protocol file of a push with protocols stays, whatever the unit did with it.
        const auto protocolFile = protocolFileOf ((juce::int64) simulator->deviceID());
        EXPECT_EQ (leftovers(), c.protocols ? juce::StringArray ({ protocolFile.getFileName() }) : juce::StringArray());
        protocolFile.deleteFile();
        // All three faults are cleared after every row so the next row sees only its own.
        simulator->setBusyReplies (0);
        simulator->setSilent (false);
        simulator->setErrorTarget ({});
        // The simulator's clients must still tick successfully before the next row starts.
        ASSERT_TRUE (tickClients());
    }
}

TEST_F (XTolvaDeviceTest, MutatedDeviceElementsLoadOrFailCleanly)
{
    const auto original = wallDevice (wallControl (1, C_knownProtocol) + wallControl (2, C_unknownProtocol),
                                      " MAPPED_DEVICE_ID=\"61\" MAPPED_CONTROL_IP=\"10.0.0.1\"");
    // Mutations are limited to these element names.
    const juce::StringArray elements { "TOLVA_DEVICE", "TOLVA_PANEL", "COMPONENT", "GENERIC_CONTROL", "IN", "OUT", "DEVICE_IO_CARD" };
    // The proxy ID matches the original's MAPPED_DEVICE_ID.
    auto proxy = unitProxy (WALL, 61);
    // A fixed seed makes the 200 rounds identical on every run, so a failing round can be replayed
    // by its number.
    juce::Random random (1409);
    int loaded = 0;
    for (int round = 0; round < 200; ++round)
    {
        auto text = original;
        // Each round applies one to four mutations, since nextInt (4) gives 0 to 3.
        for (int m = 1 + random.nextInt (4); m > 0; --m)
            text = xmlfuzz::XmutateDocument (text, random, elements);
        SCOPED_TRACE (round);
        auto xml = juce::parseXML (text);
        // Mutations that break the XML, or that the device refuses to load, are skipped; only
        // documents that load are checked.
        if (xml == nullptr)
            continue;
        std::unique_ptr<XTolvaDevice> device (dynamic_cast<XTolvaDevice*> (XBaseObject::XcreateObject (701021, nullptr, nullptr)));
        if (! device->XloadXML (xml.get()))
            continue;
        ++loaded;
        // What loaded is written, read back and pushed without leaving files behind.
        const auto file = XTestEnvironment::home().getChildFile ("fuzz.xml");
        EXPECT_TRUE (device->XsaveTolvaDeviceXML (file));
        EXPECT_TRUE (xmllintAccepts (bytesOf (file)));
        juce::Array<XPhysicalDevice*> devices;
        juce::String message;
        // The push result is ignored because a mutated design may fail; only what it leaves behind
        // is checked.
        device->XpushProjectToPhysicalDevice (devices, false, false, message);
        EXPECT_EQ (device->panelConfig, nullptr);
        // Only the protocol file of a mapped push with protocols may stay.
        auto left = leftovers();
        // The one allowed leftover is named from the loaded mappedDeviceID, which a mutation may
        // have changed.
        if (left.size() == 1 && left[0] == protocolFileOf (device->mappedDeviceID).getFileName())
        {
            protocolFileOf (device->mappedDeviceID).deleteFile();
            left.clear();
        }
        EXPECT_EQ (left, juce::StringArray());
    }
    // At least one round must load, or the loop would have checked nothing.
    EXPECT_GT (loaded, 0);
}

} // namespace xtolvadevicetest
