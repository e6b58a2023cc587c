/*
 * Tests the network-view boxes built for Dante nodes and IP232 bridges. A Surface component builds
 * each box through the object factory from the device's own network-view object ID, places the
 * boxes side by side and records remove requests. The tests check which box class the factory
 * picks, the popup menu in each online state, and where setup, removal and unknown actions go: the
 * log, test openers or the real dialogs. They also check a rendered picture. TearDown must close
 * any open setup window and wait for it before it deletes the dialog singletons, destroys the
 * boxes and shuts down the proxy pool.
 */
#include <gtest/gtest.h>
#include "gui/CanvasTestSupport.h"
#include "support/TestEnvironment.h"
#include "support/ScriptedUserPrompt.h"
#include "support/XDanteNodeFixture.h"
#include "support/XTestPictures.h"
#include "gui/networkview/XNVDanteDeviceGUIComponent.h"
#include "gui/networkview/XNVIP232DeviceGUIComponent.h"
#include "gui/look/XGUIConstant.h"
#include "gui/look/XLookAndFeel.h"
#include "dialogs/XApplicationDialogOpeners.h"
#include "support/XTestDialogOpeners.h"
#include "dialogs/XDanteDeviceSetupDialog.h"
#include "dialogs/XIP232DeviceSetupDialog.h"
#include "dialogs/XDeviceSetupScreen.h"
#include "live/XKalimbrePhysicalDevices.h"
#include "live/XIP232DeviceProxy.h"
#include "live/XProxyProcessorPool.h"
#include "ids/XIP232DeviceID.h"
#include "foundation/XSystemSetting.h"
#include "definitions/XDefinitionLibraryManager.h"

namespace nvdanteandbridgeboxtest
{

using modeltest::LogCapture;

namespace
{
    // A bridge as the network view finds it, online or not.
    struct Bridge
    {
        // Builds a bridge with fixed address, port, baud rate and version. The proxy is held by
        // XDeviceProxy::Ptr, and the physical device is built on the raw proxy pointer. The online
        // state is set before the device exists, so a box made later sees it from the start.
        explicit Bridge (bool online)
        {
            auto* id = new XIP232DeviceID();
            id->name = "Serial 1";
            id->modelName = "IP232_BRIDGE";
            const juce::uint8 mac[6] = { 0x00, 0x1E, 0xC0, 0x12, 0x34, 0x56 };
            const juce::uint8 ip[4] = { 10, 77, 0, 40 }, mask[4] = { 255, 255, 255, 0 };
            std::memcpy (id->mac, mac, 6);
            std::memcpy (id->ip, ip, 4);
            id->ipText = "10.77.0.40";
            id->XsetDeviceSubnetMask (mask);
            id->devicePort = 4001;
            id->baudRate = 9600;
            id->versionText = "1.2";
            proxy = new XIP232DeviceProxy (id);
            proxy->XobjectInitialize();
            // The qualified call runs the XDeviceProxy version of the setter and skips any
            // override in XIP232DeviceProxy.
            proxy->XDeviceProxy::XsetProxyOnlineStatus (online);
            device = std::make_unique<XIP232PhysicalDevice> (proxy.get());
            device->XobjectInitialize();
            device->name = "Serial 1";
        }
        // The device goes first and the posted messages are delivered here. Anything queued while
        // it is torn down is then handled while the proxy member, destroyed after this body, still
        // lives.
        ~Bridge()
        {
            device.reset();
            XdeliverPostedMessages();
        }
        XDeviceProxy::Ptr proxy;
        std::unique_ptr<XIP232PhysicalDevice> device;
    };

    // "id" or "id-" (disabled) per item, "|" per separator (the menu merges adjacent separators).
    juce::String menuText (XNVDeviceGUIComponent& box)
    {
        // The menu is rebuilt on each call, so it shows the box's current state. For example, "3 |
        // 14" means item 3 enabled, then a separator, then item 14 enabled.
        juce::PopupMenu menu;
        box.XpreparePopup (&menu);
        juce::StringArray parts;
        juce::PopupMenu::MenuItemIterator it (menu);
        while (it.next())
        {
            const auto& item = it.getItem();
            parts.add (item.isSeparator ? juce::String ("|") : juce::String (item.itemID) + (item.isEnabled ? "" : "-"));
        }
        return parts.joinIntoString (" ");
    }

    // What holds the boxes: makes them through the factory by the device's own ID and listens.
    struct Surface : juce::Component, XNVDeviceGUIComponentListener
    {
        // Unregisters from every box still held, so no box keeps this Surface as a listener. After
        // TearDown has cleared the boxes, the loop does nothing.
        ~Surface() override
        {
            for (auto& box : boxes)
                box->XremoveDeviceGUIComponentListener (this);
        }
        // If the factory object is not a network-view box, the unique_ptr deletes it and nullptr
        // comes back. Otherwise ownership moves into boxes. The Nth box (counting from 1) goes to
        // x = 10 + 310*(N-1): 10, 320, 630, 940. Each is 300 wide, so four fill a 1240-wide
        // surface exactly.
        XNVDeviceGUIComponent* make (XComponent* model, int id)
        {
            std::unique_ptr<XBaseObject> object (XBaseObject::XcreateObject (id, nullptr, static_cast<XBaseObject*> (model)));
            auto* box = dynamic_cast<XNVDeviceGUIComponent*> (object.get());
            if (box == nullptr)
                return nullptr;
            object.release();
            boxes.emplace_back (box);
            box->x = 10 + 310 * ((int) boxes.size() - 1);
            box->y = 10;
            box->width = 300;
            box->height = 200;
            // The geometry fields are set first so the refresh places the box at them. The model
            // data is pulled afterwards, which is why statusFlagCopy reads 0 in the first test.
            box->XrefreshGUIObject();
            box->XobtainDataFromModel();
            box->XaddDeviceGUIComponentListener (this);
            addAndMakeVisible (box);
            return box;
        }
        // Uses the ID the device itself reports, so the factory picks the box class for that
        // device kind.
        XNVDeviceGUIComponent* make (XPhysicalDevice& device) { return make (&device, device.XgetNetworkViewGUIObjectID()); }

        // Only remove requests are recorded, in call order; open requests are ignored.
        void XdeviceRemoveRequestHandler (XNVDeviceGUIComponent* box) override { removeRequests.add (box); }
        void XdeviceOpenRequestHandler (XPhysicalDevice*, int, int) override {}

        std::vector<std::unique_ptr<XNVDeviceGUIComponent>> boxes;
        juce::Array<XNVDeviceGUIComponent*> removeRequests;
    };

    struct DanteAndBridgeBoxTest : ::testing::Test
    {
        void SetUp() override
        {
            // Constants and system settings must exist before any box is built by a test.
            XGUIConstant::XinitializeConstant();
            XSystemSetting::XguardInitialized();
            surface.setSize (1240, 220);
        }
        void TearDown() override
        {
            // Either setup dialog may still be on screen if a test failed midway. Each open window
            // is ended, and the loop is pumped until both windows are gone, with a 5000 limit.
            // Only then are the singletons deleted.
            for (auto* window : { windowOf (XDanteDeviceSetupDialog::C_Singleton), windowOf (XIP232DeviceSetupDialog::C_Singleton) })
                if (window != nullptr)
                    window->exitModalState (0);
            XpumpMessageLoopUntil ([] { return windowOf (XDanteDeviceSetupDialog::C_Singleton) == nullptr
                                               && windowOf (XIP232DeviceSetupDialog::C_Singleton) == nullptr; }, 5000);
            XDanteDeviceSetupDialog::XdeleteInstance();
            XIP232DeviceSetupDialog::XdeleteInstance();
            // The boxes are destroyed before the proxy pool is shut down and the look-and-feel and
            // constants are released, since they may still use them.
            surface.boxes.clear();
            XProxyProcessorPool::XshutdownInstance();
            XSystemSetting::C_Singleton.lookAndFeel.reset();
            XGUIConstant::XreleaseConstant();
        }
        // Returns the DialogWindow that encloses a dialog, or nullptr when the dialog is null or
        // not yet shown in one. The tests use this as the "window is open" check.
        static juce::DialogWindow* windowOf (juce::Component* dialog)
        {
            return dialog != nullptr ? dialog->findParentComponentOfClass<juce::DialogWindow>() : nullptr;
        }
        static bool needsDisplay()
        {
            // True when DISPLAY is unset; the picture and dialog tests skip in that case.
            return std::getenv ("DISPLAY") == nullptr;
        }
        Surface surface;
        XScriptedUserPrompt prompt;
    };
}

TEST_F (DanteAndBridgeBoxTest, TheFactoryBuildsBothKindsForTheirDevices)
{
    XDanteNodeFixture node;
    Bridge bridge (true);
    // These are the factory IDs the two device kinds report; the other tests reuse 410007 to force
    // a Dante box onto other models.
    ASSERT_EQ (node.device().XgetNetworkViewGUIObjectID(), 410007);
    ASSERT_EQ (bridge.device->XgetNetworkViewGUIObjectID(), 410010);

    auto* dante = surface.make (node.device());
    auto* serial = surface.make (*bridge.device);
    ASSERT_NE (dante, nullptr);
    ASSERT_NE (serial, nullptr);
    EXPECT_EQ (typeid (*dante), typeid (XNVDanteDeviceGUIComponent));
    EXPECT_EQ (typeid (*serial), typeid (XNVIP232DeviceGUIComponent));
    EXPECT_EQ (dante->model, &node.device());
    EXPECT_EQ (serial->model, bridge.device.get());
    // Both boxes keep the shared base-box defaults: name band position 1 and the 300 width set by
    // make.
    for (auto* box : { dante, serial })
    {
        EXPECT_EQ (box->nameBandPosition, 1);
        EXPECT_EQ (box->statusFlagCopy, 0u);   // applied from the device at the first update
        EXPECT_EQ (box->getBounds().getWidth(), 300);
    }
}

TEST_F (DanteAndBridgeBoxTest, TheMenuHoldsTheSetupItemAndRemovalOnlyWhileOffline)
{
    XDanteNodeFixture node;
    Bridge online (true), offline (false);
    // The node goes online before its box is made, so the box sees it online from the start.
    node.setOnline (true);
    auto* dante = surface.make (node.device());
    auto* onlineBridge = surface.make (*online.device);
    auto* offlineBridge = surface.make (*offline.device);
    // A box whose model is no physical device counts as offline.
    auto* orphan = surface.make (nullptr, 410007);
    ASSERT_NE (orphan, nullptr);

    // Item 3 (setup) is always offered. Item 14 (removal) appears after the separator only when
    // the model is offline or is no physical device.
    struct Case { const char* name; XNVDeviceGUIComponent* box; const char* menu; };
    const Case cases[] = {
        { "Dante online", dante, "3 |" },
        { "bridge online", onlineBridge, "3 |" },
        { "bridge offline", offlineBridge, "3 | 14" },
        { "Dante box without device", orphan, "3 | 14" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (menuText (*c.box), c.menu) << c.name;

    // Only the node's state changes here. The next menu picks it up because menuText prepares a
    // fresh menu.
    node.setOnline (false);
    EXPECT_EQ (menuText (*dante), "3 | 14");
}

TEST_F (DanteAndBridgeBoxTest, SetupRemovalAndUnknownItemsGoWhereTheyBelong)
{
    XDanteNodeFixture node;
    Bridge bridge (false);
    auto* dante = surface.make (node.device());
    auto* serial = surface.make (*bridge.device);

    // Without openers the request is only logged.
    {
        // With no openers installed, each setup request is only logged, naming the opener that was
        // missing.
        LogCapture log;
        dante->XperformPopupAction (3);
        serial->XperformPopupAction (3);
        const auto text = log.lines().joinIntoString ("\n");
        EXPECT_TRUE (text.contains ("XLoggingDialogOpeners->XopenDanteDeviceSetupDialog: no dialog installed"));
        EXPECT_TRUE (text.contains ("XLoggingDialogOpeners->XopenIP232DeviceSetupDialog: no dialog installed"));
    }

    std::vector<XPhysicalDevice*> danteOpened, bridgeOpened;
    // While dialogs lives, setup requests go to these lambdas, which record the device each opener
    // receives.
    XTestDialogOpeners dialogs;
    dialogs.onDanteDeviceSetup = [&] (XPhysicalDevice* d) { danteOpened.push_back (d); };
    dialogs.onIP232DeviceSetup = [&] (XPhysicalDevice* d) { bridgeOpened.push_back (d); };
    dante->XperformPopupAction (3);
    serial->XperformPopupAction (3);
    // A double click opens the setup too.
    const juce::MouseEvent click (juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                                  serial, serial, juce::Time::getCurrentTime(), {}, juce::Time::getCurrentTime(), 2, false);
    serial->mouseDoubleClick (click);
    EXPECT_EQ (danteOpened, std::vector<XPhysicalDevice*> { &node.device() });
    // The bridge appears twice: once from item 3 and once from the double click. The Dante node
    // appears only once, from its item 3.
    EXPECT_EQ (bridgeOpened, (std::vector<XPhysicalDevice*> { bridge.device.get(), bridge.device.get() }));

    // A model of another kind reaches the opener as no device.
    Bridge other (false);
    // A bridge device under the Dante box ID: the Dante box does not take the bridge as its
    // device, so the opener gets nullptr.
    auto* wrongKind = surface.make (other.device.get(), 410007);
    wrongKind->XperformPopupAction (3);
    ASSERT_EQ (danteOpened.size(), 2u);
    EXPECT_EQ (danteOpened[1], nullptr);

    // The bridge is offline, so removal goes through. The Surface sees the requests in the order
    // they were made.
    serial->XperformPopupAction (14);
    dante->XperformPopupAction (14);
    EXPECT_EQ (surface.removeRequests, (juce::Array<XNVDeviceGUIComponent*> { serial, dante }));

    LogCapture log;
    // Items 7 and 4 mean nothing to these boxes. They are only logged, and no user prompt appears.
    dante->XperformPopupAction (7);
    serial->XperformPopupAction (4);
    const auto text = log.lines().joinIntoString ("\n");
    EXPECT_TRUE (text.contains ("Invalid Popup menu action ID=7"));
    EXPECT_TRUE (text.contains ("Invalid Popup menu action ID=4"));
    EXPECT_TRUE (prompt.shown.empty());
}

TEST_F (DanteAndBridgeBoxTest, TheInstalledOpenersShowTheRealDialogs)
{
    if (needsDisplay())
        GTEST_SKIP() << "needs an X display (the test runner provides one)";
    // The real dialogs need the application look-and-feel and the control-mode definition
    // libraries. The openers stay installed only for this scope.
    XLookAndFeel::XinstallApplicationLookAndFeel();
    XDefinitionLibraryManager::C_Singleton.XinitLibraries (VELMAR_LIBRARY_MODE_CONTROL);
    XInstalledDialogOpeners<XApplicationDialogOpeners> openers;
    XDanteNodeFixture node;
    Bridge bridge (true);
    auto* dante = surface.make (node.device());
    auto* serial = surface.make (*bridge.device);

    dante->XperformPopupAction (3);
    auto* danteDialog = XDanteDeviceSetupDialog::C_Singleton;
    ASSERT_NE (danteDialog, nullptr);
    // The dialog singleton exists right after the action, but its window appears only once the
    // message loop has run.
    ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return windowOf (danteDialog) != nullptr; }, 5000));
    EXPECT_EQ (danteDialog->XgetPhysicalDevice(), &node.device());
    EXPECT_EQ (windowOf (danteDialog)->getName(), "Dante Device Setup");
    windowOf (danteDialog)->exitModalState (0);
    ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return windowOf (danteDialog) == nullptr; }, 5000));

    // The bridge's dialog opens on the tab shown last, also from a double click.
    serial->XperformPopupAction (3);
    auto* bridgeDialog = XIP232DeviceSetupDialog::C_Singleton;
    ASSERT_NE (bridgeDialog, nullptr);
    ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return windowOf (bridgeDialog) != nullptr; }, 5000));
    EXPECT_EQ (windowOf (bridgeDialog)->getName(), "Device Setup");
    // Choosing tab 2 and closing with Escape leaves tab 2 as the last one shown for the next
    // opening.
    bridgeDialog->setCurrentTabIndex (2);
    static_cast<juce::Component*> (windowOf (bridgeDialog))->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
    ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return windowOf (bridgeDialog) == nullptr; }, 5000));

    const juce::MouseEvent click (juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                                  serial, serial, juce::Time::getCurrentTime(), {}, juce::Time::getCurrentTime(), 2, false);
    // The double click reopens the same singleton dialog. The checks below show it remembers tab 2
    // and that screen 2 is bound to this bridge.
    serial->mouseDoubleClick (click);
    ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return windowOf (bridgeDialog) != nullptr; }, 5000));
    EXPECT_EQ (bridgeDialog->getCurrentTabIndex(), 2);
    EXPECT_EQ (bridgeDialog->XgetScreenIndex(), 2);
    EXPECT_EQ (XIP232DeviceSetupDialog::XgetScreen (2)->XgetPhysicalDevice(), bridge.device.get());
    windowOf (bridgeDialog)->exitModalState (0);
    ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return windowOf (bridgeDialog) == nullptr; }, 5000));
    // The Dante singleton is deleted here so that no dialog built against the libraries outlives
    // XcleanupLibraries.
    XDanteDeviceSetupDialog::XdeleteInstance();
    XDefinitionLibraryManager::C_Singleton.XcleanupLibraries();
}

TEST_F (DanteAndBridgeBoxTest, PictureOfBothKindsOnlineAndOffline)
{
    if (needsDisplay())
        GTEST_SKIP() << "needs an X display (the test runner provides one)";
    XDanteNodeFixture onlineNode (0x1D01, "Stage-Box"), offlineNode (0x1D02, "Desk-IO");
    onlineNode.setOnline (true);
    offlineNode.setOnline (false);
    Bridge onlineBridge (true), offlineBridge (false);
    // The boxes sit at x = 10, 320, 630 and 940. Index 0 is the online node, 1 the offline node, 2
    // the online bridge and 3 the offline bridge.
    surface.setSize (1250, 220);
    for (XPhysicalDevice* device : { static_cast<XPhysicalDevice*> (&onlineNode.device()), static_cast<XPhysicalDevice*> (&offlineNode.device()),
                                     static_cast<XPhysicalDevice*> (onlineBridge.device.get()), static_cast<XPhysicalDevice*> (offlineBridge.device.get()) })
        ASSERT_NE (surface.make (*device), nullptr);
    // The online node reports a sampling rate apart from the Dante system's.
    onlineNode.proxy().XsetDeviceIDStatusFlag (0x1000);
    // The flag arrives through the message loop, so the snapshot waits until box 0 has taken it.
    ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return surface.boxes[0]->statusFlagCopy == 0x1000u; }, 5000));

    const auto image = surface.createComponentSnapshot (surface.getLocalBounds());
    EXPECT_TRUE (testpictures::writeArtefact (image, "networkview", "dante-and-bridge-boxes.png"));
    // The point (211, 30) is one pixel inside the top-left of the sampling-rate label, which sits
    // at (W-100, 19) in the box's own coordinates. It must be red there.
    EXPECT_EQ (image.getPixelAt (10 + 300 - 100 + 1, 10 + 19 + 1), juce::Colours::red);
    // The online badges are green, the offline ones red; each body is the box colour.
    for (int k = 0; k < 4; ++k)
    {
        SCOPED_TRACE (k);
        const int left = 10 + 310 * k;
        // Even indices are the online devices. The badge pixel is (8, 4) inside each box, and the
        // body pixel is near the bottom left at (5, 195).
        EXPECT_EQ (image.getPixelAt (left + 8, 10 + 4), k % 2 == 0 ? juce::Colours::green : juce::Colours::red);
        EXPECT_EQ (image.getPixelAt (left + 5, 10 + 195), XGUIConstant::C_networkViewDeviceColour);
        // Picture and texts: the body is far from flat.
        EXPECT_GT (testpictures::countWhere (image, { left + 3, 30, 294, 170 },
                                             [] (juce::Colour c) { return c != XGUIConstant::C_networkViewDeviceColour; }), 500);
    }
}

} // namespace nvdanteandbridgeboxtest
