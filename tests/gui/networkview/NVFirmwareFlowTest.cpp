/*
 * Exercises the firmware-upgrade and CPU-board recovery flows that a network-view device box
 * starts from its popup menu. The first group builds boxes over fake devices whose recording proxy
 * captures commands instead of sending them, and checks which prompts appear, which file pattern
 * the chooser offers, and which modal results each box acts on. The second group runs against
 * simulated older- and newer-family devices and checks the bytes that actually arrive, and that
 * corrupt files warn and send nothing. Every test scripts the user through XScriptedUserPrompt:
 * okAnswers answer the warning question, fileAnswers answer the chooser, and shown records each
 * prompt in order (question, chooser, outcome).
 */
#include <gtest/gtest.h>
#include "live/OrvaneProxyTestSupport.h"
#include "support/ScriptedUserPrompt.h"
#include "support/TestEnvironment.h"
#include "support/XTestDialogOpeners.h"
#include "dialogs/XApplicationDialogOpeners.h"
#include "gui/networkview/XNVKalimbreDeviceGUIComponent.h"
#include "gui/networkview/XNVOrvaneDeviceGUIComponent.h"
#include "gui/networkview/XNVFirmwareFlow.h"
#include "model/XObjectFactory.h"
#include "gui/widgets/XModalDialog.h"
#include "gui/widgets/XGenericDialogs.h"
#include "gui/look/XGUIConstant.h"
#include "live/XKalimbrePhysicalDevices.h"
#include "live/XOrvanePhysicalDevices.h"
#include "live/XKalimbreDeviceProxy.h"
#include "ids/XKalimbreDeviceID.h"
#include "ids/XDeviceImageFile.h"
#include "ids/XOrvaneRecoveryFirmware.h"
#include "definitions/XOrvaneDeviceDefinition.h"
#include "protocols/kalimbre/XKalimbreCPUCommand.h"
#include "localisation/XTextTables.h"
#include "foundation/XUtility.h"

namespace nvfirmwareflowtest
{

namespace
{
    // An older-family proxy that records the commands given to it instead of queueing them.
    class RecordingProxy : public XKalimbreDeviceProxy
    {
    public:
        using XKalimbreDeviceProxy::XKalimbreDeviceProxy;
        using XKalimbreDeviceProxy::XprocessRemoteCommand;
        // Keeps each command as "mode/command" text and reports it accepted; the var payload is
        // dropped, so only the kind of command can be checked.
        bool XprocessRemoteCommand (XProxyProcessingMode mode, XProxyCommandType command, juce::var) override
        {
            // Both enums are written as plain integers, giving entries such as "0/23".
            commands.add (juce::String ((int) mode) + "/" + juce::String ((int) command));
            return true;
        }
        // Stays empty unless a flow handed something to the device, which is what the tests check
        // for "nothing sent".
        juce::StringArray commands;
    };

    // A device of a kind over a recording proxy whose definition has the firmware type.
    template <typename DeviceKind>
    struct FakeDevice
    {
        // The definition lives in this struct and the proxy only gets its address, so the proxy
        // must not use it after the struct is gone.
        explicit FakeDevice (int firmwareType, bool online = true)
        {
            definition.firmwareUpgrade = true;
            definition.firmwareType = firmwareType;
            auto* id = new XKalimbreDeviceID();
            id->name = "Rack 7";
            proxy = new RecordingProxy (id);
            proxy->objectID = 300001;
            proxy->XobjectInitialize();
            proxy->XsetDeviceDefinitionCache (&definition);
            // Online defaults to true; only the offline case passes false, to reach the not-online
            // warning.
            proxy->XsetProxyOnlineStatus (online);
            // The device gets the raw proxy pointer; the reference-counted member keeps the proxy
            // alive for the device's whole life.
            device = std::make_unique<DeviceKind> (proxy.get());
            device->XobjectInitialize();
        }
        ~FakeDevice()
        {
            // The device goes first and posted messages are then delivered while the proxy and
            // definition still exist, since members are destroyed only after this body runs.
            device.reset();
            XdeliverPostedMessages();
        }
        // Declared first so it is destroyed last, after the proxy and device that point at it.
        XOrvaneDeviceDefinition definition;
        juce::ReferenceCountedObjectPtr<RecordingProxy> proxy;
        std::unique_ptr<DeviceKind> device;
    };

    // A box made by the factory for the device's own kind (or the given ID).
    std::unique_ptr<XNVDeviceGUIComponent> makeBox (XPhysicalDevice& device, int id = 0)
    {
        // An explicit ID overrides the device's own network-view GUI object ID; the device is
        // passed as the factory's third argument.
        std::unique_ptr<XBaseObject> object (XBaseObject::XcreateObject (id != 0 ? id : device.XgetNetworkViewGUIObjectID(), nullptr,
                                                                         static_cast<XBaseObject*> (&device)));
        // If the factory made something that is not a box, the object pointer still owns it and
        // deletes it on return, and null comes back; only a real box has its ownership moved into
        // the result.
        auto* box = dynamic_cast<XNVDeviceGUIComponent*> (object.get());
        if (box != nullptr)
            object.release();
        return std::unique_ptr<XNVDeviceGUIComponent> (box);
    }

    // Writes a file under the test home, deleting any leftover first so a case never sees an
    // earlier case's bytes.
    juce::File homeFile (const juce::String& name, const juce::MemoryBlock& bytes)
    {
        auto file = XTestEnvironment::home().getChildFile (name);
        file.deleteFile();
        // JUCE's replaceWithData deletes the file when given zero bytes, so an empty file is made
        // explicitly with create instead.
        if (bytes.isEmpty())
            EXPECT_TRUE (file.create().wasOk());
        else
            EXPECT_TRUE (file.replaceWithData (bytes.getData(), bytes.getSize()));
        return file;
    }

    // Texts the flows show, shared by several tests: the chooser's title, the refusal without its
    // own text, and the offline warning.
    const juce::String C_chooserTitle ("Please select the firmware file to upgrade to");
    const juce::String C_loadError ("Error loading in Firmware File. Abort!!");
    const juce::String C_notOnline ("Device is NOT online. Aborting firmware upgrade");

    struct FirmwareFlowTest : ::testing::Test
    {
        // The GUI constants are set up and released around every test, and the selection dialog
        // singleton is deleted, so each test starts from nothing.
        void SetUp() override { XGUIConstant::XinitializeConstant(); }
        void TearDown() override
        {
            XAsyncUserSelectionDialog::XdeleteInstance();
            XGUIConstant::XreleaseConstant();
        }
        // The firmware item with the question answered Ok.
        void upgrade (XNVDeviceGUIComponent& box)
        {
            // One Ok answer is queued per call and is used by the warning question; no file answer
            // is queued here, so callers queue one first or the chooser counts as cancelled.
            prompt.okAnswers.push_back (true);
            // Popup action 4 is the firmware item; the recovery tests use 17.
            box.XperformPopupAction (4);
        }
        // Records every prompt shown; tests clear it before each step so index 0 is always the
        // question.
        XScriptedUserPrompt prompt;
        // The flows start through the application's openers, as in the program.
        XInstalledDialogOpeners<XApplicationDialogOpeners> openers;
    };
}

TEST_F (FirmwareFlowTest, ThePatternFollowsTheFirmwareTypeAndTheKindOfBox)
{
    // Each case gives the chooser pattern expected on the older-family, control and processor
    // boxes for one firmware type; for example type 4 stops after the question on the older box
    // but offers "*.zip" on the other two.
    struct Case { int type; const char* older; const char* control; const char* processor; };
    // "": the flow stops after the question.
    const Case cases[] = {
        { 0, "", "", "" },
        { 1, "*.img", "*.img", "" },
        { 2, "*.zip", "*.zip", "" },
        { 3, "*.zip", "*.zip", "" },
        { 4, "", "*.zip", "*.zip" },
        { 5, "", "", "" },
    };
    // Three fresh fakes per case, one of each box kind, all with the case's firmware type.
    for (const auto& c : cases)
    {
        FakeDevice<XKalimbrePhysicalDevice> older (c.type);
        FakeDevice<XOrvaneControlPhysicalDevice> control (c.type);
        FakeDevice<XOrvaneDSPPhysicalDevice> processor (c.type);
        const std::pair<XPhysicalDevice*, const char*> kinds[] = {
            { older.device.get(), c.older }, { control.device.get(), c.control }, { processor.device.get(), c.processor } };
        for (const auto& [device, pattern] : kinds)
        {
            // Names the firmware type and the box's GUI object ID, so a failure shows which
            // pairing went wrong.
            SCOPED_TRACE (juce::String (c.type) + " on " + juce::String (device->XgetNetworkViewGUIObjectID()));
            auto box = makeBox (*device);
            ASSERT_NE (box, nullptr);
            // Cleared per box so the question is always at index 0 and the chooser at index 1.
            prompt.shown.clear();
            upgrade (*box);   // the chooser is cancelled
            ASSERT_FALSE (prompt.shown.empty());
            EXPECT_TRUE (prompt.shown[0].message.startsWith ("WARNING!!!"));
            // An empty pattern means only the question may appear: no chooser follows the Ok.
            if (juce::String (pattern).isEmpty())
            {
                EXPECT_EQ (prompt.shown.size(), 1u);
                continue;
            }
            // Otherwise exactly the question and the chooser, with this title and the case's
            // pattern.
            ASSERT_EQ (prompt.shown.size(), 2u);
            EXPECT_EQ (prompt.shown[1].title, C_chooserTitle);
            EXPECT_EQ (prompt.shown[1].pattern, pattern);
        }
        // With every chooser cancelled, no proxy may have received a command.
        for (auto* proxy : { older.proxy.get(), control.proxy.get(), processor.proxy.get() })
            EXPECT_TRUE (proxy->commands.isEmpty());
    }
    // The one option the selection would offer is the file system.
    ASSERT_NE (XAsyncUserSelectionDialog::C_Singleton, nullptr);
    // The selection singleton exists only because the loop above created it; it must offer just
    // the file-system entry.
    ASSERT_EQ (XAsyncUserSelectionDialog::C_Singleton->optionList.getNumItems(), 1);
    EXPECT_EQ (XAsyncUserSelectionDialog::C_Singleton->optionList.getItemText (0), "Select from file system ...");
}

TEST_F (FirmwareFlowTest, OnlyTheBoxsOwnFlowGoesOnAndTheBoxStopsListening)
{
    FakeDevice<XKalimbrePhysicalDevice> older (1);
    FakeDevice<XOrvaneDSPPhysicalDevice> processor (4);
    auto olderBox = makeBox (*older.device);
    auto processorBox = makeBox (*processor.device);
    // Each case is a modal result fed to a box and whether the chooser should follow; the older
    // box acts only on dialog 3 (results 0 and 2, not 1), and the processor box only on dialog 1.
    struct Case { XNVDeviceGUIComponent* box; int dialogID, result; bool chooser; };
    const Case cases[] = {
        { olderBox.get(), 3, 0, true },
        { olderBox.get(), 3, 1, false },       // cancelled
        { olderBox.get(), 1, 0, false },       // another flow's
        { olderBox.get(), 3, 2, true },
        { processorBox.get(), 1, 0, true },
        { processorBox.get(), 3, 0, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.dialogID) + "/" + juce::String (c.result));
        auto* listener = dynamic_cast<XModalDialogResultListener*> (c.box);
        ASSERT_NE (listener, nullptr);
        // Registered again on every case, since the callback is expected to remove it.
        XModalDialog::XaddDialogResultListener (listener);
        prompt.shown.clear();
        // Called directly, as if a modal dialog with this ID had closed with this result.
        listener->XmodalDialogResultCallback (c.dialogID, c.result);
        // The box stops listening after any result, including a cancel or another flow's dialog.
        EXPECT_FALSE (XModalDialog::C_callbackListener.contains (listener));
        // No file answer is queued, so the chooser, when it shows, is the only prompt and is
        // cancelled.
        EXPECT_EQ (prompt.shown.size(), c.chooser ? 1u : 0u);
    }
}

TEST_F (FirmwareFlowTest, TheChosenFileGoesToTheDeviceWhoseRefusalIsShown)
{
    // A directory to choose in place of a file, which must end the flow without a prompt.
    const auto folder = XTestEnvironment::home().getChildFile ("firmware-folder");
    ASSERT_TRUE (folder.createDirectory().wasOk());
    const auto image = homeFile ("device.img", kalimbrePattern (300, 3));
    const auto package = homeFile ("panel.zip", kalimbrePattern (300, 4));
    // Made sure to be absent, so choosing it exercises the missing-file path.
    const auto missing = XTestEnvironment::home().getChildFile ("gone.img");
    missing.deleteFile();

    // handedOver means the proxy recorded the single command "0/23"; warning or information is the
    // one prompt expected after the chooser.
    struct Case
    {
        const char* name;
        int type;
        bool online;
        juce::File chosen;
        bool handedOver;
        juce::String warning, information;   // empty: none shown
    };
    // The cancelled, folder and missing cases end silently; offline warns; the type 3 package is
    // handed over and then also informs; the empty image warns about its size.
    const Case cases[] = {
        { "cancelled", 1, true, juce::File(), false, {}, {} },
        { "a folder", 1, true, folder, false, {}, {} },
        { "a missing file", 1, true, missing, false, {}, {} },
        { "offline", 2, false, package, false, C_notOnline, {} },
        { "a zipped image", 2, true, package, true, {}, {} },
        { "a touch panel package", 3, true, package, true, {}, XLiteral::get (209) },
        { "an empty image", 1, true, homeFile ("empty.img", {}), false, "Invalid Firmware File Size. Operation Abort!!", {} },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // A fresh fake per case with the case's firmware type and online state.
        FakeDevice<XKalimbrePhysicalDevice> older (c.type, c.online);
        auto box = makeBox (*older.device);
        prompt.shown.clear();
        // A default-constructed File stands for a cancelled chooser.
        prompt.fileAnswers.push_back (c.chosen);
        upgrade (*box);
        // The question and the chooser always show; only what follows them differs.
        ASSERT_GE (prompt.shown.size(), 2u);
        EXPECT_EQ (older.proxy->commands.joinIntoString (","), c.handedOver ? "0/23" : "");
        // Everything shown after the chooser, which must be either nothing or the one expected
        // prompt.
        std::vector<XScriptedUserPrompt::Shown> after (prompt.shown.begin() + 2, prompt.shown.end());
        // A warning takes precedence over information; no case sets both.
        const juce::String expected = c.warning.isNotEmpty() ? c.warning : c.information;
        if (expected.isEmpty())
        {
            EXPECT_TRUE (after.empty());
            continue;
        }
        ASSERT_EQ (after.size(), 1u);
        // Icon and title follow whether the expected text is a warning or information.
        EXPECT_EQ (after[0].icon, c.warning.isNotEmpty() ? XUserPrompt::XICON_WARNING : XUserPrompt::XICON_INFO);
        EXPECT_EQ (after[0].title, c.warning.isNotEmpty() ? "Warning Detected!" : "Application Information");
        EXPECT_EQ (after[0].message, expected);
    }
}

TEST_F (FirmwareFlowTest, ARefusalWithoutATextShowsTheLoadingError)
{
    // The touch-screen panel takes only its own package and refuses others without a text.
    FakeDevice<XGlintaPhysicalDevice> panel (4);
    auto box = makeBox (*panel.device);
    // The panel device gets the control box kind, so the "*.zip" pattern applies.
    ASSERT_NE (dynamic_cast<XNVOrvaneControlDeviceGUIComponent*> (box.get()), nullptr);
    prompt.fileAnswers.push_back (homeFile ("panel-update.zip", kalimbrePattern (200, 6)));
    upgrade (*box);
    // Question, chooser, then the refusal; the file is refused without a text of its own, so the
    // general loading error shows and nothing is recorded.
    ASSERT_EQ (prompt.shown.size(), 3u);
    EXPECT_EQ (prompt.shown[1].pattern, "*.zip");
    EXPECT_EQ (prompt.shown[2].icon, XUserPrompt::XICON_WARNING);
    EXPECT_EQ (prompt.shown[2].message, C_loadError);
    EXPECT_TRUE (panel.proxy->commands.isEmpty());
}

TEST_F (FirmwareFlowTest, RecoveryAsksFirstChoosesAnImageAndWarnsOnARefusal)
{
    FakeDevice<XOrvaneDSPPhysicalDevice> processor (4);
    auto box = makeBox (*processor.device);
    const auto file = homeFile ("board.xfw", kalimbrePattern (100, 8));

    // Cancel in the question opens no chooser.
    prompt.okAnswers = { false };
    // Action 17 is the recovery item; the one queued false answers the question with Cancel.
    box->XperformPopupAction (17);
    ASSERT_EQ (prompt.shown.size(), 1u);
    // Recovery asks with its own title and warning text, not the upgrade's.
    EXPECT_EQ (prompt.shown[0].title, "Please Select");
    EXPECT_TRUE (prompt.shown[0].message.startsWith ("WARNING!!!\n\nPerforming Firmware Recovery"));

    // Ok, then a cancelled chooser: nothing more.
    prompt.shown.clear();
    // No Ok answer is queued now, yet the chooser follows the question; no file answer is queued
    // either, so it is cancelled.
    box->XperformPopupAction (17);
    ASSERT_EQ (prompt.shown.size(), 2u);
    EXPECT_EQ (prompt.shown[1].title, C_chooserTitle);
    // Recovery offers "*.xfw" rather than an upgrade pattern.
    EXPECT_EQ (prompt.shown[1].pattern, "*.xfw");

    // A device that cannot take it (its proxy is not of the newer family) refuses without a
    // text: the loading error.
    prompt.shown.clear();
    // This time a sealed file is chosen, so the flow reaches the device's refusal.
    prompt.fileAnswers.push_back (file);
    box->XperformPopupAction (17);
    ASSERT_EQ (prompt.shown.size(), 3u);
    EXPECT_EQ (prompt.shown[2].icon, XUserPrompt::XICON_WARNING);
    EXPECT_EQ (prompt.shown[2].message, C_loadError);
    EXPECT_TRUE (processor.proxy->commands.isEmpty());

    // An older-family processor's box has no recovery.
    FakeDevice<XKalimbreDSPPhysicalDevice> older (1);
    // Built from an explicit factory ID rather than the device's own, to get an older-family
    // processor box.
    auto olderBox = makeBox (*older.device, 410008);
    prompt.shown.clear();
    // Nothing at all is shown: that box does not start a recovery flow.
    olderBox->XperformPopupAction (17);
    EXPECT_TRUE (prompt.shown.empty());
}

// ---- Against the simulated devices (in the test namespace) ----

namespace
{
    using namespace livetest;

    // An older-family image: the last six bytes are the boot ID and code in hex.
    juce::MemoryBlock olderImage (size_t size, const char* trailer)
    {
        // Fills with pattern bytes, then overwrites the last six with the trailer; size must be at
        // least 6. For example olderImage (600, "100000") puts the six characters at offsets 594
        // to 599.
        auto image = kalimbrePattern (size, 5);
        std::memcpy (static_cast<char*> (image.getData()) + size - 6, trailer, 6);
        return image;
    }

    // Bytes 0 to 3 become the CRC-32 of the rest (spoilt on request).
    void seal (juce::MemoryBlock& bytes, bool spoil = false)
    {
        // Needs at least four bytes.
        auto* b = static_cast<juce::uint8*> (bytes.getData());
        // CRC-32 of everything from byte 4 on, stored big-endian in bytes 0 to 3; spoil flips its
        // lowest bit so the check fails.
        XDeviceImageFile::XputBE32 (b, XUtility::XcalculateCRC32 (b + 4, bytes.getSize() - 4) ^ (spoil ? 1u : 0u));
    }

    // A newer-family firmware archive: one entry of CRC, length, version bytes and body.
    juce::MemoryBlock newerArchive (const juce::MemoryBlock& body, bool spoilCRC = false)
    {
        // Zero-filled: bytes 0 to 3 CRC, 4 to 7 length, 8 and 9 version, body from 10.
        juce::MemoryBlock entry (10 + body.getSize(), true);
        auto* e = static_cast<juce::uint8*> (entry.getData());
        // The length counts from byte 8, so a 20000-byte body gives an entry of 20010 bytes and a
        // length of 20002.
        XDeviceImageFile::XputBE32 (e + 4, (juce::uint32) (entry.getSize() - 8));
        e[8] = 0x20;
        e[9] = 0x40;
        std::memcpy (e + 10, body.getData(), body.getSize());
        // Sealed last, so the CRC covers the length, version bytes and body.
        seal (entry, spoilCRC);
        juce::ZipFile::Builder builder;
        // The stream keeps its own copy of the entry and the builder takes ownership of it; the
        // fixed time keeps the zip bytes the same for equal input.
        builder.addEntry (new juce::MemoryInputStream (entry, true), 9, "Firmware.bin", juce::Time (2020, 0, 1, 0, 0));
        juce::MemoryOutputStream out;
        EXPECT_TRUE (builder.writeToStream (out, nullptr));
        return out.getMemoryBlock();
    }

    // True once the box has ever created a bar; the bar stays after a transfer and is only removed
    // from its parent.
    bool madeProgressBar (const XNVDeviceGUIComponent& box)
    {
        return box.progressBar != nullptr;
    }

    class OlderFamilyFirmwareTest : public KalimbreProxyTest
    {
    protected:
        void SetUp() override
        {
            KalimbreProxyTest::SetUp();
            XGUIConstant::XinitializeConstant();
            // The simulated device must report firmware type 1, which the first group maps to
            // "*.img" on the older box.
            proxy = discover();
            ASSERT_NE (proxy, nullptr);
            ASSERT_EQ (proxy->XgetDeviceDefinitionCache()->firmwareType, 1);
            device = std::make_unique<XKalimbrePhysicalDevice> (proxy.get());
            device->XobjectInitialize();
            box = makeBox (*device);
            ASSERT_NE (dynamic_cast<XNVKalimbreDeviceGUIComponent*> (box.get()), nullptr);
            // Lets the box read the proxy's current state before any flow starts.
            box->XobtainDataFromModel();
        }
        void TearDown() override
        {
            // Torn down in reverse order of creation, and the base fixture only after everything
            // that uses its simulator.
            box.reset();
            device.reset();
            proxy = nullptr;
            XAsyncUserSelectionDialog::XdeleteInstance();
            XGUIConstant::XreleaseConstant();
            KalimbreProxyTest::TearDown();
        }
        // How many commands of this code the simulator received over TCP.
        size_t sent (juce::uint16 command) const { return simulator->received (XKalimbreDeviceSimulator::TCP, command).size(); }

        XKalimbreDeviceProxy::Ptr proxy;
        std::unique_ptr<XKalimbrePhysicalDevice> device;
        std::unique_ptr<XNVDeviceGUIComponent> box;
        XScriptedUserPrompt prompt;
        // The flows start through the application's openers, as in the program.
        XInstalledDialogOpeners<XApplicationDialogOpeners> openers;
    };

    class NewerFamilyFirmwareTest : public OrvaneProxyTest
    {
    protected:
        void SetUp() override
        {
            OrvaneProxyTest::SetUp();
            XGUIConstant::XinitializeConstant();
            // Registered before the service is prepared and the device discovered; removed again
            // in TearDown.
            XOrvaneService::C_Singleton.XaddDeviceServiceListener (proxies());
            prepare();
            proxy = discover();
            ASSERT_NE (proxy, nullptr);
            ASSERT_NE (proxy->XgetDeviceDefinitionCache(), nullptr);
            // The physical device is made by the factory from an overridable ID; the same
            // ownership pattern as makeBox, so a failed cast still deletes the object.
            std::unique_ptr<XBaseObject> object (XBaseObject::XcreateObject ((VelmarObjectID) physicalObjectID(), nullptr, proxy.get()));
            device.reset (dynamic_cast<XOrvanePhysicalDevice*> (object.get()));
            ASSERT_NE (device, nullptr);
            object.release();
            device->XobjectInitialize();
            box = makeBox (*device);
            ASSERT_NE (box, nullptr);
            box->XobtainDataFromModel();
        }
        void TearDown() override
        {
            box.reset();
            device.reset();
            proxy = nullptr;
            XOrvaneService::C_Singleton.XremoveDeviceServiceListener (proxies());
            XAsyncUserSelectionDialog::XdeleteInstance();
            XGUIConstant::XreleaseConstant();
            OrvaneProxyTest::TearDown();
        }
        // Overridden by the processor recovery fixture.
        virtual int physicalObjectID() const { return 320012; }
        // Runs after the service listener is added and before discovery.
        virtual void prepare() {}
        // Uploads and runs received on the control connection, used to prove a refused file sent
        // nothing.
        size_t uploads() const { return simulator->received (XOrvaneDeviceSimulator::CONTROL, VelmarOrvaneCommandUploadFile).size(); }
        size_t runs() const { return simulator->received (XOrvaneDeviceSimulator::CONTROL, VelmarOrvaneCommandRun).size(); }

        XOrvaneDeviceProxy::Ptr proxy;
        std::unique_ptr<XOrvanePhysicalDevice> device;
        std::unique_ptr<XNVDeviceGUIComponent> box;
        XScriptedUserPrompt prompt;
        // The flows start through the application's openers, as in the program.
        XInstalledDialogOpeners<XApplicationDialogOpeners> openers;
    };

    // The newer-family processor: its box offers the CPU-board recovery.
    class ProcessorRecoveryTest : public NewerFamilyFirmwareTest
    {
    protected:
        juce::String deviceModel() const override { return "ORVANE_DSP_16"; }
        int physicalObjectID() const override { return 320008; }
        void prepare() override
        {
            // Set before the service is started in this hook, so it holds before discovery.
            XOrvaneDSPDeviceProxy::C_proxyBehaviour = 0;
            manager().XstartService();
        }
    };
}

TEST_F (OlderFamilyFirmwareTest, AGoodImageArrivesWholeWithProgressOnTheBox)
{
    // On the loopback the whole transfer takes about a millisecond, less than the message
    // thread may take to look: once the transfer is under way the device holds its replies
    // until the box has shown its progress (at most 10 s; the runtime waits far longer).
    juce::WaitableEvent progressSeen (true);
    // Runs on every reply; while the proxy's local-transfer flag is set, each reply waits for the
    // signal.
    simulator->setReplyMutator ([&] (XKalimbreDeviceSimulator::Bytes&) {
        if ((proxy->XgetDeviceLocalStatusFlags() & XDeviceProxy::C_localTransfer) != 0)
            progressSeen.wait (10000);
    });
    // 5000 bytes with the trailer the simulated device accepts, as the good case below also uses.
    const auto image = olderImage (5000, "100000");
    prompt.okAnswers = { true };
    prompt.fileAnswers = { homeFile ("io-box.img", image) };
    box->XperformPopupAction (4);
    ASSERT_EQ (prompt.shown.size(), 2u);
    EXPECT_EQ (prompt.shown[1].pattern, "*.img");

    // Waits up to 20 s for the bar to exist and sit inside the box.
    const bool progressShown = XpumpMessageLoopUntil ([&] { return madeProgressBar (*box) && box->progressBar->getParentComponent() == box.get(); }, 20000);
    // Signalled before the assertion, so a failed wait does not leave the device holding its
    // replies.
    progressSeen.signal();
    ASSERT_TRUE (progressShown);
    simulator->setReplyMutator ({});
    // The run command marks the end of the transfer.
    ASSERT_TRUE (simulator->waitForCount (XKalimbreDeviceSimulator::TCP, XKALIMBRE_CMD_FIRMWARE_UPGRADE_RUN, 1, 30000));
    // The image the device holds must equal the chosen file byte for byte.
    EXPECT_EQ (simulator->getImage (XKalimbreDeviceSimulator::FIRMWARE), image);
    // After the transfer the bar goes and the upgrade notice shows.
    ASSERT_TRUE (XpumpMessageLoopUntil ([&] { box->XobtainDataFromModel();
                                              return box->progressBar->getParentComponent() == nullptr && dynamic_cast<XNVKalimbreDeviceGUIComponent&> (*box).firmwareUpgrading; },
                                        20000));
    // Success adds no prompt after the question and the chooser.
    EXPECT_EQ (prompt.shown.size(), 2u);
}

TEST_F (OlderFamilyFirmwareTest, CorruptImagesWarnAndSendNothing)
{
    struct Case { const char* name; juce::MemoryBlock bytes; const char* warning; };
    const Case cases[] = {
        { "other-model.img", olderImage (600, "200000"), "Invalid Firmware File Type. (Expected->Actual) : 0x2000->1000" },
        { "other-code.img", olderImage (600, "100003"), "Invalid Firmware File Type. (Expected->Actual) : 0x03->0" },
        { "empty.img", {}, "Invalid Firmware File Size. Operation Abort!!" },
    };
    // Cleared so the command counts below cover only this test.
    simulator->clearRecords();
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        prompt.shown.clear();
        prompt.okAnswers = { true };
        prompt.fileAnswers = { homeFile (c.name, c.bytes) };
        box->XperformPopupAction (4);
        // Question, chooser, then the warning for this file.
        ASSERT_EQ (prompt.shown.size(), 3u);
        EXPECT_EQ (prompt.shown[2].icon, XUserPrompt::XICON_WARNING);
        EXPECT_EQ (prompt.shown[2].message, c.warning);
    }
    // None of begin, data or run may have been sent for any refused file.
    for (auto command : { XKALIMBRE_CMD_FIRMWARE_LOAD_BEGIN, XKALIMBRE_CMD_FIRMWARE_LOAD_DATA, XKALIMBRE_CMD_FIRMWARE_UPGRADE_RUN })
        EXPECT_EQ (sent ((juce::uint16) command), 0u);
    EXPECT_FALSE (madeProgressBar (*box));

    // A good image afterwards: once its run has arrived, a transfer the refusals began would have too.
    prompt.shown.clear();
    prompt.okAnswers = { true };
    prompt.fileAnswers = { homeFile ("good.img", olderImage (600, "100000")) };
    box->XperformPopupAction (4);
    // Waiting for this run bounds the time a transfer started by a refusal would have needed to
    // show up.
    ASSERT_TRUE (simulator->waitForCount (XKalimbreDeviceSimulator::TCP, XKALIMBRE_CMD_FIRMWARE_UPGRADE_RUN, 1, 30000));
    // Exactly one begin and one run, both from the good image.
    EXPECT_EQ (sent (XKALIMBRE_CMD_FIRMWARE_LOAD_BEGIN), 1u);
    EXPECT_EQ (sent (XKALIMBRE_CMD_FIRMWARE_UPGRADE_RUN), 1u);
}

TEST_F (NewerFamilyFirmwareTest, AGoodArchiveArrivesWholeWithProgressOnTheBox)
{
    ASSERT_NE (dynamic_cast<XNVTolvaDeviceGUIComponent*> (box.get()), nullptr);
    const auto archive = newerArchive (kalimbrePattern (20000, 4));
    // The device takes its time to answer, so the transfer stays under way while the box is told.
    simulator->setReplyDelay (500);
    prompt.okAnswers = { true };
    prompt.fileAnswers = { homeFile ("wall.zip", archive) };
    box->XperformPopupAction (4);
    ASSERT_EQ (prompt.shown.size(), 2u);
    EXPECT_EQ (prompt.shown[1].pattern, "*.zip");

    EXPECT_TRUE (XpumpMessageLoopUntil ([&] { return madeProgressBar (*box); }, 20000));
    ASSERT_TRUE (simulator->waitForCount (XOrvaneDeviceSimulator::CONTROL, VelmarOrvaneCommandRun, 1, 30000));
    // The archive is stored on the device unchanged under this path.
    EXPECT_EQ (simulator->getFile ("/root/tmp/Firmware.zip"), archive);
    EXPECT_EQ (prompt.shown.size(), 2u);
}

TEST_F (NewerFamilyFirmwareTest, CorruptArchivesWarnAndSendNothing)
{
    // The cut case keeps the first half of this good archive.
    const auto good = newerArchive (kalimbrePattern (3000, 2));
    struct Case { const char* name; juce::MemoryBlock bytes; juce::String warning; };
    // A wrong CRC has its own text; a cut or empty archive gives the general loading error.
    const Case cases[] = {
        { "bad-crc.zip", newerArchive (kalimbrePattern (3000, 2), true), "Invalid CRC32 checksum" },
        { "cut.zip", juce::MemoryBlock (good.getData(), good.getSize() / 2), C_loadError },
        { "empty.zip", {}, C_loadError },
    };
    simulator->clearRecords();
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        prompt.shown.clear();
        prompt.okAnswers = { true };
        prompt.fileAnswers = { homeFile (c.name, c.bytes) };
        box->XperformPopupAction (4);
        ASSERT_EQ (prompt.shown.size(), 3u);
        EXPECT_EQ (prompt.shown[2].icon, XUserPrompt::XICON_WARNING);
        EXPECT_EQ (prompt.shown[2].message, c.warning);
    }
    // No upload and no run for any refused archive, and no bar was ever made.
    EXPECT_EQ (uploads(), 0u);
    EXPECT_EQ (runs(), 0u);
    EXPECT_FALSE (madeProgressBar (*box));

    // A good archive afterwards: once its run has arrived, a transfer the refusals began would have too.
    prompt.shown.clear();
    prompt.okAnswers = { true };
    prompt.fileAnswers = { homeFile ("good.zip", newerArchive (kalimbrePattern (600, 4))) };
    box->XperformPopupAction (4);
    ASSERT_TRUE (simulator->waitForCount (XOrvaneDeviceSimulator::CONTROL, VelmarOrvaneCommandRun, 1, 30000));
    // The good archive's run is the only one, so the refusals started nothing.
    EXPECT_EQ (runs(), 1u);
}

TEST_F (ProcessorRecoveryTest, AWrongBootIDOrCRCWarnsAndSendsNothing)
{
    ASSERT_NE (dynamic_cast<XNVOrvaneDSPDeviceGUIComponent*> (box.get()), nullptr);
    const auto bootID = proxy->XgetDeviceDefinitionCache()->bootID;
    // A non-zero boot ID keeps the other-board case (bootID + 1) and the empty file distinct from
    // a match.
    ASSERT_NE (bootID, 0);
    // 80 pattern bytes with the boot ID big-endian in bytes 4 and 5, then sealed; spoil breaks the
    // CRC.
    auto recovery = [] (juce::uint16 id, bool spoil)
    {
        auto bytes = kalimbrePattern (80, 9);
        auto* b = static_cast<juce::uint8*> (bytes.getData());
        b[4] = (juce::uint8) (id >> 8);
        b[5] = (juce::uint8) (id & 0xFF);
        seal (bytes, spoil);
        return bytes;
    };
    struct Case { const char* name; juce::MemoryBlock bytes; const char* warning; };
    const Case cases[] = {
        { "other-board.xfw", recovery ((juce::uint16) (bootID + 1), false), "Boot ID not supported by this device. Abort!" },
        { "bad-crc.xfw", recovery (bootID, true), "Boot ID not supported by this device. Abort!" },
        { "one-block.xfw", recovery (bootID, false), "Error loading in Firmware File. Abort!!" },
        { "empty.xfw", {}, "Boot ID not supported by this device. Abort!" },
    };
    simulator->clearRecords();
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        prompt.shown.clear();
        prompt.okAnswers = { true };
        prompt.fileAnswers = { homeFile (c.name, c.bytes) };
        box->XperformPopupAction (17);
        ASSERT_EQ (prompt.shown.size(), 3u);
        EXPECT_EQ (prompt.shown[1].pattern, "*.xfw");
        EXPECT_EQ (prompt.shown[2].icon, XUserPrompt::XICON_WARNING);
        EXPECT_EQ (prompt.shown[2].message, c.warning);
    }
    EXPECT_EQ (uploads(), 0u);
    EXPECT_EQ (runs(), 0u);

    // A good upgrade archive afterwards (a recovery image would carry 32 MiB): once its run has
    // arrived, a transfer the refusals began would have too, or would have kept it from starting.
    const auto archive = newerArchive (kalimbrePattern (600, 4));
    prompt.shown.clear();
    prompt.okAnswers = { true };
    prompt.fileAnswers = { homeFile ("good.zip", archive) };
    box->XperformPopupAction (4);
    ASSERT_TRUE (simulator->waitForCount (XOrvaneDeviceSimulator::CONTROL, VelmarOrvaneCommandRun, 1, 30000));
    EXPECT_EQ (runs(), 1u);
    EXPECT_EQ (simulator->getFile ("/root/tmp/Firmware.zip"), archive);
}

TEST_F (ProcessorRecoveryTest, AGoodRecoveryImageIsRebuiltAndSent)
{
    const auto bootID = proxy->XgetDeviceDefinitionCache()->bootID;
    // CRC, boot ID, block A with its length, the 32 MiB block B, blocks C and D with theirs.
    juce::MemoryOutputStream out;
    // Zero for now; seal replaces it with the CRC of everything after it.
    out.writeIntBigEndian (0);
    out.writeShortBigEndian ((short) bootID);
    // Block A is preceded by its length, 64.
    out.writeIntBigEndian (64);
    out.write (kalimbrePattern (64, 3).getData(), 64);
    // Block B is zero-filled at the class's fixed size and has no length before it.
    juce::MemoryBlock blockB (XOrvaneRecoveryFirmware::C_blockBSize, true);
    out.write (blockB.getData(), blockB.getSize());
    // Blocks C and D, of 5 and 7 bytes, each preceded by its length.
    for (int size : { 5, 7 })
    {
        out.writeIntBigEndian (size);
        out.write (kalimbrePattern ((size_t) size, size).getData(), (size_t) size);
    }
    auto bytes = out.getMemoryBlock();
    seal (bytes);
    simulator->clearRecords();
    prompt.okAnswers = { true };
    prompt.fileAnswers = { homeFile ("board.xfw", bytes) };
    box->XperformPopupAction (17);
    // Only the question and the chooser: a good image brings no warning.
    ASSERT_EQ (prompt.shown.size(), 2u);
    // Allows 60 s, since block B makes this file far larger than the others.
    ASSERT_TRUE (simulator->waitForCount (XOrvaneDeviceSimulator::CONTROL, VelmarOrvaneCommandRun, 1, 60000));
    juce::MemoryBlock zipped;
    // The flow writes its rebuilt zip into the data folder; the device must have received exactly
    // that file.
    ASSERT_TRUE (juce::File (XSystemSetting::C_Singleton.dataFolder).getChildFile ("recovery.zip").loadFileAsData (zipped));
    EXPECT_EQ (simulator->getFile ("/root/tmp/Firmware.zip"), zipped);
}

} // namespace nvfirmwareflowtest
