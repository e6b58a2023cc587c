/*
 * Loads a DSP module kind: first the connectivity data, then processor and sampling-rate filters,
 * flags, resource figures for two processor families, the selectable band and delay counts, and
 * the DSP and CTL parameters. The parameters are owned through the parameters map and deleted in
 * the destructor, while parameterOrder keeps their load order. XgetParameterDefinition and the two
 * support checks read the loaded fields.
 */
#include "definitions/XDSPModuleDefinition.h"
#include "definitions/XDefinitionAttributeReader.h"
#include "foundation/XLogger.h"

using R = XDefinitionAttributeReader;

namespace
{
    juce::StringArray makeNames (const char* stem, int count)
    {
        juce::StringArray names;
        for (int i = 1; i <= count; ++i)
            names.add (juce::String (stem) + juce::String (i));
        return names;
    }

    // Tokens k = 0..6 of a blank-separated list into the seven figures; figures without a
    // token keep their value.
    void readSevenFigures (const juce::XmlElement* element, const char* name, int* figures)
    {
        // Example: "10 20" sets the first two figures and leaves the other five unchanged; tokens
        // past the seventh are ignored.
        const auto tokens = R::XsplitTokens (R::XreadText (element, name), false);
        for (int k = 0; k < XDSPModuleResource::C_numMemoryKinds && k < tokens.size(); ++k)
            figures[k] = R::XparseInt (tokens[k]);
    }
}

const juce::StringArray XDSPModuleDefinition::C_frequencyName = makeNames ("FRQ_", 32);
const juce::StringArray XDSPModuleDefinition::C_delayName = makeNames ("DELAY_", 8);

XDSPModuleDefinition::~XDSPModuleDefinition()
{
    // The map owns every parameter, so each one is deleted before the map is cleared.
    for (juce::HashMap<int, XParameterDefinition*>::Iterator it (parameters); it.next();)
        delete it.getValue();
    parameters.clear();
}

juce::uint32 XDSPModuleDefinition::XloadXML (juce::XmlElement* element)
{
    const auto result = XConnectivityObjectDefinition::XloadXML (element);
    if (result == 0)
        return 0;

    supportedProcessor = R::XreadText (element, "SUPPORTED_PROCESSOR");
    excludedProcessor = R::XreadText (element, "EXCLUDED_PROCESSOR");
    excludedSamplingRate = R::XreadText (element, "EXCLUDED_SAMPLING_RATE");

    for (const auto& token : R::XsplitTokens (R::XreadText (element, "EXCLUSIVE_MOD_ID"), false))
    {
        // At most C_maxExclusiveModules IDs are kept; later tokens are dropped.
        if (exclusiveModuleIDs.size() >= C_maxExclusiveModules)
            break;
        exclusiveModuleIDs.add (R::XparseInt (token));
    }

    obsolete = R::XreadBool (element, "OBSOLETE");
    isSignalSource = R::XreadBool (element, "IS_SIGNAL_SOURCE");
    isSignalOutput = R::XreadBool (element, "IS_SIGNAL_OUTPUT");
    isUseAux = R::XreadBool (element, "IS_USE_AUX");
    isMultiFrequency = R::XreadBool (element, "IS_MULTI_FREQUENCY");
    isPhysicalIO = R::XreadBool (element, "IS_PHYSICAL_IO");
    isNetworkIO = R::XreadBool (element, "IS_NETWORK_IO");
    isXIONetworkIO = R::XreadBool (element, "IS_XIO_NETWORK_IO");
    noPreset = R::XreadBool (element, "NO_PRESET");
    supportExportConfig = R::XreadBool (element, "SUPPORT_EXPORT_CONFIG");

    // Each processor family has a fixed slot, and a repeated tag reloads the same slot,
    // overwriting its scalar fields.
    for (auto* child : element->getChildIterator())
    {
        const auto tag = child->getTagName();
        if (tag.equalsIgnoreCase ("DSP_KALIMBRE_MIPS"))
            xloadResource (child, resources[0]);
        else if (tag.equalsIgnoreCase ("DSP_ORVANE_MIPS"))
            xloadResource (child, resources[1]);
    }

    // Every DSP_FREQUENCY child appends its marked counts, in ascending order from 1 to 32; the
    // DSP_DELAY loop below works the same way from 1 to 8.
    for (auto* child : element->getChildIterator())
        if (child->getTagName().equalsIgnoreCase ("DSP_FREQUENCY"))
            for (int n = 1; n <= C_frequencyName.size(); ++n)
                if (child->getStringAttribute (C_frequencyName[n - 1]) == "TRUE")
                {
                    bandCounts.add (n);
                    bandTexts.add (juce::String (n));
                }

    for (auto* child : element->getChildIterator())
        if (child->getTagName().equalsIgnoreCase ("DSP_DELAY"))
            for (int n = 1; n <= C_delayName.size(); ++n)
                if (child->getStringAttribute (C_delayName[n - 1]) == "TRUE")
                {
                    delayCounts.add (n);
                    delayTexts.add (juce::String (n));
                }

    // DSP parameters load before CTL ones into the same map, so a CTL parameter whose ID is
    // already taken by a DSP parameter is rejected.
    xloadParameters<XDSPParameterDefinition> (element, "DSP_PARAMETER");
    xloadParameters<XCTLParameterDefinition> (element, "CTL_PARAMETER");
    return result;
}

void XDSPModuleDefinition::xloadResource (const juce::XmlElement* child, XDSPModuleResource& resource)
{
    resource.perCoreLimit = R::XreadInt (child, "PER_CORE_LIMIT");
    resource.channelOnly = R::XreadBool (child, "CH_ONLY");
    resource.mipsHardcode = R::XreadBool (child, "MIPS_HARDCODE");
    resource.mipsBase = R::XreadInt (child, "MIPS_BASE");
    resource.mips1Channel = R::XreadInt (child, "MIPS_1_CH");
    resource.mipsAddChannel = R::XreadInt (child, "MIPS_ADD_CH");
    resource.dmHardcode = R::XreadBool (child, "DM_HARDCODE");
    resource.singleMips = R::XreadBool (child, "SINGLE_MIPS");
    resource.singleMipsGroup = R::XreadInt (child, "SINGLE_MIPS_GROUP");
    resource.singleDMGroup = R::XreadInt (child, "SINGLE_DM_GROUP");
    readSevenFigures (child, "SINGLE_DM_BASE", resource.singleDMBase);
    readSevenFigures (child, "MEM_BASE", resource.memBase);
    readSevenFigures (child, "MEM_1_CH", resource.mem1Channel);
    readSevenFigures (child, "MEM_ADD_CH", resource.memAddChannel);
}

template <class ParameterKind>
void XDSPModuleDefinition::xloadParameters (juce::XmlElement* element, const char* tag)
{
    for (auto* child : element->getChildIterator())
    {
        if (! child->getTagName().equalsIgnoreCase (tag))
            continue;

        auto* parameter = new ParameterKind();
        // The low byte of the load result is read as a signed ID: 0..127 can be stored, while
        // 128..255 turn negative and fall into the else branch. Example: 0x1C5 gives 0xC5, which
        // is -59.
        const auto key = (juce::int8) (juce::uint8) (parameter->XloadXML (child) & 0xff);
        if (key >= 0 && ! parameters.contains (key))
        {
            parameters.set (key, parameter);
            parameterOrder.add (key);
        }
        else
        {
            XLogger::Xlog (XLOG_ERROR, "XDSPModuleDefinition->XloadXML: Duplicate parameter ID :" + juce::String ((int) key));
            delete parameter;
        }
    }
}

XParameterDefinition* XDSPModuleDefinition::XgetParameterDefinition (int parameterID) const
{
    // An ID that was never loaded gives null.
    return parameters[parameterID];
}

bool XDSPModuleDefinition::XisModuleSupportByProcessor (const juce::String& processorName) const
{
    // An empty name is never supported. The parentheses make the match exact, so "P1" finds "(P1)"
    // but not "(P12)". A supported list decides on its own, the excluded list is checked only when
    // there is no supported list, and with neither list every processor is supported.
    if (processorName.isEmpty())
        return false;
    const auto token = "(" + processorName + ")";
    if (supportedProcessor.isNotEmpty())
        return supportedProcessor.contains (token);
    if (excludedProcessor.isNotEmpty())
        return ! excludedProcessor.contains (token);
    return true;
}

bool XDSPModuleDefinition::XisModuleSupportSamplingRate (int samplingRate) const
{
    if (excludedSamplingRate.isEmpty())
        return true;
    // A plain substring test on the decimal text of the rate, with no delimiters as in the
    // processor check.
    return ! excludedSamplingRate.contains (juce::String (samplingRate));
}
