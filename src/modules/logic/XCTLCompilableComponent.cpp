/*
 * Base for compiled logic modules. It maps each input and output point to a numbered IO buffer and
 * saves those numbers with a DYNAMIC_ID as XML attributes. It draws buffer numbers for controller
 * point kinds from the shared logic sequence, decides whether a module must be processed, and
 * writes the module's parameters to a netlist. Subclasses read inputBuffers and outputBuffers to
 * index the values, present and changed arrays passed to processing, so these maps must be loaded
 * before processing runs.
 */
#include "modules/logic/XCTLCompilableComponent.h"
#include "definitions/XDSPModuleDefinition.h"
#include "foundation/XLogger.h"
#include "foundation/XUtility.h"
#include "foundation/XXMLUtility.h"
#include "definitions/XParameterDefinition.h"
#include "ids/XDSPOrvaneNetlist.h"
#include "ids/XDSPVelmarParameterID.h"
#include "modules/XModulePreset.h"

// Starts with a space so it can follow the previous attribute; C_endQuote closes the value.
const juce::String XCTLCompilableComponent::C_dynamicIDTag (" DYNAMIC_ID=\"");

namespace
{
    // The controller point kinds: logic, numeric, byte stream.
    bool xisControllerType (VelmarIOType type)
    {
        return type >= 17 && type <= 19;
    }

    juce::String xbufferAttribute (const char* prefix, int n)
    {
        // For example, ("IN_BUF_", 3) gives "IN_BUF_3".
        return juce::String (prefix) + juce::String (n);
    }
}

XCTLCompilableComponent::XCTLCompilableComponent() = default;
XCTLCompilableComponent::~XCTLCompilableComponent() = default;

void XCTLCompilableComponent::XobjectInitialize()
{
    XCTLModuleComponent::XobjectInitialize();
    // Every buffer index and the dynamic ID start at 0. The cached definition backs XisSource,
    // XisOutput and netlist writing.
    std::fill (std::begin (inputBuffers), std::end (inputBuffers), 0);
    std::fill (std::begin (outputBuffers), std::end (outputBuffers), 0);
    dynamicID = 0;
    moduleDefinition = XgetDSPModuleDefinition();
}

void XCTLCompilableComponent::XobjectClone (XBaseObject* target, bool flag)
{
    XCTLModuleComponent::XobjectClone (target, flag);
    auto* other = dynamic_cast<XCTLCompilableComponent*> (target);
    // For a target of another type only the base fields are copied, and the mismatch is logged.
    if (other == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XCTLCompilableComponent::XobjectClone: Invalid object type!");
        return;
    }
    // Both maps copy the same count, the larger of inputs and outputs capped at C_maxBufferPoints.
    // With 3 inputs and 5 outputs, 5 entries of each are copied.
    const int n = juce::jmin ((int) C_maxBufferPoints, juce::jmax ((int) numInputs, (int) numOutputs));
    for (int i = 0; i < n; ++i)
    {
        other->inputBuffers[i] = inputBuffers[i];
        other->outputBuffers[i] = outputBuffers[i];
    }
}

bool XCTLCompilableComponent::XloadXMLAttribute (juce::XmlElement* element)
{
    if (! XCTLModuleComponent::XloadXMLAttribute (element))
        return false;
    // The parsed number is narrowed to 16 bits.
    dynamicID = (juce::uint16) XUtility::XparseLeadingInt (element->getStringAttribute ("DYNAMIC_ID"));
    for (int n = 0; n < XgetBufferedInputCount(); ++n)
        inputBuffers[n] = XUtility::XparseLeadingInt (element->getStringAttribute (xbufferAttribute ("IN_BUF_", n)));
    for (int n = 0; n < XgetBufferedOutputCount(); ++n)
        outputBuffers[n] = XUtility::XparseLeadingInt (element->getStringAttribute (xbufferAttribute ("OUT_BUF_", n)));
    return true;
}

bool XCTLCompilableComponent::XupdateXMLAttribute (juce::FileOutputStream* stream, bool second, bool third)
{
    // Base attributes are written first, then DYNAMIC_ID; any failed write stops the save with
    // false.
    if (! XCTLModuleComponent::XupdateXMLAttribute (stream, second, third)
        || ! XXMLUtility::XappendText (stream, C_dynamicIDTag + juce::String ((int) dynamicID) + C_endQuote))
        return false;
    auto write = [stream] (const char* prefix, int n, juce::int32 number)
    {
        // Buffer numbers of 0 are skipped and still count as success, so only nonzero entries
        // appear in the file.
        return number == 0
            || XXMLUtility::XappendText (stream, " " + xbufferAttribute (prefix, n) + "=\"" + juce::String (number) + C_endQuote);
    };
    for (int n = 0; n < XgetBufferedInputCount(); ++n)
        if (! write ("IN_BUF_", n, inputBuffers[n]))
            return false;
    for (int n = 0; n < XgetBufferedOutputCount(); ++n)
        if (! write ("OUT_BUF_", n, outputBuffers[n]))
            return false;
    return true;
}

bool XCTLCompilableComponent::XloadPropertyAttributes (XPropertyDataList& list, bool first, bool second)
{
    // The base result is ignored; this always reports success.
    XModuleConnectivityComponent::XloadPropertyAttributes (list, first, second);
    return true;
}

bool XCTLCompilableComponent::XisSource()
{
    return moduleDefinition != nullptr && moduleDefinition->isSignalSource;
}

bool XCTLCompilableComponent::XisOutput()
{
    return moduleDefinition != nullptr && moduleDefinition->isSignalOutput;
}

juce::uint16 XCTLCompilableComponent::xcontrollerBuffer (VelmarIOType type, juce::uint16 number, juce::uint16& logicHigh,
                                                        const char* invalidText)
{
    // Point kinds outside the controller range are logged and get buffer 0. Otherwise the number
    // goes through XcheckIOBuffer, and logicHigh rises to the highest number handed out.
    if (! xisControllerType (type))
    {
        XLogger::Xlog (XLOG_ERROR, invalidText);
        return 0;
    }
    number = XcheckIOBuffer (number);
    logicHigh = juce::jmax (logicHigh, number);
    return number;
}

juce::uint16 XCTLCompilableComponent::XgetNextIOBuffer (VelmarIOType type, juce::uint16&, juce::uint16& logicHigh)
{
    auto* numbering = C_logicIOBufferSequencePtr;
    // A non-controller kind or a missing sequence yields C_invalidID, which xcontrollerBuffer then
    // handles.
    const auto number = (xisControllerType (type) && numbering != nullptr) ? numbering->XgetNextIOBufferID()
                                                                           : XIOBufferIDPool::C_invalidID;
    return xcontrollerBuffer (type, number, logicHigh, "XCTLCompilableComponent::XgetNextIOBuffer: Invalid point type!");
}

void XCTLCompilableComponent::XreleaseIOBuffer (VelmarIOType type, juce::uint16)
{
    // Logic numbers are never given back, so no two connected outputs share one.
    if (! xisControllerType (type))
        XLogger::Xlog (XLOG_ERROR, "XCTLCompilableComponent::XreleaseIOBuffer: Invalid point type!");
}

juce::uint16 XCTLCompilableComponent::XgetEmptyInputIOBuffer (VelmarIOType type, juce::uint16&, juce::uint16& logicHigh)
{
    auto* numbering = C_logicIOBufferSequencePtr;
    // The sequence is queried before the point kind is checked, unlike XgetNextIOBuffer.
    const auto number = numbering != nullptr ? numbering->XgetEmptyInputID() : XIOBufferIDPool::C_invalidID;
    return xcontrollerBuffer (type, number, logicHigh, "XCTLCompilableComponent::XgetEmptyInputIOBuffer: Invalid point type!");
}

juce::uint16 XCTLCompilableComponent::XgetEmptyOutputIOBuffer (VelmarIOType type, juce::uint16&, juce::uint16& logicHigh)
{
    auto* numbering = C_logicIOBufferSequencePtr;
    const auto number = numbering != nullptr ? numbering->XgetEmptyOutputID() : XIOBufferIDPool::C_invalidID;
    return xcontrollerBuffer (type, number, logicHigh, "XCTLCompilableComponent::XgetEmptyOutputIOBuffer: Invalid point type!");
}

bool XCTLCompilableComponent::XneedToProcessModule (const bool* changed)
{
    // A pending request forces processing even when no input changed.
    if (processRequest.load())
        return true;
    const int n = XgetBufferedInputCount();
    // The changed flags are indexed by buffer number, so any changed input buffer of this module
    // triggers processing.
    for (int i = 0; i < n; ++i)
        if (changed[inputBuffers[i]])
            return true;
    return false;
}

bool XCTLCompilableComponent::XwriteNetlistParam (juce::uint32& parameterCount, juce::uint32& meterCount,
                                                  XDSPOrvaneNetlist* netlist)
{
    if (moduleDefinition == nullptr || netlist == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XCTLCompilableComponent::XwriteNetlistParam: Cannot obtain Module Definition. Netlist build failed");
        return false;
    }
    XDSPVelmarParameterID address;
    address.dspType = VELMAR_DSP_TYPE_ORVANE;
    address.processType = ORVANE_PROCESS_CTL;
    address.moduleDefinitionName = moduleDefinition->name;
    address.modulePermID = componentID;

    // The shape is raised to at least one channel and one aux so every parameter gets a pass.
    int channels = 1, auxes = 1, parameters = 0;
    XgetCurrentValueShape (channels, auxes, parameters);
    channels = juce::jmax (1, channels);
    auxes = juce::jmax (1, auxes);
    const auto order = moduleDefinition->parameterOrder;
    // Passes run from 0 to channels inclusive: 3 passes for 2 channels. XgetPolicyChannel decides
    // from each parameter's duplicate policy whether it is written in a pass, and with which
    // channel byte.
    for (int pass = 0; pass <= channels; ++pass)
        for (int aux = 0; aux < auxes; ++aux)
            for (const auto id : order)
            {
                auto* parameter = dynamic_cast<XCTLParameterDefinition*> (moduleDefinition->XgetParameterDefinition (id));
                if (parameter == nullptr)
                {
                    XLogger::Xlog (XLOG_ERROR, "XCTLCompilableComponent::XwriteNetlistParam: Not able to locate parameter Definition for ID:"
                                                   + juce::String ((int) id));
                    continue;
                }
                juce::uint8 channelByte = 0;
                if (parameter->nonCurrentValueParam
                    || ! XgetPolicyChannel (parameter->duplicatePolicy, pass, channels, aux, channelByte))
                    continue;
                // parameterCount and meterCount are running totals shared with the caller; passing
                // the limit fails the whole write.
                if (parameterCount > C_maxNetlistParameters)
                    return false;
                ++parameterCount;

                const auto parameterID = (juce::uint8) id;
                // Starts from the definition default and takes the current value when current
                // values exist.
                juce::var value (parameter->defaultValue);
                if (currentValues != nullptr)
                    currentValues->XgetValue (parameter->modType, channelByte, (juce::uint8) aux, parameterID, value);
                auto text = XUtility::XconvertVarDataValueToString (value, (VelmarValueDataType) parameter->valueType);
                // An empty conversion is replaced by C_spaceString before writing.
                if (text.isEmpty())
                    text = C_spaceString;

                address.description.moduleType = parameter->modType;
                address.description.channel = channelByte;
                address.description.aux = (juce::uint8) aux;
                address.description.param = parameterID;
                // The key is regenerated after the description fields are set, so controlString
                // names this parameter.
                address.XregenerateProxyKey();
                if (! netlist->XwriteParameterTarget (address.controlString, text))
                    return false;

                // Parameters of module types 1, 5 and 9 also count against the meter limit.
                if (parameter->modType == 1 || parameter->modType == 5 || parameter->modType == 9)
                {
                    if (meterCount > C_maxNetlistMeters)
                        return false;
                    ++meterCount;
                }
            }
    return true;
}
