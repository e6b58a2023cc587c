#pragma once
#include "support/FoundationTestSupport.h"
#include "support/ScriptedUserPrompt.h"
#include "app/Control.h"
#include "foundation/XHostInterfaces.h"
#include "foundation/XUtility.h"
#include "ids/XDeviceID.h"
#include "network/NetworkTestSupport.h"
#include "network/XNetworkTimerManager.h"
#include "protocols/kalimbre/XKalimbreService.h"
#include "protocols/orvane/XOrvaneService.h"

// A timer that only records what Control asks of it; tests run the events by hand.
struct XFakeControlTimer : XControlTimerDriver
{
    void XstartTimer (int ms) override { starts.push_back (ms); running = true; }
    void XstopTimer() override { running = false; }
    std::vector<int> starts;
    bool running = false;
};

// The host's interfaces as address texts, handed to the foundation's interface seam.
struct XFakeHostInterfaces : XHostInterfaces
{
    bool XlistAddresses (juce::Array<XHostInterfaceEntry>& entries) override
    {
        entries.clear();
        for (auto& ip : ips)
        {
            XHostInterfaceEntry e;
            e.kind = XHostInterfaceEntry::IPV4;
            XUtility::XconvertStringToIPAddress (ip, e.ipv4);
            entries.add (e);
        }
        for (auto& mac : macs)
        {
            XHostInterfaceEntry e;
            e.kind = XHostInterfaceEntry::LINK;
            e.ethernet = true;
            e.hardwareAddressLength = 6;
            XUtility::XconvertStringToMacAddress (mac, e.hardwareAddress);
            entries.add (e);
        }
        return true;
    }
    juce::StringArray ips, macs;
};

// Counts what Control asks of the hooks of the subsystems not wired yet.
struct XRecordingServices : XControlServiceHooks
{
    void XstartServices() override
    {
        ++servicesStarted;
        XControlServiceHooks::XstartServices();
    }
    int servicesStarted = 0;
};

// The runtime's own identity as Control installed it.
inline juce::String XsystemDeviceIp()
{
    auto* device = XSystemSetting::C_Singleton.systemDevice.get();
    return device != nullptr ? device->ipText : juce::String ("<none>");
}

inline juce::String XsystemDeviceMac()
{
    auto* device = XSystemSetting::C_Singleton.systemDevice.get();
    return device != nullptr ? XUtility::XconvertMacAddressToString (device->mac) : juce::String ("<none>");
}

// The newer-family service on free ports, so that tests running side by side do not meet.
inline void XuseFreeOrvanePorts()
{
    XOrvaneServiceSettings settings;
    settings.controlPort = XfreeTcpPort();
    settings.updatePort = XfreeTcpPort();
    settings.groupPort = XfreeTcpPort();
    settings.udpPort = XfreeUdpPort();
    settings.deviceUdpPort = XfreeUdpPort();
    settings.deviceControlPort = XfreeTcpPort();
    XOrvaneService::C_Singleton.XsetSettings (settings);
}

// The older-family service on free ports, sending to free ports.
inline void XuseFreeKalimbrePorts()
{
    XKalimbreServiceSettings settings;
    settings.serverTcpPort = XfreeTcpPort();
    settings.udpPort = XfreeUdpPort();
    settings.udpFilteredPort = XfreeUdpPort();
    settings.udpExtraPort = XfreeUdpPort();
    settings.deviceTcpPort = XfreeTcpPort();
    settings.deviceUdpPort = XfreeUdpPort();
    XKalimbreService::C_Singleton.XsetSettings (settings);
}

// Writes "Settings.xml" into the data folder with the given SYSTEM_SETTINGS attributes.
inline void XwriteSettings (const juce::String& attributes)
{
    const auto folder = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
                            .getChildFile ("StarharborControl");
    folder.createDirectory();
    folder.getChildFile ("Settings.xml").replaceWithText ("<VELMAR><SYSTEM_SETTINGS " + attributes + "/></VELMAR>");
}

inline std::unique_ptr<juce::XmlElement> XreadSettings()
{
    const auto file = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
                          .getChildFile ("StarharborControl").getChildFile ("Settings.xml");
    auto root = juce::parseXML (file);
    if (root == nullptr)
        return nullptr;
    if (auto* settings = root->getChildByName ("SYSTEM_SETTINGS"))
        return std::make_unique<juce::XmlElement> (*settings);
    return nullptr;
}

// A Control on fakes with a scripted prompt.
struct XControlFixture : ::testing::Test
{
    void SetUp() override
    {
        XresetFoundationState();
        // A Control of an earlier test in this process shut the network tick down for good.
        XNetworkTimerManager::C_timerExited = false;
        XHostInterfaces::XsetSource (hostSource);
        XuseFreeOrvanePorts();
        XuseFreeKalimbrePorts();
    }

    void TearDown() override
    {
        control.reset();
        XHostInterfaces::XsetSource (nullptr);
    }

    Control& make()
    {
        environment.timer = &timer;
        environment.services = &services;
        control = std::make_unique<Control> (environment);
        return *control;
    }

    // Runs the pending event.
    void fire() { control->timerCallback(); }

    // The next start of the runtime: a new Control, on the settings the last one stored, through
    // its first event.
    Control& restart()
    {
        control.reset();
        XresetFoundationState();
        make();
        fire();
        return *control;
    }

    XScriptedUserPrompt prompt;
    XFakeControlTimer timer;
    std::shared_ptr<XFakeHostInterfaces> hostSource = std::make_shared<XFakeHostInterfaces>();
    XFakeHostInterfaces& hosts = *hostSource;
    XRecordingServices services;
    XControlEnvironment environment;
    std::unique_ptr<Control> control;
};
