/*
 * Writes a control's parameters, range and value texts into its web script entry, and keeps a
 * shared hash from each parameter's key hash to the set of pages that show it. Every page must be
 * recorded with xrecordPages before XgenerateWebConfigFiles runs. That method takes each page map
 * out of the shared hash and deletes it after writing, so a parameter bound by several controls
 * gets one configuration line, from the first control that reaches it. The parameter list is held
 * by reference, so the owner's array must outlive this object.
 */
#include "controls/XControlWebExport.h"
#include "controls/XControlBaseComponent.h"
#include "definitions/XParameterDefinition.h"
#include "foundation/XLogger.h"
#include "foundation/XXMLUtility.h"

namespace xcontrolwebexport
{
    // Most value texts a script entry lists; a definition with a wider range lists its
    // first ones (the value-string map covers 0 to 256 anyway).
    constexpr juce::int64 C_maxValueTexts = 4096;

    static juce::String xquoted (const juce::String& text)
    {
        // Escaped for JavaScript before the quotes are added, so a quote inside the text cannot
        // end the string early.
        return "\"" + XSizableComponent::XescapeForJavaScript (text) + "\"";
    }

    static juce::String xarray (const juce::StringArray& items)
    {
        return "[" + items.joinIntoString (", ") + "]";
    }

    static juce::String xbool (bool value)
    {
        return value ? "true" : "false";
    }

    // An attribute value of "webserver.conf", whose entries are read one per line: escaped for
    // XML, line breaks as character references.
    static juce::String xconfigText (const juce::String& text)
    {
        // XML escaping comes first so the ampersands of the character references added afterwards
        // are not escaped again.
        return XXMLUtility::XconvertTextForXML (text).replace ("\r", "&#13;").replace ("\n", "&#10;");
    }

    static juce::String xdeviceHex (juce::uint64 deviceID)
    {
        // Twelve uppercase hex digits, zero-padded: device 0x1A2B is written as "0x000000001A2B".
        return "0x" + juce::String::formatted ("%012llX", (unsigned long long) deviceID);
    }

}

using namespace xcontrolwebexport;

XControlWebExport::XControlWebExport (const juce::OwnedArray<XDSPParameterID>& parameters)
    : parameterIds (parameters)
{
}

int XControlWebExport::xwebParameterHash (XDSPParameterID& parameterID)
{
    // The key text is "<physical ID>:<proxy key>", so the same physical parameter reached through
    // two controls gives the same hash and shares one page map.
    const juce::String keyText = juce::String (parameterID.XgetDevicePhysicalID()) + ":"
                                 + juce::String ((juce::int64) parameterID.XgenerateProxyKey());
    return keyText.hashCode();
}

void XControlWebExport::xwriteScriptFields (juce::FileOutputStream* script, const XControlBinding& binding,
                                            const XControlBindingLimits& limits, bool nonControllable) const
{
    const auto maxValue = limits.maximum, minValue = limits.minimum, stepValue = limits.step;
    const int n = parameterIds.size();
    // numParam is always written, even as 0. The seven arrays are filled in one pass in the same
    // order, so index i of every array describes parameter i.
    XXMLUtility::XappendText (script, "numParam:" + juce::String (n) + ",\n");
    if (n > 0)
    {
        juce::StringArray devices, names, types, modules, channels, auxes, params;
        for (auto* parameterID : parameterIds)
        {
            devices.add (xdeviceHex (parameterID->XgetDevicePhysicalID()));
            names.add (xquoted (parameterID->XgetModuleDefinitionName()));
            types.add (juce::String ((unsigned) parameterID->XgetDSPModType()));
            modules.add (juce::String ((unsigned) parameterID->XgetModulePermID()));
            channels.add (juce::String ((unsigned) parameterID->XgetDSPChannelID()));
            auxes.add (juce::String ((unsigned) parameterID->XgetDSPAuxID()));
            params.add (juce::String ((unsigned) parameterID->XgetDSPParamID()));
        }
        XXMLUtility::XappendText (script, "device:" + xarray (devices) + ",\n");
        XXMLUtility::XappendText (script, "modName:" + xarray (names) + ",\n");
        XXMLUtility::XappendText (script, "modType:" + xarray (types) + ",\n");
        XXMLUtility::XappendText (script, "modNum:" + xarray (modules) + ",\n");
        XXMLUtility::XappendText (script, "channel:" + xarray (channels) + ",\n");
        XXMLUtility::XappendText (script, "aux:" + xarray (auxes) + ",\n");
        XXMLUtility::XappendText (script, "param:" + xarray (params) + ",\n");
    }

    // The definition may be null or of another kind; only a DSP parameter definition adds its raw
    // range and value texts, while the lines after this block accept any definition.
    const auto* d = binding.XgetParameterDefinition();
    if (dynamic_cast<const XDSPParameterDefinition*> (d) != nullptr)
    {
        XXMLUtility::XappendText (script, "max:" + juce::String (d->dataMax) + ", min:" + juce::String (d->dataMin)
                                              + ", step:" + juce::String (d->dataStep) + ",\n");
        if (d->mapString)
        {
            juce::StringArray texts;
            // The text range is the overlap of the control's limits and the definition's range.
            // Example: limits 0..10 and definition 2..20 give 2..10, a count of 9.
            const auto effectiveMax = (juce::int64) juce::jmin (maxValue, (juce::int32) d->dataMax);
            const auto effectiveMin = (juce::int64) juce::jmax (minValue, (juce::int32) d->dataMin);
            const auto count = effectiveMax - effectiveMin + 1;
            // Dynamic names are taken from index 0, stopping at the overlap's count or the end of
            // the list; without them, the definition's own texts cover its full range, not the
            // overlap, capped at C_maxValueTexts entries.
            if (limits.dynamicNames != nullptr && count >= 1)
            {
                const auto& names = *limits.dynamicNames;
                for (int i = 0; i < names.size() && i < count; ++i)
                    texts.add (xquoted (names[i]));
            }
            else
            {
                for (juce::int64 v = d->dataMin; v <= d->dataMax && texts.size() < C_maxValueTexts; ++v)
                    texts.add (xquoted (d->XconvertRawValueToDisplayString ((int) v)));
            }
            XXMLUtility::XappendText (script, "mapStr:true, str:" + xarray (texts) + ",\n");
        }
    }

    XXMLUtility::XappendText (script, "nonControl:" + xbool (nonControllable) + ",\n");

    // The UI range is narrowed to the definition's. An unset step takes the definition's step;
    // otherwise the coarser one wins. Example: definition step 5, control step 2 give 5. Without a
    // definition the unit is empty and the precision 0.
    const auto uiMax = d != nullptr ? juce::jmin (maxValue, (juce::int32) d->dataMax) : maxValue;
    const auto uiMin = d != nullptr ? juce::jmax (minValue, (juce::int32) d->dataMin) : minValue;
    const auto uiStep = d == nullptr ? stepValue
                                     : (stepValue == XControlBaseComponent::C_unsetStep ? (juce::int32) d->dataStep
                                                                                        : juce::jmax ((juce::int32) d->dataStep, stepValue));
    XXMLUtility::XappendText (script, "uimax:" + juce::String (uiMax) + ", uimin:" + juce::String (uiMin)
                                          + ", uistep:" + juce::String (uiStep) + ", unit:"
                                          + xquoted (d != nullptr ? d->unit : juce::String())
                                          + ", showunit:" + xbool (limits.showUnit) + ", precision:"
                                          + juce::String ((unsigned) (d != nullptr ? d->precision : 0)));
}

void XControlWebExport::xrecordPages (XWebControlHash& controlHash, int pageIndex) const
{
    for (auto* parameterID : parameterIds)
    {
        // The page index is stored as both key and value, so each map works as a set of pages.
        const int hash = xwebParameterHash (*parameterID);
        if (auto* pages = controlHash[hash])
        {
            if (! pages->contains (pageIndex))
                pages->set (pageIndex, pageIndex);
        }
        else
        {
            // A new map is allocated here and left in controlHash, which holds it until
            // XgenerateWebConfigFiles takes it out and deletes it.
            auto* newPages = new juce::HashMap<int, int> (101);
            newPages->set (pageIndex, pageIndex);
            controlHash.set (hash, newPages);
        }
    }
}

bool XControlWebExport::XgenerateWebConfigFiles (juce::FileOutputStream* stream, XWebControlHash& controlHash) const
{
    // A null stream writes nothing and still reports success; the method returns true on every
    // path.
    if (stream == nullptr)
        return true;
    for (auto* parameterID : parameterIds)
    {
        const int hash = xwebParameterHash (*parameterID);
        // A parameter with no entry was either never recorded or already written by an earlier
        // control, and is skipped.
        if (! controlHash.contains (hash))
            continue;
        // The unique_ptr takes the map and the entry is removed, so the map is deleted at the end
        // of this iteration and later controls with the same parameter find nothing.
        std::unique_ptr<juce::HashMap<int, int>> pages (controlHash[hash]);
        controlHash.remove (hash);
        if (pages == nullptr)
            continue;

        juce::StringArray pageList;
        // The pages are listed in the map's iteration order, which this code does not sort.
        for (juce::HashMap<int, int>::Iterator it (*pages); it.next();)
            pageList.add (juce::String (it.getKey()));

        auto attribute = [] (const char* name, const juce::String& value)
        {
            return juce::String (" ") + name + "=\"" + value + "\"";
        };
        // Only the module name goes through the XML escaping; every other attribute is a number or
        // hex text.
        XXMLUtility::XappendText (stream, "<DSP" + attribute ("DEV", xdeviceHex (parameterID->XgetDevicePhysicalID()))
                                              + attribute ("NAME", xconfigText (parameterID->XgetModuleDefinitionName()))
                                              + attribute ("MT", juce::String ((unsigned) parameterID->XgetDSPModType()))
                                              + attribute ("MOD", juce::String ((unsigned) parameterID->XgetModulePermID()))
                                              + attribute ("CH", juce::String ((unsigned) parameterID->XgetDSPChannelID()))
                                              + attribute ("AUX", juce::String ((unsigned) parameterID->XgetDSPAuxID()))
                                              + attribute ("PARAM", juce::String ((unsigned) parameterID->XgetDSPParamID()))
                                              + attribute ("PAGE", pageList.joinIntoString (", ")) + " ></DSP>\n");
    }
    return true;
}
