/*
 * Keeps a compilable DSP module's core number and resource figures consistent across
 * initialisation, cloning, the XML file and the property list. XobjectInitialize zeroes the costs,
 * figures and numbers and caches the module definition, which XisSource, XisOutput and the
 * resource calculation read. XML load and save use the CORE, MIPS and Memory attributes, with the
 * memory figures kept as one space-separated list.
 */
#include "modules/dsp/XDSPCompilableComponent.h"
#include "foundation/XLogger.h"
#include "foundation/XXMLUtility.h"

const juce::String XDSPCompilableComponent::C_compileCoreTag (" CORE=\"");
const juce::String XDSPCompilableComponent::C_compileMIPSTag (" MIPS=\"");
const juce::String XDSPCompilableComponent::C_compileMemoryTag (" Memory=\"");

namespace
{
    constexpr int C_propCore = VELMAR_PROP_DSP_CORE;
    constexpr int C_propMips = VELMAR_PROP_MODULE_MIPS;
    constexpr int C_propFirstMemory = VELMAR_PROP_MODULE_DATA_MEM_A;
}

XDSPCompilableComponent::XDSPCompilableComponent() = default;
XDSPCompilableComponent::~XDSPCompilableComponent() = default;

void XDSPCompilableComponent::XobjectInitialize()
{
    mipsCost = 0;
    std::fill (std::begin (memoryCosts), std::end (memoryCosts), (juce::uint64) 0);
    dynamicModuleNumber = 0;
    coreNumber = 0;
    mipsFigure = 0.0;
    std::fill (std::begin (memoryFigures), std::end (memoryFigures), 0.0);
    XDSPModuleComponent::XobjectInitialize();
    // The cached definition can be null, so each use of moduleDefinition in these files either
    // checks it or fetches it again.
    moduleDefinition = XgetDSPModuleDefinition();
}

void XDSPCompilableComponent::XobjectClone (XBaseObject* target, bool flag)
{
    XDSPModuleComponent::XobjectClone (target, flag);
    auto* other = dynamic_cast<XDSPCompilableComponent*> (target);
    if (other == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XDSPCompilableComponent::XobjectClone: Invalid object type!");
        return;
    }
    // Only the core and the figures are copied; the costs and the dynamic module number stay as
    // the target has them.
    other->coreNumber = coreNumber;
    other->mipsFigure = mipsFigure;
    std::copy (std::begin (memoryFigures), std::end (memoryFigures), std::begin (other->memoryFigures));
}

bool XDSPCompilableComponent::XloadXMLAttribute (juce::XmlElement* element)
{
    if (! XDSPModuleComponent::XloadXMLAttribute (element))
        return false;
    coreNumber = (juce::uint32) XUtility::XparseLeadingInt (element->getStringAttribute ("CORE"));
    mipsFigure = element->getStringAttribute ("MIPS").getDoubleValue();
    juce::StringArray tokens;
    // Memory is split on whitespace: "12.5 3 0" sets the first three figures, the remaining
    // figures keep their values, and tokens beyond C_numMemoryKinds are ignored.
    tokens.addTokens (element->getStringAttribute ("Memory"), " \n\r\t", {});
    for (int k = 0; k < C_numMemoryKinds && k < tokens.size(); ++k)
        memoryFigures[k] = tokens[k].getDoubleValue();
    return true;
}

bool XDSPCompilableComponent::XupdateXMLAttribute (juce::FileOutputStream* stream, bool second, bool third)
{
    if (! XDSPModuleComponent::XupdateXMLAttribute (stream, second, third))
        return false;
    juce::String memory;
    // Each figure is followed by a space, so the attribute ends in one, which the whitespace split
    // on load drops.
    for (auto figure : memoryFigures)
        memory << juce::String (figure) << " ";
    // The appends stop at the first one that fails, and that failure becomes the result.
    return XXMLUtility::XappendText (stream, C_compileCoreTag + juce::String (coreNumber) + C_endQuote)
        && XXMLUtility::XappendText (stream, C_compileMIPSTag + juce::String (mipsFigure) + C_endQuote)
        && XXMLUtility::XappendText (stream, C_compileMemoryTag + memory + C_endQuote);
}

bool XDSPCompilableComponent::XloadPropertyAttributes (XPropertyDataList& list, bool first, bool second)
{
    XDSPModuleComponent::XloadPropertyAttributes (list, first, second);
    // The core is listed one higher than it is stored: core 0 shows as 1.
    list.XaddPropertyData ((VelmarPropertyID) C_propCore, true, juce::var ((int) coreNumber + 1));
    list.XaddPropertyData ((VelmarPropertyID) C_propMips, true, juce::var (mipsFigure));
    // Memory kinds take consecutive property IDs, starting at the first memory property, one ID
    // per kind.
    for (int k = 0; k < C_numMemoryKinds; ++k)
        list.XaddPropertyData ((VelmarPropertyID) (C_propFirstMemory + k), true, juce::var (memoryFigures[k]));
    // The base class's result is ignored, so this always returns true.
    return true;
}

bool XDSPCompilableComponent::XreConstructIOPointsFromDefinition()
{
    // If the rebuild fails, the values are not regenerated and no change is notified.
    if (! xrebuildPointsWithinLimits())
        return false;
    xreGenerateCurrentValueList (false, false, 0);
    xnotifyResourceChanged();
    return true;
}

bool XDSPCompilableComponent::XisSource()
{
    // Returns false, not an error, when no definition was cached.
    return moduleDefinition != nullptr && moduleDefinition->isSignalSource;
}

bool XDSPCompilableComponent::XisOutput()
{
    return moduleDefinition != nullptr && moduleDefinition->isSignalOutput;
}
