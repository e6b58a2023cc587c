/*
 * Keeps the band data of a response graph control. For each graph slot and value kind there is a
 * list of band parameter addresses, one shared definition, and per-band raw, scaled, display, text
 * and binary values, plus the proxies that feed them. Loading or cloning expands each slot's graph
 * ID into one address per band, built from the control's first parameter; proxies are then
 * attached to those addresses. Changes to device, DSP type, project and module go to the base
 * parameters first and then to every band address. Value changes reach graph listeners as a slot
 * index or VELMAR_GRAPH_ALL.
 */
#include "controls/XControlGraphComponent.h"
#include "foundation/XListenerList.h"
#include "definitions/XParameterDefinition.h"
#include "foundation/XLogger.h"

XControlGraphComponent::XControlGraphComponent() = default;

XControlGraphComponent::~XControlGraphComponent()
{
    // Proxies are detached before the addresses are cleared, so none can call back during
    // teardown. The second detach inside the clear finds empty lists.
    xdetachAllDSPProxy();
    xclearGraphDSPParameters();
}

void XControlGraphComponent::XobjectInitialize()
{
    // Band counts and slots are reset before the base initialisation, and the graph is marked
    // offline after it.
    for (auto& count : bandCount)
        count = 0;
    xclearGraphDSPParameters();
    XControlBaseComponent::XobjectInitialize();
    onlineState = false;
}

bool XControlGraphComponent::xisValidBand (int graphType, int kind, int band)
{
    // Checks the indices against the fixed array sizes before any per-band array is touched.
    return graphType >= 0 && graphType < C_numSlots && kind >= 0 && kind < C_numKinds && band >= 0 && band < C_numBands;
}

// Resets one slot to empty. Proxy lists are only cleared here, not detached, so callers detach
// first.
void XControlGraphComponent::xclearSlot (int graphType)
{
    for (int kind = 0; kind < C_numKinds; ++kind)
    {
        for (int band = 0; band < C_numBands; ++band)
        {
            bandValue[graphType][kind][band] = 0.0;
            bandDisplayValue[graphType][kind][band] = 0.0;
            bandRawValue[graphType][kind][band] = 0;
            bandText[graphType][kind][band].clear();
        }
        bandParameterIds[graphType][kind].clear();
        bandDefinition[graphType][kind] = nullptr;
        bandProxies[graphType][kind].clear();
    }
    bandKeySet[graphType].clear();
}

void XControlGraphComponent::xclearGraphDSPParameters()
{
    // Addresses go only after their proxies have let go of this graph.
    xdetachAllDSPProxy();
    for (int slot = 0; slot < C_numSlots; ++slot)
        xclearSlot (slot);
}

void XControlGraphComponent::xclearGraphDSPProxys()
{
    xdetachAllDSPProxy();
}

// Rebuilds one slot's band addresses, using the first parameter as a template for device and
// module type. DSP and process types default to the values below when the binding has no module
// parameter of its own. The band count is the smallest of the graph ID's count, the type's maximum
// and C_numBands; for example, 12, 8 and 32 give 8.
void XControlGraphComponent::xexpandDSPParameterBasedOnBand (int graphType)
{
    if (graphType < 0 || graphType >= C_numSlots)
        return;
    if (parameterIds.isEmpty() || parameterIds.getFirst() == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XControlGraphComponent::xexpandDSPParameterBasedOnBand: NO Control Parameter detected! "
                                   "ignore controlling of graph");
        return;
    }

    // The slot's proxies are detached before its addresses are cleared, matching the order used in
    // xclearGraphDSPParameters.
    xdetachSlot (graphType);
    xclearSlot (graphType);

    auto* model = parameterIds.getFirst();
    VelmarDSPType dspType = VELMAR_DSP_TYPE_KALIMBRE;
    XOrvaneProcessType processType = ORVANE_PROCESS_DSP;
    if (auto* own = XgetBinding().XgetOwnModuleParameterOf (model))
    {
        dspType = own->dspType;
        processType = own->processType;
    }

    auto* graphId = graphIds[graphType].get();
    if (graphId == nullptr)
        return;
    if (graphId->graphType != graphType)
    {
        XLogger::Xlog (XLOG_ERROR, "XControlGraphComponent->xexpandDSPParameterBasedOnBand: Invalid mismatch graphType:"
                                       + juce::String (graphId->graphType));
        return;
    }

    // Both FIR graph types put every band on aux ID 0; the other graph types use the band index as
    // the aux ID.
    const bool sharedAux = graphType == VELMAR_GRAPH_FIR_DESIGNED || graphType == VELMAR_GRAPH_FIR_COEFFICIENTS;
    const int bands = juce::jmin ((int) graphId->numOfBand, XControlGraphID::C_maxNumOfBand[graphType], C_numBands);
    for (int kind = 0; kind < C_numKinds; ++kind)
    {
        // A kind gets no addresses when the type table marks it unused or the graph ID's parameter
        // number is negative.
        if (! XControlGraphID::C_graphTypeValueParam[graphType][kind] || graphId->parameterIDs[kind] < 0)
            continue;
        for (int band = 0; band < bands; ++band)
        {
            auto* address = new XDSPVelmarParameterID();
            address->XsetDevicePhysicalID (model->XgetDevicePhysicalID());
            address->XsetDeviceProjectPermID (model->XgetDeviceProjectPermID());
            address->XsetModulePermID (graphId->moduleID);
            address->XsetModuleDefinitionName (graphId->moduleDefinitionName);
            address->XsetDSPModType (model->XgetDSPModType());
            address->XsetDSPChannelID (255);
            address->XsetDSPAuxID ((juce::uint8) (sharedAux ? 0 : band));
            // Only the low 8 bits of the graph ID's parameter number become the DSP parameter ID.
            address->XsetDSPParamID ((juce::uint8) (graphId->parameterIDs[kind] & 0xFF));
            // The control string is marked dirty only when the type actually changes, and the
            // proxy key is regenerated after each field change.
            if (address->dspType != dspType)
            {
                address->dspType = dspType;
                address->controlStringDirty = true;
            }
            address->XregenerateProxyKey();
            if (address->processType != processType)
            {
                address->processType = processType;
                address->controlStringDirty = true;
            }
            address->XregenerateProxyKey();
            // This truncated key is the one changeListenerCallback matches incoming proxies
            // against.
            const auto key = (juce::int32) address->XregenerateParamKey();

            bandParameterIds[graphType][kind].add (address);
            bandKeySet[graphType].set (key, key);
            // Only band 0's definition is fetched, and every band of the kind shares it for
            // scaling and text.
            if (band == 0)
                bandDefinition[graphType][kind] = dynamic_cast<XDSPParameterDefinition*> (xobtainDSPParameterCache (address));
        }
    }
}

bool XControlGraphComponent::XloadXML (juce::XmlElement* element)
{
    // Returns false only when the base load fails. A failure to attach proxies afterwards is
    // logged by xremapAllDSPProxy but still returns true.
    if (! XControlBaseComponent::XloadXML (element))
        return false;
    for (int slot = 0; slot < C_numSlots; ++slot)
    {
        auto* graphId = graphIds[slot].get();
        if (graphId == nullptr || graphId->numOfBand == 0)
            continue;
        bandCount[slot] = graphId->numOfBand;
        xexpandDSPParameterBasedOnBand (slot);
    }
    xremapAllDSPProxy();
    return true;
}

bool XControlGraphComponent::XloadXMLAttribute (juce::XmlElement* element)
{
    return XControlBaseComponent::XloadXMLAttribute (element);
}

bool XControlGraphComponent::XupdateXMLAttribute (juce::FileOutputStream* stream, bool second, bool third)
{
    return XControlBaseComponent::XupdateXMLAttribute (stream, second, third);
}

bool XControlGraphComponent::XloadPropertyAttributes (XPropertyDataList& list, bool editingState, bool supportDragAndDrop)
{
    XControlBaseComponent::XloadPropertyAttributes (list, editingState, supportDragAndDrop);
    return true;
}

bool XControlGraphComponent::XupdatePropertyAttributes (VelmarPropertyID property, juce::var& value)
{
    return XControlBaseComponent::XupdatePropertyAttributes (property, value);
}

void XControlGraphComponent::XobjectClone (XBaseObject* target, bool flag)
{
    XControlBaseComponent::XobjectClone (target, flag);
    auto* graph = dynamic_cast<XControlGraphComponent*> (target);
    if (graph == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XControlGraphComponent::XobjectClone: Invalid object type!");
        return;
    }
    // Cloning onto itself stops once the base clone is done.
    if (graph == this)
        return;
    for (int slot = 0; slot < C_numSlots; ++slot)
        graph->bandCount[slot] = bandCount[slot];
    // Band counts are always copied. Addresses are rebuilt only when flag is set, and they come
    // from the target's own graph IDs; no proxies are attached here.
    if (! flag)
        return;
    for (int slot = 0; slot < C_numSlots; ++slot)
        if (auto* graphId = graph->graphIds[slot].get(); graphId != nullptr && graphId->numOfBand != 0)
            graph->xexpandDSPParameterBasedOnBand (slot);
}

void XControlGraphComponent::XupdateDSPParameterPhysicalDeviceID (juce::HashMap<juce::int16, juce::int64>& projectToPhysical,
                                                                  juce::HashMap<juce::int16, juce::int64>& allDevices,
                                                                  juce::HashMap<juce::int16, XDeviceGenericParameterID*>& genericDevices,
                                                                  juce::HashMap<juce::int16, VelmarDSPType>& dspTypes)
{
    XControlBaseComponent::XupdateDSPParameterPhysicalDeviceID (projectToPhysical, allDevices, genericDevices, dspTypes);
    for (auto& slot : bandParameterIds)
        for (auto& addresses : slot)
            for (auto* address : addresses)
            {
                // Addresses with project ID 0 are left as they are. Others get the mapped physical
                // ID, or 0 when their project is not in the map. Keys are not regenerated here.
                const auto projectID = (juce::int16) address->XgetDeviceProjectPermID();
                if (projectID != 0)
                    address->XsetDevicePhysicalID ((juce::uint64) (projectToPhysical.contains (projectID) ? projectToPhysical[projectID] : 0));
            }
}

void XControlGraphComponent::XupdateVelmarDSPParameterDSPDeviceType (VelmarDSPType type)
{
    XControlBaseComponent::XupdateVelmarDSPParameterDSPDeviceType (type);
    for (auto& slot : bandParameterIds)
        for (auto& addresses : slot)
            for (auto* address : addresses)
            {
                // Uses the same rule as expansion: the control string is marked dirty only on a
                // real change, and each address's proxy key is regenerated.
                if (address->dspType != type)
                {
                    address->dspType = type;
                    address->controlStringDirty = true;
                }
                address->XregenerateProxyKey();
            }
}

void XControlGraphComponent::XsetDSPParameterDeviceProjectID (juce::uint16 projectID)
{
    XControlBaseComponent::XsetDSPParameterDeviceProjectID (projectID);
    for (auto& slot : bandParameterIds)
        for (auto& addresses : slot)
            for (auto* address : addresses)
                address->XsetDeviceProjectPermID (projectID);
}

void XControlGraphComponent::XsetDSPParameterModuleID (juce::uint16 moduleID)
{
    XControlBaseComponent::XsetDSPParameterModuleID (moduleID);
    for (auto& slot : bandParameterIds)
        for (auto& addresses : slot)
            for (auto* address : addresses)
            {
                address->XsetModulePermID (moduleID);
                address->XregenerateProxyKey();
            }
    // Graph IDs get the new module ID too, so later expansions build their addresses with it.
    for (auto& graphId : graphIds)
        if (graphId != nullptr)
            graphId->moduleID = moduleID;
}

void XControlGraphComponent::XsetGraphEditingAttributes (double, double, int, int) {}

void XControlGraphComponent::XaddGraphListener (XControlGraphComponentListener* listener)
{
    JUCE_ASSERT_MESSAGE_THREAD
    XListenerList::Xadd (graphListeners, listener);
}

void XControlGraphComponent::XremoveGraphListener (XControlGraphComponentListener* listener)
{
    JUCE_ASSERT_MESSAGE_THREAD
    XListenerList::Xremove (graphListeners, listener);
}

void XControlGraphComponent::xtellGraphListeners (int graphType)
{
    const auto type = (VelmarControlGraphType) graphType;
    // Each listener receives this graph and the slot as a graph type; a full refresh passes
    // VELMAR_GRAPH_ALL.
    graphListeners.call ([this, type] (XControlGraphComponentListener& l) { l.XcontrolGraphComponentValueChangedHandler (this, type); });
}
