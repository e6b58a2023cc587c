#include "gui/controls/ControlWidgetTestSupport.h"
#include "live/OrvaneSimulatorUpdates.h"
#include "gui/controls/XGUIControlDialComponent.h"
#include "gui/controls/XGUIControlMeterComponent.h"
#include "controls/XControlDialComponent.h"
#include "controls/XControlMeterComponent.h"
#include "controls/XControlLedComponent.h"
#include "protocols/orvane/XOrvaneService.h"
#include "support/XOrvaneDeviceSimulator.h"

namespace controlendtoendtest
{

using namespace widgettest;
using livetest::openUpdateConnection;
using livetest::valuesSentTo;

namespace
{
    using Sim = XOrvaneDeviceSimulator;
    constexpr VelmarObjectID C_textBoxModelID = 116004;

    // A shown control page whose dial and meter are bound to parameters of a simulated
    // newer-family device in the test's network namespace: the operator's drag travels to the
    // device as a Set, the device's Update comes back to the meter.
    class ControlEndToEndTest : public WidgetTest
    {
    protected:
        void SetUp() override
        {
            WidgetTest::SetUp();
            proxyClock.setGated (false);
            simulator = std::make_unique<Sim> (Sim::Config());
            ASSERT_TRUE (simulator->start());
            directory.add (*simulator->makeIdentity(), true);
            livetest::startOrvaneClientOnFreePorts();
            manager().XstartService();
        }

        void TearDown() override
        {
            display.reset();
            pageObject.reset();
            WidgetTest::TearDown();
            XOrvaneService::C_Singleton.XstopClient();
            simulator.reset();
        }

        // Binds a control to a parameter of the simulated device's test module.
        static juce::String bindToDevice (XControlBaseComponent& control, juce::uint8 param, juce::uint64 device,
                                          juce::uint16 module = 3)
        {
            auto address = controltest::ownParameter (param, device, module);
            address->dspType = VELMAR_DSP_TYPE_ORVANE;
            address->processType = ORVANE_PROCESS_DSP;
            address->XregenerateProxyKey();
            address->XupdateVelmarControlString();
            const auto target = address->controlString;
            control.XaddDSPParameter (address.release());
            EXPECT_TRUE (control.xremapAllDSPProxy());
            return target;
        }

        std::unique_ptr<Sim> simulator;
    };

    int differingPixels (const juce::Image& a, const juce::Image& b, juce::Rectangle<int> area)
    {
        int n = 0;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                    ++n;
        return n;
    }
}

TEST_F (ControlEndToEndTest, ADialDragSetsTheDeviceAndItsUpdateLightsTheMeter)
{
    // A page with a widget of each common kind, every one bound to the simulated device.
    auto* dial = addControl<XControlDialComponent> (C_dialModelID, 20, 20, 240, 60);
    auto* meter = addControl<XControlMeterComponent> (C_meterModelID, 320, 20, 50, 200);
    auto* button = addControl (C_buttonModelID, 20, 110, 100, 40);
    auto* led = addControl (C_ledModelID, 400, 20, 40, 40);
    auto* text = addControl (C_textBoxModelID, 20, 180, 200, 30);
    ASSERT_NE (dial, nullptr);
    ASSERT_NE (meter, nullptr);
    ASSERT_NE (button, nullptr);
    ASSERT_NE (led, nullptr);
    ASSERT_NE (text, nullptr);
    dial->dialType = 3;   // horizontal slider
    meter->meterType = 1;
    meter->minValue = 0;
    meter->maxValue = 100;
    dynamic_cast<XControlLedComponent&> (*led).threshold = 50;
    const auto dialTarget = bindToDevice (*dial, 1, simulator->deviceID());      // Level 0..100, step 5
    const auto meterTarget = bindToDevice (*meter, 1, simulator->deviceID(), 4); // Level 0..100 of another module
    const auto buttonTarget = bindToDevice (*button, 2, simulator->deviceID());  // Mode 0..3
    bindToDevice (*led, 1, simulator->deviceID(), 4);
    const auto textTarget = bindToDevice (*text, 5, simulator->deviceID());      // Text
    makeDisplay();
    showDisplay();
    auto* slider = widgetOf<XGUIControlDialComponent> (*dial);
    ASSERT_NE (slider, nullptr);
    ASSERT_NE (widgetOf<XGUIControlMeterComponent> (*meter), nullptr);
    ASSERT_NE (slider->mainHandle, nullptr);

    // The device's first Update brings the controls online, at the bottom of their ranges.
    ASSERT_TRUE (openUpdateConnection (*simulator));
    // Updates as they arrive on the update connection, subscribed or not: what the runtime
    // makes of them is under test here.
    ASSERT_TRUE (simulator->pushUnsolicited ({ { dialTarget, "0" }, { meterTarget, "0" }, { buttonTarget, "0" } }));
    ASSERT_TRUE (simulator->pushUnsolicited ({ { textTarget, "start" } }, true));
    ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return dial->onlineState && meter->onlineState && button->onlineState
                                                     && led->onlineState; }, 10000));
    ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return text->displayString == "start"; }, 10000)) << text->displayString;
    XdeliverPostedMessages();
    EXPECT_EQ (dial->displayRawValue, 0);
    const auto before = snapshot (*display);

    // The operator drags the slider's cap half way along its rail.
    auto& handle = *slider->mainHandle;
    const juce::Point<float> down (5.0f, 5.0f);
    const auto to = down + juce::Point<float> ((float) (slider->railWidth - slider->handleWidth) * 0.5f, 0.0f);
    handle.mouseDown (mouse (handle, down, left(), down));
    handle.mouseDrag (mouse (handle, to, left(), down));
    handle.mouseUp (mouse (handle, to, left(), down));
    const auto sent = dial->displayRawValue;
    EXPECT_GE (sent, 45);
    EXPECT_LE (sent, 55);
    ASSERT_TRUE (simulator->waitFor ([&] (const Sim&) { return ! valuesSentTo (*simulator, dialTarget).empty(); }, 10000));
    EXPECT_EQ (valuesSentTo (*simulator, dialTarget), std::vector<std::string> { std::to_string (sent) });
    // (The device records a command before it applies it.)
    EXPECT_TRUE (XwaitUntil ([&] { return simulator->getValue (dialTarget) == juce::String (sent); }, 10000))
        << simulator->getValue (dialTarget);

    // The device reports a level on the meter's parameter and a new text.
    ASSERT_TRUE (simulator->pushUnsolicited ({ { meterTarget, "80" } }));
    ASSERT_TRUE (simulator->pushUnsolicited ({ { textTarget, "hello" } }, true));
    ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return meter->displayRawValue == 80; }, 10000));
    ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return text->displayString == "hello"; }, 10000)) << text->displayString;
    XdeliverPostedMessages();
    const auto after = snapshot (*display);
    ASSERT_TRUE (testpictures::writeArtefact (before, "control-widgets", "end-to-end-before.png"));
    ASSERT_TRUE (testpictures::writeArtefact (after, "control-widgets", "end-to-end-after.png"));

    // The meter lit most of its segments; the slider's cap moved off the rail's start.
    const juce::Rectangle<int> meterArea (320, 20, 50, 200), sliderArea (20, 20, 240, 60), ledArea (400, 20, 40, 40),
                               textArea (20, 180, 200, 30), buttonArea (20, 110, 100, 40);
    EXPECT_GT (differingPixels (before, after, meterArea), 50 * 200 / 4);
    EXPECT_GT (differingPixels (before, after, sliderArea), 100);
    EXPECT_GT (differingPixels (before, after, ledArea), 0);
    EXPECT_GT (differingPixels (before, after, textArea), 0);
    EXPECT_EQ (differingPixels (before, after, buttonArea), 0);
    EXPECT_TRUE (valuesSentTo (*simulator, buttonTarget).empty());
    EXPECT_EQ (differingPixels (before, after, { 400, 300, 300, 200 }), 0);
}

TEST_F (ControlEndToEndTest, AMeterShownBeforeItsDeviceWasOnlineIsSubscribedOnceItComesOnline)
{
    // A meter bound to a level of module type 1, which the device reports to subscribers.
    auto* meter = addControl<XControlMeterComponent> (C_meterModelID, 320, 20, 50, 200);
    ASSERT_NE (meter, nullptr);
    meter->meterType = 1;
    meter->minValue = 0;
    meter->maxValue = 100;
    auto address = controltest::ownParameter (1, simulator->deviceID(), 4);
    address->dspType = VELMAR_DSP_TYPE_ORVANE;
    address->processType = ORVANE_PROCESS_DSP;
    address->description.moduleType = 1;
    address->XregenerateProxyKey();
    address->XupdateVelmarControlString();
    const auto level = address->controlString;
    XDSPVelmarParameterID read;
    read.XcopyFromIDObject (address.get());
    read.XregenerateProxyKey();
    meter->XaddDSPParameter (address.release());
    ASSERT_TRUE (meter->xremapAllDSPProxy());
    ASSERT_TRUE (meter->XisPeriodicBroadcast());

    // The page is shown while the meter has no value yet: nothing is subscribed.
    makeDisplay();
    showDisplay();
    display->XcheckControlDisplayOrvaneSubscriptionState (true, true);
    EXPECT_FALSE (meter->onlineState);
    EXPECT_FALSE (meter->subscribedState);
    EXPECT_TRUE (simulator->subscriptions().empty());

    // The device's values are read as it comes online: the meter comes online on the shown page
    // and its level is subscribed, so that the device's next report reaches it.
    juce::String first ("10");
    manager().XupdateDSPProxyValueFromNetwork (&read, first);
    ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return meter->onlineState && meter->displayRawValue == 10; }, 10000));
    EXPECT_TRUE (meter->subscribedState);
    ASSERT_TRUE (simulator->waitFor ([&] (const Sim& s) { return s.subscriptions() == std::vector<juce::String> { level }; }, 10000));
    ASSERT_TRUE (simulator->pushUpdate ({ { level, "80" } }));
    EXPECT_TRUE (XpumpMessageLoopUntil ([&] { return meter->displayRawValue == 80; }, 10000));

    // Leaving the page lets the subscription go.
    display->XcheckControlDisplayOrvaneSubscriptionState (false, true);
    EXPECT_TRUE (simulator->waitFor ([] (const Sim& s) { return s.subscriptions().empty(); }, 10000));
}

} // namespace controlendtoendtest
