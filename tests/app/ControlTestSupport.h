#pragma once
#include "support/FoundationTestSupport.h"
#include "support/ScriptedUserPrompt.h"
#include "app/Control.h"

// A timer that only records what Control asks of it; tests run the events by hand.
struct XFakeControlTimer : XControlTimerDriver
{
    void XstartTimer (int ms) override { starts.push_back (ms); running = true; }
    void XstopTimer() override { running = false; }
    std::vector<int> starts;
    bool running = false;
};

struct XFakeHostInterfaces : XHostInterfaceList
{
    void XgetIPv4AddressList (juce::StringArray& list) override { list = ips; }
    void XgetMacAddressList (juce::StringArray& list) override { list = macs; }
    juce::StringArray ips, macs;
};

struct XRecordingServices : XControlServiceHooks
{
    void XinitializeSystemDevice (const juce::String& mac, const juce::String& ip, const juce::StringArray& list) override
    {
        deviceMac = mac;
        deviceIp = ip;
        ++deviceInitialisations;
        XControlServiceHooks::XinitializeSystemDevice (mac, ip, list);
    }
    bool XstartServices (juce::Array<int>&) override { ++servicesStarted; return true; }
    juce::String deviceMac, deviceIp;
    int deviceInitialisations = 0;
    int servicesStarted = 0;
};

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
    void SetUp() override { XresetFoundationState(); }

    Control& make()
    {
        environment.timer = &timer;
        environment.hosts = &hosts;
        environment.services = &services;
        control = std::make_unique<Control> (environment);
        return *control;
    }

    // Runs the pending event.
    void fire() { control->timerCallback(); }

    XScriptedUserPrompt prompt;
    XFakeControlTimer timer;
    XFakeHostInterfaces hosts;
    XRecordingServices services;
    XControlEnvironment environment;
    std::unique_ptr<Control> control;
};
