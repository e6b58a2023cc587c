/*
 * Tests the dialog that shows a control's native control strings. The fixture installs the
 * application's dialog openers and enables the system setting that makes widgets offer the popup
 * item. openFor opens the dialog through that item, while expectedRead and expectedWrite build
 * reference strings from the Orvane service for the control's first DSP parameter. The tests check
 * which groups appear, their layout, the field texts, and that the popup item follows the setting.
 */
#include "gui/controls/ControlWidgetTestSupport.h"
#include "dialogs/DesignerDialogTestSupport.h"
#include "dialogs/XConsoleNativeControlStringDialog.h"
#include "dialogs/XConsoleNativeControlStringScreen.h"
#include "dialogs/XApplicationDialogOpeners.h"
#include "support/XTestDialogOpeners.h"
#include "foundation/XSystemSetting.h"
#include "protocols/orvane/XOrvaneService.h"

namespace nativecontrolstringdialogtest
{

using namespace widgettest;

namespace
{
    using Dialog = XConsoleNativeControlStringDialog;

    class NativeControlString : public WidgetTest
    {
    protected:
        void SetUp() override
        {
            WidgetTest::SetUp();
            openers = std::make_unique<XInstalledDialogOpeners<XApplicationDialogOpeners>>();
            // This setting lives in a global singleton, so TearDown sets it back to false for
            // later tests.
            XSystemSetting::C_Singleton.nativeControlStringEnabled = true;
        }

        void TearDown() override
        {
            // Modal dialogs are closed before the dialog singleton and the openers it was opened
            // through are deleted.
            designerdialogs::closeAll();
            Dialog::XdeleteInstance();
            openers.reset();
            XSystemSetting::C_Singleton.nativeControlStringEnabled = false;
            WidgetTest::TearDown();
        }

        // The application's dialog openers.
        std::unique_ptr<XInstalledDialogOpeners<XApplicationDialogOpeners>> openers;

        static XConsoleNativeControlStringScreen& screen() { return *Dialog::C_nativeScreen; }

        // Opens the dialog through the widget's popup item, as the designer does.
        void openFor (XControlBaseComponent& control)
        {
            auto* widget = widgetOf (control);
            ASSERT_NE (widget, nullptr);
            juce::PopupMenu menu;
            widget->XpreparePopup (&menu);
            bool offered = false;
            for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
                offered = offered || (it.getItem().itemID == XGUIControlComponent::C_popupNativeControlString
                                      && it.getItem().text == XLabelText::get (659));
            ASSERT_TRUE (offered);
            // Performing the action must leave exactly one modal dialog open.
            widget->XperformPopupAction (XGUIControlComponent::C_popupNativeControlString);
            ASSERT_EQ (designerdialogs::numModal(), 1);
        }

        static juce::String expectedWrite (XControlBaseComponent& control)
        {
            // The control's first parameter ID is taken as a DSP parameter. Tests call this only
            // for controls with an attached proxy.
            auto* parameter = dynamic_cast<XDSPVelmarParameterID*> (control.parameterIds.getFirst());
            juce::String target (parameter->controlString), text;
            // The value is truncated to int; the writable control's 37 goes in as 37.
            XOrvaneService::C_Singleton.XobtainDSPWriteCommandString (nullptr, target, (int) control.dspValue, text);
            return text;
        }

        static juce::String expectedRead (XControlBaseComponent& control)
        {
            auto* parameter = dynamic_cast<XDSPVelmarParameterID*> (control.parameterIds.getFirst());
            juce::String target (parameter->controlString), text;
            XOrvaneService::C_Singleton.XobtainDSPReadCommandString (nullptr, target, text);
            return text;
        }
    };
}

TEST_F (NativeControlString, GroupsFollowWhetherTheValueIsBroadcastAndStringsComeFromTheProxy)
{
    auto* writable = addControl (C_dialModelID, 10, 10);
    auto* broadcast = addControl (C_dialModelID, 200, 10);
    auto* unbound = addControl (C_dialModelID, 400, 10);
    makeDisplay();
    bind (*writable, 1);
    bind (*broadcast, 1);
    // A periodically broadcast value gets no write group.
    broadcast->periodicBroadcast = true;
    writable->dspValue = 37;

    struct Case
    {
        const char* name;
        XControlBaseComponent* control;
        bool write;
        int writeTop, readTop, height;
    };
    // Each group is 90 high. With the write group, it sits at 90 and the read group at 180, for a
    // height of 270. Without it, the read group moves up to 90 and the height is 180.
    const Case cases[] = {
        { "writable", writable, true, 90, 180, 270 },
        { "broadcast", broadcast, false, 0, 90, 180 },
        { "without proxy", unbound, true, 90, 180, 270 },
    };
    for (const auto& c : cases)
    {
        openFor (*c.control);
        auto& s = screen();
        EXPECT_EQ (s.control, c.control) << c.name;
        EXPECT_EQ (s.showWrite, c.write) << c.name;
        // A hidden write field is not even a child of the screen.
        EXPECT_EQ (s.writeField.getParentComponent() == &s, c.write) << c.name;
        EXPECT_EQ (s.writeField.isVisible(), c.write) << c.name;
        EXPECT_EQ (s.readField.getParentComponent(), &s) << c.name;
        EXPECT_EQ (s.readGroupTop, c.readTop) << c.name;
        EXPECT_EQ (s.getHeight(), c.height) << c.name;
        // The read field sits 20 below its group top, at x 75, with width equal to the screen
        // width less 145 and height 40. In the writable case it sits at y 200.
        EXPECT_EQ (s.readField.getBounds(), juce::Rectangle<int> (75, c.readTop + 20, s.getWidth() - 145, 40)) << c.name;
        if (c.write)
        {
            EXPECT_EQ (s.writeGroupTop, c.writeTop) << c.name;
            EXPECT_EQ (s.writeField.getBounds(), juce::Rectangle<int> (75, c.writeTop + 20, s.getWidth() - 145, 40)) << c.name;
        }
        // The unbound control has no proxy, so both fields are expected to stay empty.
        const bool proxied = ! c.control->XgetAttachedProxies().isEmpty();
        EXPECT_EQ (s.readField.getText(), proxied ? expectedRead (*c.control) : juce::String()) << c.name;
        if (c.write)
        {
            EXPECT_EQ (s.writeField.getText(), proxied ? expectedWrite (*c.control) : juce::String()) << c.name;
        }
        if (proxied)
        {
            EXPECT_TRUE (s.readField.getText().isNotEmpty()) << c.name;
        }
        for (auto* field : { &s.writeField, &s.readField })
        {
            // Both fields are disabled multi-line editors, so they display the strings without
            // accepting edits.
            EXPECT_FALSE (field->isEnabled()) << c.name;
            EXPECT_TRUE (field->isMultiLine()) << c.name;
        }
        EXPECT_EQ (designerdialogs::windowOf (*Dialog::XgetInstance())->getName(), XLabelText::get (660));
        // Closing after each case means the next openFor again finds exactly one modal dialog.
        designerdialogs::closeAll();
    }
    EXPECT_TRUE (XModalDialog::C_callbackListener.isEmpty());
}

TEST_F (NativeControlString, ThePopupOffersTheStringsOnlyWhenEnabled)
{
    auto* control = addControl (C_dialModelID);
    makeDisplay();
    auto* widget = widgetOf (*control);
    for (bool enabled : { false, true })
    {
        XSystemSetting::C_Singleton.nativeControlStringEnabled = enabled;
        for (auto mode : { VELMAR_GUI_CONTROL_MODE, VELMAR_GUI_EDIT_MODE })
        {
            // Switching mode rebuilds which items the popup offers. Edit mode adds four other
            // items and control mode none.
            widget->XsetGUIOperatingMode (mode, true);
            juce::PopupMenu menu;
            widget->XpreparePopup (&menu);
            juce::StringArray texts;
            for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
                if (! it.getItem().isSeparator)
                    texts.add (it.getItem().text);
            EXPECT_EQ (texts.contains ("Display Native Control String ..."), enabled) << enabled << " " << (int) mode;
            // The expected count is 4 for edit mode plus 1 when enabled. For example, edit mode
            // with the setting on gives 5 and control mode with it off gives 0.
            EXPECT_EQ (texts.size(), (mode == VELMAR_GUI_EDIT_MODE ? 4 : 0) + (enabled ? 1 : 0)) << (int) mode;
        }
    }
}

} // namespace nativecontrolstringdialogtest
