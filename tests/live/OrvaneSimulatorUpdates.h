#pragma once
#include "protocols/orvane/XOrvaneService.h"
#include "support/XOrvaneDeviceSimulator.h"
#include <string>
#include <vector>

// The runtime's side of a simulated newer-family device as tests of bound parameters use it:
// the values written to a target, and the connection the device sends its Updates over.
namespace livetest
{
    // The values the device was sent for a target, in order.
    inline std::vector<std::string> valuesSentTo (const XOrvaneDeviceSimulator& simulator, const juce::String& target)
    {
        std::vector<std::string> sent;
        for (auto& r : simulator.received (XOrvaneDeviceSimulator::CONTROL, VelmarOrvaneCommandSet))
            for (auto& s : r.segments)
                if (s.first == target.toStdString())
                    sent.push_back (s.second);
        return sent;
    }

    // Opens the device's update connection: a subscription of a target of the test's own that
    // the device has received (one more than it had before).
    inline bool openUpdateConnection (XOrvaneDeviceSimulator& simulator)
    {
        const auto before = simulator.received (XOrvaneDeviceSimulator::UPDATE, VelmarOrvaneCommandSubscribe).size();
        auto identity = simulator.makeIdentity();
        juce::String marker ("/Int/Marker");
        juce::Array<juce::String*> markers { &marker };
        return XOrvaneService::C_Singleton.XsendDSPSubscriptionMessage (identity.get(), markers)
            && simulator.waitForCount (XOrvaneDeviceSimulator::UPDATE, VelmarOrvaneCommandSubscribe, before + 1, 20000);
    }
}
