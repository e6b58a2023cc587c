/*
 * Keeps the module's 3rd-party control configurations, each keyed by a packed parameter key, and
 * keeps their names in step with a name registry and a running count that the caller owns. Setting
 * and removing update list, registry and count together and mark the parent modified on success.
 * Filling numbers each entry and merges it into a caller's list that stays sorted across modules.
 * The list is created on the first set and may still be null, which each method checks first.
 */
#include "modules/dsp/XDSPModuleComponent.h"
#include "definitions/XDSPModuleDefinition.h"
#include "ids/XUniqueName.h"

// The module's 3rd-party control configurations: names within the device's registry and
// limit, and the listing of a device's configurations for its image.

namespace
{
    // A name counts as taken when its generated key is present, so two names with the same key
    // clash.
    bool xregistryHolds (const XUniqueName& names, const juce::String& configName)
    {
        return names.names.contains (XUniqueName::XgenerateNameKey (configName));
    }

    void xforgetName (XUniqueName& names, const juce::String& configName)
    {
        names.names.remove (XUniqueName::XgenerateNameKey (configName));
    }

    // Orders by device name, module name, channel, aux, then parameter; negative, zero or positive
    // like a string comparison.
    int xcompareEntries (const XDSP3rdPartyConfigData& a, const XDSP3rdPartyConfigData& b)
    {
        if (const int c = a.deviceName.compare (b.deviceName)) return c;
        if (const int c = a.moduleName.compare (b.moduleName)) return c;
        if (a.channel != b.channel) return a.channel < b.channel ? -1 : 1;
        if (a.aux != b.aux) return a.aux < b.aux ? -1 : 1;
        if (a.description.param != b.description.param) return a.description.param < b.description.param ? -1 : 1;
        return 0;
    }
}

bool XDSPModuleComponent::Xget3rdPartyConfigName (juce::uint32 key, juce::String& configName)
{
    if (thirdPartyList != nullptr)
        if (auto* entry = thirdPartyList->XgetConfig (key))
        {
            configName = entry->name;
            return true;
        }
    // On a miss the output is emptied, so the caller never keeps a stale name.
    configName.clear();
    return false;
}

bool XDSPModuleComponent::Xset3rdPartyConfig (juce::uint32 key, const juce::String& configName, XUniqueName& names,
                                              juce::uint32& count)
{
    // The list is made on first use; if xmakeThirdPartyList gives null the call fails with nothing
    // changed.
    if (thirdPartyList == nullptr)
        thirdPartyList = xmakeThirdPartyList (*this);
    if (thirdPartyList == nullptr)
        return false;

    bool result = false;
    if (auto* entry = thirdPartyList->XgetConfig (key))
    {
        // The same name on the same key succeeds without touching the registry; a different name
        // must be free, and then the old name leaves the registry before the new one is added.
        if (entry->name == configName)
            result = true;
        else if (! xregistryHolds (names, configName))
        {
            xforgetName (names, entry->name);
            names.XaddName (configName);
            entry->name = configName;
            result = true;
        }
    }
    else if (! xregistryHolds (names, configName) && count < (juce::uint32) thirdPartyList->maximum)
    {
        auto added = std::make_unique<XDSP3rdPartyConfigData>();
        added->description = XModuleValue::XunpackKey ((juce::int32) key);
        added->name = configName;
        names.XaddName (configName);
        ++count;
        // The unique_ptr lets go of the entry only once the list has taken it; otherwise the entry
        // is deleted here.
        result = thirdPartyList->xaddConfig (added.get());
        if (result)
            added.release();
    }
    // True also for an unchanged name, so the parent is marked modified in that case too.
    if (result)
        XpropagateParentModifiedState (true);
    return result;
}

bool XDSPModuleComponent::Xremove3rdPartyConfig (juce::int32 key, XUniqueName& names, juce::uint32& count)
{
    if (thirdPartyList == nullptr)
        return false;
    // Key -1 removes every entry; the count drops once per entry and stops at zero.
    if (key == -1)
    {
        for (auto* entry : thirdPartyList->XgetEntriesInOrder())
        {
            xforgetName (names, entry->name);
            if (count > 0)
                --count;
        }
        thirdPartyList->XremoveAllConfigs();
    }
    else
    {
        auto* entry = thirdPartyList->XgetConfig ((juce::uint32) key);
        if (entry == nullptr)
            return false;
        // Copied first because the entry no longer exists after xremoveConfig.
        const auto removedName = entry->name;
        if (! thirdPartyList->xremoveConfig ((juce::uint32) key))
            return false;
        xforgetName (names, removedName);
        if (count > 0)
            --count;
    }
    XpropagateParentModifiedState (true);
    return true;
}

void XDSPModuleComponent::XfillModule3rdPartyControlConfigList (juce::Array<XDSP3rdPartyConfigData*>& list,
                                                                juce::int32& sequenceNumber, juce::uint16 deviceComponentID,
                                                                const juce::String& deviceName)
{
    if (thirdPartyList == nullptr)
        return;
    auto* module = XgetDSPModuleDefinition();

    for (auto* entry : thirdPartyList->XgetEntriesInOrder())
    {
        // Pre-increment continues the caller's numbering: from 5, two entries get 6 and 7 and
        // leave 7 for the next module.
        entry->sequenceNumber = ++sequenceNumber;
        auto* parameter = module != nullptr
                              ? dynamic_cast<XDSPParameterDefinition*> (module->XgetParameterDefinition (entry->description.param))
                              : nullptr;
        // The names are copies, refreshed at every fill.
        entry->deviceName = deviceName;
        entry->moduleName = name;
        if (parameter != nullptr)
            entry->parameterName = parameter->name;
        // IDs, channel, aux and the parameter's range and 3rd-party fields are set only on the
        // first fill; later fills keep them.
        if (! entry->filled)
        {
            entry->filled = true;
            entry->moduleTypeOne = entry->description.moduleType == 1;
            entry->deviceComponentID = deviceComponentID;
            entry->moduleComponentID = componentID;
            entry->channel = entry->description.channel;
            if (parameter != nullptr)
            {
                // -1 marks an entry of a module that does not use aux.
                entry->aux = module->isUseAux ? (juce::int32) entry->description.aux : -1;
                entry->thirdPartyType = parameter->thirdType;
                entry->maximumText = parameter->XconvertRawValueToDisplayString (parameter->dataMax);
                entry->minimumText = parameter->XconvertRawValueToDisplayString (parameter->dataMin);
                entry->maximum = parameter->dataMax;
                entry->minimum = parameter->dataMin;
                entry->toggle = parameter->thirdToggle;
                entry->increment = parameter->thirdInc;
            }
        }

        // Binary search for the first element that sorts after the entry, so the list must already
        // be sorted by xcompareEntries; an entry equal to existing ones goes after them.
        int low = 0, high = list.size();
        while (low < high)
        {
            const int middle = (low + high) / 2;
            if (xcompareEntries (*list.getUnchecked (middle), *entry) <= 0)
                low = middle + 1;
            else
                high = middle;
        }
        list.insert (low, entry);
    }
}
