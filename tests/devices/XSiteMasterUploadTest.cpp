/*
 * Drives a site master device through compile and push against a simulated unit, then checks what
 * the unit received and in what order. The first fixture builds a two-page site with buttons, a
 * schedule and a third-party control. Its `connect` finds the simulated unit and waits for its
 * ready state. `compile` and `push` call the site master and keep the outputs in shared fields,
 * and `uploadEnds` waits for the asynchronous upload to settle. The calls must run in that order:
 * `connect`, then `compile`, then `push`, then `uploadEnds`. A second fixture covers the device
 * with no unit: its default containers, its XML round trip, the skipped compile and its editors.
 */
#include "devices/SiteMasterTestSupport.h"
#include "devices/DevicePushTestSupport.h"
#include "live/KalimbreProxyTestSupport.h"
#include "live/XKalimbrePanelDeviceProxies.h"
#include "live/XPhysicalDeviceManager.h"
#include "protocols/kalimbre/XKalimbreCPUCommand.h"
#include "foundation/XResources.h"
#include "model/XObjectFactory.h"

namespace xsitemasteruploadtest
{

using namespace livetest;
using namespace sitetest;

namespace
{
    using Sim = XKalimbreDeviceSimulator;

    // The quote and ampersand must come back unchanged from the unit's name and from the refusal
    // messages, so any escaping on the way would show up as a mismatch.
    const juce::String C_siteName ("Site \"One\" & Co");

    // The names a unit is offered, in upload order, for the fixture's two pages: the generated
    // files, then the static ones.
    juce::StringArray expectedUnitNames()
    {
        // Order matters because the lists are compared joined, not as sets. Each page gives a page
        // file plus an object list numbered by page position: "Main Hall" becomes `Main_Hall.html`
        // with `XObjectList_0.js`, and "Lobby" gets `XObjectList_1.js`.
        juce::StringArray names { "../conf/project.conf", "../conf/webserver.conf", "../conf/translator.conf",
                                  "../conf/scheduler.conf", "index.html", "../conf/password.conf",
                                  "Main_Hall.html", "javascript/XObjectList_0.js", "Lobby.html", "javascript/XObjectList_1.js" };
        // The static entries follow the generated ones, one per element of each device list, so
        // their count follows those lists.
        for (const auto* entry : XKalimbreSMDevice::C_styleFileList)
            names.add ("styles/" + juce::String (entry));
        for (const auto* entry : XKalimbreSMDevice::C_javascriptFileList)
            names.add ("javascript/" + juce::String (entry));
        for (const auto* entry : XKalimbreSMDevice::C_cgiFileList)
            names.add ("cgi/" + juce::String (entry));
        return names;
    }

    // Where the host keeps what goes under a unit name.
    juce::MemoryBlock sourceBytes (const juce::String& unitName)
    {
        // For "../conf/password.conf" this gives "password.conf"; a name with no "/", such as
        // "index.html", is kept whole.
        const auto fileName = unitName.fromLastOccurrenceOf ("/", false, false);
        if (unitName.startsWith ("../conf/"))
        {
            // Of the conf entries, only `webserver.conf` and `password.conf` are read from the web
            // folder; the other conf files come from the data folder.
            const bool inWebFolder = fileName == "webserver.conf" || fileName == "password.conf";
            juce::MemoryBlock bytes;
            (inWebFolder ? webFile (fileName) : dataFolder().getChildFile (fileName)).loadFileAsData (bytes);
            return bytes;
        }
        // Styles, cgi and every javascript entry except the per-page `XObjectList_` files are
        // embedded resources, looked up by the file name converted to a resource name.
        if (unitName.startsWith ("styles/") || unitName.startsWith ("cgi/")
            || (unitName.startsWith ("javascript/") && ! fileName.startsWith ("XObjectList_")))
        {
            int size = 0;
            const auto* data = BinaryData::getNamedResource (XUtility::XconvertFileNameToResourceName (fileName).toRawUTF8(), size);
            // A missing resource yields an empty block, which the test's size check then rejects
            // by name.
            return data != nullptr ? juce::MemoryBlock (data, (size_t) size) : juce::MemoryBlock();
        }
        // Everything left is read from the web folder under its full unit name, so
        // "javascript/XObjectList_0.js" keeps its subfolder.
        juce::MemoryBlock bytes;
        webFile (unitName).loadFileAsData (bytes);
        return bytes;
    }

    // The model string picks the simulated unit type that discovery creates. The fixture fields
    // hold the outputs of the last `compile` or `push`, so each step can inspect them.
    class XSiteMasterUploadTest : public KalimbreProxyTest
    {
    protected:
        juce::String deviceModel() const override { return "KALIMBRE_SM"; }

        // Lobby alone has a password and is kept as a pointer, so tests can change the password
        // later and compile again. Button 2 appears only on Main Hall.
        void SetUp() override
        {
            KalimbreProxyTest::SetUp();
            site = std::make_unique<Site>();
            ASSERT_TRUE (site->ready());
            site->master->name = C_siteName;
            auto* hall = site->addPage ("Main Hall");
            Site::addButton (*hall, 1);
            Site::addButton (*hall, 2);
            lobby = site->addPage ("Lobby", "lobby-pass");
            Site::addButton (*lobby, 3);
            site->addSchedule (2, 4);
            site->addThirdPartyControl ("Volume");
        }

        void TearDown() override
        {
            // The site goes first, while the physical device manager it maps into still exists;
            // the manager is deleted before the base teardown.
            site.reset();
            XPhysicalDeviceManager::XdeleteInstance();
            KalimbreProxyTest::TearDown();
        }

        // The simulated unit found and the site master mapped to it.
        void connect()
        {
            proxy = discover();
            ASSERT_NE (dynamic_cast<XKalimbreSMDeviceProxy*> (proxy.get()), nullptr);
            // The online action ends by setting the ready state; an upload must not race it.
            ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return proxy->XgetReadyStatus() == VELMAR_DEVICE_READY; }, 20000));
            // The physical device behind the proxy; `uploadEnds` needs both it and the proxy to
            // report the final state.
            unit = pushtest::physicalFor (*proxy);
            ASSERT_NE (unit, nullptr);
            // Without this mapping, a compile leaves `mapped` false with a warning, as the no-unit
            // test shows.
            ASSERT_TRUE (site->master->XmapPhysicalDevice ((juce::int64) simulator->deviceID()));
        }

        bool compile()
        {
            CompileMaps maps;
            VelmarDSPNetlistModifiedType modified = VELMAR_NETLIST_NOT_COMPARED;
            juce::String physicalName;
            // These are cleared first so the test sees only what this compile set. `message` and
            // `status` are not reset and keep accumulating.
            mapped = online = false;
            return site->master->XcompileDevice (maps.devices, maps.all, maps.generic, maps.types, mapped, physicalName, online,
                                                 modified, message, status);
        }

        bool push()
        {
            // The device list is emptied so a refused push can be told apart from one that handed
            // over.
            pushed.clear();
            return site->master->XpushProjectToPhysicalDevice (pushed, false, false, message);
        }

        bool uploadEnds (VelmarDeviceReadyStatus state)
        {
            // The proxy gets 120 s, since a whole upload may run; the unit then gets a further 10
            // s to match it.
            return XpumpMessageLoopUntil ([&] { return proxy->XgetReadyStatus() == state; }, 120000)
                && XpumpMessageLoopUntil ([&] { return unit->XgetReadyStatus() == state; }, 10000);
        }

        // The file names of the requests of one command, in the order the unit got them.
        juce::StringArray namesOf (juce::uint16 command) const
        {
            juce::StringArray names;
            for (const auto& r : simulator->received (Sim::TCP, command))
            {
                // The file name starts at byte 25, so shorter records carry none and are skipped.
                if (r.raw.size() <= 25)
                    continue;
                const auto* text = reinterpret_cast<const char*> (r.raw.data() + 25);
                // The length is capped at 120 bytes and at the record's end, so a name without a
                // terminating zero still stops inside the buffer.
                names.add (juce::String::fromUTF8 (text, (int) strnlen (text, juce::jmin ((size_t) 120, r.raw.size() - 25))));
            }
            return names;
        }

        std::unique_ptr<Site> site;
        // Owned by `site`; valid only until `TearDown` resets it.
        XControlPanelWebContainer* lobby = nullptr;
        XKalimbreDeviceProxy::Ptr proxy;
        XPhysicalDevice* unit = nullptr;
        juce::Array<XPhysicalDevice*> pushed;
        VelmarResultStatus status = VELMAR_RESULT_OK;
        juce::String message;
        bool mapped = false, online = false;
    };
}

// Every listed entry reaches the unit in list order with the bytes of its file or resource;
// a push without a new compile offers everything again and sends nothing; after a change
// only the changed file goes.
TEST_F (XSiteMasterUploadTest, TheUnitReceivesEveryEntryInOrderThenOnlyWhatChanged)
{
    connect();
    ASSERT_TRUE (compile()) << message;
    EXPECT_TRUE (mapped);
    EXPECT_TRUE (online);
    EXPECT_EQ (status, VELMAR_RESULT_OK);
    // Records are cleared after the compile so that only the push's traffic is counted.
    simulator->clearRecords();
    ASSERT_TRUE (push()) << message;
    EXPECT_EQ (pushed, juce::Array<XPhysicalDevice*> ({ unit }));
    ASSERT_TRUE (uploadEnds (VELMAR_DEVICE_READY));

    const auto expected = expectedUnitNames();
    // Both the queries and the load starts match the full list, so on a fresh unit every entry was
    // asked about and then sent, in list order.
    EXPECT_EQ (namesOf (XKALIMBRE_CMD_FILE_INFO_READ).joinIntoString ("\n"), expected.joinIntoString ("\n"));
    EXPECT_EQ (namesOf (XKALIMBRE_CMD_FILE_LOAD_BEGIN).joinIntoString ("\n"), expected.joinIntoString ("\n"));
    for (const auto& name : expected)
    {
        const auto source = sourceBytes (name);
        EXPECT_GT (source.getSize(), 0u) << name;
        // Checks each byte against the host source, not just the size.
        EXPECT_TRUE (simulator->getFile (name) == source) << name;
    }
    // The clear request first, the reload request last, the name before it.
    const auto all = simulator->received (Sim::TCP);
    ASSERT_FALSE (all.empty());
    EXPECT_EQ (all.front().command, XKALIMBRE_CMD_SITE_MANAGER_CLEAR);
    EXPECT_EQ (all.back().command, XKALIMBRE_CMD_SITE_MANAGER_RELOAD);
    EXPECT_EQ (simulator->getName(), C_siteName);

    // The same lists once more: each entry offered twice, none sent.
    simulator->clearRecords();
    ASSERT_TRUE (push()) << message;
    ASSERT_TRUE (uploadEnds (VELMAR_DEVICE_READY));
    // No compile ran in between, so the lists are those of the first push.
    EXPECT_EQ (namesOf (XKALIMBRE_CMD_FILE_INFO_READ).size(), 2 * expected.size());
    EXPECT_EQ (namesOf (XKALIMBRE_CMD_FILE_LOAD_BEGIN).joinIntoString ("\n"), "");

    // A new password: only the password file differs.
    lobby->password = "changed-pass";
    ASSERT_TRUE (compile()) << message;
    simulator->clearRecords();
    ASSERT_TRUE (push()) << message;
    ASSERT_TRUE (uploadEnds (VELMAR_DEVICE_READY));
    EXPECT_EQ (namesOf (XKALIMBRE_CMD_FILE_LOAD_BEGIN).joinIntoString ("\n"), "../conf/password.conf");
    EXPECT_TRUE (simulator->getFile ("../conf/password.conf") == sourceBytes ("../conf/password.conf"));
    // Neither the new password nor the old one may reach the log.
    EXPECT_FALSE (readLog().contains ("changed-pass"));
    EXPECT_FALSE (readLog().contains ("lobby-pass"));
}

// The unit failing part-way: the push has handed over (true), the upload ends in ready 2 with
// the proxy's line.
TEST_F (XSiteMasterUploadTest, AFaultMidUploadEndsInReadyTwo)
{
    connect();
    ASSERT_TRUE (compile()) << message;
    // The fault occurs on the unit's side after the push has returned, so `push` still reports
    // success.
    simulator->setFault (Sim::FAULT_ERROR_CODE, -1, 20);
    ASSERT_TRUE (push()) << message;
    ASSERT_TRUE (uploadEnds (VELMAR_DEVICE_READ_FAILED));
    EXPECT_EQ (countInLog ("XKalimbreSMDeviceProxy::xloadDeviceSMConfig: error"), 1) << readLog();
    // Fewer load starts than entries means the upload stopped at the fault.
    EXPECT_LT (namesOf (XKALIMBRE_CMD_FILE_LOAD_BEGIN).size(), expectedUnitNames().size());
}

// Only an upload still running holds back the next compile and push; a unit left in ready
// state 3 by clearing its user data takes both.
TEST_F (XSiteMasterUploadTest, OnlyAnUploadStillRunningHoldsBackTheNextCompileAndPush)
{
    connect();
    // The unit is not ready here, yet compile and push both go ahead; only an upload in progress
    // blocks them.
    proxy->XsetReadyStatus (VELMAR_DEVICE_NO_DESIGN);
    ASSERT_TRUE (compile()) << message;
    ASSERT_TRUE (push()) << message;
    ASSERT_TRUE (uploadEnds (VELMAR_DEVICE_READY));

    // The unit holds its replies: the upload runs until they are let go.
    std::atomic<bool> held { false };
    // A manual-reset event, so one `signal` releases every reply still waiting.
    juce::WaitableEvent release (true);
    // Each reply blocks for up to 60 s until released, which keeps the second upload running;
    // `held` shows the test that it has started.
    simulator->setReplyMutator ([&] (Sim::Bytes&)
    {
        held = true;
        release.wait (60000);
    });
    ASSERT_TRUE (compile()) << message;
    ASSERT_TRUE (push()) << message;
    ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return held.load(); }, 20000));

    // Taken before the refused compile so the test can prove that compile wrote nothing.
    const auto compiled = snapshot();
    const auto refusal = "Error Loading Panel Config to Device:" + C_siteName + "\n";
    message.clear();
    EXPECT_FALSE (push());
    EXPECT_EQ (message, refusal);
    message.clear();
    // Reset so that the error checked below can only come from this compile.
    status = VELMAR_RESULT_OK;
    lobby->password = "other";
    EXPECT_FALSE (compile());
    EXPECT_EQ (status, VELMAR_RESULT_ERROR);
    EXPECT_EQ (message, refusal);
    EXPECT_EQ (changedPaths (compiled, snapshot()), juce::StringArray());

    release.signal();
    ASSERT_TRUE (uploadEnds (VELMAR_DEVICE_READY));
    // Removed only after the upload has ended, so the following compile and push run with normal
    // replies.
    simulator->setReplyMutator (nullptr);
    message.clear();
    EXPECT_TRUE (compile()) << message;
    EXPECT_TRUE (push()) << message;
    EXPECT_TRUE (uploadEnds (VELMAR_DEVICE_READY));
}

// Nothing goes to the unit before any compile, after a failed compile, or with a listed file
// missing.
TEST_F (XSiteMasterUploadTest, PushesThatSendNothing)
{
    connect();
    simulator->clearRecords();

    // No compile yet: false, no line.
    EXPECT_FALSE (push());
    EXPECT_EQ (message, "");

    // A failed compile drops what the last one listed.
    status = VELMAR_RESULT_OK;
    message.clear();
    // The name "a/b" cannot become a file, so this compile fails and clears both lists.
    auto* refused = site->addPage ("a/b");
    EXPECT_FALSE (compile());
    EXPECT_EQ (status, VELMAR_RESULT_ERROR);
    EXPECT_EQ (site->master->XgetWebFileList(), nullptr);
    EXPECT_EQ (site->master->XgetPanelImageList(), nullptr);
    message.clear();
    EXPECT_FALSE (push());
    EXPECT_EQ (message, "");

    // A listed file gone: row 68 and a log line.
    site->server->XremoveChild (refused);
    status = VELMAR_RESULT_OK;
    ASSERT_TRUE (compile()) << message;
    dataFolder().getChildFile ("scheduler.conf").deleteFile();
    message.clear();
    EXPECT_FALSE (push());
    EXPECT_EQ (message, "Cannot obtain compiled data for Device:" + C_siteName + "\n");
    EXPECT_EQ (countInLog ("XKalimbreSMDevice::XgenericPushProjectToPhysicalDevice: Compiled file missing, unreadable or too large"), 1);
    // The refused push also empties the first web file list.
    EXPECT_TRUE (site->master->XgetWebFileList()->lists[0].isEmpty());

    // None of the three pushes reached the unit, and its ready state is untouched.
    EXPECT_TRUE (simulator->received (Sim::TCP).empty());
    EXPECT_EQ (proxy->XgetReadyStatus(), VELMAR_DEVICE_READY);
}

// ---- the device in a design, without a unit ----

namespace
{
    // No simulator and no unit: only the site and the device in the design.
    class XSiteMasterDeviceTest : public NetworkTest
    {
    protected:
        void SetUp() override
        {
            NetworkTest::SetUp();
            site = std::make_unique<Site>();
            ASSERT_TRUE (site->ready());
        }
        void TearDown() override
        {
            site.reset();
            XDefinitionLibraryManager::C_Singleton.XcleanupLibraries();
            NetworkTest::TearDown();
        }
        std::unique_ptr<Site> site;
    };
}

TEST_F (XSiteMasterDeviceTest, ANewSiteMasterHoldsItsThreeContainersAndSavesThemInOrder)
{
    // The factory result is cast, so a null here means this type ID did not produce a site master.
    std::unique_ptr<XKalimbreSMDevice> placed (dynamic_cast<XKalimbreSMDevice*> (XBaseObject::XcreateObject (700070, nullptr, nullptr)));
    ASSERT_NE (placed, nullptr);
    auto& master = *placed;
    // The default child creates the three containers in the order checked below; the web server
    // container starts with one child.
    ASSERT_NE (master.XcreateDefaultChild(), nullptr);
    ASSERT_EQ (master.children.size(), 3);
    EXPECT_NE (dynamic_cast<XProjectWebServerContainer*> (master.children[0]), nullptr);
    EXPECT_NE (dynamic_cast<XProjectThirdPartyControlContainer*> (master.children[1]), nullptr);
    EXPECT_NE (dynamic_cast<XProjectScheduleContainer*> (master.children[2]), nullptr);
    EXPECT_EQ (master.XgetWebServerContainer()->children.size(), 1);

    const auto file = XTestEnvironment::home().getChildFile ("master.xml");
    file.deleteFile();
    {
        juce::FileOutputStream out (file);
        ASSERT_TRUE (master.XupdateXML (&out, false, false, false));
    }
    auto element = juce::parseXML (file);
    ASSERT_NE (element, nullptr) << file.loadFileAsString();
    EXPECT_EQ (element->getTagName(), "KALIMBRE_SITE_MASTER_DEVICE");
    juce::StringArray tags;
    for (auto* child : element->getChildIterator())
        tags.add (child->getTagName());
    // Only the first three child tags are compared; any later elements are ignored.
    tags.removeRange (3, tags.size());
    EXPECT_EQ (tags.joinIntoString (" "), "WEB_SERVER THIRD_PARTY_CONTROL SCHEDULER");

    // Read back into a new site master: the same three containers, the page with them.
    auto loaded = std::unique_ptr<XKalimbreSMDevice> (dynamic_cast<XKalimbreSMDevice*> (XBaseObject::XcreateObject (700164, nullptr, nullptr)));
    ASSERT_NE (loaded, nullptr);
    loaded->mapOnLoad = false;
    // Loading the saved element must rebuild all three containers, with the web server's one
    // child.
    ASSERT_TRUE (loaded->XloadXML (element.get()));
    ASSERT_NE (loaded->XgetWebServerContainer(), nullptr);
    EXPECT_EQ (loaded->XgetWebServerContainer()->children.size(), 1);
    EXPECT_NE (loaded->XgetScheduleContainer(), nullptr);
    EXPECT_NE (loaded->XgetThirdPartyControlContainer(), nullptr);
}

TEST_F (XSiteMasterDeviceTest, WithoutAUnitTheCompileIsSkippedAndThePushRefused)
{
    CompileMaps maps;
    bool mapped = true, online = false;
    juce::String physicalName ("kept"), message ("kept");
    VelmarResultStatus status = VELMAR_RESULT_OK;
    VelmarDSPNetlistModifiedType modified = VELMAR_NETLIST_NOT_COMPARED;
    // Without a mapped unit the compile still returns true, but reports a warning, leaves the
    // message as it was, and builds neither the web list nor `index.html`.
    EXPECT_TRUE (site->master->XcompileDevice (maps.devices, maps.all, maps.generic, maps.types, mapped, physicalName, online,
                                               modified, message, status));
    EXPECT_FALSE (mapped);
    EXPECT_EQ (status, VELMAR_RESULT_WARNING);
    EXPECT_EQ (message, "kept");
    EXPECT_EQ (site->master->XgetWebFileList(), nullptr);
    EXPECT_FALSE (webFile ("index.html").exists());

    juce::Array<XPhysicalDevice*> devices;
    site->master->name = "SM 1";
    message.clear();
    EXPECT_FALSE (site->master->XpushProjectToPhysicalDevice (devices, false, false, message));
    // The refusal names the device with quotes around it and leaves the device list empty.
    EXPECT_EQ (message, "Device \"SM 1\" is NOT mapped to a physical device Yet! please map device to a physical device!\n");
    EXPECT_TRUE (devices.isEmpty());
}

// The editors: one per web page, then the schedule's and the 3rd-party table's; panel kind 2.
TEST_F (XSiteMasterDeviceTest, EditorsOfThePagesTheScheduleAndTheThirdPartyTable)
{
    // Static, so the lambda, which captures nothing, can record into it.
    static juce::Array<const void*> subjects;
    subjects.clear();
    auto recordingEditor = [] (const void* subject) -> XBaseObject* { subjects.add (subject); return new XNamedComponent(); };
    // The same recording creator is registered under all three editor names, so every editor the
    // device makes logs its subject in creation order.
    for (const auto* editor : { "XControlPanelEditor", "XSchedulerEditor", "XSM3rdPartyControlEditor" })
        XObjectFactory::XregisterCreator (editor, recordingEditor);
    auto* first = site->addPage ("One");
    auto* second = site->addPage ("Two");

    VelmarEditingPanelType kind = 0;
    juce::Array<XBaseObject*> editors;
    EXPECT_TRUE (site->master->XcreateObjectEditor (site->master, kind, editors));
    EXPECT_EQ (kind, 2);
    EXPECT_EQ (editors.size(), 4);
    // The expected order: each page in child order, then the schedule container, then the
    // third-party container.
    const juce::Array<const void*> expected { static_cast<XBaseContainer*> (first), static_cast<XBaseContainer*> (second), static_cast<XBaseContainer*> (site->master->XgetScheduleContainer()),
                                              static_cast<XBaseContainer*> (site->master->XgetThirdPartyControlContainer()) };
    EXPECT_EQ (subjects, expected);
    for (auto* editor : editors)
        delete editor;
    // A child page gets no editor of its own.
    EXPECT_EQ (site->master->XcreateObjectEditorForChild (site->master, first), nullptr);
}

} // namespace xsitemasteruploadtest
