#pragma once
#include "foundation/XPropertyDataList.h"
#include "model/XNamedComponent.h"
#include <functional>
#include <map>

// A model object that publishes exactly the properties a test gives it, of any kind: each with
// its value, a read-only flag and, when given, option names and IDs. An edit stores the value
// (or what the test's acceptor makes of it: a clamp, or a refusal); clones carry the
// published values, so an undo entry restores them. Publishing and edits are counted.
class XRecordingPropertyObject : public XNamedComponent
{
public:
    struct XPublished
    {
        juce::var value;
        bool readOnly = false;
        juce::StringArray optionNames;
        juce::Array<int> optionIDs;
    };

    // Decides what an edit stores: false refuses it; the value may be changed in place.
    using XAcceptor = std::function<bool (VelmarPropertyID, juce::var&)>;

    void publish (int property, juce::var value, bool readOnly = false,
                  juce::StringArray names = {}, juce::Array<int> ids = {})
    {
        published[property] = { std::move (value), readOnly, std::move (names), std::move (ids) };
    }

    juce::var valueOf (int property) const
    {
        const auto found = published.find (property);
        return found != published.end() ? found->second.value : juce::var();
    }

    bool XloadPropertyAttributes (XPropertyDataList& list, bool, bool) override
    {
        ++loads;
        for (const auto& [property, entry] : published)
        {
            list.XaddPropertyData ((VelmarPropertyID) property, entry.readOnly, entry.value);
            if (! entry.optionNames.isEmpty())
                list.XsetPropertyOptions ((VelmarPropertyID) property, entry.optionNames, entry.optionIDs);
        }
        return true;
    }

    bool XupdatePropertyAttributes (VelmarPropertyID property, juce::var& value) override
    {
        ++updates;
        auto found = published.find ((int) property);
        if (found == published.end())
            return false;
        juce::var stored = value;
        if (acceptor && ! acceptor (property, stored))
            return false;
        found->second.value = stored;
        return true;
    }

    void XobjectClone (XBaseObject* target, bool flag) override
    {
        XNamedComponent::XobjectClone (target, flag);
        if (auto* copy = dynamic_cast<XRecordingPropertyObject*> (target))
        {
            copy->published = published;
            copy->acceptor = acceptor;
        }
    }

    std::map<int, XPublished> published;
    XAcceptor acceptor;
    int loads = 0;
    int updates = 0;
};
