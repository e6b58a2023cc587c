/*
 * Tests the plain XNVDeviceGUIComponent built for a device of no special kind. A Device helper
 * builds a physical device with or without a proxy. A Surface makes boxes through the factory, all
 * at (10, 10) with a chosen size, and listens for remove requests and edit events. Reports sent
 * through the proxy reach a box only once the message loop runs, so most checks wait for them.
 * SetUp fills the host address list, which the ready-status label checks against each device's
 * subnet.
 */
#include <gtest/gtest.h>
#include "gui/CanvasTestSupport.h"
#include "support/TestEnvironment.h"
#include "support/XTestPictures.h"
#include "gui/networkview/XNVDeviceGUIComponent.h"
#include "gui/look/XGUIConstant.h"
#include "live/XPhysicalDevice.h"
#include "live/XDeviceProxy.h"
#include "ids/XDeviceID.h"
#include "foundation/XSystemSetting.h"
#include "model/XObjectFactory.h"

namespace nvdeviceboxtest
{

using modeltest::LogCapture;

namespace
{
    // A device of no particular kind, as the network view finds it.
    struct Device
    {
        // With withProxy false the proxy stays null and the device is built on it. The tests call
        // this a device "without proxy".
        explicit Device (bool withProxy = true)
        {
            if (withProxy)
            {
                auto* id = new XDeviceID();
                id->name = "Stage Left";
                id->modelName = "NETWORK_DEVICE";
                const juce::uint8 ip[4] = { 192, 168, 1, 50 };
                const juce::uint8 mac[6] = { 0x00, 0x1b, 0x2c, 0x3d, 0x4e, 0x5f };
                std::memcpy (id->ip, ip, 4);
                std::memcpy (id->mac, mac, 6);
                id->ipText = "192.168.1.50";
                id->XsetDeviceSubnetMask (255, 255, 255, 0);
                id->dhcp = 0;
                proxy = new XDeviceProxy (id);
                proxy->XobjectInitialize();
            }
            // Both kinds of Device get the same name, so only the proxy differs between them.
            device = std::make_unique<XPhysicalDevice> (proxy.get());
            device->XobjectInitialize();
            device->name = "Stage Left";
        }
        // Releases the device first, then delivers the messages it posted while the proxy member
        // still exists.
        ~Device()
        {
            device.reset();
            XdeliverPostedMessages();
        }
        // Writes the four IP bytes through XwithDeviceID, so the change is made on the proxy's own
        // ID. The callback's return value is not used here.
        void setAddress (juce::uint8 a, juce::uint8 b, juce::uint8 c, juce::uint8 d)
        {
            proxy->XwithDeviceID ([&] (XDeviceID* id) { id->ip[0] = a; id->ip[1] = b; id->ip[2] = c; id->ip[3] = d; return 0; });
        }
        XDeviceProxy::Ptr proxy;
        std::unique_ptr<XPhysicalDevice> device;
    };

    // What holds the boxes: makes them through the factory by the device's own ID and listens.
    struct Surface : juce::Component, XNVDeviceGUIComponentListener
    {
        ~Surface() override
        {
            for (auto& box : boxes)
                box->XremoveDeviceGUIComponentListener (this);
        }
        // All boxes share (10, 10). Unlike the other file's Surface, this make does not call
        // XobtainDataFromModel, so both flag copies start at 0xffffffff. Every box also reports
        // edit events to the shared RecordingListener.
        XNVDeviceGUIComponent* make (XComponent* model, int id, int w = 300, int h = 200)
        {
            std::unique_ptr<XBaseObject> object (XBaseObject::XcreateObject (id, nullptr, static_cast<XBaseObject*> (model)));
            auto* box = dynamic_cast<XNVDeviceGUIComponent*> (object.get());
            if (box == nullptr)
                return nullptr;
            object.release();
            boxes.emplace_back (box);
            box->x = 10;
            box->y = 10;
            box->width = w;
            box->height = h;
            box->XrefreshGUIObject();
            box->XaddDeviceGUIComponentListener (this);
            box->XaddGUIComponentEditListener (&edits);
            addAndMakeVisible (box);
            return box;
        }
        XNVDeviceGUIComponent* make (XPhysicalDevice& device, int w = 300, int h = 200)
        {
            return make (&device, device.XgetNetworkViewGUIObjectID(), w, h);
        }

        void XdeviceRemoveRequestHandler (XNVDeviceGUIComponent* box) override { removeRequests.add (box); }
        void XdeviceOpenRequestHandler (XPhysicalDevice*, int, int) override {}

        std::vector<std::unique_ptr<XNVDeviceGUIComponent>> boxes;
        juce::Array<XNVDeviceGUIComponent*> removeRequests;
        canvastest::RecordingListener edits;
    };

    struct NVDeviceBoxTest : ::testing::Test
    {
        void SetUp() override
        {
            XGUIConstant::XinitializeConstant();
            XSystemSetting::XguardInitialized();
            XSystemSetting::C_Singleton.hostIPAddressList = juce::StringArray ("not an address", "10.1.1.1", "192.168.1.10");
            surface.setSize (400, 300);
        }
        void TearDown() override
        {
            // The boxes must go before the constants they were built with are released.
            surface.boxes.clear();
            XGUIConstant::XreleaseConstant();
        }
        // Counts a child as shown only if it exists, is attached to this box and is visible. A
        // child removed from the box or only hidden fails.
        static bool shown (const juce::Component* child, const XNVDeviceGUIComponent& box)
        {
            return child != nullptr && child->getParentComponent() == &box && child->isVisible();
        }
        Surface surface;
    };
}

TEST_F (NVDeviceBoxTest, TheFactoryBuildsTheBoxOfThePlainDeviceWithItsOwnGeometryAndFlagsReset)
{
    Device d;
    ASSERT_EQ (d.device->XgetNetworkViewGUIObjectID(), 410000);
    // The device's own geometry is set to values the box must ignore.
    d.device->x = 500;
    d.device->width = 40;
    auto* box = surface.make (*d.device, 280, 190);
    ASSERT_NE (box, nullptr);
    EXPECT_EQ (typeid (*box), typeid (XNVDeviceGUIComponent));
    EXPECT_EQ (box->model, d.device.get());
    EXPECT_EQ (box->getBounds(), juce::Rectangle<int> (10, 10, 280, 190));
    EXPECT_EQ (box->nameBandPosition, 1);
    EXPECT_EQ (box->boxColour, XGUIConstant::C_networkViewDeviceColour);
    // Both copies start all-ones, so any first report, even 0, differs from them and is applied.
    EXPECT_EQ (box->statusFlagCopy, 0xffffffffu);
    EXPECT_EQ (box->localStatusFlagCopy, 0xffffffffu);
    EXPECT_TRUE (box->showDetails);

    // Registered with the device: a status report reaches the box.
    d.proxy->XsetDeviceIDStatusFlag (0x0004);
    EXPECT_TRUE (XpumpMessageLoopUntil ([&] { return box->statusFlagCopy == 0x0004u; }, 5000));
    // A model update keeps the box's own geometry.
    box->XobtainDataFromModel();
    box->XrefreshGUIObject();
    EXPECT_EQ (box->getBounds(), juce::Rectangle<int> (10, 10, 280, 190));
}

TEST_F (NVDeviceBoxTest, StatusFlagsShowPlaceAndRemoveTheirChildren)
{
    Device d;
    auto* box = surface.make (*d.device, 300, 200);
    ASSERT_NE (box, nullptr);
    const int W = 300, H = 200;
    // Expected layout for a 300x200 box. The mute icon sits at x 8 in a row 7 pixels above the
    // bottom edge. The busy icon is centred.
    const int rowY = H - XGUIConstant::C_deviceMuteImageHeight - 7;
    const juce::Rectangle<int> busyAt ((W - XGUIConstant::C_deviceBusyImageWidth) / 2, (H - XGUIConstant::C_deviceBusyImageHeight) / 2,
                                       XGUIConstant::C_deviceBusyImageWidth, XGUIConstant::C_deviceBusyImageHeight);
    const juce::Rectangle<int> muteAt (8, rowY, XGUIConstant::C_deviceMuteImageWidth, XGUIConstant::C_deviceMuteImageHeight);
    struct Case { unsigned int flags; bool busy, mute, flashing, recovery, sampling; };
    // Each row gives a status word and the children it must show, applied in order so each step
    // also checks removals. By the table, 0x0004 gives only mute, and 0x0005 adds busy. 0x0802
    // shows both text labels, 0x1000 only the sampling label, 0 clears all, and 0x1807 shows
    // everything.
    const Case cases[] = {
        { 0x0005, true, true, false, false, false },
        { 0x0004, false, true, false, false, false },
        { 0x0802, false, false, true, true, false },
        { 0x1000, false, false, false, false, true },
        { 0x0000, false, false, false, false, false },
        { 0x1807, true, true, true, true, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String::toHexString ((int) c.flags).toStdString());
        d.proxy->XsetDeviceIDStatusFlag (c.flags);
        // The report arrives asynchronously, so each row waits until the box holds exactly the new
        // word.
        ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return box->statusFlagCopy == c.flags; }, 5000));
        EXPECT_EQ (shown (box->busyIcon.get(), *box), c.busy);
        EXPECT_EQ (shown (box->muteIcon.get(), *box), c.mute);
        EXPECT_EQ (shown (box->flashingLabel.get(), *box), c.flashing);
        EXPECT_EQ (shown (box->firmwareRecoveryLabel.get(), *box), c.recovery);
        EXPECT_EQ (shown (box->samplingRateLabel.get(), *box), c.sampling);
        if (c.busy)
        {
            EXPECT_EQ (box->busyIcon->getBounds(), busyAt);
            EXPECT_EQ (box->busyIcon->getTooltip(), "Device busy");
        }
        if (c.mute)
        {
            EXPECT_EQ (box->muteIcon->getBounds(), muteAt);
            EXPECT_EQ (box->muteIcon->getTooltip(), "Device audio muted");
        }
        if (c.flashing)
        {
            EXPECT_EQ (box->flashingLabel->getBounds(), box->getLocalBounds());
            EXPECT_EQ (box->flashingLabel->getText(), "Flashing");
            // Both are set to true first, so a false result can only come from the call.
            bool clicks = true, childClicks = true;
            box->flashingLabel->getInterceptsMouseClicks (clicks, childClicks);
            EXPECT_FALSE (clicks);
        }
        if (c.recovery)
        {
            EXPECT_EQ (box->firmwareRecoveryLabel->getBounds(), box->getLocalBounds());
            EXPECT_EQ (box->firmwareRecoveryLabel->getText(), "FW Recovery");
        }
        if (c.flashing && c.recovery) { // the one added last lies on top
            EXPECT_GT (box->getIndexOfChildComponent (box->firmwareRecoveryLabel.get()),
                       box->getIndexOfChildComponent (box->flashingLabel.get())); }
        if (c.sampling)
        {
            // The sampling label is 96 wide and ends 4 pixels from the right edge: 300 - 100 =
            // 200, and 200 + 96 = 296.
            EXPECT_EQ (box->samplingRateLabel->getBounds(), juce::Rectangle<int> (W - 100, 19, 96, 13));
            EXPECT_EQ (box->samplingRateLabel->getText(), "Sampling Rate Error");
            EXPECT_TRUE (box->samplingRateLabel->getTooltip().startsWith ("Detected the device sampling rate is different"));
        }
    }
}

TEST_F (NVDeviceBoxTest, TheSameFlagsReportedAgainCauseNoRelayout)
{
    Device d;
    auto* box = surface.make (*d.device);
    ASSERT_NE (box, nullptr);
    d.proxy->XsetDeviceIDStatusFlag (0x0005);
    ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return box->statusFlagCopy == 0x0005u; }, 5000));
    // The box's local flag copy now matches the device's local flags, which are 0.
    box->XobtainDataFromModel();   // the local flags too are now the device's
    ASSERT_EQ (box->localStatusFlagCopy, 0u);
    // Moved by hand: only a relayout would put it back.
    box->muteIcon->setBounds (1, 1, 2, 2);
    // The same flags are handed in again directly. Nothing changes, so both handlers must skip the
    // layout and leave the icon where it was put.
    box->XdeviceStatusFlagChangedHandler (d.device.get());
    box->XobtainDataFromModel();
    box->XdeviceLocalStatusFlagChangedHandler (d.device.get());
    EXPECT_EQ (box->muteIcon->getBounds(), juce::Rectangle<int> (1, 1, 2, 2));
    // A change does lay out again.
    d.proxy->XsetDeviceIDStatusFlag (0x0004);
    ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return box->statusFlagCopy == 0x0004u; }, 5000));
    // A different word lays the children out again, which puts the mute icon back at x 8.
    EXPECT_EQ (box->muteIcon->getX(), 8);
}

TEST_F (NVDeviceBoxTest, ReadyStatusLabelFollowsTheStatusAndTheHostSubnet)
{
    Device inside, outside, bare (false);
    outside.setAddress (172, 16, 0, 9);
    auto* in = surface.make (*inside.device);
    auto* out = surface.make (*outside.device);
    auto* none = surface.make (*bare.device);
    ASSERT_TRUE (in != nullptr && out != nullptr && none != nullptr);

    const juce::String noDataTip ("Device does not have configuration data loaded in yet!");
    const juce::String tcpTip ("Detected TCP Connection error. Not able to obtain information from device.");
    const juce::String ipTip ("Detected TCP Connection error. Detected device network address is different");
    struct Case { const char* name; XNVDeviceGUIComponent* box; int status; bool shown; const char* text; juce::Colour back; const juce::String* tip; };
    // Status 3 shows yellow "No Data". Status 2 shows red "TCP Error" when the device shares a
    // subnet with a host address, and "IP Issue" otherwise. Values above 3 change nothing. 1 and 0
    // hide the label but keep its last text. A first report above 3 leaves the label's initial "No
    // Data".
    const Case cases[] = {
        { "no design", in, 3, true, "No Data", juce::Colours::yellow, &noDataTip },
        { "read failed, in subnet", in, 2, true, "TCP Error", juce::Colours::red, &tcpTip },
        { "status above 3 keeps the last", in, 7, true, "TCP Error", juce::Colours::red, &tcpTip },
        { "ready", in, 1, false, "TCP Error", juce::Colours::red, &tcpTip },
        { "read failed, other subnet", out, 2, true, "IP Issue", juce::Colours::red, &ipTip },
        { "not ready", out, 0, false, "IP Issue", juce::Colours::red, &ipTip },
        { "first report above 3", none, 9, true, "No Data", juce::Colours::yellow, nullptr },
        { "read failed, no proxy", none, 2, true, "TCP Error", juce::Colours::red, &tcpTip },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // The handler is called directly with the box's own model; the int is cast to the status
        // enum.
        c.box->XdeviceReadyStatusChangedHandler (c.box->model, (VelmarDeviceReadyStatus) c.status);
        ASSERT_NE (c.box->readyStatusLabel, nullptr);
        auto& label = *c.box->readyStatusLabel;
        EXPECT_EQ (shown (&label, *c.box), c.shown);
        EXPECT_EQ (label.getText(), c.text);
        EXPECT_EQ (label.findColour (juce::Label::backgroundColourId), c.back);
        if (c.tip != nullptr)
        {
            EXPECT_TRUE (label.getTooltip().startsWith (*c.tip)) << label.getTooltip();
        }
        if (c.shown)
        {
            // A shown label always sits at (6, 19) with size 61x13.
            EXPECT_EQ (label.getBounds(), juce::Rectangle<int> (6, 19, 61, 13));
        }
    }

    // No host address at all: every device is outside.
    XSystemSetting::C_Singleton.hostIPAddressList.clear();
    // An empty host list matches no subnet, so a read failure now gives "IP Issue" even for the
    // device that was inside.
    in->XdeviceReadyStatusChangedHandler (in->model, VELMAR_DEVICE_READ_FAILED);
    EXPECT_EQ (in->readyStatusLabel->getText(), "IP Issue");

    // Through the device: the proxy's report reaches the box.
    outside.proxy->XsetReadyStatus (VELMAR_DEVICE_NO_DESIGN);
    EXPECT_TRUE (XpumpMessageLoopUntil ([&] { return out->readyStatusLabel->getText() == "No Data" && shown (out->readyStatusLabel.get(), *out); }, 5000));
}

TEST_F (NVDeviceBoxTest, TransferProgressShowsTheBarOnTheNameBarUntilTheBitClears)
{
    Device d;
    auto* box = surface.make (*d.device, 300, 200);
    ASSERT_NE (box, nullptr);
    // Starting a local transfer sets the C_localTransfer bit. This is the only local flag set, so
    // the copy equals the bit.
    d.proxy->XupdateDeviceIDLocalProgress (true, false, "Sending design", 0.25);
    ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return shown (box->progressBar.get(), *box); }, 5000));
    EXPECT_EQ (box->localStatusFlagCopy, (unsigned int) XDeviceProxy::C_localTransfer);
    // The bar lies on the name bar: from x 37 to x 297 of the 300-wide box, 2 pixels from the top
    // and 15 high.
    EXPECT_EQ (box->progressBar->getBounds(), juce::Rectangle<int> (37, 2, 260, 15));
    // Bar drawn without percentage: its text is the identity's.
    juce::Image picture (juce::Image::ARGB, 260, 15, true);
    {
        juce::Graphics g (picture);
        // The bar is painted onto a fully transparent image. Any pixel with alpha above 0 proves
        // something was drawn.
        box->progressBar->paintEntireComponent (g, true);
    }
    EXPECT_GT (testpictures::countWhere (picture, picture.getBounds(), [] (juce::Colour c) { return c.getAlpha() > 0; }), 0);

    // Ending the transfer clears the bit. The bar is then detached from the box but still held by
    // progressBar.
    d.proxy->XupdateDeviceIDLocalProgress (false, true, {}, 0.0);
    EXPECT_TRUE (XpumpMessageLoopUntil ([&] { return box->localStatusFlagCopy == 0u; }, 5000));
    EXPECT_EQ (box->progressBar->getParentComponent(), nullptr);

    // A device without proxy never shows the bar.
    Device bare (false);
    auto* plain = surface.make (*bare.device);
    // The bit is set directly on a proxyless box; no bar is ever created for it.
    plain->xupdateDeviceLocalStatusFlag (XDeviceProxy::C_localTransfer);
    EXPECT_EQ (plain->progressBar, nullptr);
}

TEST_F (NVDeviceBoxTest, DetailTextsOfADeviceWithAndWithoutProxy)
{
    Device d, bare (false);
    auto* box = surface.make (*d.device);
    auto* plain = surface.make (*bare.device);
    ASSERT_TRUE (box != nullptr && plain != nullptr);
    // The MAC is shown in upper-case hex separated by dashes. The address line adds "(FIXED IP)"
    // while dhcp is 0.
    EXPECT_EQ (box->XgetDetailTexts()[0], "00-1B-2C-3D-4E-5F");
    EXPECT_EQ (box->XgetDetailTexts()[1], "192.168.1.50 (FIXED IP)");
    d.proxy->XwithDeviceID ([] (XDeviceID* id) { id->dhcp = 1; return 0; });
    // The texts are built afresh on each call, so a change to the ID shows without any refresh.
    EXPECT_EQ (box->XgetDetailTexts()[1], "192.168.1.50 (DHCP)");

    // Without a proxy the list still has five entries. The address fields are empty, but the IP
    // line keeps its suffix after an empty address.
    const auto texts = plain->XgetDetailTexts();
    ASSERT_EQ (texts.size(), 5);
    EXPECT_EQ (texts[0], "");
    EXPECT_EQ (texts[1], " (FIXED IP)");
    EXPECT_EQ (texts[2], "");
    EXPECT_FALSE (plain->XisDeviceOnline());
}

TEST_F (NVDeviceBoxTest, PopupOffersRemovalOnlyWhenOfflineAndTellsListenersLastFirst)
{
    Device online, offline, bare (false);
    // Only this device goes online. "offline" keeps its proxy's initial state, and "bare" has
    // none.
    online.proxy->XsetProxyOnlineStatus (true);
    auto* on = surface.make (*online.device);
    auto* off = surface.make (*offline.device);
    auto* none = surface.make (*bare.device);
    // A model that is no physical device.
    modeltest::Element<XNamedComponent> other ("COMPONENT");
    auto* stray = surface.make (&other, 410000);
    ASSERT_TRUE (on != nullptr && off != nullptr && none != nullptr && stray != nullptr);

    struct Case { const char* name; XNVDeviceGUIComponent* box; bool removal; };
    // Item 14 is the only item ever offered, always enabled, and only for a box whose model is not
    // an online physical device.
    const Case cases[] = { { "online", on, false }, { "offline", off, true }, { "no proxy", none, true }, { "not a device", stray, true } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        juce::PopupMenu menu;
        c.box->XpreparePopup (&menu);
        juce::PopupMenu::MenuItemIterator it (menu);
        juce::Array<int> ids;
        juce::StringArray texts;
        while (it.next())
            if (! it.getItem().isSeparator)
            {
                ids.add (it.getItem().itemID);
                texts.add (it.getItem().text);
                EXPECT_TRUE (it.getItem().isEnabled);
            }
        EXPECT_EQ (ids, c.removal ? juce::Array<int> (14) : juce::Array<int>());
        if (c.removal)
        {
            EXPECT_EQ (texts[0], "Remove Device From Designer");
        }
    }

    // Item 14: every box listener, last registered first; one that leaves during the call.
    struct Recorder : XNVDeviceGUIComponentListener
    {
        // Logs its name on each remove request. If leaving is set, it unregisters itself from that
        // box during the call.
        Recorder (juce::StringArray& lines, juce::String recorderName, XNVDeviceGUIComponent* leaving = nullptr)
            : log (lines), name (std::move (recorderName)), leaveFrom (leaving) {}
        void XdeviceRemoveRequestHandler (XNVDeviceGUIComponent*) override
        {
            log.add (name);
            if (leaveFrom != nullptr)
                leaveFrom->XremoveDeviceGUIComponentListener (this);
        }
        void XdeviceOpenRequestHandler (XPhysicalDevice*, int, int) override {}
        juce::StringArray& log;
        juce::String name;
        XNVDeviceGUIComponent* leaveFrom;
    };
    juce::StringArray order;
    // Only b leaves during the first call.
    Recorder a (order, "a"), b (order, "b", off), c (order, "c");
    off->XaddDeviceGUIComponentListener (&a);
    off->XaddDeviceGUIComponentListener (&b);
    off->XaddDeviceGUIComponentListener (&c);
    // c is added twice but told once, so a repeated add counts as one.
    off->XaddDeviceGUIComponentListener (&c);
    off->XperformPopupAction (14);
    // The walk runs from the last registered listener to the first, so the Surface, registered in
    // make, is told last.
    EXPECT_EQ (order.joinIntoString (","), "c,b,a");
    EXPECT_EQ (surface.removeRequests, juce::Array<XNVDeviceGUIComponent*> (off));
    off->XperformPopupAction (14);
    // On the second request b is gone, so only c and a are logged.
    EXPECT_EQ (order.joinIntoString (","), "c,b,a,c,a");
    // a and c are stack objects, so they are unregistered before they go out of scope.
    off->XremoveDeviceGUIComponentListener (&a);
    off->XremoveDeviceGUIComponentListener (&c);
}

// A listener that deletes the box on a remove request ends the walk: the box's listener list is
// not read again and nobody else is told about a box that no longer exists.
TEST_F (NVDeviceBoxTest, ABoxDeletedByARemoveRequestListenerEndsTheWalk)
{
    // The device is offline, so item 14 is handled as a remove request.
    Device offline;
    auto* box = surface.make (*offline.device);
    ASSERT_NE (box, nullptr);
    struct Deleter : XNVDeviceGUIComponentListener
    {
        void XdeviceRemoveRequestHandler (XNVDeviceGUIComponent* gone) override
        {
            calls.add ("remove");
            if (surface == nullptr)
                return;
            for (auto it = surface->boxes.begin(); it != surface->boxes.end(); ++it)
                if (it->get() == gone)
                {
                    surface->boxes.erase (it);
                    break;
                }
        }
        void XdeviceOpenRequestHandler (XPhysicalDevice*, int, int) override {}
        Surface* surface = nullptr;
        juce::StringArray calls;
    } deleter, earlier;
    deleter.surface = &surface;
    // The Surface is taken out, leaving earlier and then deleter. deleter was added last, so it is
    // told first and deletes the box before earlier's turn.
    box->XremoveDeviceGUIComponentListener (&surface);
    box->XaddDeviceGUIComponentListener (&earlier);
    box->XaddDeviceGUIComponentListener (&deleter);
    box->XperformPopupAction (14);
    EXPECT_EQ (deleter.calls, juce::StringArray ("remove"));
    EXPECT_TRUE (earlier.calls.isEmpty());
    // Erasing from boxes destroyed the box, and the walk ended without telling earlier.
    EXPECT_TRUE (surface.boxes.empty());
}

TEST_F (NVDeviceBoxTest, DoubleClickLogsTheUnhandledSetupActionAndTellsTheEditListeners)
{
    Device d;
    auto* box = surface.make (*d.device);
    ASSERT_NE (box, nullptr);
    LogCapture log;
    // Two clicks on the plain box, which has no setup opener of its own.
    const juce::MouseEvent click (juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                                  box, box, juce::Time::getCurrentTime(), {}, juce::Time::getCurrentTime(), 2, false);
    box->mouseDoubleClick (click);
    // The double click goes through the setup action, item 3, which the plain box does not handle,
    // so it is logged as invalid.
    EXPECT_TRUE (log.lines().joinIntoString ("\n").contains ("Invalid Popup menu action ID=3")) << log.lines().joinIntoString ("\n");
    // The edit listener is told of the double click once.
    EXPECT_EQ (surface.edits.calls, juce::StringArray ("double"));
    // Item 0 is no choice; an unknown one is logged.
    box->XperformPopupAction (0);
    box->XperformPopupAction (77);
    EXPECT_TRUE (log.lines().joinIntoString ("\n").contains ("ID=77"));
    EXPECT_FALSE (log.lines().joinIntoString ("\n").contains ("ID=0"));
}

TEST_F (NVDeviceBoxTest, ScreenshotsOfOnlineAndOfflineBoxes)
{
    if (std::getenv ("DISPLAY") == nullptr)
        GTEST_SKIP() << "needs an X display (the test runner provides one)";
    Device online, offline, bare (false);
    online.proxy->XsetProxyOnlineStatus (true);
    offline.device->name = "Stage Right";
    auto* on = surface.make (*online.device, 300, 200);
    auto* off = surface.make (*offline.device, 300, 200);
    auto* none = surface.make (*bare.device, 300, 200);
    ASSERT_TRUE (on != nullptr && off != nullptr && none != nullptr);
    // The offline box is set to show "No Data".
    off->XdeviceReadyStatusChangedHandler (off->model, VELMAR_DEVICE_NO_DESIGN);
    // By the table above, 0x1004 shows the mute icon and the sampling-rate label.
    offline.proxy->XsetDeviceIDStatusFlag (0x1004);
    online.proxy->XupdateDeviceIDLocalProgress (true, false, "Reading", 0.4);
    // Both reports are asynchronous; the snapshot waits until the offline box has its flags and
    // the online box shows its bar.
    ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return off->statusFlagCopy == 0x1004u && shown (on->progressBar.get(), *on); }, 5000));

    juce::DocumentWindow window ("Network view", juce::Colours::darkgrey, 0);
    juce::Component content;
    content.setSize (640, 440);
    for (auto* box : { on, off, none })
        content.addAndMakeVisible (box);
    // The boxes are placed by setting their fields, and XrefreshGUIObject applies those fields to
    // their bounds.
    on->x = 10;   on->y = 10;
    off->x = 320; off->y = 10;
    none->x = 10; none->y = 220;
    for (auto* box : { on, off, none })
        box->XrefreshGUIObject();
    window.setContentNonOwned (&content, true);
    window.setVisible (true);
    // Delivering posted messages lets pending layout and painting finish before the snapshot.
    XdeliverPostedMessages();

    const auto image = content.createComponentSnapshot (content.getLocalBounds());
    EXPECT_TRUE (testpictures::writeArtefact (image, "networkview", "device-boxes.png"));
    // The badges: green online, red offline.
    EXPECT_EQ (image.getPixelAt (10 + 8, 10 + 4), juce::Colours::green);
    EXPECT_EQ (image.getPixelAt (320 + 8, 10 + 4), juce::Colours::red);
    EXPECT_EQ (image.getPixelAt (10 + 8, 220 + 4), juce::Colours::red);
    // The body in the box colour below the name bar and the picture.
    EXPECT_EQ (image.getPixelAt (10 + 5, 10 + 190), XGUIConstant::C_networkViewDeviceColour);
    // Not flat.
    EXPECT_GT (testpictures::countWhere (image, { 10, 10, 300, 200 }, [] (juce::Colour c) { return c == juce::Colours::white; }), 50);
    // The content and window are locals, so the boxes are detached from them first. surface.boxes
    // stays their only owner until TearDown.
    window.clearContentComponent();
    for (auto* box : { on, off, none })
        content.removeChildComponent (box);
}

} // namespace nvdeviceboxtest
