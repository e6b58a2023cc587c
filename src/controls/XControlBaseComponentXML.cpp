// The XML element of a panel control and the copy of a control.
#include "controls/XControlBaseComponent.h"
#include "ids/XDSPVelmarParameterID.h"
#include "ids/XDSP3rdPartyParameterID.h"
#include "ids/XDSPGenericParameterID.h"
#include "definitions/XDefinitionLibraryManager.h"
#include "definitions/XGenericProtocolDefinition.h"
#include "definitions/XParameterDefinition.h"
#include "foundation/XLogger.h"
#include "foundation/XUtility.h"
#include "foundation/XXMLUtility.h"

namespace
{
    bool xreadFlag (const juce::XmlElement& element, const char* name)
    {
        // Only the exact text TRUE counts; "true" or "1" read as false.
        return element.getStringAttribute (name) == "TRUE";
    }

    juce::int32 xreadInt (const juce::XmlElement& element, const char* name, juce::int32 absent)
    {
        // The default applies only when the attribute is absent. An attribute that is present but
        // empty is still parsed.
        return element.hasAttribute (name) ? XUtility::XparseLeadingInt (element.getStringAttribute (name)) : absent;
    }

    // A device ID token: unsigned decimal (so that IDs of 2^63 and above read back as they were
    // written), or a negative number; saturated instead of wrapping.
    juce::int64 xreadDeviceID (const juce::String& token)
    {
        // Positive tokens are parsed as unsigned 64-bit and then reinterpreted. The written
        // 18446744073709551615 reads back as -1, matching the unsigned write in
        // XupdateXMLAttribute. Parsing stops at the first non-digit, and a token with no digits
        // gives 0.
        auto text = token.trimStart();
        if (text.startsWithChar ('-'))
            return XUtility::XparseLeadingInt64Saturating (text);
        if (text.startsWithChar ('+'))
            text = text.substring (1);
        juce::uint64 value = 0;
        for (auto p = text.getCharPointer(); p.isDigit(); ++p)
        {
            const auto digit = (juce::uint64) (*p - '0');
            // This stops before value * 10 + digit could pass the unsigned maximum. A longer
            // number saturates to all bits set, which is -1 as int64.
            if (value > (~(juce::uint64) 0 - digit) / 10)
                return (juce::int64) ~(juce::uint64) 0;
            value = value * 10 + digit;
        }
        return (juce::int64) value;
    }

    juce::StringArray xsplitList (const juce::String& text)
    {
        juce::StringArray tokens;
        tokens.addTokens (text, " \n\r\t", {});
        return tokens;
    }

    bool xappend (juce::FileOutputStream* stream, const juce::String& tag, const juce::String& value)
    {
        // Tag, value and closing quote go out in one append; a false result makes the callers stop
        // writing.
        return XXMLUtility::XappendText (stream, tag + value + XBaseObject::C_endQuote);
    }
}

//==============================================================================
bool XControlBaseComponent::XupdateXML (juce::FileOutputStream* stream, bool first, bool second, bool third)
{
    // The first failed write aborts, which leaves a partial element in the stream.
    if (! XXMLUtility::XappendText (stream, "\n<COMPONENT"))
        return false;
    if (! XBaseObject::XupdateXML (stream, first, second, third))
        return false;
    // In to-all-devices mode only the first parameter ID is written. On load, each module child is
    // expanded across the device list instead.
    const int bindings = toAllDevices ? juce::jmin (1, parameterIds.size()) : parameterIds.size();
    for (int i = 0; i < bindings; ++i)
        if (! parameterIds.getUnchecked (i)->XupdateDSPParamXML (stream))
            return false;
    for (auto& slot : graphIds)
        if (slot != nullptr && ! slot->XupdateControlGraphParamXML (stream))
            return false;
    return XXMLUtility::XappendText (stream, "\n</COMPONENT>");
}

bool XControlBaseComponent::XupdateXMLAttribute (juce::FileOutputStream* stream, bool resolved, bool olderFamily)
{
    if (! XExpandableComponent::XupdateXMLAttribute (stream, resolved, olderFamily))
        return false;

    // A false flag or an unset integer writes nothing and counts as success. Only values that
    // differ from the loader's defaults reach the stream.
    auto writeFlag = [stream] (const juce::String& tag, bool value)
    {
        return ! value || xappend (stream, tag, "TRUE");
    };
    auto writeInt = [stream] (const juce::String& tag, juce::int32 value, juce::int32 unset)
    {
        return value == unset || xappend (stream, tag, juce::String (value));
    };

    // showUnit is written only when false, because the loader treats anything but FALSE as shown.
    if (! writeFlag (C_controlThirdPartyTag, XgetBindingKind() == C_3rdPartyBinding)
        || ! writeFlag (C_controlGenericTag, XgetBindingKind() == C_genericBinding)
        || (! showUnit && ! xappend (stream, C_controlShowUnitTag, "FALSE"))
        || ! writeInt (C_controlMaxTag, maxValue, C_unsetMax)
        || ! writeInt (C_controlMinTag, minValue, C_unsetMin)
        || ! writeInt (C_controlStepTag, stepValue, C_unsetStep)
        || ! writeInt (C_controlTargetTag, configuredValue, -1)
        || (controlDescription.isNotEmpty()
            && ! xappend (stream, C_controlDescriptionTag, XXMLUtility::XconvertTextForXML (controlDescription)))
        || ! writeFlag (C_nonControlTag, nonControllable)
        || ! writeFlag (C_onlineDisabledTag, onlineDisable)
        || ! writeFlag (C_controlUseAuxTag, useAux)
        || ! writeFlag (C_controlAlwaysOnlineTag, alwaysOnline)
        || ! writeInt (C_controlNetworkDelayTag, netDelay, -1)
        || ! writeFlag (C_controlToAllDeviceTag, toAllDevices))
        return false;

    if (toAllDevices)
    {
        // IDs are written as unsigned decimal, so that xreadDeviceID restores negative IDs. Both
        // lists are cut to the length of the shorter array.
        const int pairs = juce::jmin (allDeviceIds.size(), allDspTypes.size());
        juce::StringArray devices, types;
        for (int i = 0; i < pairs; ++i)
        {
            devices.add (juce::String ((juce::uint64) allDeviceIds.getUnchecked (i)));
            types.add (juce::String ((int) allDspTypes.getUnchecked (i)));
        }
        if (! xappend (stream, C_controlDeviceListTag, devices.joinIntoString (" "))
            || ! xappend (stream, C_controlDSPTypeListTag, types.joinIntoString (" ")))
            return false;
    }

    // The resolved limits narrow the control's by the definition's: the smaller max, the larger
    // min, and the larger step unless the step is unset. With data 0..1000 step 5 and control min
    // -20, max 500, step 10, the output is D_MIN 0, D_MAX 500, D_STEP 10.
    if (resolved && XgetBindingKind() == C_ownModuleBinding && XgetParameterDefinition() != nullptr)
    {
        const auto* d = XgetParameterDefinition();
        const auto resolvedMax = juce::jmin ((juce::int32) d->dataMax, maxValue);
        const auto resolvedMin = juce::jmax ((juce::int32) d->dataMin, minValue);
        const auto resolvedStep = stepValue == C_unsetStep ? (juce::int32) d->dataStep
                                                           : juce::jmax ((juce::int32) d->dataStep, stepValue);
        if (! XXMLUtility::XappendAttribute (stream, "D_MAX", juce::String (resolvedMax))
            || ! XXMLUtility::XappendAttribute (stream, "D_MIN", juce::String (resolvedMin))
            || ! XXMLUtility::XappendAttribute (stream, "D_STEP", juce::String (resolvedStep))
            || ! XXMLUtility::XappendEscapedAttribute (stream, "UNIT", d->unit)
            || ! XXMLUtility::XappendAttribute (stream, "PRECISION", juce::String ((unsigned) d->precision)))
            return false;
        if (d->mapString)
        {
            if (! XXMLUtility::XappendAttribute (stream, "MAP_STR", "TRUE"))
                return false;
            // A step below 1 lists nothing; the walk stops before it would pass 2^31 - 1.
            if (resolvedStep >= 1)
            {
                // Every stepped value gets a STR_ attribute holding its display string. Min 0, max
                // 10, step 5 writes STR_0, STR_5 and STR_10.
                for (juce::int64 v = resolvedMin; v <= resolvedMax; v += resolvedStep)
                {
                    const auto value = (juce::int32) v;
                    if (! XXMLUtility::XappendEscapedAttribute (stream, "STR_" + juce::String (value),
                                                                XgetDSPDisplayStirngFromDisplayRawValue (value)))
                        return false;
                }
            }
        }
    }
    return true;
}

//==============================================================================
bool XControlBaseComponent::XloadXMLAttribute (juce::XmlElement* element)
{
    if (element == nullptr)
        return false;
    XExpandableComponent::XloadXMLAttribute (element);
    const auto& e = *element;

    // Either spelling sets 3rd-party, and it wins over GENERIC; with neither flag the control is
    // bound to its own module.
    if (xreadFlag (e, "THIRD_PARTY") || xreadFlag (e, "3RD_PARTY"))
        XsetBindingKind (C_3rdPartyBinding);
    else if (xreadFlag (e, "GENERIC"))
        XsetBindingKind (C_genericBinding);
    else
        XsetBindingKind (C_ownModuleBinding);

    // Every field is set from the element, so a missing attribute restores its default instead of
    // keeping the old value.
    showUnit = e.getStringAttribute ("SHOW_UNIT") != "FALSE";
    maxValue = xreadInt (e, "MAX", C_unsetMax);
    minValue = xreadInt (e, "MIN", C_unsetMin);
    stepValue = xreadInt (e, "STEP", C_unsetStep);
    configuredValue = xreadInt (e, "VALUE", -1);
    netDelay = xreadInt (e, "NET_DELAY", -1);
    controlDescription = e.getStringAttribute ("CTRL_DESC");
    nonControllable = xreadFlag (e, "NON_CONTROLLABLE");
    onlineDisable = xreadFlag (e, "ONLINE_DISABLE");
    useAux = xreadFlag (e, "USE_AUX");
    alwaysOnline = xreadFlag (e, "ALWAYS_ONLINE");
    toAllDevices = xreadFlag (e, "TO_ALL_DEVICES");

    if (toAllDevices)
    {
        const auto devices = xsplitList (e.getStringAttribute ("ALL_DEVICE_ID"));
        const auto types = xsplitList (e.getStringAttribute ("ALL_DSP_TYPE"));
        // Pairs are read up to the shorter list and added to the existing arrays.
        for (int i = 0; i < devices.size() && i < types.size(); ++i)
        {
            allDeviceIds.add (xreadDeviceID (devices[i]));
            allDspTypes.add ((VelmarDSPType) XUtility::XparseLeadingInt (types[i]));
        }
    }

    // An element with MOD_DEF_NAME describes its module parameter inline. It becomes a parameter
    // ID and fills the parameter cache, and a failed load aborts the whole read.
    if (e.getStringAttribute ("MOD_DEF_NAME").isNotEmpty())
    {
        auto parameterID = std::make_unique<XDSPVelmarParameterID>();
        if (! parameterID->XloadDSPParamXML (element))
        {
            XLogger::Xlog (XLOG_ERROR, "XControlBaseComponent->XloadXMLAttribute: Error loading old version parameter ID from XML. XML read aborted!");
            return false;
        }
        xobtainDSPParameterCache (parameterID.get());
        parameterID->XregenerateProxyKey();
        const auto key = parameterID->XgenerateParamKey();
        parameterIds.add (parameterID.release());
        parameterKeySet.set ((int) key, key);
    }
    return true;
}

bool XControlBaseComponent::XloadXML (juce::XmlElement* element)
{
    if (element == nullptr || ! XloadXMLAttribute (element))
        return false;

    // firstDone lets only the first ID loaded from a child fill the cache; later IDs are only
    // registered.
    bool firstDone = false;
    auto enter = [this, &firstDone] (std::unique_ptr<XDSPParameterID> parameterID)
    {
        if (! firstDone)
        {
            firstDone = true;
            xobtainDSPParameterCache (parameterID.get());
        }
        parameterID->XregenerateProxyKey();
        const auto key = parameterID->XgenerateParamKey();
        parameterIds.add (parameterID.release());
        parameterKeySet.set ((int) key, key);
    };

    // Children are taken in separate passes by kind, with tags matched ignoring case: module IDs
    // first, then 3rd-party under both spellings, then generic, whatever the document order.
    for (auto* child : element->getChildIterator())
    {
        if (! child->getTagName().equalsIgnoreCase ("DSP_CONTROL"))
            continue;
        auto parameterID = std::make_unique<XDSPVelmarParameterID>();
        if (! parameterID->XloadDSPParamXML (child))
        {
            XLogger::Xlog (XLOG_ERROR, "XControlBaseComponent->XloadXML: Error loading parameter ID from XML. XML read aborted!");
            return false;
        }
        // With a device list, the module child is expanded across the devices instead of being
        // entered. The loaded ID itself is destroyed at the end of the iteration.
        if (toAllDevices && ! allDeviceIds.isEmpty())
        {
            if (! firstDone)
            {
                firstDone = true;
                xobtainDSPParameterCache (parameterID.get());
            }
            xexpandToAllDeviceDSPParameterList (parameterID.get());
            continue;
        }
        enter (std::move (parameterID));
    }

    for (const char* tag : { "THIRD_PARTY_CONTROL", "3RD_PARTY_CONTROL" })
    {
        for (auto* child : element->getChildIterator())
        {
            if (! child->getTagName().equalsIgnoreCase (tag))
                continue;
            auto parameterID = std::make_unique<XDSP3rdPartyParameterID>();
            if (! parameterID->XloadDSPParamXML (child))
            {
                XLogger::Xlog (XLOG_ERROR, "XControlBaseComponent->XloadXML: Error loading 3rd party parameter ID from XML. XML read aborted!");
                return false;
            }
            enter (std::move (parameterID));
        }
    }

    for (auto* child : element->getChildIterator())
    {
        if (! child->getTagName().equalsIgnoreCase ("GENERIC_CONTROL"))
            continue;
        auto parameterID = std::make_unique<XDSPGenericParameterID>();
        if (! parameterID->XloadDSPParamXML (child))
        {
            XLogger::Xlog (XLOG_ERROR, "XControlBaseComponent->XloadXML: Error loading generic parameter ID from XML. XML read aborted!");
            return false;
        }
        if (parameterID->descriptionName.isEmpty())
            parameterID->descriptionName = controlDescription;
        // The pointer is taken before the move, and parameterIds keeps the object alive. An
        // unknown protocol ID or a non-generic definition leaves the table null, so conversions
        // use the linear map.
        auto* generic = parameterID.get();
        enter (std::move (parameterID));
        generic->valueTable = nullptr;
        if (auto* protocol = dynamic_cast<XGenericProtocolDefinition*> (
                XDefinitionLibraryManager::C_Singleton.XgetDefinition ((juce::uint32) generic->protocolID)))
            generic->valueTable = protocol->XgetLookupTable ((juce::uint32) generic->writeMsgID, (juce::uint32) generic->writeReplyMsgID,
                                                             (juce::uint32) generic->readMsgID, (juce::uint32) generic->readReplyMsgID);
    }

    for (auto* child : element->getChildIterator())
    {
        if (! child->getTagName().equalsIgnoreCase ("GRAPH_CONTROL"))
            continue;
        auto graph = std::make_unique<XControlGraphID>();
        graph->XloadControlGraphParamXML (child);
        const auto type = graph->graphType;
        // Types outside the slot range are dropped without a log; for a duplicate type the first
        // graph stays.
        if (type < 0 || type >= C_numGraphSlots)
            continue;
        if (graphIds[type] != nullptr)
        {
            XLogger::Xlog (XLOG_ERROR, "XControlBaseComponent->XloadXML: Duplicate graph type definition ID:" + juce::String (type));
            continue;
        }
        graphIds[type] = std::move (graph);
    }

    // GRAPH_TYPE on the element adds graphs read from the element's own attributes. Type 100 fills
    // slots 0, 5 and 6 together and fails the load if any is taken. -1 adds nothing, other types
    // outside 0..9 go to slot 0, and a taken slot is only logged.
    if (element->hasAttribute ("GRAPH_TYPE"))
    {
        const auto graphType = XUtility::XparseLeadingInt (element->getStringAttribute ("GRAPH_TYPE"));
        const auto moduleName = element->getStringAttribute ("MOD_DEF_NAME");
        const auto moduleID = (juce::uint16) XUtility::XparseLeadingInt (element->getStringAttribute ("DEVICE_PERM_ID"));
        if (graphType == 100)
        {
            if (graphIds[0] != nullptr || graphIds[5] != nullptr || graphIds[6] != nullptr)
            {
                XLogger::Xlog (XLOG_ERROR, "XControlBaseComponent->XloadXML: Error loading KalConsole LoudSpeaker Graph ID: Duplicate ID");
                return false;
            }
            for (const int type : { 0, 5, 6 })
            {
                auto graph = std::make_unique<XControlGraphID>();
                graph->graphType = type;
                graph->XloadControlGraphParamXML (element);
                graph->moduleDefinitionName = moduleName;
                graph->moduleID = moduleID;
                graphIds[type] = std::move (graph);
            }
        }
        else if (graphType != -1)
        {
            auto graph = std::make_unique<XControlGraphID>();
            graph->XloadControlGraphParamXML (element);
            const int type = graphType >= 0 && graphType <= 9 ? graphType : 0;
            graph->graphType = type;
            if (graphIds[type] != nullptr)
            {
                XLogger::Xlog (XLOG_ERROR, "XControlBaseComponent->XloadXML: Duplicate KalConsole graph type definition ID:" + juce::String (type));
            }
            else
            {
                graph->moduleDefinitionName = moduleName;
                graph->moduleID = moduleID;
                graphIds[type] = std::move (graph);
            }
        }
    }

    // A module parameter the libraries do not define cannot take device values: said once, here.
    if (XgetParameterDefinition() == nullptr && ! parameterIds.isEmpty())
        if (auto* first = binding->XgetOwnModuleParameterOf (parameterIds.getFirst()))
            XLogger::Xlog (XLOG_ERROR, "XControlBaseComponent->XloadXML: No parameter definition for control COMP_ID "
                                           + juce::String ((int) componentID) + " \"" + controlDescription + "\": module "
                                           + first->XgetModuleDefinitionName() + " parameter " + juce::String ((int) first->XgetDSPParamID()));

    // Proxies are remapped only after all IDs and graphs are in place, and that result becomes the
    // load's result.
    return xremapAllDSPProxy();
}

//==============================================================================
void XControlBaseComponent::XobjectClone (XBaseObject* target, bool flag)
{
    // Base fields are copied first; a wrong target type or a self-clone stops after that.
    XExpandableComponent::XobjectClone (target, flag);
    auto* other = dynamic_cast<XControlBaseComponent*> (target);
    if (other == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XControlBaseComponent::XobjectClone: Invalid object type!");
        return;
    }
    if (other == this)
        return;

    other->periodicBroadcast = periodicBroadcast;
    other->XsetBindingKind (XgetBindingKind());
    other->onlineDisable = onlineDisable;
    other->showUnit = showUnit;
    other->maxValue = maxValue;
    other->minValue = minValue;
    other->stepValue = stepValue;
    other->configuredValue = configuredValue;
    other->controlDescription = controlDescription;
    other->dspValue = dspValue;
    other->nonControllable = nonControllable;
    other->forceWrite = forceWrite;
    other->netDelay = netDelay;
    other->toAllDevices = toAllDevices;
    other->allDeviceIds = allDeviceIds;
    other->allDspTypes = allDspTypes;
    other->useAux = useAux;
    other->alwaysOnline = alwaysOnline;
    other->tooltipText = tooltipText;

    // The target's proxies and bindings are dropped before its IDs are rebuilt from this
    // control's. Each ID is made by this control's binding and given fresh proxy and parameter
    // keys.
    other->xdetachAllDSPProxy();
    other->xdeleteAllBindings();
    for (int i = 0; i < parameterIds.size(); ++i)
    {
        auto copy = binding->XmakeParameterID();
        // A null result stops the clone, leaving the target with the IDs copied so far.
        if (copy == nullptr)
        {
            XLogger::Xlog (XLOG_ERROR, "XControlBaseComponent::XobjectClone: Invalid Control Type");
            return;
        }
        copy->XcopyFromIDObject (parameterIds.getUnchecked (i));
        copy->XregenerateProxyKey();
        const auto key = copy->XregenerateParamKey();
        other->parameterIds.add (copy.release());
        other->parameterKeySet.set ((int) key, key);
        if (i == 0)
            other->xobtainDSPParameterCache (other->parameterIds.getFirst());
    }
    // Graph IDs are copied into new objects, so the two controls never share one; empty slots stay
    // empty.
    for (int type = 0; type < C_numGraphSlots; ++type)
        other->graphIds[type] = graphIds[type] != nullptr ? std::make_unique<XControlGraphID> (*graphIds[type]) : nullptr;
}
