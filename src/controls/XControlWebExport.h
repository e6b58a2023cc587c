#pragma once
#include "model/XSizableComponent.h"
#include "ids/XDSPParameterID.h"
#include "controls/XControlBinding.h"

// A panel control's share of an exported web page and of the web server configuration: the
// fields of its script entry that come from its binding and range, and the pages on which each
// of its parameters is shown.
class XControlWebExport
{
public:
    explicit XControlWebExport (const juce::OwnedArray<XDSPParameterID>& parameterIds);

    // The entry's fields after the common ones: parameters, range, value texts, unit, for the
    // control's binding within its limits.
    void xwriteScriptFields (juce::FileOutputStream* script, const XControlBinding& binding,
                             const XControlBindingLimits& limits, bool nonControllable) const;
    // Adds the page to the pages of every parameter.
    void xrecordPages (XWebControlHash& controlHash, int pageIndex) const;
    // One "DSP" line of the web server configuration per parameter not yet listed.
    bool XgenerateWebConfigFiles (juce::FileOutputStream* stream, XWebControlHash& controlHash) const;

private:
    // The parameter key text hash of a binding for the web page map.
    static int xwebParameterHash (XDSPParameterID& parameterID);

    const juce::OwnedArray<XDSPParameterID>& parameterIds;

    JUCE_DECLARE_NON_COPYABLE (XControlWebExport)
};
