/*
 * Drives the network-view device boxes of the older and newer families through their factory,
 * popup menus, buttons, icons and painting, and checks what reaches a recording proxy, the
 * scripted prompts and the recorded dialog openers. OlderDevice pairs a RecordingProxy with a
 * physical device of any family, make() has the factory build the box for that device and sizes,
 * refreshes and fills it, and menuText() flattens the popup into one string so a whole menu is
 * checked at once. The fixture initialises the GUI constants before each test, keeps the boxes it
 * makes, and destroys them before releasing the constants. Many tests loop over a table of cases,
 * building a fresh device and box per case and clearing the boxes at the end of each iteration.
 */
#include <gtest/gtest.h>
#include "gui/CanvasTestSupport.h"
#include "support/TestEnvironment.h"
#include "support/XTestPictures.h"
#include "support/XTestDialogOpeners.h"
#include "gui/networkview/XNVKalimbreDeviceGUIComponent.h"
#include "gui/networkview/XNVOrvaneDeviceGUIComponent.h"
#include "live/XOrvanePhysicalDevices.h"
#include "gui/look/XGUIConstant.h"
#include "live/XKalimbrePhysicalDevices.h"
#include "live/XKalimbreDeviceProxy.h"
#include "live/XDanteDeviceProxy.h"
#include "ids/XKalimbreDeviceID.h"
#include "ids/XOrvaneDeviceID.h"
#include "ids/XDanteDeviceID.h"
#include "definitions/XOrvaneDeviceDefinition.h"
#include "localisation/XTextTables.h"

namespace nvkalimbredeviceboxtest
{

using modeltest::LogCapture;

namespace
{
    // An older-family proxy that records the commands given to it instead of queueing them.
    class RecordingProxy : public XKalimbreDeviceProxy
    {
    public:
        using XKalimbreDeviceProxy::XKalimbreDeviceProxy;
        using XKalimbreDeviceProxy::XprocessRemoteCommand;
        // Stores the two enum values as integers in the form "mode/command" rather than passing
        // them on; for example, mode 0 with command 16 is stored as "0/16". Returning true reports
        // the command as processed.
        bool XprocessRemoteCommand (XProxyProcessingMode mode, XProxyCommandType command) override
        {
            commands.add (juce::String ((int) mode) + "/" + juce::String ((int) command));
            return true;
        }
        // Same record with the argument's text after a colon, which is how the flash case below
        // expects "0/2:1".
        bool XprocessRemoteCommand (XProxyProcessingMode mode, XProxyCommandType command, juce::var a1) override
        {
            commands.add (juce::String ((int) mode) + "/" + juce::String ((int) command) + ":" + a1.toString());
            return true;
        }
        // Every command received, in arrival order; tests join it with commas and compare the
        // whole sequence, so both extra and missing commands fail.
        juce::StringArray commands;
    };

    // Builds any physical-device class over a RecordingProxy so every family's box can come from
    // the same setup; without a template argument the plain older-family device is built.
    template <typename DeviceKind = XKalimbrePhysicalDevice>
    struct OlderDevice
    {
        // With no identity given, a fresh XKalimbreDeviceID named "Rack 3" is used; setPasswords
        // casts the identity to that type, so callers that pass their own identity (the setup
        // test's XOrvaneDeviceID) do not call it.
        explicit OlderDevice (const XOrvaneDeviceDefinition* definition, XDeviceID* identity = nullptr)
        {
            if (identity == nullptr)
            {
                auto* id = new XKalimbreDeviceID();
                id->name = "Rack 3";
                identity = id;
            }
            // The proxy sits behind a reference-counted pointer, so a test can copy it and keep it
            // alive after this object is gone, as the deletion test does.
            proxy = new RecordingProxy (identity);
            proxy->objectID = 300001;
            proxy->XobjectInitialize();
            // The definition is set on the proxy before the device is constructed over it; the
            // definition itself stays owned by the caller and must outlive this object.
            proxy->XsetDeviceDefinitionCache (definition);
            device = std::make_unique<DeviceKind> (proxy.get());
            device->XobjectInitialize();
            // "Rack 3" is the name the confirmation messages checked below are expected to
            // contain.
            device->name = "Rack 3";
        }
        // The device is reset explicitly before XdeliverPostedMessages runs; only after that are
        // the members, and with them this object's reference to the proxy, released.
        ~OlderDevice()
        {
            device.reset();
            XdeliverPostedMessages();
        }
        // Both passwords go into the identity through XwithDeviceID. In the tests an equal
        // non-empty pair ("PW"/"PW") is the logged-in state, and a device password with an empty
        // local one is the locked state.
        void setPasswords (const juce::String& onDevice, const juce::String& local)
        {
            proxy->XwithDeviceID ([&] (XDeviceID* d)
            {
                auto* k = dynamic_cast<XKalimbreDeviceID*> (d);
                k->devicePassword = onDevice;
                k->localPassword = local;
                return 0;
            });
        }
        // Raw bit masks are written as given, status into statusFlags and local into
        // localStatusFlags; the tests name their cases after what a mask means, such as 0x0002 in
        // local for "clock off".
        void setFlags (unsigned int status, unsigned int local)
        {
            proxy->XwithDeviceID ([&] (XDeviceID* d) { d->statusFlags = status; d->localStatusFlags = local; return 0; });
        }
        juce::ReferenceCountedObjectPtr<RecordingProxy> proxy;
        std::unique_ptr<DeviceKind> device;
    };

    // Every popup-relevant feature of the definition is switched on and firmwareType is 1; the
    // popup test contrasts it with a copy whose firmwareType is 2.
    std::unique_ptr<XOrvaneDeviceDefinition> everything()
    {
        auto d = std::make_unique<XOrvaneDeviceDefinition>();
        d->mute = d->flash = d->clearData = d->checkClock = d->firmwareUpgrade = d->remoteReset = true;
        d->firmwareType = 1;
        return d;
    }

    // "id" or "id-" (disabled) per item, "|" per separator (the menu merges adjacent separators).
    juce::String menuText (XNVDeviceGUIComponent& box)
    {
        // A fresh menu is filled on every call, so the text follows the box's state at that
        // moment; the processor test relies on this when it changes the ready status and reads the
        // menu again without a refresh.
        juce::PopupMenu menu;
        box.XpreparePopup (&menu);
        juce::StringArray parts;
        // Constructed without the recursive flag, the iterator visits only top-level items, in
        // menu order.
        juce::PopupMenu::MenuItemIterator it (menu);
        while (it.next())
        {
            const auto& item = it.getItem();
            // An enabled item 8 gives "8", a disabled one "8-", a separator "|"; joined with
            // spaces this yields strings such as "3 | 7 8- | 9 10-".
            parts.add (item.isSeparator ? juce::String ("|") : juce::String (item.itemID) + (item.isEnabled ? "" : "-"));
        }
        return parts.joinIntoString (" ");
    }

    // Fixture shared by every test: it owns the boxes built by make(), the recorded dialog openers
    // and the scripted prompt.
    struct KalimbreBoxTest : ::testing::Test
    {
        void SetUp() override
        {
            // Sizes and colours from XGUIConstant are used both by the boxes' layout and by the
            // position and pixel checks.
            XGUIConstant::XinitializeConstant();
        }
        void TearDown() override
        {
            // Boxes go first, while the constants they were built with are still initialised.
            boxes.clear();
            XGUIConstant::XreleaseConstant();
        }
        // The boxes' dialogs and flows: recorded, none shown.
        XTestDialogOpeners dialogs;
        // The factory is asked for the object ID the device itself reports, with the device passed
        // as the parent object. Anything that is not a Kalimbre box is deleted by the local
        // unique_ptr and null is returned; otherwise the fixture takes it over, so the box lives
        // until boxes.clear() or TearDown.
        XNVKalimbreDeviceGUIComponent* make (XPhysicalDevice& device, int w = 300, int h = 200)
        {
            std::unique_ptr<XBaseObject> object (XBaseObject::XcreateObject (device.XgetNetworkViewGUIObjectID(), nullptr,
                                                                             static_cast<XBaseObject*> (&device)));
            auto* box = dynamic_cast<XNVKalimbreDeviceGUIComponent*> (object.get());
            if (box == nullptr)
                return nullptr;
            // Released before being handed to the vector so the object has a single owner and is
            // not deleted twice.
            object.release();
            boxes.emplace_back (box);
            // The size is set before the refresh; the icon row and button positions checked below
            // are computed from this 300 by 200 default.
            box->width = w;
            box->height = h;
            box->XrefreshGUIObject();
            box->XobtainDataFromModel();
            return box;
        }
        std::vector<std::unique_ptr<XNVKalimbreDeviceGUIComponent>> boxes;
        // Answers confirmations, text and file prompts from its scripted fields and records each
        // prompt it shows in shown, which tests inspect for count, icon, title and message.
        XScriptedUserPrompt prompt;
    };
}

// Each device must report its box's object ID, and the factory must build exactly that box class
// with the device as model, the same object ID, and not marked as upgrading.
TEST_F (KalimbreBoxTest, TheFactoryBuildsEachOlderFamilyKindForItsDevice)
{
    auto definition = everything();
    OlderDevice<> plain (definition.get());
    OlderDevice<XKalimbreMiniPhysicalDevice> mini (definition.get());
    OlderDevice<XKalimbreTouchPhysicalDevice> touch (definition.get());
    OlderDevice<XKalimbrePCPhysicalDevice> pc (definition.get());
    OlderDevice<XKalimbreSMPhysicalDevice> sm (definition.get());
    // typeid results have static storage, so holding them by reference in the table is valid.
    struct Case { XPhysicalDevice* device; int id; const std::type_info& kind; };
    const Case cases[] = {
        { plain.device.get(), 410001, typeid (XNVKalimbreDeviceGUIComponent) },
        { mini.device.get(), 410003, typeid (XNVKalimbreMiniDeviceGUIComponent) },
        { touch.device.get(), 410004, typeid (XNVKalimbreTouchDeviceGUIComponent) },
        { pc.device.get(), 410005, typeid (XNVKalimbrePCDeviceGUIComponent) },
        { sm.device.get(), 410006, typeid (XNVKalimbreSMDeviceGUIComponent) },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.id);
        EXPECT_EQ (c.device->XgetNetworkViewGUIObjectID(), c.id);
        auto* box = make (*c.device);
        ASSERT_NE (box, nullptr);
        // typeid on the dereferenced polymorphic pointer yields the dynamic type, so a box of a
        // base or sibling class fails the check.
        EXPECT_EQ (typeid (*box), c.kind);
        EXPECT_EQ (box->model, c.device);
        EXPECT_EQ (box->objectID, c.id);
        EXPECT_FALSE (box->firmwareUpgrading);
    }
}

// Read across the cases: items 1 and 2 (login, logout) appear only with a device password; 7/8 and
// 9/10 are opposite pairs, flipped by status 0x0006; offline disables everything except 3 and adds
// 14; 16 needs both the definition and local 0x0002; 20 shows only online with a failed read.
TEST_F (KalimbreBoxTest, PopupItemsFollowDefinitionOnlineStatePasswordFlagsAndReady)
{
    auto all = everything();
    // A default-constructed definition; its case expects only setup and a separator to remain,
    // even with the flags set.
    XOrvaneDeviceDefinition none;
    auto noImg = everything();
    noImg->firmwareType = 2;
    struct Case
    {
        const char* name;
        const XOrvaneDeviceDefinition* definition;
        bool online;
        const char* devicePassword;
        const char* localPassword;
        unsigned int status, local;
        VelmarDeviceReadyStatus ready;
        const char* menu;
    };
    const Case cases[] = {
        { "online, no password", all.get(), true, "", "", 0, 0, VELMAR_DEVICE_READY,
          "3 | 7 8- | 9 10- | 12 4 | 13 |" },
        { "muted and flashing", all.get(), true, "", "", 0x0006, 0, VELMAR_DEVICE_READY,
          "3 | 7- 8 | 9- 10 | 12 4 | 13 |" },
        { "locked", all.get(), true, "PW", "", 0, 0, VELMAR_DEVICE_READY,
          "1 2- | 3 | 7 8- | 9 10- | 12 4 | 13 |" },
        { "logged in, clock off, read failed", all.get(), true, "PW", "PW", 0, 0x0002, VELMAR_DEVICE_READ_FAILED,
          "1- 2 | 3 | 7 8- | 9 10- | 12 16 4 | 20 | 13 |" },
        { "offline with image firmware", all.get(), false, "PW", "", 0, 0x0002, VELMAR_DEVICE_READ_FAILED,
          "1- 2- | 3 | 7- 8- | 9- 10- | 12- 16- 4- 15 | 13- | 14" },
        { "offline, other firmware type", noImg.get(), false, "", "", 0, 0, VELMAR_DEVICE_READY,
          "3 | 7- 8- | 9- 10- | 12- 4- | 13- | 14" },
        { "definition without features", &none, true, "", "", 0x0006, 0x0002, VELMAR_DEVICE_READY, "3 |" },
        { "no definition, offline", nullptr, false, "", "", 0, 0, VELMAR_DEVICE_READY, "3 | 14" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // A fresh device per case keeps one case's passwords and flags from leaking into the next.
        OlderDevice<> d (c.definition);
        d.proxy->XsetProxyOnlineStatus (c.online);
        d.setPasswords (c.devicePassword, c.localPassword);
        d.setFlags (c.status, c.local);
        d.proxy->XsetReadyStatus (c.ready);
        auto* box = make (*d.device);
        ASSERT_NE (box, nullptr);
        EXPECT_EQ (menuText (*box), c.menu);
        // The box is destroyed at the end of the iteration, while its device still exists.
        boxes.clear();
    }
}

// Each case starts from an online device with local flag 0x0002, picks one menu item and gives one
// answer, then checks the exact commands sent and whether a single confirmation was shown.
TEST_F (KalimbreBoxTest, ConfirmedActionsReachTheProxyAndCancelSendsNothing)
{
    auto all = everything();
    struct Case
    {
        const char* name;
        int item;
        bool ok;
        const char* commands;
        // Only the start of the message is compared, because the prompt's text may continue past
        // the expected prefix.
        juce::String question;    // empty: no question
    };
    // The device name is placed between two text-table entries, so clear-data and reset both
    // expect entry, "Rack 3", entry 36.
    const juce::String askEnd = XLiteral::get (36);
    const Case cases[] = {
        { "flash", 9, false, "0/2:1", {} },
        { "stop flashing", 10, false, "0/2:0", {} },
        { "clear data", 12, true, "0/16", XLiteral::get (73) + "Rack 3" + askEnd },
        { "clear data cancelled", 12, false, "", XLiteral::get (73) + "Rack 3" + askEnd },
        { "reset", 13, true, "0/0", XLiteral::get (31) + "Rack 3" + askEnd },
        { "reset cancelled", 13, false, "", XLiteral::get (31) + "Rack 3" + askEnd },
        { "clock", 16, true, "0/25,0/0", XLiteral::get (397) + "Rack 3 -> " },
        { "clock cancelled", 16, false, "", XLiteral::get (397) + "Rack 3 -> " },
        { "usb recovery", 15, true, "", {} },
        { "mute is the DSP kind's", 7, true, "", {} },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        OlderDevice<> d (all.get());
        d.proxy->XsetProxyOnlineStatus (true);
        // Local flag 0x0002 is what gives the clock item (16) something to do; the block after the
        // loop uses flags 0 and expects nothing from it.
        d.setFlags (0, 0x0002);
        auto* box = make (*d.device);
        // Prompts raised while the box was built are discarded, so only those raised by this
        // action are counted.
        prompt.shown.clear();
        prompt.okAnswer = c.ok;
        box->XperformPopupAction (c.item);
        // Cancelled confirmations must leave this list empty, not merely shorter.
        EXPECT_EQ (d.proxy->commands.joinIntoString (","), c.commands);
        if (c.question.isEmpty())
        {
            EXPECT_TRUE (prompt.shown.empty());
        }
        else
        {
            ASSERT_EQ (prompt.shown.size(), 1u);
            EXPECT_EQ (prompt.shown[0].icon, XUserPrompt::XICON_QUESTION);
            EXPECT_EQ (prompt.shown[0].title, "Please Select");
            EXPECT_TRUE (prompt.shown[0].message.startsWith (c.question)) << prompt.shown[0].message;
        }
        boxes.clear();
    }

    // Re-synchronise takes the proxy offline; the clock item does nothing once the clock is right.
    OlderDevice<> d (all.get());
    d.proxy->XsetProxyOnlineStatus (true);
    auto* box = make (*d.device);
    box->XperformPopupAction (16);
    EXPECT_TRUE (d.proxy->commands.isEmpty());
    box->XperformPopupAction (20);
    EXPECT_FALSE (d.proxy->XgetProxyOnlineStatus());
}

TEST_F (KalimbreBoxTest, LoginWarnsOnAWrongPasswordAndNeverLogsIt)
{
    auto all = everything();
    OlderDevice<> d (all.get());
    d.proxy->XsetProxyOnlineStatus (true);
    d.setPasswords ("SECRET9", "");
    auto* box = make (*d.device);
    // With a device password and no local one, the button state gives tooltip row 26 before any
    // login.
    box->xupdateUIButtonState();
    EXPECT_EQ (box->getTooltip(), XTooltips::get (26));
    // Capture begins after the box is built, so it covers exactly the login and logout traffic
    // that must not contain a password.
    LogCapture log;

    // Each login consumes one answer: a wrong password, then nullopt as a cancelled prompt, then
    // the right password typed in lower case. Counts trace as prompt plus warning (2), prompt only
    // (3), prompt only on success (4).
    prompt.textAnswers = { juce::String ("wrong7"), std::nullopt, juce::String ("secret9") };
    box->XperformPopupAction (1);
    ASSERT_EQ (prompt.shown.size(), 2u);
    EXPECT_TRUE (prompt.shown[0].masked);
    EXPECT_EQ (prompt.shown[0].title, "Change Password");
    EXPECT_EQ (prompt.shown[1].icon, XUserPrompt::XICON_WARNING);
    EXPECT_EQ (prompt.shown[1].message, "Invalid Password! Please retry!");
    // A failed login leaves the tooltip at the not-logged-in row.
    EXPECT_EQ (box->getTooltip(), XTooltips::get (26));

    box->XperformPopupAction (1);   // cancelled: no warning
    EXPECT_EQ (prompt.shown.size(), 3u);

    box->XperformPopupAction (1);   // typed in lower case, sent in upper case
    EXPECT_EQ (prompt.shown.size(), 4u);
    EXPECT_TRUE (d.proxy->XisDevicePasswordValid());
    EXPECT_EQ (box->getTooltip(), XTooltips::get (32));

    // Logout asks; Cancel keeps the login, Ok drops it.
    prompt.okAnswers = { false, true };
    box->XperformPopupAction (2);
    EXPECT_TRUE (d.proxy->XisDevicePasswordValid());
    box->XperformPopupAction (2);
    EXPECT_FALSE (d.proxy->XisDevicePasswordValid());
    EXPECT_EQ (box->getTooltip(), XTooltips::get (26));

    const auto logged = log.lines().joinIntoString ("\n");
    // Both the typed and the upper-case spelling of each password are searched for.
    for (const char* secret : { "wrong7", "WRONG7", "secret9", "SECRET9" })
        EXPECT_FALSE (logged.contains (secret)) << secret;

    // No password: no tooltip.
    d.setPasswords ("", "");
    box->xupdateUIButtonState();
    EXPECT_TRUE (box->getTooltip().isEmpty());
}

// The password prompt is modal: the device, or the box itself, may be gone when it returns.
// Nothing is then sent or touched.
TEST_F (KalimbreBoxTest, LoginForADeviceOrBoxDeletedDuringThePromptDoesNothing)
{
    // Runs the test's callback while the text prompt is open, before handing out the scripted
    // answer, which stands in for anything deleted while a modal prompt waits.
    struct DeletingPrompt : XScriptedUserPrompt
    {
        bool XaskText (const juce::String& title, const juce::String& message, juce::String& value, bool masked) override
        {
            if (duringPrompt)
                duringPrompt();
            return XScriptedUserPrompt::XaskText (title, message, value, masked);
        }
        std::function<void()> duringPrompt;
    };
    auto all = everything();
    // The same scenario is run once deleting the device and once deleting the box.
    for (const bool deleteBox : { false, true })
    {
        SCOPED_TRACE (deleteBox ? "the box is deleted" : "the device is deleted");
        DeletingPrompt scripted;
        auto d = std::make_unique<OlderDevice<>> (all.get());
        d->proxy->XsetProxyOnlineStatus (true);
        d->setPasswords ("SECRET9", "");
        // A copy of the reference-counted proxy keeps it alive after d.reset(), so login validity
        // can still be checked.
        auto proxy = d->proxy;
        auto* box = make (*d->device);
        ASSERT_NE (box, nullptr);
        scripted.textAnswers = { juce::String ("secret9") };
        scripted.duringPrompt = [&]
        {
            if (deleteBox)
                boxes.clear();
            else
                d.reset();
        };
        box->XperformPopupAction (1);
        // Only the password prompt itself may have been shown; no warning follows it.
        EXPECT_EQ (scripted.shown.size(), 1u);   // no warning either
        EXPECT_FALSE (proxy->XisDevicePasswordValid());
        // In the device-deleted case the box still exists and is destroyed here; in the
        // box-deleted case the vector is already empty.
        boxes.clear();
    }
}

// Checks that the clock icons share one slot in the icon row and that warning and error icons
// follow them. The row sits at the box height minus the mute image height minus 7, for example 200
// minus that height minus 7 for the default 200-pixel box.
TEST_F (KalimbreBoxTest, LocalFlagsSwapTheClockIconsInPlaceAndShowFirmwareIcons)
{
    auto all = everything();
    OlderDevice<> d (all.get());
    d.setFlags (0, 0x0002);
    auto* box = make (*d.device, 300, 200);
    const int rowY = 200 - XGUIConstant::C_deviceMuteImageHeight - 7;
    // Local flag 0x0002 shows the clock-error icon (tooltip row 31) and creates no clock-OK icon.
    ASSERT_NE (box->clockErrorIcon, nullptr);
    EXPECT_EQ (box->clockErrorIcon->getParentComponent(), box);
    EXPECT_EQ (box->clockErrorIcon->getPosition(), juce::Point<int> (8, rowY));
    EXPECT_EQ (box->clockErrorIcon->getTooltip(), XTooltips::get (31));
    EXPECT_EQ (box->clockOKIcon, nullptr);

    // With 0x000c, the OK icon takes the error icon's position and the error icon is detached but
    // kept. The handler is invoked by the test after changing the flags.
    d.setFlags (0, 0x000c);
    box->XdeviceLocalStatusFlagChangedHandler (d.device.get());
    ASSERT_NE (box->clockOKIcon, nullptr);
    EXPECT_EQ (box->clockErrorIcon->getParentComponent(), nullptr);
    EXPECT_EQ (box->clockOKIcon->getPosition(), juce::Point<int> (8, rowY));
    EXPECT_EQ (box->clockOKIcon->getTooltip(), XTooltips::get (30));
    // Warning and error follow in the row.
    ASSERT_TRUE (box->warningIcon != nullptr && box->errorIcon != nullptr);
    // Warning starts right after the clock icon's width, and error after the clock and warning
    // widths added together, all from x 8.
    EXPECT_EQ (box->warningIcon->getPosition(), juce::Point<int> (8 + XGUIConstant::C_deviceClockOKImageWidth, rowY));
    EXPECT_EQ (box->errorIcon->getX(), 8 + XGUIConstant::C_deviceClockOKImageWidth + XGUIConstant::C_warningIconImageWidth);

    // Clearing the flags detaches warning and error and leaves the clock-OK icon in place.
    d.setFlags (0, 0);
    box->XdeviceLocalStatusFlagChangedHandler (d.device.get());
    EXPECT_EQ (box->warningIcon->getParentComponent(), nullptr);
    EXPECT_EQ (box->errorIcon->getParentComponent(), nullptr);
    EXPECT_EQ (box->clockOKIcon->getParentComponent(), box);

    // Without the clock check no clock icon at all.
    XOrvaneDeviceDefinition plain;
    // A definition without the clock check gives no clock icon even with local 0x0002.
    OlderDevice<> other (&plain);
    other.setFlags (0, 0x0002);
    auto* quiet = make (*other.device);
    EXPECT_EQ (quiet->clockErrorIcon, nullptr);
    EXPECT_EQ (quiet->clockOKIcon, nullptr);
}

// The setup item (3) must open exactly one dialog, for the same device, of the kind each case
// names: a Dante definition alone forces the Dante setup, the Dante option needs a non-zero card,
// and an attached Dante card proxy overrides both.
TEST_F (KalimbreBoxTest, SetupOpensTheDialogThatSuitsTheDevice)
{
    auto all = everything();
    auto dante = everything();
    dante->dante = true;
    auto option = everything();
    option->dante = option->danteOptionAvailable = true;
    // The identity is an XOrvaneDeviceID so that danteCard can be set; card 0 stands for no card
    // in the cases below.
    auto withCard = [] (int card) { auto* id = new XOrvaneDeviceID(); id->danteCard = card; return id; };

    OlderDevice<> plain (all.get());
    OlderDevice<> forced (dante.get());
    OlderDevice<> cardless (option.get(), withCard (0));
    OlderDevice<> carded (option.get(), withCard (2));
    OlderDevice<> aux (dante.get());
    aux.device->XsetDanteAuxDeviceProxy (new XDanteDeviceProxy (new XDanteDeviceID()));

    struct Case { const char* name; XPhysicalDevice* device; XDialogOpeners::XSetupDialogKind kind; };
    const Case cases[] = {
        { "plain", plain.device.get(), XDialogOpeners::XSETUP_PLAIN },
        { "Dante, not a newer identity", forced.device.get(), XDialogOpeners::XSETUP_FORCED_DANTE },
        { "Dante option, no card", cardless.device.get(), XDialogOpeners::XSETUP_PLAIN },
        { "Dante option with a card", carded.device.get(), XDialogOpeners::XSETUP_FORCED_DANTE },
        { "Dante card proxy wins", aux.device.get(), XDialogOpeners::XSETUP_WITH_DANTE },
    };
    std::vector<std::pair<XPhysicalDevice*, int>> opened;
    dialogs.onDeviceSetup = [&] (XPhysicalDevice* device, XDialogOpeners::XSetupDialogKind kind)
    {
        opened.emplace_back (device, (int) kind);
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        opened.clear();
        auto* box = make (*c.device);
        box->XperformPopupAction (3);
        ASSERT_EQ (opened.size(), 1u);
        EXPECT_EQ (opened[0].first, c.device);
        EXPECT_EQ (opened[0].second, (int) c.kind);
    }
    // The aux proxy is detached again before the devices are destroyed at the end of the test.
    aux.device->XsetDanteAuxDeviceProxy (nullptr);
}

TEST_F (KalimbreBoxTest, FirmwareUpgradeAsksFirstAndShowsTheNoticeWhileUpgrading)
{
    // The check on the snapshot needs a display; without one the test is skipped rather than
    // failed.
    if (std::getenv ("DISPLAY") == nullptr)
        GTEST_SKIP() << "needs an X display (the test runner provides one)";
    auto all = everything();
    OlderDevice<> locked (all.get()), upgrading (all.get());
    locked.proxy->XsetProxyOnlineStatus (true);
    locked.setPasswords ("PW", "");
    // The locked box has a device password without a local one; its flags are chosen so the
    // firmware item is enabled and the warning is reached.
    locked.setFlags (0x0004, 0x000e);
    upgrading.device->name = "Rack 4";

    int started = 0;
    dialogs.onFirmwareUpgrade = [&] (XNVDeviceGUIComponent*) { ++started; };
    auto* first = make (*locked.device);
    // Consumed in order: the first upgrade is declined and the second accepted, so the upgrade
    // flow must start exactly once.
    prompt.okAnswers = { false, true };
    first->XperformPopupAction (4);
    first->XperformPopupAction (4);
    EXPECT_EQ (started, 1);
    EXPECT_TRUE (prompt.shown[0].message.startsWith ("WARNING!!!"));

    // An identity marked as upgrading must be reflected in the box's firmwareUpgrading as soon as
    // make() has read the model.
    upgrading.proxy->XwithDeviceID ([] (XDeviceID* d) { dynamic_cast<XKalimbreDeviceID*> (d)->upgrading = true; return 0; });
    auto* second = make (*upgrading.device);
    EXPECT_TRUE (second->firmwareUpgrading);

    juce::Component content;
    content.setSize (620, 220);
    // Side by side: the first box at x 10 and the second at x 320, both at y 10 and 300 by 200,
    // within a 620 by 220 content area.
    first->x = 10;  first->y = 10;
    second->x = 320; second->y = 10;
    for (auto* box : { first, second })
    {
        box->XrefreshGUIObject();
        content.addAndMakeVisible (box);
    }
    const auto image = content.createComponentSnapshot (content.getLocalBounds());
    // The snapshot is also written out as an artefact so the boxes can be looked at.
    EXPECT_TRUE (testpictures::writeArtefact (image, "networkview", "older-family-boxes.png"));
    // The lock picture in the first box's bottom-right corner differs from the body.
    const juce::Rectangle<int> lockArea (10 + 300 - 5 - XGUIConstant::C_lockImageWidth, 10 + 200 - 5 - XGUIConstant::C_lockImageHeight,
                                         XGUIConstant::C_lockImageWidth, XGUIConstant::C_lockImageHeight);
    // More than 10 pixels in that area must differ from the body colour, which shows a picture is
    // drawn there.
    EXPECT_GT (testpictures::countWhere (image, lockArea, [] (juce::Colour c) { return c != XGUIConstant::C_networkViewDeviceColour; }), 10);
    // The notice whitens the second box's body.
    const auto body = image.getPixelAt (320 + 5, 10 + 190);
    EXPECT_GT (body.getBrightness(), XGUIConstant::C_networkViewDeviceColour.getBrightness() + 0.2f);
    for (auto* box : { first, second })
        content.removeChildComponent (box);
}

// The DSP kind's open button stays disabled until a selection change, then follows online, ready,
// firmware and login state in that priority, with one tooltip row per reason.
TEST_F (KalimbreBoxTest, TheProcessorsOpenButtonFollowsOnlineReadyFirmwareAndLogin)
{
    auto all = everything();
    struct Case
    {
        const char* name;
        bool online;
        VelmarDeviceReadyStatus ready;
        unsigned int local;
        const char* devicePassword;
        const char* localPassword;
        bool enabled;
        int tooltipRow;
    };
    const Case cases[] = {
        { "offline", false, VELMAR_DEVICE_READY, 0, "", "", false, 0 },
        { "not ready", true, VELMAR_DEVICE_READ_FAILED, 0, "", "", false, 1 },
        { "unsupported firmware", true, VELMAR_DEVICE_READY, 0x0008, "", "", false, 2 },
        { "not logged in", true, VELMAR_DEVICE_READY, 0, "PW", "", false, 3 },
        { "ready to open", true, VELMAR_DEVICE_READY, 0, "PW", "PW", true, 4 },
    };
    struct Opener : XNVDeviceGUIComponentListener
    {
        void XdeviceRemoveRequestHandler (XNVDeviceGUIComponent*) override {}
        void XdeviceOpenRequestHandler (XPhysicalDevice* device, int x, int y) override { opened.add (device); at = { x, y }; }
        juce::Array<XPhysicalDevice*> opened;
        juce::Point<int> at;
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        OlderDevice<XKalimbreDSPPhysicalDevice> d (all.get());
        d.proxy->XsetProxyOnlineStatus (c.online);
        d.proxy->XsetReadyStatus (c.ready);
        d.setFlags (0, c.local);
        d.setPasswords (c.devicePassword, c.localPassword);
        auto* box = dynamic_cast<XNVKalimbreDSPDeviceGUIComponent*> (make (*d.device, 300, 200));
        ASSERT_NE (box, nullptr);
        EXPECT_FALSE (box->openButton.isEnabled());   // until a state change
        EXPECT_EQ (box->openButton.getButtonText(), "Open Device to Control");
        // For a 300 by 200 box the 200-wide button is centred (50 + 200 + 50 = 300) and ends 10
        // pixels above the bottom (170 + 20 = 190).
        EXPECT_EQ (box->openButton.getBounds(), juce::Rectangle<int> (50, 170, 200, 20));
        box->XsetSelectState (true);
        EXPECT_EQ (box->openButton.isEnabled(), c.enabled);
        EXPECT_EQ (box->openButton.getTooltip(), XTooltips::get (c.tooltipRow));

        Opener opener;
        box->XaddDeviceGUIComponentListener (&opener);
        box->x = 40;
        box->y = 60;
        box->XrefreshGUIObject();
        // Clicking through buttonClicked bypasses the enabled state, so every case, even a
        // disabled one, expects exactly one open request at the box's refreshed position.
        box->buttonClicked (&box->openButton);
        ASSERT_EQ (opener.opened.size(), 1);
        EXPECT_EQ (opener.opened[0], static_cast<XPhysicalDevice*> (d.device.get()));
        EXPECT_EQ (opener.at, juce::Point<int> (40, 60));
        // Removed before the listener goes out of scope at the end of the iteration.
        box->XremoveDeviceGUIComponentListener (&opener);
        boxes.clear();
    }
}

// The processor menu leads with the export item (11), which is disabled until the device is ready,
// and its mute items ask before sending anything.
TEST_F (KalimbreBoxTest, TheProcessorsMenuAddsExportFirstAndMutesAfterAQuestion)
{
    auto all = everything();
    OlderDevice<XKalimbreDSPPhysicalDevice> d (all.get());
    d.proxy->XsetProxyOnlineStatus (true);
    d.proxy->XsetReadyStatus (VELMAR_DEVICE_READ_FAILED);
    auto* box = make (*d.device);
    ASSERT_NE (box, nullptr);
    EXPECT_EQ (typeid (*box), typeid (XNVKalimbreDSPDeviceGUIComponent));
    // The same layout as the plain box's "logged in, clock off, read failed" case, minus login and
    // clock items, plus export and a separator in front.
    EXPECT_EQ (menuText (*box), "11- | 3 | 7 8- | 9 10- | 12 4 | 20 | 13 |");
    d.proxy->XsetReadyStatus (VELMAR_DEVICE_READY);
    EXPECT_TRUE (menuText (*box).startsWith ("11 |"));

    // Consumed in order: mute declined, mute accepted, unmute accepted, which gives two commands
    // and three prompts.
    prompt.okAnswers = { false, true, true };
    box->XperformPopupAction (7);
    EXPECT_TRUE (d.proxy->commands.isEmpty());
    box->XperformPopupAction (7);
    box->XperformPopupAction (8);
    // Mute and unmute use the same command with arguments 1 and 0.
    EXPECT_EQ (d.proxy->commands.joinIntoString (","), "0/3:1,0/3:0");
    ASSERT_EQ (prompt.shown.size(), 3u);
    EXPECT_EQ (prompt.shown[1].message, XLiteral::get (32) + "Rack 3" + XLiteral::get (36));
    EXPECT_EQ (prompt.shown[2].message, XLiteral::get (33) + "Rack 3" + XLiteral::get (36));

    // Export: cancelled does nothing; a device without a design to write warns.
    prompt.shown.clear();
    // With no file answer the save dialog (title entry 135) is the only prompt, and nothing else
    // follows.
    box->XperformPopupAction (11);
    ASSERT_EQ (prompt.shown.size(), 1u);
    EXPECT_EQ (prompt.shown[0].title, XLiteral::get (135));
    // With a file chosen, the device has no design to write, so a warning (entry 136) follows the
    // save dialog.
    prompt.fileAnswer = XTestEnvironment::home().getChildFile ("design.sxml");
    box->XperformPopupAction (11);
    ASSERT_EQ (prompt.shown.size(), 3u);
    EXPECT_EQ (prompt.shown[2].icon, XUserPrompt::XICON_WARNING);
    EXPECT_EQ (prompt.shown[2].message, XLiteral::get (136));
}

// ---- the newer family's boxes ----

TEST_F (KalimbreBoxTest, TheFactoryBuildsTheNewerFamilyBoxesForTheirDevices)
{
    auto all = everything();
    OlderDevice<XOrvaneDSPPhysicalDevice> dsp (all.get());
    OlderDevice<XOrvaneControlPhysicalDevice> control (all.get());
    OlderDevice<XGlintaPhysicalDevice> touch (all.get());
    OlderDevice<XTolvaPhysicalDevice> wall (all.get());
    struct Case { XPhysicalDevice* device; int id; const std::type_info& kind; };
    const Case cases[] = {
        { dsp.device.get(), 410008, typeid (XNVOrvaneDSPDeviceGUIComponent) },
        { control.device.get(), 410009, typeid (XNVOrvaneControlDeviceGUIComponent) },
        { touch.device.get(), 410009, typeid (XNVOrvaneControlDeviceGUIComponent) },
        { wall.device.get(), 410011, typeid (XNVTolvaDeviceGUIComponent) },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.id);
        EXPECT_EQ (c.device->XgetNetworkViewGUIObjectID(), c.id);
        std::unique_ptr<XBaseObject> object (XBaseObject::XcreateObject (c.id, nullptr, static_cast<XBaseObject*> (c.device)));
        ASSERT_NE (object, nullptr);
        EXPECT_EQ (typeid (*object), c.kind);
    }
}

// While the status has 0x0800 (the recovery case), the menu holds only the recovery item, enabled
// only online; otherwise it matches the processor menu.
TEST_F (KalimbreBoxTest, TheNewerProcessorOffersOnlyRecoveryWhileItsCPUBoardIsInRecovery)
{
    auto all = everything();
    struct Case { const char* name; bool online; unsigned int status; const char* menu; };
    const Case cases[] = {
        { "recovery, online", true, 0x0800, "17" },
        { "recovery, offline", false, 0x0800, "17-" },
        { "normal, online", true, 0, "11 | 3 | 7 8- | 9 10- | 12 4 | 13 |" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        OlderDevice<XOrvaneDSPPhysicalDevice> d (all.get());
        d.proxy->XsetProxyOnlineStatus (c.online);
        d.proxy->XsetReadyStatus (VELMAR_DEVICE_READY);
        d.setFlags (c.status, 0);
        auto* box = make (*d.device);
        ASSERT_NE (box, nullptr);
        EXPECT_EQ (menuText (*box), c.menu);
        boxes.clear();
    }

    OlderDevice<XOrvaneDSPPhysicalDevice> d (all.get());
    d.proxy->XsetProxyOnlineStatus (true);
    d.proxy->XsetReadyStatus (VELMAR_DEVICE_READY);
    d.setPasswords ("PW", "PW");
    auto* box = dynamic_cast<XNVOrvaneDSPDeviceGUIComponent*> (make (*d.device));
    ASSERT_NE (box, nullptr);
    int recoveries = 0;
    // The callback is set only around the recovery action and cleared right after it.
    dialogs.onCpuRecovery = [&] (XNVDeviceGUIComponent*) { ++recoveries; };
    box->XperformPopupAction (17);
    dialogs.onCpuRecovery = nullptr;
    EXPECT_EQ (recoveries, 1);
    // A single okAnswer covers the unmute confirmation, which sends the same command as the older
    // processor's unmute.
    prompt.okAnswer = true;
    box->XperformPopupAction (8);
    EXPECT_EQ (d.proxy->commands.joinIntoString (","), "0/3:0");
    // With an equal password pair and a ready, online device, a selection change enables the
    // button with the ready-to-open tooltip row.
    box->XsetSelectState (true);
    EXPECT_TRUE (box->openButton.isEnabled());
    EXPECT_EQ (box->openButton.getTooltip(), XTooltips::get (4));
}

TEST_F (KalimbreBoxTest, TheControlBoxHasAReducedMenuAndIgnoresLogin)
{
    auto all = everything();
    OlderDevice<XOrvaneControlPhysicalDevice> d (all.get());
    d.proxy->XsetProxyOnlineStatus (true);
    d.setPasswords ("PW", "");
    d.setFlags (0, 0x0002);
    d.proxy->XsetReadyStatus (VELMAR_DEVICE_READ_FAILED);
    // Made through the factory directly, and filled from the model without a refresh.
    std::unique_ptr<XBaseObject> object (XBaseObject::XcreateObject (410009, nullptr, static_cast<XBaseObject*> (d.device.get())));
    auto* box = dynamic_cast<XNVOrvaneControlDeviceGUIComponent*> (object.get());
    ASSERT_NE (box, nullptr);
    box->XobtainDataFromModel();
    // No clock, USB recovery or re-synchronise item; no clock icon.
    EXPECT_EQ (menuText (*box), "1 2- | 3 | 7 8- | 9 10- | 12 4 | 13 |");
    EXPECT_EQ (box->clockErrorIcon, nullptr);

    LogCapture log;
    // Login and logout must show no prompt and leave the proxy unvalidated, even with a matching
    // answer scripted.
    prompt.textAnswer = "PW";
    box->XperformPopupAction (1);
    box->XperformPopupAction (2);
    EXPECT_TRUE (prompt.shown.empty());
    EXPECT_FALSE (d.proxy->XisDevicePasswordValid());
    box->XperformPopupAction (7);
    // The mute item is only logged here by its ID; no command reaches the proxy.
    EXPECT_TRUE (log.lines().joinIntoString ("\n").contains ("ID=7"));
    // Consumed in order: reset accepted, clear data declined; stop flashing asks nothing, so the
    // commands are reset, then flash off.
    prompt.okAnswers = { true, false };
    box->XperformPopupAction (13);
    box->XperformPopupAction (12);
    box->XperformPopupAction (10);
    EXPECT_EQ (d.proxy->commands.joinIntoString (","), "0/0,0/2:0");

    std::vector<int> kinds;
    dialogs.onDeviceSetup = [&] (XPhysicalDevice*, XDialogOpeners::XSetupDialogKind kind)
    {
        kinds.push_back ((int) kind);
    };
    box->XperformPopupAction (3);
    // Even with a device password set, setup opens the plain dialog.
    EXPECT_EQ (kinds, std::vector<int> { (int) XDialogOpeners::XSETUP_PLAIN });
}

// The wall controller's box draws the upgrade notice like the other boxes, but draws no lock even
// with a device password and no local one.
TEST_F (KalimbreBoxTest, TheWallControllerShowsTheUpgradeNoticeWithoutALock)
{
    if (std::getenv ("DISPLAY") == nullptr)
        GTEST_SKIP() << "needs an X display (the test runner provides one)";
    auto all = everything();
    OlderDevice<XTolvaPhysicalDevice> wall (all.get()), quiet (all.get());
    wall.setPasswords ("PW", "");
    quiet.setPasswords ("PW", "");
    quiet.proxy->XsetProxyOnlineStatus (true);
    // Only the second box's identity is marked as upgrading; the first is online and not
    // upgrading.
    wall.proxy->XwithDeviceID ([] (XDeviceID* d) { dynamic_cast<XKalimbreDeviceID*> (d)->upgrading = true; return 0; });
    // These boxes are owned by this vector, not by the fixture, because they are made directly
    // through the factory.
    std::vector<std::unique_ptr<XBaseObject>> made;
    juce::Component content;
    content.setSize (620, 220);
    int left = 10;
    std::vector<XNVTolvaDeviceGUIComponent*> shown;
    for (auto* device : { quiet.device.get(), wall.device.get() })
    {
        made.emplace_back (XBaseObject::XcreateObject (410011, nullptr, static_cast<XBaseObject*> (device)));
        auto* box = dynamic_cast<XNVTolvaDeviceGUIComponent*> (made.back().get());
        ASSERT_NE (box, nullptr);
        box->x = left;
        box->y = 10;
        box->width = 300;
        box->height = 200;
        box->XobtainDataFromModel();
        box->XrefreshGUIObject();
        content.addAndMakeVisible (box);
        shown.push_back (box);
        // Each box is 300 wide plus a 10-pixel gap, giving x 10 and x 320.
        left += 310;
    }
    EXPECT_FALSE (shown[0]->firmwareUpgrading);
    EXPECT_TRUE (shown[1]->firmwareUpgrading);
    const auto image = content.createComponentSnapshot (content.getLocalBounds());
    EXPECT_TRUE (testpictures::writeArtefact (image, "networkview", "wall-controller-boxes.png"));
    // No lock picture: the corner is the body colour.
    const juce::Rectangle<int> lockArea (10 + 300 - 5 - XGUIConstant::C_lockImageWidth, 10 + 200 - 5 - XGUIConstant::C_lockImageHeight,
                                         XGUIConstant::C_lockImageWidth, XGUIConstant::C_lockImageHeight);
    // Zero differing pixels in the first box's lock area, where the older box above shows more
    // than 10.
    EXPECT_EQ (testpictures::countWhere (image, lockArea, [] (juce::Colour c) { return c != XGUIConstant::C_networkViewDeviceColour; }), 0);
    EXPECT_GT (image.getPixelAt (320 + 5, 10 + 190).getBrightness(), XGUIConstant::C_networkViewDeviceColour.getBrightness() + 0.2f);
    for (auto* box : shown)
        content.removeChildComponent (box);
}

} // namespace nvkalimbredeviceboxtest
