/*
 * Tests for the setup dialog of devices that carry Dante. The dialog is a singleton with eight
 * tabs: four device screens followed by four Dante screens, each shown inside its own scroll
 * window. When the dialog is opened for a physical device, it creates a Dante detail device. Only
 * the screen of the current tab is attached: a device screen gets the physical device and a Dante
 * screen gets the detail device. The tests check that Done, switching to a second device and
 * destroying the physical device each detach every screen and destroy the detail device.
 */
#include <gtest/gtest.h>
#include "support/TestEnvironment.h"
#include "support/FoundationTestSupport.h"
#include "support/XDanteNodeFixture.h"
#include "support/XTestPictures.h"
#include "dialogs/XDeviceWithDanteSetupDialog.h"
#include "dialogs/XDeviceSetupScreen.h"
#include "dialogs/XDanteDeviceSetupScreen.h"
#include "devices/XDanteConnectionDetailDevice.h"
#include "gui/look/XGUIConstant.h"
#include "gui/look/XLookAndFeel.h"

namespace xdevicewithdantesetupdialogtest
{

namespace
{
    using Dialog = XDeviceWithDanteSetupDialog;

    juce::DialogWindow* windowOf (Dialog* dialog) { return dialog->findParentComponentOfClass<juce::DialogWindow>(); }

    // Treats the dialog losing its parent as the window having closed, and waits for that for up
    // to 5 s.
    bool waitForWindowGone (Dialog* dialog)
    {
        return XpumpMessageLoopUntil ([dialog] { return dialog->getParentComponent() == nullptr; }, 5000);
    }

    // The tabs whose screen shows something: device screens the physical device, Dante screens
    // the dialog's detail device.
    std::vector<int> attachedTabs()
    {
        // A tab is listed once for each kind of screen at that index that has a device, so an
        // index could appear twice.
        std::vector<int> tabs;
        for (int i = 0; i < Dialog::C_numScreens; ++i)
        {
            // Either getter may give null for an index, which is how device tabs and Dante tabs
            // are told apart.
            if (auto* screen = Dialog::XgetScreen (i); screen != nullptr && screen->XgetPhysicalDevice() != nullptr)
                tabs.push_back (i);
            if (auto* screen = Dialog::XgetDanteScreen (i); screen != nullptr && screen->XgetShownDevice() != nullptr)
                tabs.push_back (i);
        }
        return tabs;
    }

    // Tells when a component is destroyed.
    struct DestroyedWatch : XComponentDestroyedListener
    {
        // Records the destruction so a test can check it after the object is gone.
        void XcomponentDestroyedHandler (XBaseObject*) override { destroyed = true; }
        bool destroyed = false;
    };

    struct WithDanteDialogTest : ::testing::Test
    {
        // Resets foundation state before each test, because the dialog singleton and its devices
        // live across tests.
        void SetUp() override
        {
            XresetFoundationState();
            XGUIConstant::XinitializeConstant();
        }
        void TearDown() override
        {
            // Closes any open window and waits for it to go before deleting the instance, so the
            // dialog is never deleted while its window still holds it.
            if (Dialog::C_Singleton != nullptr)
                if (auto* window = windowOf (Dialog::C_Singleton))
                {
                    window->exitModalState (0);
                    waitForWindowGone (Dialog::C_Singleton);
                }
            Dialog::XdeleteInstance();
            XGUIConstant::XreleaseConstant();
        }

        void open (XPhysicalDevice* device)
        {
            Dialog::XopenDialog (device);
            // Opening is asynchronous, so the test waits until the dialog has been placed in a
            // DialogWindow.
            ASSERT_TRUE (XpumpMessageLoopUntil ([] { return windowOf (Dialog::C_Singleton) != nullptr; }, 5000));
        }
    };
}

TEST_F (WithDanteDialogTest, IsBuiltOnceWithTheDeviceTabsThenTheDanteTabs)
{
    auto* dialog = Dialog::XgetInstance();
    // Calling the getter again must return the same object, without building a second one.
    ASSERT_EQ (dialog, Dialog::XgetInstance());
    EXPECT_EQ (dialog->getBounds(), juce::Rectangle<int> (0, 0, 600, 460));
    EXPECT_EQ (dialog->getTabNames(), juce::StringArray ({ "General", "Network", "Device Option Configuration", "Resource Usage",
                                                           "Dante", "Dante Network Setup", "Dante Config", "Dante Channel Setup" }));
    for (int i = 0; i < Dialog::C_numScreens; ++i)
    {
        SCOPED_TRACE (i);
        auto* scroll = dynamic_cast<XScrollWindow*> (dialog->getTabContentComponent (i));
        ASSERT_NE (scroll, nullptr);
        // Tabs 0 to 3 view a device screen and tabs 4 to 7 view a Dante screen.
        EXPECT_EQ ((juce::Component*) scroll->getViewedComponent(),
                   i < 4 ? (juce::Component*) Dialog::XgetScreen (i) : (juce::Component*) Dialog::XgetDanteScreen (i));
    }
    EXPECT_EQ (dialog->doneButton.getBounds(), juce::Rectangle<int> (263, 416, 70, 30));
    EXPECT_EQ (dialog->XgetDanteDetailDevice(), nullptr);
    Dialog::XdeleteInstance();
    // Deleting the instance also clears the static screen and scroll pointers.
    EXPECT_EQ (Dialog::C_danteChannelScreen, nullptr);
    EXPECT_EQ (Dialog::C_danteGeneralScroll, nullptr);
}

TEST_F (WithDanteDialogTest, EveryTabAttachesOnlyItsScreenWithItsDeviceAndDoneDeletesTheDetailDevice)
{
    // The fixture supplies a physical device that has Dante.
    XDanteNodeFixture a (0x1D01, "Box-A");
    auto* dialog = Dialog::XgetInstance();
    dialog->setCurrentTabIndex (0);
    open (&a.device());
    auto* detail = dialog->XgetDanteDetailDevice();
    ASSERT_NE (detail, nullptr);
    EXPECT_EQ (attachedTabs(), std::vector<int> { 0 });

    // Mixes device tabs and Dante tabs and returns to 6, so a tab attached earlier must be
    // attached again after other tabs have been shown.
    for (int tab : { 1, 4, 5, 6, 7, 2, 3, 6 })
    {
        SCOPED_TRACE (tab);
        dialog->setCurrentTabIndex (tab);
        EXPECT_EQ (dialog->XgetScreenIndex(), tab);
        EXPECT_EQ (attachedTabs(), std::vector<int> { tab });
        if (tab >= 4)
            EXPECT_EQ (Dialog::XgetDanteScreen (tab)->XgetShownDevice(), detail);
        else
            EXPECT_EQ (Dialog::XgetScreen (tab)->XgetPhysicalDevice(), &a.device());
    }

    DestroyedWatch watch;
    detail->XaddComponentDestroyedListener (&watch);
    // Done must close the window, destroy the detail device, clear both devices and reset the
    // screen index to -1.
    dialog->doneButton.triggerClick();
    ASSERT_TRUE (waitForWindowGone (dialog));
    EXPECT_TRUE (watch.destroyed);
    EXPECT_EQ (dialog->XgetDanteDetailDevice(), nullptr);
    EXPECT_EQ (dialog->XgetPhysicalDevice(), nullptr);
    EXPECT_EQ (dialog->XgetScreenIndex(), -1);
    EXPECT_TRUE (attachedTabs().empty());
    // Without devices a tab change attaches nothing.
    dialog->setCurrentTabIndex (4);
    EXPECT_TRUE (attachedTabs().empty());
}

TEST_F (WithDanteDialogTest, OpeningForASecondDeviceReplacesTheDetailDevice)
{
    XDanteNodeFixture a (0x1D01, "Box-A"), b (0x1D02, "Box-B");
    auto* dialog = Dialog::XgetInstance();
    dialog->setCurrentTabIndex (5);
    open (&a.device());
    auto* first = dialog->XgetDanteDetailDevice();
    ASSERT_NE (first, nullptr);
    DestroyedWatch watch;
    first->XaddComponentDestroyedListener (&watch);

    // Switching devices without Done must destroy A's detail device and attach a new one to the
    // current Dante tab.
    dialog->XsetPhysicalDevice (&b.device());   // what the next opener does, with no "Done" for A
    EXPECT_TRUE (watch.destroyed);
    ASSERT_NE (dialog->XgetDanteDetailDevice(), nullptr);
    EXPECT_EQ (Dialog::XgetDanteScreen (5)->XgetShownDevice(), dialog->XgetDanteDetailDevice());
    EXPECT_EQ (attachedTabs(), std::vector<int> { 5 });
    dialog->setCurrentTabIndex (1);
    // Device tabs follow the new physical device too.
    EXPECT_EQ (Dialog::XgetScreen (1)->XgetPhysicalDevice(), &b.device());
}

TEST_F (WithDanteDialogTest, APhysicalDeviceDestroyedWhileShownTakesTheDetailDeviceWithIt)
{
    auto a = std::make_unique<XDanteNodeFixture> (0x1D01, "Box-A");
    auto* dialog = Dialog::XgetInstance();
    dialog->setCurrentTabIndex (6);
    open (&a->device());
    ASSERT_EQ (attachedTabs(), std::vector<int> { 6 });
    // Destroying the fixture destroys its physical device while the dialog is still showing it.
    a.reset();
    EXPECT_TRUE (attachedTabs().empty());
    EXPECT_EQ (dialog->XgetPhysicalDevice(), nullptr);
    EXPECT_EQ (dialog->XgetDanteDetailDevice(), nullptr);
    EXPECT_EQ (dialog->XgetScreenIndex(), -1);
    // With both devices gone, a later tab change must not attach anything.
    dialog->setCurrentTabIndex (0);
    EXPECT_TRUE (attachedTabs().empty());
    // The dialog still closes normally after losing its devices.
    dialog->doneButton.triggerClick();
    EXPECT_TRUE (waitForWindowGone (dialog));
}

TEST_F (WithDanteDialogTest, ScreenshotOfTheDanteTabs)
{
    XDanteNodeFixture a (0x1D01, "Box-A");
    auto* dialog = Dialog::XgetInstance();
    // The application look and feel is set so that the snapshots show the real appearance.
    dialog->setLookAndFeel (&XLookAndFeel::XinstallApplicationLookAndFeel());
    dialog->setCurrentTabIndex (4);
    open (&a.device());
    for (int tab = 4; tab < Dialog::C_numScreens; ++tab)
    {
        dialog->setCurrentTabIndex (tab);
        auto picture = dialog->createComponentSnapshot (dialog->getLocalBounds());
        EXPECT_TRUE (testpictures::writeArtefact (picture, "dialogs", "device-with-dante-tab-" + juce::String (tab) + ".png"));
        // Row 459 is the last row of the 460-high dialog, and its left pixel is expected to be
        // plain grey.
        EXPECT_EQ (picture.getPixelAt (0, 459).getARGB(), juce::Colours::grey.getARGB());
    }
    dialog->doneButton.triggerClick();
    EXPECT_TRUE (waitForWindowGone (dialog));
    // Clears the dialog's look-and-feel pointer before the test ends.
    dialog->setLookAndFeel (nullptr);
}

} // namespace xdevicewithdantesetupdialogtest
