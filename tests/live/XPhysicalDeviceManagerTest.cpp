/*
 * Exercises the physical-device manager singleton through its proxy-added and proxy-removed
 * handlers. Each test builds device proxies with the fixture's factories, hands them to the
 * manager, and checks the resulting device table, the Devices.xml list in the data folder, the
 * pending Dante cards and the listener callbacks. StatusRecorder turns every listener callback
 * into one text line, so a whole sequence of notifications can be compared as a single joined
 * string. ChangeCount counts change broadcasts. TearDown deletes the manager instance, so every
 * test starts with an empty table.
 */
#include "live/KalimbreProxyTestSupport.h"
#include "live/XPhysicalDeviceManager.h"
#include "live/XKalimbrePhysicalDevices.h"
#include "live/XOrvanePhysicalDevices.h"
#include "live/XOrvaneDSPDeviceProxy.h"
#include "live/XOrvanePanelDeviceProxies.h"
#include "live/XKalimbreDSPDeviceProxy.h"
#include "live/XIP232DeviceProxy.h"
#include "ids/XKalimbreDeviceID.h"
#include "ids/XDanteDeviceID.h"
#include "ids/XIP232DeviceID.h"
#include "definitions/XOrvaneDeviceDefinition.h"
#include "support/XProcessRunner.h"

namespace xphysicaldevicemanagertest
{

using namespace livetest;

namespace
{
    // Records what a physical device tells its listeners.
    struct StatusRecorder : XPhysicalDeviceStatusListener, XPhysicalDanteDeviceStatusListener
    {
        // Each callback appends one line, with booleans and enum values written as integers, so
        // tests can check both the order and the content with joinIntoString.
        juce::StringArray calls;
        void XdeviceOnlineStatusChangedHandler (XComponent*, bool online) override { calls.add ("online " + juce::String ((int) online)); }
        void XdeviceReadyStatusChangedHandler (XComponent*, VelmarDeviceReadyStatus s) override { calls.add ("ready " + juce::String ((int) s)); }
        void XdeviceDanteComponentAddedHandler (XComponent*) override { calls.add ("dante added"); }
        void XdeviceStatusFlagChangedHandler (XComponent*) override { calls.add ("status"); }
        void XdeviceLocalStatusFlagChangedHandler (XComponent*) override { calls.add ("local"); }
        void XdeviceNetworkTestResultChangedHandler (XComponent*) override { calls.add ("test"); }
        void XdeviceDestroyedHandler (XComponent*) override { calls.add ("destroyed"); }
        void XdeviceDanteDeviceOnlineStatusChangedHandler (XComponent*, bool online) override { calls.add ("dante online " + juce::String ((int) online)); }
        // The input count is written first: below, a card built with 6 transmit and 5 receive
        // channels is heard as "io 5 6".
        void XdeviceDanteNumberIOChangedHandler (int in, int out) override { calls.add ("io " + juce::String (in) + " " + juce::String (out)); }
        // The line holds the second flag as 0 or 1, then the channel number, then the name, so an
        // empty name leaves a trailing space such as "tx name 0 2 ".
        void XdeviceDanteTransmitNameChanged (bool second, int n, const juce::String& name) override
        {
            calls.add ("tx name " + juce::String ((int) second) + " " + juce::String (n) + " " + name);
        }
        void XdeviceDanteReceiveMuteChanged (bool second, int n, bool muted) override
        {
            calls.add ("rx mute " + juce::String ((int) second) + " " + juce::String (n) + " " + juce::String ((int) muted));
        }
        void XdeviceDanteDeviceDetailChangedHandler() override { calls.add ("detail"); }
    };

    // Counts change broadcasts; the table-driven test resets the count to zero before each case.
    class ChangeCount : public juce::ChangeListener
    {
    public:
        void changeListenerCallback (juce::ChangeBroadcaster*) override { ++count; }
        int count = 0;
    };

    class XPhysicalDeviceManagerTest : public LiveTest
    {
    protected:
        void SetUp() override
        {
            LiveTest::SetUp();
            XSystemSetting::XguardInitialized();
            // The DSP factory passes this member's address to every proxy it builds, and the
            // member lives as long as the fixture.
            definition.description = "DSP";
        }
        void TearDown() override
        {
            // Deleting the singleton makes the next test's devices() call start without devices or
            // pending cards left over from this one.
            XPhysicalDeviceManager::XdeleteInstance();
            LiveTest::TearDown();
        }

        static XPhysicalDeviceManager& devices() { return *XPhysicalDeviceManager::XgetInstance(); }

        // Object ID 300002 is the kind the manager accepts as a Kalimbre DSP; the plain 300001
        // kind is refused in UnknownKindsAndMissingDefinitionsAreRefused. The two passwords are
        // set so the list test can check that neither reaches the file. A non-null mac is copied
        // as the identity's six-byte MAC.
        XKalimbreDeviceProxy::Ptr kalimbreDSP (juce::uint64 id, const juce::String& name, const juce::uint8* mac = nullptr)
        {
            auto* identity = new XKalimbreDeviceID();
            identity->deviceID = id;
            identity->name = name;
            identity->modelName = "KALIMBRE_DSP_8";
            identity->localPassword = "typed-secret";
            identity->devicePassword = "device-secret";
            if (mac != nullptr)
                std::memcpy (identity->mac, mac, 6);
            XKalimbreDeviceProxy::Ptr proxy (new XKalimbreDSPDeviceProxy (identity));
            proxy->objectID = 300002;
            proxy->XobjectInitialize();
            // Without a definition cache the manager refuses a DSP proxy; the qualified call
            // selects the XKalimbreDeviceProxy version of the setter.
            proxy->XKalimbreDeviceProxy::XsetDeviceDefinitionCache (&definition);
            return proxy;
        }

        // The device ID is the low 40 bits of the name's 64-bit hash, so equal names give equal
        // IDs. Object ID 300006 is the Dante kind; tx and rx become the channel counts.
        static XDanteDeviceProxy::Ptr dante (const juce::String& name, const juce::String& product, int tx = 4, int rx = 2)
        {
            auto* identity = new XDanteDeviceID();
            identity->deviceID = (juce::uint64) name.hashCode64() & 0xFFFFFFFFFFull;
            identity->name = name;
            identity->productType = product;
            identity->numTransmitChannels = tx;
            identity->numReceiveChannels = rx;
            identity->numInterfaces = 1;
            XDanteDeviceProxy::Ptr proxy (new XDanteDeviceProxy (identity));
            proxy->objectID = 300006;
            proxy->XobjectInitialize();
            return proxy;
        }

        // This is the list the manager writes; the tests read it back from disk.
        juce::File deviceList() const { return juce::File (XSystemSetting::C_Singleton.dataFolder).getChildFile ("Devices.xml"); }

        XOrvaneDeviceDefinition definition;
    };
}

// The first check runs before any device exists, so the file must hold an empty DEVICES element.
TEST_F (XPhysicalDeviceManagerTest, DeviceListFileIsWellFormedEscapedAndHoldsNoPasswords)
{
    devices().xupdateDeviceListXML();
    auto empty = deviceList().loadFileAsString();
    // Either line ending is accepted, with or without a newline before the element.
    EXPECT_TRUE (empty.contains ("<DEVICES>\n</DEVICES>") || empty.contains ("<DEVICES>\r\n</DEVICES>") || empty.contains ("\n<DEVICES>\n</DEVICES>"));

    // The name holds &, <, > and quotes; these must be escaped for xmllint to pass and for the
    // read-back to return them unchanged.
    auto a = kalimbreDSP (0x0200000000A1ull, "Hall & <Stage> \"A\"");
    auto b = kalimbreDSP (0x0200000000B2ull, "Lobby");
    devices().XproxyAddedHandler (a.get());
    devices().XproxyAddedHandler (b.get());
    EXPECT_EQ (devices().XgetNumDevices(), 2);

    const auto text = deviceList().loadFileAsString();
    EXPECT_FALSE (text.contains ("typed-secret"));
    EXPECT_FALSE (text.contains ("device-secret"));
    EXPECT_FALSE (text.contains ("LOCAL_PASS"));
    EXPECT_FALSE (text.contains ("PASSWORD0"));

    int exitCode = -1;
    // xmllint with --noout prints nothing and exits with 0 only when the file is well-formed. The
    // last argument is the timeout in milliseconds.
    XrunProcess ({ "xmllint", "--noout", deviceList().getFullPathName() }, exitCode, 30000);
    EXPECT_EQ (exitCode, 0);

    // Read back: every identity's name and ID.
    auto xml = juce::parseXML (text);
    ASSERT_NE (xml, nullptr);
    auto* list = xml->getChildByName ("DEVICES");
    ASSERT_NE (list, nullptr);
    juce::StringArray names;
    for (auto* e : list->getChildIterator())
    {
        EXPECT_EQ (e->getTagName(), "DEVICE_KALIMBRE");
        XKalimbreDeviceID loaded;
        loaded.XloadDeviceIDXML (e);
        names.add (loaded.name);
    }
    // The file order of the devices is not fixed, so the names are sorted case-sensitively before
    // they are compared.
    names.sort (false);
    EXPECT_EQ (names, juce::StringArray ({ "Hall & <Stage> \"A\"", "Lobby" }));
    // After the write, no temp_Devices.xml may remain next to the list.
    EXPECT_FALSE (juce::File (XSystemSetting::C_Singleton.dataFolder).getChildFile ("temp_Devices.xml").exists());

    // Queries.
    EXPECT_FALSE (devices().XcheckAvailableDeviceName ("Lobby"));
    // The name check is case-sensitive: "Lobby" is taken, but "lobby" counts as available.
    EXPECT_TRUE (devices().XcheckAvailableDeviceName ("lobby"));
    // The query appends to the array: the 7 already in it stays first, and the two DSP IDs bring
    // the size to 3. The lower-case model name below matches nothing.
    juce::Array<juce::int64> ids { 7 };
    EXPECT_TRUE (devices().XgetDeviceListForModel ("KALIMBRE_DSP_8", ids));
    EXPECT_EQ (ids.size(), 3);
    EXPECT_EQ (ids[0], 7);
    EXPECT_FALSE (devices().XgetDeviceListForModel ("kalimbre_dsp_8", ids));

    // Duplicate ID: the first device stays.
    auto again = kalimbreDSP (0x0200000000B2ull, "Other");
    // This has the same ID as b. The duplicate is logged once, and the stored device keeps b's
    // proxy.
    devices().XproxyAddedHandler (again.get());
    EXPECT_EQ (countInLog ("XPhysicalDeviceManager::XaddDevice: try to add in duplicate device"), 1);
    EXPECT_EQ (devices().XgetDevice (0x0200000000B2ll)->XgetDeviceProxy(), b.get());

    // Removal of a proxy without a device still rewrites the file.
    devices().XproxyRemovedHandler (again.get());
    EXPECT_EQ (countInLog ("XPhysicalDeviceManager::xremoveDevice: cannot find device to remove"), 1);
    devices().XproxyRemovedHandler (b.get());
    EXPECT_EQ (devices().XgetNumDevices(), 1);
    EXPECT_FALSE (deviceList().loadFileAsString().contains ("Lobby"));
}

TEST_F (XPhysicalDeviceManagerTest, WithoutADataFolderTheListIsNotWrittenAnywhere)
{
    // An empty data folder would put the list at the file system's root, where parallel test
    // processes raced on it.
    const juce::File atRoot ("/" + XPhysicalDeviceManager::C_deviceListFileName);
    // The existence and modification time of any root file are recorded first, so a file that was
    // already there does not fail the test.
    const bool existed = atRoot.exists();
    const auto modified = atRoot.getLastModificationTime();
    const auto folder = XSystemSetting::C_Singleton.dataFolder;
    // With an empty data folder, the list would resolve to "/Devices.xml".
    XSystemSetting::C_Singleton.dataFolder = juce::String();

    auto device = kalimbreDSP (0x0200000000C3ull, "Root");
    devices().XproxyAddedHandler (device.get());
    devices().xupdateDeviceListXML();

    // The folder is restored before the checks, so a failed expectation cannot leave the empty
    // setting to later tests.
    XSystemSetting::C_Singleton.dataFolder = folder;
    EXPECT_EQ (atRoot.exists(), existed);
    if (existed)
    {
        EXPECT_EQ (atRoot.getLastModificationTime(), modified);
    }
    EXPECT_FALSE (juce::File ("/" + XPhysicalDeviceManager::C_temporaryDeviceListFileName).exists());
    devices().XproxyRemovedHandler (device.get());
}

TEST_F (XPhysicalDeviceManagerTest, UnknownKindsAndMissingDefinitionsAreRefused)
{
    // A base-class proxy carrying the 300001 kind is rejected as an unexpected type.
    XKalimbreDeviceProxy::Ptr plain (new XKalimbreDeviceProxy (new XKalimbreDeviceID()));
    plain->objectID = 300001;
    devices().XproxyAddedHandler (plain.get());
    EXPECT_EQ (countInLog ("XPhysicalDeviceManager::XproxyAddedHandler: Unexpected Proxy Type \"300001\". Abort Adding Device!"), 1);

    // A DSP proxy without a definition cache reaches the definition check and is refused there.
    XKalimbreDeviceProxy::Ptr noDefinition (new XKalimbreDSPDeviceProxy (new XKalimbreDeviceID()));
    devices().XproxyAddedHandler (noDefinition.get());
    EXPECT_EQ (countInLog ("XPhysicalDeviceManager::XproxyAddedHandler: Kalimbre DSP Device Definition is null. Abort Adding Device!"), 1);
    devices().XproxyAddedHandler (nullptr);
    EXPECT_EQ (countInLog ("XPhysicalDeviceManager::XproxyAddedHandler: Null Device Proxy object to add. Abort Adding Device!"), 1);
    // None of the three refused adds may leave a device behind.
    EXPECT_EQ (devices().XgetNumDevices(), 0);
}

TEST_F (XPhysicalDeviceManagerTest, DanteCardsAreMatchedToTheirHostsOrWaitPending)
{
    const juce::uint8 mac[6] = { 0x00, 0x1D, 0xC1, 0x0A, 0x0B, 0x0C };

    // A card named after its host, announced first: pending until the host arrives.
    auto card = dante ("00-1d-c1-0a-0b-0c", "Card");
    devices().XproxyAddedHandler (card.get());
    EXPECT_EQ (devices().XgetNumPendingDanteCards(), 1);
    EXPECT_EQ (devices().XgetNumDevices(), 0);

    // The host's ID and MAC match the card's name, so adding it attaches the card and clears the
    // pending table. The card's default of 4 transmit channels becomes the host's output count.
    auto host = kalimbreDSP (0x001DC10A0B0Cull, "Host", mac);
    devices().XproxyAddedHandler (host.get());
    auto* device = devices().XgetDevice (0x001DC10A0B0Cll);
    ASSERT_NE (device, nullptr);
    EXPECT_EQ (device->XgetDanteAuxDeviceProxy(), card.get());
    EXPECT_EQ (devices().XgetNumPendingDanteCards(), 0);
    EXPECT_EQ (device->XgetDanteNumOfOutput(), 4);

    // An independent Dante device, and the same-key rule.
    auto independent = dante ("00:1D:C1:0A:0B:0C", "Node", 8, 8);
    devices().XproxyAddedHandler (independent.get());
    EXPECT_NE (dynamic_cast<XDantePhysicalDevice*> (devices().XgetDevice ((juce::int64) independent->XgetDeviceID())), nullptr);
    juce::Array<juce::int64> ids;
    EXPECT_TRUE (devices().XgetDeviceListForDante (8, 8, ids));
    EXPECT_EQ (ids.size(), 1);
    // These two names differ only in letter case and fall under one pending key, so only one of
    // them is pending.
    auto first = dante ("AA-BB-CC-DD-EE-FF", "Card");
    auto second = dante ("aa-bb-cc-dd-ee-ff", "Card");
    devices().XproxyAddedHandler (first.get());
    devices().XproxyAddedHandler (second.get());
    EXPECT_EQ (devices().XgetNumPendingDanteCards(), 1);

    // A removed card leaves the pending tables and its host.
    StatusRecorder recorder;
    // The recorder is registered before the removal; detaching the card is expected to notify
    // through the Dante-added callback.
    device->XaddOnlineStatusChangedListener (&recorder);
    devices().XproxyRemovedHandler (card.get());
    EXPECT_EQ (device->XgetDanteAuxDeviceProxy(), nullptr);
    // Only first was pending, so removing it empties the table.
    devices().XproxyRemovedHandler (first.get());
    EXPECT_EQ (devices().XgetNumPendingDanteCards(), 0);
    EXPECT_TRUE (recorder.calls.contains ("dante added"));
    device->XremoveOnlineStatusChangedListener (&recorder);
}

TEST_F (XPhysicalDeviceManagerTest, ActionTextsReachTheListeners)
{
    auto proxy = kalimbreDSP (0x0200000000C3ull, "Desk");
    devices().XproxyAddedHandler (proxy.get());
    auto* device = devices().XgetDevice (0x0200000000C3ll);
    ASSERT_NE (device, nullptr);
    EXPECT_EQ (device->name, "Desk");
    StatusRecorder recorder;
    ChangeCount changes;
    device->XaddOnlineStatusChangedListener (&recorder);
    // The recorder is registered twice, yet each case expects at most one line, so a duplicate
    // registration must not double the callbacks.
    device->XaddOnlineStatusChangedListener (&recorder);
    device->XaddDanteUpdatedListener (&recorder);
    device->XaddDanteDetailUpdatedListener (&recorder);
    device->addChangeListener (&changes);

    // Table of texts sent straight to the device and what its listeners hear.
    struct Case { const char* text; const char* heard; bool change; };
    // A null heard means no listener call is expected, and change says whether at least one change
    // broadcast is expected.
    const Case cases[] = {
        { "e", "status", false }, { "f", "local", false }, { "g", "test", false }, { "h", "test", false },
        { "i", nullptr, false }, { "j", nullptr, true }, { "k", nullptr, true }, { "a", nullptr, true },
        { "u@3", nullptr, false },   // no Dante proxy at hand: ignored
    };
    for (const auto& c : cases)
    {
        recorder.calls.clear();
        changes.count = 0;
        device->actionListenerCallback (c.text);
        // Notifications may be posted rather than called directly, so they are delivered before
        // each check.
        XdeliverPostedMessages();
        EXPECT_EQ (recorder.calls.joinIntoString ("|"), juce::String (c.heard != nullptr ? c.heard : "")) << c.text;
        EXPECT_EQ (changes.count > 0, c.change) << c.text;
    }

    // Ready and online only when they differ from what was last reported.
    recorder.calls.clear();
    // After the proxy is set ready, the first "b" reports "ready 1". The second "b" and the "c"
    // add nothing, because their values equal what was last reported.
    proxy->XsetReadyStatus (VELMAR_DEVICE_READY);
    device->actionListenerCallback ("b");
    device->actionListenerCallback ("b");
    device->actionListenerCallback ("c");
    EXPECT_EQ (recorder.calls.joinIntoString ("|"), "ready 1");

    // Dante texts with a Dante card attached.
    auto card = dante ("card", "Card", 6, 5);
    device->XsetDanteAuxDeviceProxy (card.get());
    recorder.calls.clear();
    // Traced in order: "t" gives "io 5 6", "u@2" and "D@2" give the first and second transmit
    // names of channel 2, "I@4" gives a second mute on channel 4, and the bare "u" is logged as
    // unhandled. Then "s" and "M@9" each give "detail", and "p" gives "dante online 0".
    for (auto text : { "t", "u@2", "D@2", "I@4", "u", "s", "M@9", "p" })
        device->actionListenerCallback (text);
    EXPECT_EQ (recorder.calls.joinIntoString ("|"),
               "io 5 6|tx name 0 2 |tx name 1 2 |rx mute 1 4 1|detail|detail|dante online 0");
    EXPECT_EQ (countInLog ("XComponent::actionListenerCallback: Unhandled Action:u"), 1);
    // The card has a single interface, so interface 2 yields nullopt and one log line.
    EXPECT_EQ (device->XgetDanteDeviceMac (2), std::nullopt);
    EXPECT_EQ (countInLog ("XPhysicalDevice->XgetDanteDeviceMac: Invalid interface Number 2"), 1);

    device->removeChangeListener (&changes);
    recorder.calls.clear();
    // The change listener was removed first, so removing the proxy destroys the device and the
    // recorder hears only "destroyed".
    devices().XproxyRemovedHandler (proxy.get());
    EXPECT_EQ (recorder.calls.joinIntoString ("|"), "destroyed");
}

TEST_F (XPhysicalDeviceManagerTest, DeviceWithoutProxyAnswersDefaults)
{
    // A device without a proxy must answer every query with fixed defaults, and an online action
    // must not reach its listeners.
    XPhysicalDevice device (nullptr);
    device.XobjectInitialize();
    StatusRecorder recorder;
    device.XaddOnlineStatusChangedListener (&recorder);
    device.actionListenerCallback ("c");
    EXPECT_TRUE (recorder.calls.isEmpty());
    EXPECT_EQ (device.XgetNetworkViewGUIObjectID(), 410000);
    EXPECT_EQ (device.XgetDeviceVendor(), "Unknown");
    EXPECT_EQ (device.XgetDeviceImageName(), "device_default_png");
    EXPECT_EQ (device.XgetDeviceVersionString(), "");
    EXPECT_EQ (device.XgetNumIOPoints (0, 0), 0);
    EXPECT_EQ (device.XgetDanteDeviceClockServoState(), 6);
    EXPECT_TRUE (device.XgetDanteReceiveChannelMuteState (3));
    device.XremoveOnlineStatusChangedListener (&recorder);
}

TEST_F (XPhysicalDeviceManagerTest, NewerFamilyProxiesGetTheirKindsAndTheirDanteCardsByMac)
{
    const juce::uint8 cardMac[6] = { 0x02, 0x11, 0x22, 0x33, 0x44, 0x55 };
    // Every identity gets the card's MAC as its first Dante MAC, which is what a pending
    // newer-family card is matched by.
    auto identity = [&cardMac] (juce::uint64 id)
    {
        auto* o = new XOrvaneDeviceID();
        o->deviceID = id;
        o->modelName = "NEWER";
        std::memcpy (o->dante1Mac, cardMac, 6);
        return o;
    };
    // box is the network-view GUI object ID expected for each kind once it is added.
    struct Case { XKalimbreDeviceProxy::Ptr proxy; int objectID; int box; const char* missing; };
    const Case cases[] = {
        { new XOrvaneDSPDeviceProxy (identity (0x0300000000A1ull)), 300007, 410008, "Orvane DSP Device Definition is null. Abort Adding Device!" },
        { new XOrvaneControlDeviceProxy (identity (0x0300000000A2ull)), 300009, 410009, "Orvane Control Device Definition is null. Abort Adding Device!" },
        { new XGlintaDeviceProxy (identity (0x0300000000A3ull)), 300011, 410009, "Glinta Device Definition is null. Abort Adding Device!" },
        { new XTolvaDeviceProxy (identity (0x0300000000A4ull)), 300012, 410011, "Tolva Device Definition is null. Abort Adding Device!" },
    };

    // A newer-family Dante card heard before its device waits by the MAC of the device's first
    // Dante interface.
    auto* cardIdentity = new XDanteDeviceID();
    cardIdentity->deviceID = 0x0300000000C1ull;
    cardIdentity->name = "Card";
    cardIdentity->productType = "Orvane Module";
    cardIdentity->numInterfaces = 1;
    // The card's first interface carries the same MAC as each device's dante1Mac.
    std::memcpy (cardIdentity->interfaces[0].mac, cardMac, 6);
    XDanteDeviceProxy::Ptr card (new XDanteDeviceProxy (cardIdentity));
    card->objectID = 300006;
    card->XobjectInitialize();
    devices().XproxyAddedHandler (card.get());
    EXPECT_EQ (devices().XgetNumPendingDanteCards(), 1);

    // Without a definition: refused with the kind's line.
    for (const auto& c : cases)
    {
        // Each proxy is initialized once and added twice: first without a definition, which logs
        // that kind's refusal line.
        c.proxy->objectID = c.objectID;
        c.proxy->XobjectInitialize();
        devices().XproxyAddedHandler (c.proxy.get());
        EXPECT_EQ (countInLog (juce::String ("XPhysicalDeviceManager::XproxyAddedHandler: ") + c.missing), 1) << c.objectID;
    }
    EXPECT_EQ (devices().XgetNumDevices(), 0);

    for (const auto& c : cases)
    {
        // The same proxy objects are added again after the refusal, this time with a definition.
        c.proxy->XKalimbreDeviceProxy::XsetDeviceDefinitionCache (&definition);
        devices().XproxyAddedHandler (c.proxy.get());
        auto* device = devices().XgetDevice ((juce::int64) c.proxy->XgetDeviceID());
        ASSERT_NE (device, nullptr) << c.objectID;
        EXPECT_EQ (device->XgetNetworkViewGUIObjectID(), c.box) << c.objectID;
        // Only the DSP processor takes the card.
        EXPECT_EQ (device->XgetDanteAuxDeviceProxy() == card.get(), c.objectID == 300007) << c.objectID;
    }
    // The DSP device consumed the card, so nothing is left pending, and none of the four kinds was
    // reported as an unexpected type.
    EXPECT_EQ (devices().XgetNumPendingDanteCards(), 0);
    EXPECT_EQ (countInLog ("Unexpected Proxy Type"), 0);
}

} // namespace xphysicaldevicemanagertest
