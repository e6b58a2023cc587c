/*
 * Tests XDSPProxyManager, which keeps one proxy per device and key. It makes the proxy kind that
 * matches the address type, sets the online flag from device directories or from reports, sends
 * Orvane, Kalimbre, generic and 3rd-party reports to existing proxies, and deletes unused proxies
 * in a sweep run from XtimerCallback when the cleanup flag is set. Addresses are built with xnewer
 * and must have their proxy key regenerated after any edit that changes the target. Proxies keep
 * copies of their addresses, so test objects can change or go away without affecting them. The
 * fixture only cleans up the definition libraries after the base teardown. Tests that load
 * libraries or start the 3rd-party service undo that themselves.
 */
#include "live/LiveTestSupport.h"
#include "live/XDSPVelmarProxy.h"
#include "live/XDSP3rdPartyProxy.h"
#include "live/XDSPGenericProxy.h"
#include "definitions/XDefinitionLibraryManager.h"
#include "ids/XDSPVelmarParameterID.h"
#include "ids/XDSP3rdPartyParameterID.h"
#include "ids/XDSPGenericParameterID.h"
#include "protocols/generic/X3rdPartyService.h"
#include "support/XGenericDevicePeer.h"
#include <thread>

namespace xdspproxymanagertest
{

using namespace livetest;

namespace
{
    // Two device IDs that differ only in their last digit, so that reports aimed at the wrong one
    // can be told apart.
    constexpr juce::uint64 C_device = 0x0200A4D0001ull;
    constexpr juce::uint64 C_otherDevice = 0x0200A4D0002ull;

    // Builds an Orvane address with a fixed modulePermID of 12. Module type and parameter number
    // vary the key, and module type 1 marks a subscribable meter in the tests below.
    std::unique_ptr<XDSPVelmarParameterID> xnewer (juce::uint64 device, const juce::String& module, juce::uint8 param,
                                                  juce::uint8 moduleType = 0, XOrvaneProcessType process = ORVANE_PROCESS_DSP)
    {
        auto address = std::make_unique<XDSPVelmarParameterID>();
        address->dspType = VELMAR_DSP_TYPE_ORVANE;
        address->processType = process;
        address->moduleDefinitionName = module;
        address->modulePermID = 12;
        address->description.moduleType = moduleType;
        address->description.param = param;
        address->devicePhysicalID = device;
        // Must come after every field is set: the manager looks proxies up by this key.
        address->XregenerateProxyKey();
        return address;
    }

    class XDSPProxyManagerTest : public LiveTest
    {
    protected:
        void TearDown() override
        {
            LiveTest::TearDown();
            XDefinitionLibraryManager::C_Singleton.XcleanupLibraries();
        }

        // Thin wrapper that casts the device ID as the manager's lookup expects.
        XDSPProxy::Ptr proxyOf (juce::uint64 device, XDSPParameterID& address)
        {
            return manager().XgetDSPProxyObject ((juce::int64) device, &address);
        }
    };
}

TEST_F (XDSPProxyManagerTest, OneProxyPerDeviceAndKeyOfTheAddressKind)
{
    auto gain = xnewer (C_device, "GAIN____", 0);
    auto sameTarget = xnewer (C_device, "GAIN____", 0);
    // A project perm ID is outside the key, so both addresses must give the same proxy.
    sameTarget->deviceProjectPermID = 99;   // not part of the target: same key
    auto first = proxyOf (C_device, *gain);
    ASSERT_NE (first, nullptr);
    EXPECT_EQ (proxyOf (C_device, *gain), first);
    EXPECT_EQ (proxyOf (C_device, *sameTarget), first);
    // The same key on another device gives a separate proxy, because the maps are per device.
    EXPECT_NE (proxyOf (C_otherDevice, *gain), first);
    EXPECT_EQ (first->objectID, 310001);
    EXPECT_NE (dynamic_cast<XDSPVelmarProxy*> (first.get()), nullptr);
    EXPECT_TRUE (manager().XhasDSPProxy ((juce::int64) C_device, gain.get()));
    EXPECT_EQ (manager().XgetExistingDSPProxyObject ((juce::int64) C_device, gain.get()), first);

    // The proxy keeps its own copy of the address.
    gain->modulePermID = 13;
    // Changing the caller's address after the proxy exists leaves the proxy's 12 unchanged.
    EXPECT_EQ (static_cast<XDSPVelmarProxy&> (*first).XgetVelmarParameterID()->modulePermID, 12);

    XDSP3rdPartyParameterID thirdParty;
    thirdParty.deviceIPAddress = "10.0.0.5";
    thirdParty.port = 23;
    thirdParty.writeRaw = "SET";
    // The binary command is generated from writeRaw before the key is regenerated.
    thirdParty.xgenerateControlAllBinary();
    thirdParty.XregenerateProxyKey();
    auto third = proxyOf (thirdParty.XgetDevicePhysicalID(), thirdParty);
    ASSERT_NE (dynamic_cast<XDSP3rdPartyProxy*> (third.get()), nullptr);
    EXPECT_TRUE (third->XgetProxyOnlineStatus());

    XDSPGenericParameterID generic;
    generic.ipAddress = "10.0.0.6";
    // 9999999 is a protocol that is not in any library. The manager still makes a generic proxy
    // for it.
    generic.protocolID = 9999999;
    generic.XregenerateProxyKey();
    auto genericProxy = proxyOf (generic.XgetDevicePhysicalID(), generic);
    ASSERT_NE (dynamic_cast<XDSPGenericProxy*> (genericProxy.get()), nullptr);
    EXPECT_TRUE (genericProxy->XgetProxyOnlineStatus());

    // An address kind without a proxy kind gives none.
    XDSPParameterID plain;
    // A plain base address has no proxy kind, so no proxy is made. A null address gives no proxy
    // either.
    EXPECT_EQ (proxyOf (C_device, plain), nullptr);
    EXPECT_EQ (manager().XgetDSPProxyObject (1, nullptr), nullptr);
}

TEST_F (XDSPProxyManagerTest, AnOwnProxyTakesItsDeviceProxysOnlineFlag)
{
    // Two fake directories. The offline device is listed as offline in the older family and online
    // in the newer one, and its proxy comes out offline because the older family is asked first.
    FakeDirectory older (XDeviceProxyDirectory::XOLDER_FAMILY), newer (XDeviceProxyDirectory::XNEWER_FAMILY);
    XOrvaneDeviceID online, offline;
    online.deviceID = C_device;
    offline.deviceID = C_otherDevice;
    newer.add (online, true);
    older.add (offline, false);
    newer.add (offline, true);   // the older family is asked first

    auto a = xnewer (C_device, "GAIN____", 0);
    auto b = xnewer (C_otherDevice, "GAIN____", 0);
    // 0x77 is in neither directory, so its proxy starts offline until XupdateDSPProxyOnlineStatus
    // sets it for that device.
    auto c = xnewer (0x77, "GAIN____", 0);
    EXPECT_TRUE (proxyOf (C_device, *a)->XgetProxyOnlineStatus());
    EXPECT_FALSE (proxyOf (C_otherDevice, *b)->XgetProxyOnlineStatus());
    auto unknown = proxyOf (0x77, *c);
    EXPECT_FALSE (unknown->XgetProxyOnlineStatus());
    manager().XupdateDSPProxyOnlineStatus (0x77, true);
    EXPECT_TRUE (unknown->XgetProxyOnlineStatus());

    // The identity is looked up once and kept until the manager clears the device's caches.
    auto proxy = proxyOf (C_device, *a);
    auto& velmar = static_cast<XDSPVelmarProxy&> (*proxy);
    // Taking the cache from a proxy that already exists does not trigger another directory lookup.
    const int lookups = older.lookupCount();
    ASSERT_NE (velmar.XgetDeviceIDCache(), nullptr);
    EXPECT_EQ (velmar.XgetDeviceIDCache()->deviceID, C_device);
    EXPECT_EQ (older.lookupCount(), lookups);
    // Clearing the device's caches makes the next read of the cache look the identity up again,
    // which raises the count by exactly one.
    manager().XclearAllProxyObjectDeviceIDCache ((juce::int64) C_device);
    ASSERT_NE (velmar.XgetDeviceIDCache(), nullptr);
    EXPECT_EQ (older.lookupCount(), lookups + 1);
}

TEST_F (XDSPProxyManagerTest, ReportsReachTheirProxyAndNothingIsMadeForUnknownOnes)
{
    auto address = xnewer (C_device, "GAIN____", 0);
    auto proxy = proxyOf (C_device, *address);
    juce::String text ("-12");
    // The proxy turns the text "-12" into an integer. The same report also sets the online flag
    // and marks the value received.
    manager().XDSPOrvaneDataUpdated ((juce::int64) C_device, (juce::int64) address->proxyKey, text);
    EXPECT_TRUE (proxy->XgetValue().equalsWithSameType (-12));
    EXPECT_TRUE (proxy->XgetProxyOnlineStatus());
    EXPECT_TRUE (proxy->XhasReceivedValue());

    auto other = xnewer (C_device, "GAIN____", 1);
    // An unknown key on a known device and a known key on an unknown device are both dropped
    // without making a proxy or a device map.
    manager().XDSPOrvaneDataUpdated ((juce::int64) C_device, (juce::int64) other->proxyKey, text);
    manager().XDSPOrvaneDataUpdated ((juce::int64) C_otherDevice, (juce::int64) address->proxyKey, text);
    EXPECT_EQ (manager().XgetNumProxies ((juce::int64) C_device), 1);
    EXPECT_EQ (manager().XgetNumDevices(), 1);

    // Values read in bulk make the proxy when needed.
    juce::String bulk ("5");
    // The bulk path, unlike the report path, makes the missing proxy. It accepts both text and
    // numeric values.
    manager().XupdateDSPProxyValueFromNetwork (other.get(), bulk);
    auto made = manager().XgetExistingDSPProxyObject ((juce::int64) C_device, other.get());
    ASSERT_NE (made, nullptr);
    EXPECT_TRUE (made->XgetValue().equalsWithSameType (5));
    manager().XupdateDSPProxyValueFromNetwork (other.get(), 6);
    EXPECT_TRUE (made->XgetValue().equalsWithSameType (6));

    // The 3rd-party report only marks the value received.
    XDSP3rdPartyParameterID thirdParty;
    thirdParty.deviceIPAddress = "10.0.0.5";
    thirdParty.readRaw = "GET";
    thirdParty.readEnable = true;
    thirdParty.xgenerateControlAllBinary();
    thirdParty.XregenerateProxyKey();
    auto third = proxyOf (thirdParty.XgetDevicePhysicalID(), thirdParty);
    juce::MemoryBlock reply ("7", 1);
    EXPECT_FALSE (third->XhasReceivedValue());
    // The reply bytes do not become the value: it stays 0, and only the received mark changes.
    manager().XDSP3rdPartyDataUpdated (&thirdParty, reply);
    EXPECT_TRUE (third->XhasReceivedValue());
    EXPECT_TRUE (third->XgetValue().equalsWithSameType (0));

    // A null address is logged rather than dereferenced.
    manager().XDSP3rdPartyDataUpdated (nullptr, reply);
    EXPECT_EQ (countInLog ("XDSPProxyManager->XDSP3rdPartyDataUpdated: 3rd Parameter Parameter ID not valid"), 1);
}

TEST_F (XDSPProxyManagerTest, OlderFamilyReportsAndTheInterestInADevice)
{
    auto address = xnewer (C_device, "GAIN____", 0);
    address->dspType = VELMAR_DSP_TYPE_KALIMBRE;
    address->XregenerateProxyKey();
    bool interested = false;
    // The query sets the flag only when this manager has proxies for the device, and leaves it
    // unchanged otherwise, so false stays false here.
    manager().XDSPQueryInterestedInDevice (C_device, interested);
    EXPECT_FALSE (interested);

    auto proxy = proxyOf (C_device, *address);
    manager().XDSPQueryInterestedInDevice (C_device, interested);
    EXPECT_TRUE (interested);
    // Another listener's yes is kept for a device without proxies.
    manager().XDSPQueryInterestedInDevice (C_otherDevice, interested);
    EXPECT_TRUE (interested);

    // Kalimbre reports carry the address itself rather than a key, and set the value, the online
    // flag and the received mark together.
    manager().XDSPKalimbreDataUpdated (C_device, address.get(), -40);
    EXPECT_TRUE (proxy->XgetValue().equalsWithSameType (-40));
    EXPECT_TRUE (proxy->XgetProxyOnlineStatus());
    EXPECT_TRUE (proxy->XhasReceivedValue());

    // Unknown devices and keys are dropped; a null address is logged.
    auto other = xnewer (C_device, "GAIN____", 3);
    manager().XDSPKalimbreDataUpdated (C_device, other.get(), 1);
    manager().XDSPKalimbreDataUpdated (C_otherDevice, address.get(), 1);
    EXPECT_EQ (manager().XgetNumDevices(), 1);
    EXPECT_EQ (manager().XgetNumProxies ((juce::int64) C_device), 1);
    manager().XDSPKalimbreDataUpdated (C_device, nullptr, 1);
    EXPECT_EQ (countInLog ("XDSPProxyManager->XDSPKalimbreDataUpdated: Parameter ID not valid"), 1);

    // A device whose map the sweep has emptied is no longer of interest.
    proxy = nullptr;
    XDSPProxy::C_needDSPProxyCleanup = true;
    manager().XtimerCallback();
    interested = false;
    manager().XDSPQueryInterestedInDevice (C_device, interested);
    EXPECT_FALSE (interested);
}

TEST_F (XDSPProxyManagerTest, AGenericReportMakesAProxyOnlyWhenAskedAndItTakesTheValue)
{
    XDSPGenericParameterID address;
    address.ipAddress = "10.0.0.6";
    address.protocolID = 9999999;
    address.XregenerateProxyKey();
    juce::var value (42);
    // With the create flag false and no existing proxy, the report is dropped, so no device map
    // appears.
    manager().XDSPGenericDataUpdated (&address, value, false);
    EXPECT_EQ (manager().XgetNumDevices(), 0);

    // With the create flag true, the proxy is made online and takes the reported value.
    manager().XDSPGenericDataUpdated (&address, value, true);
    auto proxy = manager().XgetExistingDSPProxyObject ((juce::int64) address.XgetDevicePhysicalID(), &address);
    ASSERT_NE (proxy, nullptr);
    EXPECT_TRUE (proxy->XgetProxyOnlineStatus());
    EXPECT_TRUE (proxy->XhasReceivedValue());
    EXPECT_TRUE (proxy->XgetValue().equalsWithSameType (42));

    // A report to an existing proxy does not touch its online flag.
    proxy->XsetProxyOnlineStatus (false);
    juce::var next (43);
    // The value updates, but the online flag set to false just before stays false.
    manager().XDSPGenericDataUpdated (&address, next, false);
    EXPECT_TRUE (proxy->XgetValue().equalsWithSameType (43));
    EXPECT_FALSE (proxy->XgetProxyOnlineStatus());

    manager().XDSPGenericDataUpdated (nullptr, value, true);
    EXPECT_EQ (countInLog ("XDSPProxyManager->XDSPGenericDataUpdated: Generic Parameter Parameter ID not valid"), 1);
}

TEST_F (XDSPProxyManagerTest, ThreadsAskingForOneNewKeyAllGetTheSameProxy)
{
    // Each of 20 rounds uses a new parameter number, so eight threads race to create the same
    // missing key. Exactly one proxy must result, which makes the count round + 1 after each
    // round.
    for (int round = 0; round < 20; ++round)
    {
        std::vector<XDSPProxy::Ptr> got (8);
        std::vector<std::thread> threads;
        std::atomic<bool> go { false };
        for (size_t t = 0; t < got.size(); ++t)
            threads.emplace_back ([&, t]
            {
                auto address = xnewer (C_device, "RACE____", (juce::uint8) round);
                // Every thread spins until go is set, so that all lookups start as close together
                // as possible.
                while (! go) {}
                // Each thread writes its own slot and the results are read only after join, so the
                // vector needs no lock.
                got[t] = manager().XgetDSPProxyObject ((juce::int64) C_device, address.get());
            });
        go = true;
        for (auto& t : threads)
            t.join();
        for (auto& proxy : got)
            EXPECT_EQ (proxy, got[0]) << round;
        EXPECT_EQ (manager().XgetNumProxies ((juce::int64) C_device), round + 1);
    }
}

TEST_F (XDSPProxyManagerTest, SubscriptionBookkeeping)
{
    // Module type 1 (meter) is subscribable, while type 0 (setting) is not, so only the meter gets
    // the manager as a listener.
    auto meter = xnewer (C_device, "METER___", 0, 1);
    auto setting = xnewer (C_device, "GAIN____", 0, 0);
    auto meterProxy = proxyOf (C_device, *meter);
    auto settingProxy = proxyOf (C_device, *setting);
    // Subscribable parameters have the manager as subscription listener.
    EXPECT_TRUE (static_cast<XDSPVelmarProxy&> (*meterProxy).XhasDSPVelmarProxyListener (&manager()));
    EXPECT_FALSE (static_cast<XDSPVelmarProxy&> (*settingProxy).XhasDSPVelmarProxyListener (&manager()));

    juce::String target (meter->controlString);
    // Subscribing takes both the handler call for the control string and the proxy's own
    // notification before the list shows the string.
    manager().XDSPSubscriptionStateChangedHandler (C_device, target, true);
    static_cast<XDSPVelmarProxy&> (*meterProxy).XnotifySubscriptionStateChanged (true);
    EXPECT_EQ (manager().XgetSubscriptionList ((juce::int64) C_device), (juce::StringArray { meter->controlString }));

    // The start-up list is replaced by the device's list; its texts outlive the proxies.
    juce::String stale ("/stale");
    juce::Array<juce::String*> startup { &stale };
    // The list passed in is replaced by the device's list of control strings. For a device without
    // a list, the array passed in is left as it was.
    manager().XObtainStartupSubscriptionList ((juce::int64) C_device, startup);
    ASSERT_EQ (startup.size(), 1);
    EXPECT_EQ (*startup[0], meter->controlString);
    juce::Array<juce::String*> none { &stale };
    manager().XObtainStartupSubscriptionList ((juce::int64) C_otherDevice, none);
    EXPECT_EQ (none, (juce::Array<juce::String*> { &stale }));

    manager().XDSPSubscriptionStateChangedHandler (C_device, target, false);
    EXPECT_TRUE (manager().XgetSubscriptionList ((juce::int64) C_device).isEmpty());
    // A second unsubscribe finds nothing to remove and is logged once.
    manager().XDSPSubscriptionStateChangedHandler (C_device, target, false);
    EXPECT_EQ (countInLog ("XDSPProxyManager::XDSPSubscriptionStateChangedHandler: Cannot locate target to unsubscribe"), 1);
    // C_otherDevice never had a subscription list, so subscribing there is logged instead.
    manager().XDSPSubscriptionStateChangedHandler (C_otherDevice, target, true);
    EXPECT_EQ (countInLog ("XDSPProxyManager::XDSPSubscriptionStateChangedHandler: Cannot locate device subscription list"), 1);
}

TEST_F (XDSPProxyManagerTest, TheSweepDeletesUnusedProxiesOnly)
{
    auto used = xnewer (C_device, "GAIN____", 0);
    auto unused = xnewer (C_device, "GAIN____", 1);
    auto alone = xnewer (C_otherDevice, "GAIN____", 0);
    // A use keeps the proxy through sweeps. The other two proxies are held by no one once the
    // temporaries are gone.
    proxyOf (C_device, *used)->XaddUse();
    ChangeCounter counter;
    {
        auto doomed = proxyOf (C_device, *unused);
        // Adding and removing a listener leaves nothing behind that would keep the proxy from
        // being deleted.
        doomed->addChangeListener (&counter);
        doomed->removeChangeListener (&counter);
    }
    proxyOf (C_otherDevice, *alone);

    // Without the flag nothing is swept.
    manager().XtimerCallback();
    EXPECT_EQ (manager().XgetNumProxies ((juce::int64) C_device), 2);

    XDSPProxy::C_needDSPProxyCleanup = true;
    manager().XtimerCallback();
    EXPECT_FALSE (XDSPProxy::C_needDSPProxyCleanup.load());
    // The sweep clears the flag and deletes the unused proxies. C_otherDevice had only an unused
    // proxy, so its map goes too and one device remains.
    EXPECT_EQ (manager().XgetNumProxies ((juce::int64) C_device), 1);
    EXPECT_TRUE (manager().XhasDSPProxy ((juce::int64) C_device, used.get()));
    EXPECT_EQ (manager().XgetNumDevices(), 1);

    // A proxy still held by someone (a worker) survives the map, not the sweep.
    auto held = proxyOf (C_device, *unused);
    XDSPProxy::C_needDSPProxyCleanup = true;
    manager().XtimerCallback();
    // The held proxy leaves the map, while the test's reference keeps the object alive as its only
    // holder.
    EXPECT_FALSE (manager().XhasDSPProxy ((juce::int64) C_device, unused.get()));
    EXPECT_EQ (held->getReferenceCount(), 1);

    // Used proxies survive every sweep; the last use going lets the device go too.
    auto usedProxy = proxyOf (C_device, *used);
    usedProxy->XreleaseUse();
    usedProxy = nullptr;
    // No flag is set by the test before this sweep, yet releasing the last use empties the
    // device's map, and the device list comes back empty.
    manager().XtimerCallback();
    EXPECT_EQ (manager().XgetNumDevices(), 0);
    juce::Array<juce::int64> devices;
    manager().XgetAllDSPProxyDeviceID (devices);
    EXPECT_TRUE (devices.isEmpty());
}

TEST_F (XDSPProxyManagerTest, ParametersForPeriodicQueriesAreCopies)
{
    auto setting = xnewer (C_device, "GAIN____", 0, 0);
    auto meter = xnewer (C_device, "METER___", 0, 1);
    auto idle = xnewer (C_device, "GAIN____", 2, 0);
    // Two proxies have uses, but only the setting is returned: the meter (module type 1) and the
    // unused idle proxy are left out.
    proxyOf (C_device, *setting)->XaddUse();
    proxyOf (C_device, *meter)->XaddUse();
    proxyOf (C_device, *idle);

    juce::OwnedArray<XDSPParameterID> parameters;
    manager().XgetAllDSPProxyParametersForDevice ((juce::int64) C_device, parameters);
    ASSERT_EQ (parameters.size(), 1);
    EXPECT_TRUE (parameters[0]->XisTheSame (setting.get()));
    auto proxy = proxyOf (C_device, *setting);
    // The returned address is equal to the proxy's but is a separate object that the OwnedArray
    // owns.
    EXPECT_NE (parameters[0], proxy->XgetParameterID());

    // Valid after the proxy is gone.
    proxy->XreleaseUse();
    proxy = nullptr;
    manager().XtimerCallback();
    EXPECT_FALSE (manager().XhasDSPProxy ((juce::int64) C_device, setting.get()));
    // The copy is still readable after the sweep has deleted its proxy.
    EXPECT_EQ (static_cast<XDSPVelmarParameterID*> (parameters[0])->moduleDefinitionName, "GAIN____");
}

TEST_F (XDSPProxyManagerTest, ValueTypesComeFromTheModuleLibraries)
{
    auto& definitions = XDefinitionLibraryManager::C_Singleton;
    // False without a user file of generic protocols; the embedded set is loaded.
    definitions.XinitLibraries (VELMAR_LIBRARY_MODE_CONTROL);
    // A DSP module sharing a logic module's name and parameter numbers: the logic module's
    // boolean stays, logged once; an integer DSP parameter is not stored and not logged.
    ASSERT_TRUE (definitions.XgetLibrary (VELMAR_DEF_LIB_DSP)->XloadLibraryText (
        "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<VELMAR>\n<VELMAR_HEADER XML_TYPE=\"4\">\n</VELMAR_HEADER>\n<LIBRARY>\n"
        "<DEFINITION ID=\"100990\" NAME=\"LIN____C\" DESC=\"twin\">"
        "<DSP_PARAMETER ID=\"0\" NAME=\"a\" VT=\"2\" DEFAULT=\"0\" MODTYPE=\"0\" DUPLICATE_POLICY=\"MODULE\"/>"
        "<DSP_PARAMETER ID=\"7\" NAME=\"b\" VT=\"0\" DEFAULT=\"0\" MODTYPE=\"0\" DUPLICATE_POLICY=\"MODULE\"/>"
        "<DSP_PARAMETER ID=\"8\" NAME=\"c\" VT=\"3\" DEFAULT=\"\" MODTYPE=\"0\" DUPLICATE_POLICY=\"MODULE\"/>"
        "</DEFINITION>\n</LIBRARY>\n</VELMAR>\n", "test"));
    manager().XstartService();
    // Parameter 0 keeps the logic module's boolean. The duplicate is logged once, and parameter 7
    // (VT 0) is not logged.
    EXPECT_EQ (manager().XgetParameterValueType ("LIN____C", 0), VELMAR_VALUE_BOOLEAN);
    EXPECT_EQ (manager().XgetParameterValueType ("NIN____C", 0), VELMAR_VALUE_DOUBLE);
    // VT 3 gives a string and VT 0 an integer, and an unknown module also falls back to integer.
    EXPECT_EQ (manager().XgetParameterValueType ("LIN____C", 8), VELMAR_VALUE_STRING);
    EXPECT_EQ (manager().XgetParameterValueType ("LIN____C", 7), VELMAR_VALUE_INTEGER);
    EXPECT_EQ (manager().XgetParameterValueType ("NOTAMODL", 0), VELMAR_VALUE_INTEGER);
    EXPECT_EQ (countInLog ("XDSPProxyManager->XconstructParamDataTypeCache: duplicate parameter ID LIN____C : 0"), 1);
    EXPECT_EQ (countInLog ("duplicate parameter ID LIN____C : 7"), 0);

    // A proxy takes its type at initialisation; a text report is converted by it.
    auto address = xnewer (C_device, "NIN____C", 0, 9, ORVANE_PROCESS_CTL);
    auto proxy = proxyOf (C_device, *address);
    // The type is fixed when the proxy is initialised, so the text report "0.5" becomes the double
    // 0.5.
    EXPECT_EQ (static_cast<XDSPVelmarProxy&> (*proxy).XgetValueDataType(), VELMAR_VALUE_DOUBLE);
    juce::String text ("0.5");
    manager().XDSPOrvaneDataUpdated ((juce::int64) C_device, (juce::int64) address->proxyKey, text);
    EXPECT_TRUE (proxy->XgetValue().equalsWithSameType (0.5));

    // Starting again rebuilds the cache and registers harmlessly.
    manager().XstartService();
    EXPECT_EQ (manager().XgetParameterValueType ("NIN____C", 0), VELMAR_VALUE_DOUBLE);
}

TEST_F (XDSPProxyManagerTest, WhileStartedItHearsTheReadsOfThe3rdPartyService)
{
    auto& service = X3rdPartyService::C_Singleton;
    service.XstartClient();
    // One device per peer, each answering the read "R" CR with 2A CR; the value is byte 1.
    XGenericDevicePeer first, second;
    std::vector<std::unique_ptr<XDSP3rdPartyParameterID>> ids;
    for (auto* peer : { &first, &second })
    {
        ASSERT_TRUE (peer->start());
        peer->replyTo ({ 'R', 0x0D }, { 0x2A, 0x0D });
        auto id = std::make_unique<XDSP3rdPartyParameterID>();
        id->deviceIPAddress = peer->address();
        id->port = (juce::uint32) peer->tcpPort();
        id->readEnable = true;
        id->readBinary = juce::MemoryBlock ("R\r", 2);
        id->readResultRaw = "00 0D";
        // The size 2 keeps the embedded zero byte, so the result template is 00 0D, matching
        // readResultRaw.
        id->readResultBinary = juce::MemoryBlock ("\0\r", 2);
        id->readResultValueStart = 1;
        id->readResultValueLength = 1;
        id->valueFormat = VELMAR_3RD_PARTY_VALUE_INT8;
        id->XregenerateProxyKey();
        ids.push_back (std::move (id));
    }
    auto read = [&] (XDSP3rdPartyParameterID& id)
    {
        juce::MemoryBlock command ("R\r", 2);
        int value = -1;
        // The read goes straight through the service, not through a proxy. It only counts as
        // successful when the device's 0x2A arrives as the value.
        return service.XsendDSPReadCommand (&id, command, value) && value == 0x2A;
    };

    const int before = service.XgetNumDSPServiceListeners();
    manager().XstartService();
    // Starting twice adds exactly one listener to the service.
    manager().XstartService();   // registered once however often started
    EXPECT_EQ (service.XgetNumDSPServiceListeners(), before + 1);
    auto firstProxy = manager().XgetDSPProxyObject ((juce::int64) ids[0]->XgetDevicePhysicalID(), ids[0].get());
    auto secondProxy = manager().XgetDSPProxyObject ((juce::int64) ids[1]->XgetDevicePhysicalID(), ids[1].get());
    ASSERT_NE (firstProxy.get(), secondProxy.get());
    EXPECT_FALSE (firstProxy->XhasReceivedValue());

    // A read made through the service, not through the proxy, marks the proxy of its parameter.
    ASSERT_TRUE (read (*ids[0]));
    // Only the proxy with the matching address is marked, and the proxy on the second peer is not
    // touched.
    EXPECT_TRUE (firstProxy->XhasReceivedValue());
    EXPECT_FALSE (secondProxy->XhasReceivedValue());

    // Stopped, the manager is off the service's list and hears no more reads.
    manager().XstopService();
    EXPECT_EQ (service.XgetNumDSPServiceListeners(), before);
    // The service still reads successfully after the manager has stopped, but no proxy hears of
    // it.
    ASSERT_TRUE (read (*ids[1]));
    EXPECT_FALSE (secondProxy->XhasReceivedValue());
    firstProxy = nullptr;
    secondProxy = nullptr;
    // The proxies are released first, and the clients are removed last because this test started
    // them.
    service.XremoveClients();
}

} // namespace xdspproxymanagertest
