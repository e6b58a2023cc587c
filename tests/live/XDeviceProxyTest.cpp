/*
 * Tests the Kalimbre device proxy: identity updates, point counts taken from a cached device
 * definition, status flags, transfer progress, the online countdown, firmware flags, passwords and
 * login, and remote commands. Each test builds a proxy from a hand-made device ID through
 * makeProxy and drives its methods. Tests that check announcements attach an ActionRecorder, call
 * XdeliverPostedMessages and compare the recorded action letters. SetUp sets the offline tolerance
 * to 3, which the countdown test expects back.
 */
#include "live/KalimbreProxyTestSupport.h"
#include "live/XKalimbreDeviceProxy.h"
#include "ids/XKalimbreDeviceID.h"
#include "definitions/XOrvaneDeviceDefinition.h"
#include "definitions/XDeviceModelDefinition.h"

namespace xdeviceproxytest
{

using namespace livetest;

namespace
{
    class XDeviceProxyTest : public LiveTest
    {
    protected:
        void SetUp() override
        {
            LiveTest::SetUp();
            XSystemSetting::XguardInitialized();
            // The countdown test expects XgetOfflineCountdown to be 3 after going online, so it
            // reads this value.
            XSystemSetting::C_Singleton.offlineTorance = 3;
        }

        // Builds a heap device ID whose name and ID can differ per call while the model and
        // address stay fixed; tests hand it to makeProxy or hold it in a unique_ptr.
        static XKalimbreDeviceID* identity (const juce::String& name = "Box", juce::uint64 id = 0x020000000001ull)
        {
            auto* d = new XKalimbreDeviceID();
            d->deviceID = id;
            d->name = name;
            d->modelName = "KALIMBRE_IO_BOX";
            d->ipText = "10.0.0.5";
            d->ip[0] = 10; d->ip[3] = 5;
            return d;
        }

        // Proxies the factory way: held, initialised.
        static XKalimbreDeviceProxy::Ptr makeProxy (XKalimbreDeviceID* id)
        {
            XKalimbreDeviceProxy::Ptr p (new XKalimbreDeviceProxy (id));
            p->XobjectInitialize();
            return p;
        }
    };
}

TEST_F (XDeviceProxyTest, IdentityUpdatesAnnounceIDAndNameChangesOnly)
{
    auto proxy = makeProxy (identity());
    ActionRecorder actions (proxy.get());
    std::unique_ptr<XKalimbreDeviceID> same (identity());
    // An identical report returns false and must post nothing; the renamed report and the new-ID
    // report each return true.
    EXPECT_FALSE (proxy->XcheckAndUpdateDeviceID (same.get()));

    std::unique_ptr<XKalimbreDeviceID> renamed (identity ("Other"));
    EXPECT_TRUE (proxy->XcheckAndUpdateDeviceID (renamed.get()));
    std::unique_ptr<XKalimbreDeviceID> newID (identity ("Other", 0x020000000002ull));
    EXPECT_TRUE (proxy->XcheckAndUpdateDeviceID (newID.get()));
    // Actions are posted, so they are recorded only once the posted messages are delivered; "da"
    // means the two true updates produced exactly two actions, in that order.
    XdeliverPostedMessages();
    EXPECT_EQ (actions.joined(), "da");
    EXPECT_EQ (proxy->XgetDeviceID(), 0x020000000002ull);
}

// The model's point counts by point type: 4 system audio, 2 Dante, 5 system logic.
TEST_F (XDeviceProxyTest, PointCountsComeFromTheModelByPointType)
{
    auto proxy = makeProxy (identity());
    // With no definition cached, every count is 0.
    EXPECT_EQ (proxy->XgetNumIOPoints (4, VELMAR_IO_INPUT), 0);   // no definition yet
    XOrvaneDeviceDefinition definition;
    definition.numIn = 8;
    definition.numOut = 6;
    definition.numNetIn = 32;
    definition.numNetOut = 16;
    definition.numLogIn = 4;
    definition.numLogOut = 2;
    proxy->XsetDeviceDefinitionCache (&definition);
    struct Case { VelmarIOType type; VelmarIOBehavior behaviour; int count; };
    const Case cases[] = {
        { 4, VELMAR_IO_INPUT, 8 }, { 4, VELMAR_IO_OUTPUT, 6 }, { 4, VELMAR_IO_INOUT, 0 },
        { 2, VELMAR_IO_INPUT, 32 }, { 2, VELMAR_IO_OUTPUT, 16 },
        { 5, VELMAR_IO_INPUT, 4 }, { 5, VELMAR_IO_OUTPUT, 2 },
        { 0, VELMAR_IO_INPUT, 0 }, { 1, VELMAR_IO_OUTPUT, 0 }, { 3, VELMAR_IO_INPUT, 0 }, { 19, VELMAR_IO_OUTPUT, 0 },
    };
    // Type 4 reads numIn/numOut, type 2 numNetIn/numNetOut, type 5 numLogIn/numLogOut; e.g. type 2
    // with VELMAR_IO_INPUT gives 32. VELMAR_IO_INOUT and types 0, 1, 3 and 19 give 0.
    for (const auto& c : cases)
        EXPECT_EQ (proxy->XgetNumIOPoints (c.type, c.behaviour), c.count) << (int) c.type << "/" << (int) c.behaviour;
    // The definition is a local, so the proxy is cleared of its address before the test returns.
    proxy->XsetDeviceDefinitionCache (nullptr);
}

TEST_F (XDeviceProxyTest, StatusFlagsAreAnnouncedOnlyWhenTheyChange)
{
    auto proxy = makeProxy (identity());
    ActionRecorder actions (proxy.get());
    EXPECT_TRUE (proxy->XsetDeviceIDStatusFlag (5));
    // Setting the same flag again returns false, so the two calls record the single action "e".
    EXPECT_FALSE (proxy->XsetDeviceIDStatusFlag (5));
    XdeliverPostedMessages();
    EXPECT_EQ (actions.joined(), "e");
}

TEST_F (XDeviceProxyTest, LocalProgressFollowsTheTransferSteps)
{
    // Exposes transferStepTotal and transferStepsDone so the test can set a transfer of a given
    // number of steps.
    struct Steps : XKalimbreDeviceProxy
    {
        using XKalimbreDeviceProxy::XKalimbreDeviceProxy;
        void setSteps (int total) { transferStepTotal = total; transferStepsDone = 0; }
    };
    juce::ReferenceCountedObjectPtr<Steps> proxy (new Steps (identity()));
    proxy->XobjectInitialize();

    // The cases run in order on one proxy. With two steps, 0.5 of the first gives (0 + 0.5) / 2 =
    // 0.25. The first step done gives 1 / 2 = 0.5. The second done clears flag 0x01, the progress
    // and the text.
    struct Case { int total; bool stepDone; double fraction; juce::uint32 flags; double progress; const char* text; };
    const Case cases[] = {
        { 2, false, 0.5, 0x01, 0.25, "load" },   // half of the first of two steps
        { 2, true, 0.0, 0x01, 0.5, "load" },     // first step done
        { 2, true, 0.0, 0x00, 0.0, "" },         // second step done: cleared
        { 0, false, 0.7, 0x01, 0.7, "load" },    // no running transfer: as reported
    };
    proxy->setSteps (2);
    for (const auto& c : cases)
    {
        // Only the last case drops the transfer, so its fraction 0.7 is reported as given.
        if (c.total == 0)
            proxy->setSteps (0);
        proxy->XupdateDeviceIDLocalProgress (false, c.stepDone, "load", c.fraction);
        EXPECT_EQ (proxy->XgetDeviceLocalStatusFlags() & 0x01, c.flags);
        EXPECT_DOUBLE_EQ (proxy->XgetDeviceProgress(), c.progress);
        EXPECT_EQ (proxy->XgetDeviceProgressText(), c.text);
    }
}

TEST_F (XDeviceProxyTest, OnlineStateArmsAndReArmsTheCountdown)
{
    auto proxy = makeProxy (identity());
    ActionRecorder actions (proxy.get());
    proxy->XsetDeviceOnlineStatus (true);
    // Going online arms the countdown with the offline tolerance set in SetUp.
    EXPECT_EQ (proxy->XgetOfflineCountdown(), 3);
    proxy->XtimerCallback();
    proxy->XtimerCallback();
    // Whatever the two ticks did to the countdown, a repeated online report must restore it to 3.
    proxy->XsetDeviceOnlineStatus (true);
    EXPECT_EQ (proxy->XgetOfflineCountdown(), 3);
    proxy->XsetDeviceOnlineStatus (false);
    proxy->XsetDeviceOnlineStatus (false);
    EXPECT_EQ (proxy->XgetOfflineCountdown(), -1);
    XdeliverPostedMessages();
    // The four calls must produce exactly two "c" actions.
    EXPECT_EQ (actions.count ("c"), 2);
}

TEST_F (XDeviceProxyTest, FirmwareStatusAgainstTheRequiredVersion)
{
    // One model is shared by all cases; its cpuFirmware is changed before each case's proxy gets
    // the definition.
    XDeviceModelDefinition model;
    XOrvaneDeviceDefinition definition;
    definition.deviceModel = &model;

    // Masked with 0x0C: 5_4_1 against 5_4_2 gives 0x04; 4_9_9 or an empty version gives 0x08; no
    // requirement or an equal version gives 0. Every case posts two actions, "ff".
    struct Case { const char* required; const char* actual; juce::uint32 flags; };
    const Case cases[] = {
        { "5_4_2", "5_4_1", 0x04 },
        { "5_4_2", "4_9_9", 0x08 },
        { "5_4_2", "", 0x08 },
        { "", "1_0_0", 0x00 },
        { "5_4_2", "5_4_2", 0x00 },
    };
    for (const auto& c : cases)
    {
        auto* id = identity();
        id->version = c.actual;
        // A fresh proxy per case keeps flags from an earlier case from carrying over.
        auto proxy = makeProxy (id);
        ActionRecorder actions (proxy.get());
        model.cpuFirmware = c.required;
        proxy->XsetDeviceDefinitionCache (&definition);
        EXPECT_EQ (proxy->XgetDeviceLocalStatusFlags() & 0x0C, c.flags) << c.required << " " << c.actual;
        XdeliverPostedMessages();
        EXPECT_EQ (actions.joined(), "ff");
    }
}

TEST_F (XDeviceProxyTest, FullVersionPasswordsAndLogin)
{
    auto* id = identity();
    id->version = "5_4_2";
    id->analogID = 6; id->analogVersion = 7; id->panelID = 5; id->panelVersion = 2;
    id->devicePassword = "secret";
    auto proxy = makeProxy (id);
    // The digital version string is followed by the analog and panel ID:version pairs.
    EXPECT_EQ (proxy->XgetDeviceFullVersionString(), "Digital(5_4_2) Analog(6:7) Panel(5:2)");
    EXPECT_TRUE (proxy->XisDeviceHasPassword());
    EXPECT_FALSE (proxy->XisDevicePasswordValid());
    EXPECT_FALSE (proxy->XloginToDevice ("wrong", false));
    // A failed login still stores the password it was given.
    EXPECT_EQ (proxy->XgetDeviceLocalPassword(), "wrong");
    EXPECT_FALSE (proxy->XisDevicePasswordValid());
    // Login with the second argument true returns true even for a wrong password; only the correct
    // password makes XisDevicePasswordValid true.
    EXPECT_TRUE (proxy->XloginToDevice ("wrong", true));
    EXPECT_TRUE (proxy->XloginToDevice ("secret", false));
    EXPECT_TRUE (proxy->XisDevicePasswordValid());

    // The device's next report keeps the login made here.
    std::unique_ptr<XKalimbreDeviceID> report (identity ("Renamed"));
    report->devicePassword = "secret";
    // True because the name changed; the carried password must leave the earlier login valid.
    EXPECT_TRUE (proxy->XcheckAndUpdateDeviceID (report.get()));
    EXPECT_TRUE (proxy->XisDevicePasswordValid());
}

TEST_F (XDeviceProxyTest, CommandsWithWrongArgumentsAndUnknownNumbers)
{
    auto proxy = makeProxy (identity());
    // SET_ETHERNET refuses a string argument, while both firmware loads accept one. PUSH_PROJECT
    // with no argument is refused, and DEVICE_ONLINE with 1 makes the proxy ready.
    EXPECT_FALSE (proxy->XprocessRemoteCommand (XPROXY_MODE_IMMEDIATE, XPROXY_CMD_SET_ETHERNET, juce::var ("text")));
    EXPECT_TRUE (proxy->XprocessRemoteCommand (XPROXY_MODE_IMMEDIATE, XPROXY_CMD_LOAD_FIRMWARE, juce::var ("text")));
    EXPECT_TRUE (proxy->XprocessRemoteCommand (XPROXY_MODE_IMMEDIATE, XPROXY_CMD_LOAD_USB_FIRMWARE, juce::var ("text")));
    EXPECT_FALSE (proxy->XprocessRemoteCommand (XPROXY_MODE_IMMEDIATE, XPROXY_CMD_PUSH_PROJECT));
    EXPECT_TRUE (proxy->XprocessRemoteCommand (XPROXY_MODE_IMMEDIATE, XPROXY_CMD_DEVICE_ONLINE, juce::var (1)));
    EXPECT_EQ (proxy->XgetReadyStatus(), VELMAR_DEVICE_READY);
}

} // namespace xdeviceproxytest
