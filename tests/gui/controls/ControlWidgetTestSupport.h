#pragma once
#include "controls/ControlLiveTestSupport.h"
#include "gui/CanvasTestSupport.h"
#include "gui/surface/XControlDisplay.h"
#include "gui/look/XGUIConstant.h"
#include "gui/surface/XMouseMoveEventFilter.h"
#include "gui/controls/XGUIControlComponent.h"
#include "containers/XControlPanelContainer.h"
#include "ids/XOrvaneDeviceID.h"
#include "support/XTestPictures.h"
#include <set>

// Panel widgets on a control page shown by a control display (control mode), their controls
// bound to parameters of a newer-family device that a fake directory reports online; no
// network: values are read at the control and at its parameter proxy.
namespace widgettest
{
    using canvastest::mouse;
    using canvastest::left;
    using canvastest::right;

    constexpr juce::uint64 C_deviceID = 0x5a5a01;
    constexpr VelmarObjectID C_dialModelID = 112000;
    constexpr VelmarObjectID C_meterModelID = 112003;
    constexpr VelmarObjectID C_buttonModelID = 112005;
    constexpr VelmarObjectID C_ledModelID = 112006;

    class WidgetTest : public controltest::ControlLiveTest
    {
    protected:
        void SetUp() override
        {
            ControlLiveTest::SetUp();
            // A write reaching a proxy waits in its spacing sleep until the test ends, so the
            // proxy shows what was handed to it (state write pending, its value).
            proxyClock.now = 50;
            proxyClock.setGated (true);
            XGUIConstant::XinitializeConstant();
            XGUIDragableComponent::C_draggingComponent = false;
            XOrvaneDeviceID identity;
            identity.deviceID = C_deviceID;
            identity.ipText = "10.77.0.44";
            directory.add (identity, true);
            pageObject.reset (XBaseObject::XcreateObject (130020, nullptr, nullptr));
            page = dynamic_cast<XControlPanelContainer*> (pageObject.get());
            ASSERT_NE (page, nullptr);
            page->XsetContainerSize (800, 600);
        }

        void TearDown() override
        {
            display.reset();
            pageObject.reset();
            XMouseMoveEventFilter::XdeleteInstance();
            XGUIConstant::XreleaseConstant();
            proxyClock.setGated (false);
            ControlLiveTest::TearDown();
        }

        // A control of a kind made by the factory and placed on the page.
        template <typename Kind = XControlBaseComponent>
        Kind* addControl (VelmarObjectID id, int x = 10, int y = 10, int width = 80, int height = 60)
        {
            auto* child = XBaseObject::XcreateObject (id, page->XgetContainerObject(), nullptr);
            auto* control = dynamic_cast<Kind*> (child);
            EXPECT_NE (control, nullptr) << id;
            if (control == nullptr)
            {
                delete child;
                return nullptr;
            }
            control->x = x;
            control->y = y;
            control->width = width;
            control->height = height;
            page->XaddChild (child);
            return control;
        }

        // An own-module parameter of the test module on the online newer-family device.
        static std::unique_ptr<XDSPVelmarParameterID> onlineParameter (juce::uint8 param, juce::uint16 module = 3)
        {
            auto a = controltest::ownParameter (param, C_deviceID, module);
            a->dspType = VELMAR_DSP_TYPE_ORVANE;
            a->processType = ORVANE_PROCESS_DSP;
            a->XregenerateProxyKey();
            a->XupdateVelmarControlString();
            return a;
        }

        // Binds a control to a parameter and attaches its proxy; the device's first report
        // (0) brings it online.
        // Each control gets a module of its own, so that its proxy is its own.
        void bind (XControlBaseComponent& control, juce::uint8 param)
        {
            control.XaddDSPParameter (onlineParameter (param, nextModule++).release());
            EXPECT_TRUE (control.xremapAllDSPProxy());
            ASSERT_FALSE (control.XgetAttachedProxies().isEmpty());
            auto& proxy = *control.XgetAttachedProxies().getFirst();
            juce::var first (0);
            proxy.XupdateUIObject (first);
            proxy.XmarkValueReceived();
            EXPECT_TRUE (XpumpMessageLoopUntil ([&] { return control.onlineState; }, 10000));
        }

        // Whether the control handed its first proxy a value since the test began.
        static bool sentToProxy (XControlBaseComponent& control)
        {
            const auto& proxies = control.XgetAttachedProxies();
            return ! proxies.isEmpty() && proxies.getFirst()->XgetState() != XDSPProxy::XSTATE_IDLE;
        }

        // The value the control last handed to its first proxy.
        static juce::var proxyValue (XControlBaseComponent& control)
        {
            const auto& proxies = control.XgetAttachedProxies();
            if (proxies.isEmpty())
                return {};
            return proxies.getFirst()->XgetValue();
        }

        // Puts the display in a window, so that its widgets are showing (repaints count).
        void showDisplay()
        {
            ASSERT_NE (display, nullptr);
            display->addToDesktop (0);
            display->setVisible (true);
        }

        XControlDisplay& makeDisplay()
        {
            display.reset (dynamic_cast<XControlDisplay*> (page->XcreateControlDisplay (nullptr)));
            display->setBounds (0, 0, 800, 600);
            display->XinstantiateContainerGUIComponent();
            return *display;
        }

        // The widget of a control on the display.
        template <typename Widget = XGUIControlComponent>
        Widget* widgetOf (const XComponent& control) const
        {
            return display == nullptr ? nullptr : dynamic_cast<Widget*> (display->XgetChildComponent (control.componentID));
        }

        // A picture of a widget as painted.
        static juce::Image snapshot (juce::Component& widget)
        {
            return widget.createComponentSnapshot (widget.getLocalBounds(), false, 1.0f);
        }

        // Distinct colours in a picture: more than one means not flat.
        static int distinctColours (const juce::Image& image)
        {
            std::set<juce::uint32> seen;
            for (int y = 0; y < image.getHeight(); ++y)
                for (int x = 0; x < image.getWidth(); ++x)
                    seen.insert (image.getPixelAt (x, y).getARGB());
            return (int) seen.size();
        }

        juce::uint16 nextModule = 3;
        modeltest::RecordingPrompt prompt;
        livetest::FakeClock proxyClock;
        livetest::FakeDirectory directory { XDeviceProxyDirectory::XNEWER_FAMILY };
        std::unique_ptr<XBaseObject> pageObject;
        XControlPanelContainer* page = nullptr;
        std::unique_ptr<XControlDisplay> display;
    };

    // Records the areas a component asks to repaint while installed (the component must be
    // visible); nothing is painted through it. The component owns it: install it with
    // recordRepaints and end it with stopRecording (which deletes it).
    class RepaintRecorder : public juce::CachedComponentImage
    {
    public:
        void paint (juce::Graphics&) override {}
        bool invalidateAll() override { areas.push_back ({ 0, 0, 1 << 20, 1 << 20 }); return false; }
        bool invalidate (const juce::Rectangle<int>& area) override { areas.push_back (area); return false; }
        void releaseResources() override {}

        // Everything asked for since the last clear.
        juce::Rectangle<int> unionArea() const
        {
            juce::Rectangle<int> all;
            for (auto& a : areas)
                all = all.isEmpty() ? a : all.getUnion (a);
            return all;
        }
        void clear() { areas.clear(); }

        std::vector<juce::Rectangle<int>> areas;
    };

    inline RepaintRecorder& recordRepaints (juce::Component& component)
    {
        auto* recorder = new RepaintRecorder();
        component.setCachedComponentImage (recorder);
        recorder->clear();   // the installation's own repaint
        return *recorder;
    }

    inline void stopRecording (juce::Component& component)
    {
        component.setCachedComponentImage (nullptr);
    }
}
