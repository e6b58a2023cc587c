/*
 * Holds a module's DSP type with the family looked up from it, a current-values preset, a fixed
 * bank of presets and optional editing attributes, and loads, writes and clones them with the
 * module. Loading runs the base load, then presets, then either records the current-value shape or
 * regenerates the values, and finally reads editing attributes; writing follows the same order.
 * The class also rebuilds IO points within point-count limits, finds link loops with a per-pass
 * stamp, notifies value listeners and releases IO buffers during compilation. The copy buffer, the
 * IO buffer sequence pointers and the exhausted flag are static and shared by every instance.
 */
#include "modules/XCompilableComponent.h"
#include "foundation/XListenerList.h"
#include "model/XIOKinds.h"
#include "model/XLinkKinds.h"
#include "definitions/XDSPModuleDefinition.h"
#include "foundation/XLogger.h"
#include "foundation/XXMLUtility.h"
#include "modules/family/XDSPFamilies.h"

const juce::String XCompilableComponent::C_moduleDSPTypeTag (" DSP_TYPE=\"");
XModuleParamCopyBuffer XCompilableComponent::C_globalModuleParamCopyBuffer;
const juce::String XCompilableComponent::C_spaceString (" ");
XUniqueAudioIOBufferID* XCompilableComponent::C_audioIOBufferSequencePtr = nullptr;
XUniqueLogicIOBufferID* XCompilableComponent::C_logicIOBufferSequencePtr = nullptr;
// Set by XcheckIOBuffer on an invalid ID, which never clears it; shared across every instance.
bool XCompilableComponent::C_ioBufferExhausted = false;

namespace
{
    // Object IDs of the editing-attributes kinds.
    bool xisEditingAttributesID (VelmarObjectID id)
    {
        // Inclusive at both ends, so three IDs pass.
        return id >= 231000 && id <= 231002;
    }
}

// dspFamily gets the family of the initial dspType, so it points to a family before XsetDSPType
// first runs.
XCompilableComponent::XCompilableComponent()
    : dspFamily (&XDSPFamilies::XforType (dspType))
{
}

XCompilableComponent::~XCompilableComponent()
{
    valueChangedListeners.clear();
}

XDSPModuleDefinition* XCompilableComponent::XgetDSPModuleDefinition() const
{
    // Null when the definition is absent or of another kind.
    return dynamic_cast<XDSPModuleDefinition*> (definition);
}

XModulePreset* XCompilableComponent::XgetBankPreset (int presetID) const
{
    // Out-of-range IDs and empty slots both give null.
    if (presetID < 0 || presetID >= XModulePreset::C_numBankPresets)
        return nullptr;
    return presets[(size_t) presetID].get();
}

std::unique_ptr<XModulePreset> XCompilableComponent::xmakePreset (const XBaseObject* parentObject)
{
    // Anything built that is not a preset is deleted, so the caller gets either an owned preset or
    // null.
    auto* object = XBaseObject::XcreateObject (XModulePreset::C_presetObjectID, parentObject, nullptr);
    auto* preset = dynamic_cast<XModulePreset*> (object);
    if (preset == nullptr)
        delete object;
    return std::unique_ptr<XModulePreset> (preset);
}

void XCompilableComponent::xreplaceCurrentValues (std::unique_ptr<XModulePreset> preset)
{
    // Any previous current values are destroyed.
    currentValues = std::move (preset);
}

void XCompilableComponent::xsetBankPreset (int presetID, std::unique_ptr<XModulePreset> preset)
{
    // An out-of-range ID drops the preset, which is destroyed with the parameter.
    if (presetID >= 0 && presetID < XModulePreset::C_numBankPresets)
        presets[(size_t) presetID] = std::move (preset);
}

void XCompilableComponent::XgetCurrentValueShape (int& channels, int& auxes, int& parameters) const
{
    // Example: 2 input groups, no output groups and 4 bands give 2 channels and 4 auxes. With
    // outputs, the output count is used and bands are ignored. Parameters stay 0 without a DSP
    // definition.
    channels = juce::jmax (1, (int) numInputGroups);
    auxes = numOutputGroups >= 1 ? (int) numOutputGroups : juce::jmax (1, (int) numFrequencyBands);
    parameters = 0;
    if (auto* module = XgetDSPModuleDefinition())
        parameters = module->parameterOrder.size();
}

bool XCompilableComponent::XgetPolicyChannel (int policy, int pass, int channelCount, int aux, juce::uint8& channelByte)
{
    // Passes 0 to channelCount-1 are channel passes, and pass channelCount is the module pass.
    // With channelCount 2, policy 2 accepts passes 0 and 1 at aux 0 with channelByte set to the
    // pass, while policy 1 accepts only pass 2 at aux 0 with 0xFF.
    const bool modulePass = pass == channelCount;
    switch (policy)
    {
        case 1: channelByte = 0xFF; return modulePass && aux == 0;
        case 2: channelByte = (juce::uint8) pass; return ! modulePass && aux == 0;
        case 3: channelByte = 0xFF; return modulePass;
        case 4: channelByte = 0; return modulePass;
        case 5: channelByte = (juce::uint8) pass; return ! modulePass;
        // An unknown policy refuses and leaves channelByte unchanged.
        default: return false;
    }
}

bool XCompilableComponent::xrebuildPointsWithinLimits()
{
    // Counts are checked before any rebuild, so a refused module keeps its old points.
    if (! XcheckPointCounts (numInputGroups, numOutputGroups))
    {
        XLogger::Xlog (XLOG_ERROR, "XCompilableComponent::XreConstructIOPointsFromDefinition: Point counts out of range NUM_IN="
                                       + juce::String (numInputGroups) + " NUM_OUT=" + juce::String (numOutputGroups));
        return false;
    }
    // The qualified base call avoids this class's override, which calls this method and would
    // recurse.
    return XModuleConnectivityComponent::XreConstructIOPointsFromDefinition();
}

//==============================================================================
void XCompilableComponent::XobjectInitialize()
{
    // Own state is cleared before the base initialisation runs: no editing attributes, values or
    // presets, and shapes of -1.
    editingAttributes.reset();
    // Goes through XsetDSPType so the family follows the type.
    XsetDSPType (VELMAR_DSP_TYPE_KALIMBRE);
    numFrequencyBands = 0;
    shapeChannels = shapeAuxes = shapeParameters = -1;
    currentValues.reset();
    for (auto& preset : presets)
        preset.reset();
    XModuleConnectivityComponent::XobjectInitialize();
}

void XCompilableComponent::XsetDSPType (VelmarDSPType type)
{
    // Change the type only through here; assigning dspType alone would leave dspFamily on the old
    // family.
    dspType = type;
    dspFamily = &XDSPFamilies::XforType (type);
}

bool XCompilableComponent::XloadXMLAttribute (juce::XmlElement* element)
{
    if (element == nullptr || ! XModuleConnectivityComponent::XloadXMLAttribute (element))
        return false;
    // Only the leading integer of DSP_TYPE is used, and the family is looked up again from it.
    XsetDSPType ((VelmarDSPType) XUtility::XparseLeadingInt (element->getStringAttribute ("DSP_TYPE")));
    return true;
}

bool XCompilableComponent::xrefuseGroupCounts (const GroupCounts&)
{
    // The counts argument is not read; the log shows the component's current counts.
    XLogger::Xlog (XLOG_ERROR, "XCompilableComponent->XloadXML: Point counts out of range NUM_IN="
                                   + juce::String (numInputGroups) + " NUM_OUT=" + juce::String (numOutputGroups));
    return false;
}

bool XCompilableComponent::xloadPresetElements (juce::XmlElement* element)
{
    for (auto* child : element->getChildIterator())
    {
        // Children with other tags are skipped; the tag match ignores case.
        if (! child->getTagName().equalsIgnoreCase (XModulePreset::C_presetElement))
            continue;
        auto preset = xmakePreset (this);
        // One bad preset stops the whole load.
        if (preset == nullptr || ! preset->XloadXML (child))
        {
            XLogger::Xlog (XLOG_ERROR, "XCompilableComponent->XloadXML: Error loading Preset data!");
            return false;
        }
        const auto id = preset->presetNumber;
        // The family's current-value slot is checked first, so such an ID becomes the renumbered
        // current values even if it would fit the bank.
        if (dspFamily->XisCurrentValueSlot (id))
        {
            preset->XsetPresetID (XModulePreset::C_currentValuePresetID);
            xreplaceCurrentValues (std::move (preset));
        }
        else if (id == XModulePreset::C_currentValuePresetID)
        {
            xreplaceCurrentValues (std::move (preset));
        }
        else if (id < XModulePreset::C_numBankPresets)
        {
            // A later element with the same ID replaces the earlier one in its slot; the same
            // holds for current values.
            xsetBankPreset (id, std::move (preset));
        }
        else
        {
            // An ID at or beyond the bank size that is not a current-value ID fails the load.
            XLogger::Xlog (XLOG_ERROR, "XCompilableComponent->XloadXML: Invalid Preset id:" + juce::String ((int) id));
            return false;
        }
    }
    return true;
}

bool XCompilableComponent::xloadEditingAttributes (juce::XmlElement* element)
{
    for (auto* child : element->getChildIterator())
    {
        if (! child->getTagName().equalsIgnoreCase (XComponentEditingAttributes::C_elementName))
            continue;
        // DEF_ID uses its leading integer; without it, the ID is VELMAR_NO_OBJECT_ID.
        const auto id = child->hasAttribute ("DEF_ID") ? (VelmarObjectID) XUtility::XparseLeadingInt (child->getStringAttribute ("DEF_ID"))
                                                       : VELMAR_NO_OBJECT_ID;
        // Only an editing-attributes kind is built from this element.
        std::unique_ptr<XBaseObject> object (xisEditingAttributesID (id) ? XBaseObject::XcreateObject (id, this, nullptr)
                                                                          : nullptr);
        // The unique_ptr owns the new object until it loads, so a failed load frees it.
        auto* attributes = dynamic_cast<XComponentEditingAttributes*> (object.get());
        if (attributes == nullptr || ! attributes->XloadXMLAttribute (child))
        {
            XLogger::Xlog (XLOG_ERROR, "XCompilableComponent->XloadXML: Error loading Editing Attriubte!");
            // A failure also drops attributes loaded from earlier elements.
            editingAttributes.reset();
            return false;
        }
        // Ownership moves to editingAttributes; with several elements, the last one is kept.
        object.release();
        editingAttributes.reset (attributes);
    }
    return true;
}

bool XCompilableComponent::XloadXML (juce::XmlElement* element)
{
    // The qualified call loads through XConnectivityComponent and skips any override between it
    // and this class.
    if (! XConnectivityComponent::XloadXML (element))
        return false;
    if (! xloadPresetElements (element))
        return false;

    // Loaded current values are kept, and only the shape is recorded from the present counts;
    // shapeParameters changes only when a DSP definition exists.
    if (currentValues != nullptr)
    {
        int channels = 0, auxes = 0, parameters = 0;
        XgetCurrentValueShape (channels, auxes, parameters);
        shapeChannels = channels;
        shapeAuxes = auxes;
        if (XgetDSPModuleDefinition() != nullptr)
            shapeParameters = parameters;
    }
    else
    {
        // Without loaded current values, a fresh list is generated.
        xreGenerateCurrentValueList (true, false, 0);
    }
    // Editing attributes load last, and their failure fails the whole load.
    return xloadEditingAttributes (element);
}

bool XCompilableComponent::XupdateXMLAttribute (juce::FileOutputStream* stream, bool second, bool third)
{
    // DSP_TYPE is appended after the base attributes, and only when those succeed.
    return XModuleConnectivityComponent::XupdateXMLAttribute (stream, second, third)
        && XXMLUtility::XappendText (stream, C_moduleDSPTypeTag + juce::String ((int) dspType) + C_endQuote);
}

bool XCompilableComponent::XupdateXML (juce::FileOutputStream* stream, bool first, bool second, bool third)
{
    if (! XConnectivityComponent::XupdateXML (stream, first, second, third))
        return false;
    // Child elements are written only when first is set: current values, then bank presets in ID
    // order, then editing attributes.
    if (! first)
        return true;
    if (currentValues != nullptr && ! currentValues->XupdateXML (stream, true, second, third))
        return false;
    for (const auto& preset : presets)
        if (preset != nullptr && ! preset->XupdateXML (stream, true, second, third))
            return false;
    if (editingAttributes != nullptr && ! editingAttributes->XupdateXML (stream, true, second, third))
        return false;
    return true;
}

void XCompilableComponent::XobjectClone (XBaseObject* target, bool flag)
{
    XModuleConnectivityComponent::XobjectClone (target, flag);
    auto* other = dynamic_cast<XCompilableComponent*> (target);
    if (other == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XCompilableComponent::XobjectClone: Invalid object type!");
        return;
    }
    // Cloning into itself stops after the base part, so its own presets are not reset.
    if (other == this)
        return;
    other->numFrequencyBands = numFrequencyBands;
    other->XsetDSPType (dspType);
    // The target's old values are dropped first; if no copy can be made, it is left without
    // current values.
    other->currentValues.reset();
    if (currentValues != nullptr)
        if (auto copy = xmakePreset (other))
        {
            currentValues->XobjectClone (copy.get(), flag);
            other->currentValues = std::move (copy);
        }
    for (int id = 0; id < XModulePreset::C_numBankPresets; ++id)
    {
        if (auto* source = presets[(size_t) id].get())
        {
            // An empty preset is made in the slot and the source is cloned into it; a source gap
            // empties the target slot.
            other->xcreateEmptyPreset ((juce::uint16) id);
            if (auto* copy = other->XgetBankPreset (id))
                source->XobjectClone (copy, flag);
        }
        else
        {
            other->presets[(size_t) id].reset();
        }
    }
    // The target's values are rebuilt in full at their next generation (keeping these).
    other->shapeChannels = other->shapeAuxes = other->shapeParameters = -1;
}

bool XCompilableComponent::XreConstructIOPointsFromDefinition()
{
    // When the count check refuses, the values are not regenerated.
    if (! xrebuildPointsWithinLimits())
        return false;
    xreGenerateCurrentValueList (false, false, 0);
    return true;
}

bool XCompilableComponent::XcheckLinkLoop (XComponent* target, bool flag, juce::uint32 pass)
{
    // Each component is visited once per pass value, and a revisit reports no loop; this ends
    // cycles that do not reach the target.
    if (linkLoopPass == pass)
        return true;
    linkLoopPass = pass;
    // Reaching the target means a path leads back to it. Checking a new link from A to B as
    // B->XcheckLinkLoop(A) follows B's outputs, and an existing link from B to A finds A and
    // returns false.
    if (this == target)
        return false;
    // Point and link arrays are copied before iterating, so changes during the recursion do not
    // disturb the loops.
    for (auto* point : juce::Array<XIO*> (outputPoints))
    {
        if (point == nullptr || ! point->XisOutput())
            continue;
        for (auto* link : juce::Array<XLink*> (point->outputLinks))
            if (auto* destination = link->destComponent)
                if (! destination->XcheckLinkLoop (target, flag, pass))
                    return false;
    }
    return true;
}

//==============================================================================
void XCompilableComponent::XaddValueChangedListener (XModuleComponentListener* listener)
{
    XListenerList::Xadd (valueChangedListeners, listener);
}

void XCompilableComponent::XremoveValueChangedListener (XModuleComponentListener* listener)
{
    XListenerList::Xremove (valueChangedListeners, listener);
}

void XCompilableComponent::XnotifyCurrentValueUpdated (juce::uint32 key, bool all)
{
    // Every listener gets the same key and all flag.
    valueChangedListeners.call ([key, all] (XModuleComponentListener& l) { l.XcurrentValueUpdatedHandler (key, all); });
}

//==============================================================================
juce::uint16 XCompilableComponent::XcheckIOBuffer (juce::uint16 number)
{
    // The invalid ID is still returned; only the shared flag records the exhaustion.
    if (number == XIOBufferIDPool::C_invalidID)
        C_ioBufferExhausted = true;
    return number;
}

void XCompilableComponent::XreleaseAllInputPointIOBuffers()
{
    // The flag is set before any work, so a cycle of sources calling back into this component
    // stops here.
    if (inputBuffersReleased)
        return;
    inputBuffersReleased = true;

    for (auto* entry : juce::Array<XIO*> (outputPoints))
    {
        auto* point = dynamic_cast<XCompilableIO*> (entry);
        if (point == nullptr || ! point->isConnected || point->bufferReleased)
            continue;
        if (point->XisOutput())
        {
            // An output buffer is kept while any compilable link on it has not released it. The
            // flag is then cleared again so a later call retries this component.
            bool stillRead = false;
            for (auto* link : point->outputLinks)
                if (auto* compilable = dynamic_cast<XCompilableLink*> (link))
                    if (! compilable->bufferReleased)
                        stillRead = true;
            if (stillRead)
            {
                inputBuffersReleased = false;
                continue;
            }
        }
        else
        {
            // A non-output point in the output list is logged, and its buffer is still released.
            XLogger::Xlog (XLOG_ERROR, "XCompilableIO::XisAllOutputLinkReleased: Invalid IO point behaviour!");
        }
        XreleaseIOBuffer (point->pointType, point->ioBuffer);
        point->bufferReleased = true;
    }

    for (auto* entry : juce::Array<XIO*> (inputPoints))
    {
        auto* point = dynamic_cast<XCompilableIO*> (entry);
        if (point == nullptr || ! point->isConnected)
            continue;
        // Input points are only marked released; no buffer is returned for them here.
        point->bufferReleased = true;
        if (! point->XisInput())
            continue;
        if (auto* link = dynamic_cast<XCompilableLink*> (point->inputLink))
        {
            // The link is marked released before the source is called, so the source can now free
            // an output whose last reader was this link.
            link->bufferReleased = true;
            if (auto* source = dynamic_cast<XCompilableComponent*> (link->sourceComponent))
                source->XreleaseAllInputPointIOBuffers();
        }
    }
}
