#pragma once
#include "model/XSizableComponent.h"
#include "ids/XDSPParameterID.h"
#include "controls/XControlBinding.h"
#include <memory>

// A panel control's share of an exported web page and of the web server configuration: the
// fields of its script entry that come from its binding and range, and the pages on which each
// of its parameters is shown.
class XControlWebExport
{
public:
    XControlWebExport (const juce::OwnedArray<XDSPParameterID>& parameterIds, const std::unique_ptr<XControlBinding>& binding,
                       const juce::int32& maxValue, const juce::int32& minValue, const juce::int32& stepValue,
                       const bool& showUnit, const bool& nonControllable, const bool& hasDynamicNames,
                       const juce::StringArray& dynamicDisplayNames);

    // The entry's fields after the common ones: parameters, range, value texts, unit.
    void xwriteScriptFields (juce::FileOutputStream* script) const;
    // Adds the page to the pages of every parameter.
    void xrecordPages (XWebControlHash& controlHash, int pageIndex) const;
    // One "DSP" line of the web server configuration per parameter not yet listed.
    bool XgenerateWebConfigFiles (juce::FileOutputStream* stream, XWebControlHash& controlHash) const;

private:
    // The parameter key text hash of a binding for the web page map.
    static int xwebParameterHash (XDSPParameterID& parameterID);

    const juce::OwnedArray<XDSPParameterID>& parameterIds;
    const std::unique_ptr<XControlBinding>& binding;
    const juce::int32& maxValue;
    const juce::int32& minValue;
    const juce::int32& stepValue;
    const bool& showUnit;
    const bool& nonControllable;
    const bool& hasDynamicNames;
    const juce::StringArray& dynamicDisplayNames;

    JUCE_DECLARE_NON_COPYABLE (XControlWebExport)
};
