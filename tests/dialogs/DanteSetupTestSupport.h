#pragma once
#include "devices/DanteDeviceTestSupport.h"
#include "support/ScriptedUserPrompt.h"
#include "support/TestEnvironment.h"
#include "dialogs/XDanteDeviceSetupDialog.h"
#include "dialogs/XDanteDeviceSetupGeneralScreen.h"
#include "dialogs/XDanteDeviceSetupNetworkScreen.h"
#include "dialogs/XDanteDeviceSetupConfigScreen.h"
#include "dialogs/XDanteDeviceSetupChannelScreen.h"
#include "gui/look/XGUIConstant.h"
#include "gui/look/XLookAndFeel.h"
#include "localisation/XTextTables.h"
#include "foundation/XUtility.h"
#include "foundation/XSystemSetting.h"

// A Dante node with a connection-detail device made for it, the GUI constants and the look
// and feel set, and a scripted prompt; the Dante setup dialog is closed and deleted after
// each test.
namespace dantesetuptest
{
    using Node = XDanteNodeFixture;
    using Dialog = XDanteDeviceSetupDialog;

    // A click as the button's listener gets it, at once (a toggle changes its state first).
    template <typename Screen>
    void press (Screen& screen, juce::Button& button)
    {
        if (button.getClickingTogglesState())
            button.setToggleState (! button.getToggleState(), juce::dontSendNotification);
        screen.buttonClicked (&button);
    }

    class DanteSetupTest : public dantetest::DanteTest
    {
    protected:
        void SetUp() override
        {
            dantetest::DanteTest::SetUp();
            XGUIConstant::XinitializeConstant();
            XLookAndFeel::XinstallApplicationLookAndFeel();
            node = std::make_unique<Node> (0x1D00, "Stage-Box");
            node->setInterfaces (2);
            node->setInterfaceNetwork (0, { 192, 168, 1, 20 }, { 255, 255, 255, 0 }, { 192, 168, 1, 1 }, false);
            node->setInterfaceNetwork (1, { 10, 0, 0, 20 }, { 255, 0, 0, 0 }, { 10, 0, 0, 1 }, false);
        }

        void TearDown() override
        {
            if (Dialog::C_Singleton != nullptr)
                if (auto* window = Dialog::C_Singleton->findParentComponentOfClass<juce::DialogWindow>())
                {
                    window->exitModalState (0);
                    XpumpMessageLoopUntil ([] { return Dialog::C_Singleton->getParentComponent() == nullptr; }, 5000);
                }
            Dialog::XdeleteInstance();
            XSystemSetting::C_Singleton.lookAndFeel.reset();
            detail = nullptr;
            node = nullptr;
            XGUIConstant::XreleaseConstant();
            dantetest::DanteTest::TearDown();
        }

        // The detail device for the node's physical device (or for none).
        XDanteConnectionDetailDevice& makeDetail (bool withPhysical = true)
        {
            detail = dantetest::make<XDanteConnectionDetailDevice> (dantetest::C_detailID, withPhysical ? &node->device() : nullptr);
            return *detail;
        }

        std::unique_ptr<Node> node;
        std::unique_ptr<XDanteConnectionDetailDevice> detail;
        XScriptedUserPrompt prompt;
    };
}
