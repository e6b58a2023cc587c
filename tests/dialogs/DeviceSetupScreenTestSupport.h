/*
 * Shared fixtures and helpers for the device setup screen tests. The helpers build a definition
 * with every setup flag set, list the messages the scripted prompt showed, and turn literal rows
 * into texts so the two can be compared directly. Each fixture starts its proxy test base,
 * initialises the GUI constants, discovers a proxy against the simulator and wraps it in a
 * physical device. Tear-down undoes this in reverse order. The older-family fixture can also count
 * and inspect the TCP requests the simulator received.
 */
#pragma once
#include "live/OrvaneProxyTestSupport.h"
#include "support/ScriptedUserPrompt.h"
#include "live/XKalimbrePhysicalDevices.h"
#include "live/XOrvanePhysicalDevices.h"
#include "live/XPhysicalDeviceManager.h"
#include "definitions/XOrvaneDeviceDefinition.h"
#include "localisation/XTextTables.h"
#include "gui/look/XGUIConstant.h"

namespace setupscreentest
{
    // A definition with every flag the setup screens read.
    inline std::unique_ptr<XOrvaneDeviceDefinition> fullDefinition()
    {
        auto definition = std::make_unique<XOrvaneDeviceDefinition>();
        // The chained assignment sets all three flags to true in one statement.
        definition->setPassword = definition->remoteReset = definition->setNetwork = true;
        definition->networkTest = definition->checkClock = true;
        return definition;
    }

    // The texts of the boxes shown, in order.
    inline juce::StringArray messages (const XScriptedUserPrompt& prompt)
    {
        juce::StringArray texts;
        // One entry per box in display order, so a box shown twice appears twice.
        for (auto& s : prompt.shown)
            texts.add (s.message);
        return texts;
    }

    // The message rows' texts.
    inline juce::StringArray literals (std::initializer_list<int> rows)
    {
        juce::StringArray texts;
        // Rows are looked up in order and duplicates are kept, so the result lines up entry by
        // entry with messages().
        for (int row : rows)
            texts.add (XLiteral::get (row));
        return texts;
    }

    // An older-family device against its simulator, with its physical device; the device's
    // definition has every setup flag. Boxes are answered by the scripted prompt.
    class OlderDeviceScreenTest : public livetest::KalimbreProxyTest
    {
    protected:
        void SetUp() override
        {
            // The base is set up first because discover() below needs the simulator it starts.
            livetest::KalimbreProxyTest::SetUp();
            XGUIConstant::XinitializeConstant();
            proxy = discover();
            // A fatal failure here ends SetUp, and gtest then skips the test body.
            ASSERT_NE (proxy, nullptr);
            // The definition is attached before the physical device is built and initialised.
            proxy->XsetDeviceDefinitionCache (definition.get());
            device = std::make_unique<XKalimbrePhysicalDevice> (proxy.get());
            device->XobjectInitialize();
        }

        void TearDown() override
        {
            // The device was given the proxy's raw pointer, so it is destroyed before the proxy
            // reference is dropped. The manager singleton and the base go after it, and the GUI
            // constants go last.
            device.reset();
            proxy = nullptr;
            XPhysicalDeviceManager::XdeleteInstance();
            livetest::KalimbreProxyTest::TearDown();
            XGUIConstant::XreleaseConstant();
        }

        // Counts every TCP request the simulator recorded with this command word.
        size_t sent (juce::uint16 command) const { return simulator->received (XKalimbreDeviceSimulator::TCP, command).size(); }
        bool waitSent (juce::uint16 command, size_t count = 1) const
        {
            // Passes the simulator's answer through when waiting for at least count requests,
            // using a timeout of 10000.
            return simulator->waitForCount (XKalimbreDeviceSimulator::TCP, command, count, 10000);
        }
        // The data bytes of the last request with the command word.
        std::vector<juce::uint8> lastData (juce::uint16 command) const
        {
            auto all = simulator->received (XKalimbreDeviceSimulator::TCP, command);
            if (all.empty())
                return {};
            const auto& raw = all.back().raw;
            // Drops the first 25 bytes and the last byte of the frame. For example, a 30-byte
            // frame yields bytes 25 to 28, four data bytes. Each frame must be at least 26 bytes
            // long.
            return std::vector<juce::uint8> (raw.begin() + 25, raw.end() - 1);
        }

        // Built by the member initialiser, so every fixture instance has the full definition
        // before SetUp runs.
        std::unique_ptr<XOrvaneDeviceDefinition> definition = fullDefinition();
        XKalimbreDeviceProxy::Ptr proxy;
        std::unique_ptr<XKalimbrePhysicalDevice> device;
        XScriptedUserPrompt prompt;
    };

    // A newer-family DSP processor against its simulator, with its physical device.
    class NewerDSPScreenTest : public livetest::OrvaneProxyTest
    {
    protected:
        juce::String deviceModel() const override { return "ORVANE_DSP_16"; }

        void SetUp() override
        {
            livetest::OrvaneProxyTest::SetUp();
            XGUIConstant::XinitializeConstant();
            // The proxy behaviour is a static, so it is reset here to keep a value set by another
            // test out of this one.
            XOrvaneDSPDeviceProxy::C_proxyBehaviour = 0;
            manager().XstartService();
            // If the discovered proxy is not a DSP proxy, dynamic_cast yields null and the next
            // assertion stops SetUp.
            proxy = XOrvaneDSPDeviceProxy::Ptr (dynamic_cast<XOrvaneDSPDeviceProxy*> (discover().get()));
            ASSERT_NE (proxy, nullptr);
            proxy->XsetProxyOnlineStatus (true);
            device = std::make_unique<XOrvaneDSPPhysicalDevice> (proxy.get());
            device->XobjectInitialize();
        }

        void TearDown() override
        {
            device.reset();
            proxy = nullptr;
            XPhysicalDeviceManager::XdeleteInstance();
            livetest::OrvaneProxyTest::TearDown();
            XGUIConstant::XreleaseConstant();
        }

        XOrvaneDSPDeviceProxy::Ptr proxy;
        std::unique_ptr<XOrvaneDSPPhysicalDevice> device;
        XScriptedUserPrompt prompt;
    };
}
