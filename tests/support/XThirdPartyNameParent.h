#pragma once
#include "model/XComponent.h"
#include <map>
#include <vector>

// A parent component that answers the four 3rd-party control name requests as scripted and
// records every request it receives, in order. Names it accepts are kept per parameter key.
class XThirdPartyNameParent : public XComponent
{
public:
    struct Request
    {
        juce::String kind;   // "check", "count", "set" or "remove"
        int key = 0;
        juce::uint16 device = 0, module = 0;
        juce::String name {};
        bool operator== (const Request& o) const
        {
            return kind == o.kind && key == o.key && device == o.device && module == o.module && name == o.name;
        }
    };

    bool XpropagateParentCheck3rdPartyControlConfigNameRequest (juce::uint16 device, juce::String& name) override
    {
        requests.push_back ({ "check", 0, device, 0, name });
        return ! takenNames.contains (name, true);
    }

    int XpropagateParentCheck3rdPartyControlConfigCountRequest (juce::uint16 device) override
    {
        requests.push_back ({ "count", 0, device, 0 });
        return (int) names.size() + extraCount;
    }

    bool XpropagateParentSet3rdPartyControlConfigRequest (int key, juce::uint16 device, juce::uint16 module,
                                                          juce::String& name) override
    {
        requests.push_back ({ "set", key, device, module, name });
        if (! acceptSet)
            return false;
        names[key] = name;
        return true;
    }

    bool XpropagateParentRemove3rdPartyControlConfigRequest (int key, juce::uint16 device, juce::uint16 module) override
    {
        requests.push_back ({ "remove", key, device, module });
        if (! acceptRemove)
            return false;
        names.erase (key);
        return true;
    }

    std::vector<Request> requests;
    std::map<int, juce::String> names;
    // Names the check answers as taken (any letter case).
    juce::StringArray takenNames;
    // Counted on top of the names kept.
    int extraCount = 0;
    bool acceptSet = true, acceptRemove = true;
};
