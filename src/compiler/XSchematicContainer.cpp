/*
 * Keeps a DSP schematic: ordinary child modules plus four fixed modules (cpu, hardware, system,
 * system core 2) held in their own slots, the device facts, the resource figures and a compiler
 * that records IO buffer counts. Reading XML takes the attributes into facts, resources and
 * compiler, then loads each fixed module from its wrapper element; writing regenerates the
 * resource figures first, then writes the attributes, the children and the wrapped fixed modules.
 * Setters that change facts, capacities or children mark the resources stale. Replacing a fixed
 * module is followed by a card update, except for the core 2 module.
 */
#include "compiler/XSchematicContainer.h"
#include "modules/dsp/XDSPCompilableComponent.h"
#include "modules/dsp/XDSPPhysicalIOCardComponent.h"
#include "foundation/XLogger.h"
#include "foundation/XSystemSetting.h"
#include "foundation/XUtility.h"
#include "foundation/XXMLUtility.h"
#include "BinaryData.h"
#include <cstdio>

// The only child tag accepted; it also marks the fixed module elements inside their wrappers.
const juce::String XSchematicContainer::C_allowedXMLNode[1] = { "COMPONENT" };
const juce::String XSchematicContainer::C_elementName ("SCHEMATIC");
// Each tag carries its leading space and opening quote, so an attribute is written as tag + value
// + C_endQuote.
const juce::String XSchematicContainer::C_schematicDSPTypeTag (" DSP_TYPE=\"");
const juce::String XSchematicContainer::C_schematicNumOfDSPCoreTag (" NUM_DSP_CORE=\"");
const juce::String XSchematicContainer::C_schematicSamplingRate (" SAMPLING_RATE=\"");
const juce::String XSchematicContainer::C_compileMIPSTag (" MIPS=\"");
// Index k holds the tag of attribute Memory(k+1), the same name XloadXMLAttribute builds when
// reading.
const juce::String XSchematicContainer::C_compileMemoryTag[C_numMemoryKinds] = {
    " Memory1=\"", " Memory2=\"", " Memory3=\"", " Memory4=\"", " Memory5=\"", " Memory6=\"", " Memory7=\"" };
const juce::String XSchematicContainer::C_compileAudioIOBufferTag (" AUDIO_IO_BUFFER=\"");
const juce::String XSchematicContainer::C_compileLogicIOBufferTag (" LOGIC_IO_BUFFER=\"");
const juce::String XSchematicContainer::C_modelTag (" MODEL=\"Generic\"");
// Appended as fixed text; no value is put in by this code.
const juce::String XSchematicContainer::C_fileHashTag (" FILE_HASH=\"                                \"");

const juce::String XSchematicContainer::C_nullDeviceCode ("SCH0001");
const juce::String XSchematicContainer::C_invalidSequenceCode ("SCH0002");
const juce::String XSchematicContainer::C_nullNetlistCode ("SCH0003");
const juce::String XSchematicContainer::C_unsupportedDeviceCode ("SCH0004");
const juce::String XSchematicContainer::C_fixedModuleParamCode ("SCH0005");
const juce::String XSchematicContainer::C_moduleParamCode ("SCH0006");
const juce::String XSchematicContainer::C_numberingCode ("SCH0007");
const juce::String XSchematicContainer::C_actionTriggerCode ("SCH0008");

namespace xschematiccontainer
{
    // Every message this file logs goes out at error level.
    static void xlogSchematic (const juce::String& text)
    {
        XLogger::Xlog (XLOG_ERROR, text);
    }

    // The element names of the fixed modules, in writing order.
    const char* const C_cpuElement = "CPU_COMP";
    const char* const C_hardwareElement = "HW_COMP";
    const char* const C_systemElement = "SYS_COMP";
    const char* const C_systemCore2Element = "SYS_COMP_CORE2";

    // A per-core figure as the C library's "%g" writes it (at most six significant digits).
    static juce::String xfigureText (double value)
    {
        // 64 bytes hold any "%g" output of a double.
        char text[64];
        std::snprintf (text, sizeof (text), "%g", value);
        return juce::String (text);
    }

    // The figures of the cores written (one, or two for two or more cores), space separated;
    // empty for no core.
    static juce::String xcoreFiguresText (juce::uint32 cores, double first, double second)
    {
        // Zero cores gives an empty attribute value, so no figure is written.
        if (cores == 0)
            return {};
        // Cores 2, first 12.5, second 3 gives "12.5 3"; cores 1 gives "12.5" with the second
        // dropped; three or more cores still give two figures.
        return cores >= 2 ? xfigureText (first) + " " + xfigureText (second) : xfigureText (first);
    }

    // Reads up to two figures of a MIPS or Memory attribute: every space, line feed, carriage
    // return or tab ends a token; an empty token reads as 0.
    static void xreadCoreFigures (const juce::String& text, double& first, double& second)
    {
        // No quote characters, so every separator splits.
        const auto tokens = juce::StringArray::fromTokens (text, " \n\r\t", {});
        // StringArray's operator[] gives an empty string past the end, so empty text sets first to
        // 0.
        first = tokens[0].getDoubleValue();
        // With one token, second keeps the value passed in: "3.5" sets first to 3.5 and leaves
        // core 2's figure as it was.
        if (tokens.size() > 1)
            second = tokens[1].getDoubleValue();
    }
}

using namespace xschematiccontainer;

// Only COMPONENT children are allowed, the selection tree is the schematic one, and the container
// grows on paste.
XSchematicContainer::XSchematicContainer()
{
    allowedXMLNode = C_allowedXMLNode;
    allowedXMLNodeCount = 1;
    selectionTreeKind = VELMAR_TREE_SCHEMATIC;
    growOnPaste = true;
}

XSchematicContainer::~XSchematicContainer()
{
    // The cards are detached from the system modules before the fixed modules are reset.
    cards.xdetachSystemModules();
    fixedModules.xreset();
    supportedSamplingRates.clear();
}

// ---- fixed modules ----

void XSchematicContainer::XsetCPUModule (XDSPCompilableComponent* module)
{
    // unique_ptr::reset deletes the module held before and takes ownership of the new one, which
    // may be null.
    fixedModules.cpu.reset (module);
    XupdateCardSystemModules();
}

void XSchematicContainer::XsetHardwareModule (XDSPCompilableComponent* module)
{
    fixedModules.hardware.reset (module);
    XupdateCardSystemModules();
}

void XSchematicContainer::XsetSystemModule (XDSPCompilableComponent* module)
{
    fixedModules.system.reset (module);
    XupdateCardSystemModules();
}

void XSchematicContainer::XsetSystemCore2Module (XDSPCompilableComponent* module)
{
    // Unlike the other three setters, no card update follows for the core 2 module.
    fixedModules.systemCore2.reset (module);
}

// ---- container ----

void XSchematicContainer::XcontainerClone (XBaseContainer* target)
{
    // A target that is not a schematic gets only the base clone.
    auto* other = dynamic_cast<XSchematicContainer*> (target);
    // The copies of the DSP modules take the target's DSP type as they are added: the
    // target has the source's before they come.
    if (other != nullptr)
        other->facts.XsetDSPType (facts.XgetDSPType());
    XDocumentContainer::XcontainerClone (target);
    if (other == nullptr)
        return;

    // Pairs each source module with the target's slot; copies are made in hardware, system, core
    // 2, cpu order.
    const std::pair<XDSPCompilableComponent*, std::unique_ptr<XDSPCompilableComponent>*> fixed[] = {
        { fixedModules.hardware.get(), &other->fixedModules.hardware },
        { fixedModules.system.get(), &other->fixedModules.system },
        { fixedModules.systemCore2.get(), &other->fixedModules.systemCore2 },
        { fixedModules.cpu.get(), &other->fixedModules.cpu } };
    for (const auto& entry : fixed)
    {
        if (entry.first == nullptr)
            continue;
        // The copy is created from the source's object ID with the target as owner.
        std::unique_ptr<XBaseObject> object (XBaseObject::XcreateObject (entry.first->objectID, other, nullptr));
        auto* copy = dynamic_cast<XDSPCompilableComponent*> (object.get());
        // An object that is not a compilable component is deleted by the unique_ptr and the target
        // slot keeps what it had.
        if (copy == nullptr)
            continue;
        // Ownership moves to the slot only after the cast succeeds; the reset below deletes the
        // target's previous module.
        object.release();
        entry.first->XobjectClone (copy, true);
        entry.second->reset (copy);
    }
    // One card update after every slot is filled.
    other->XupdateCardSystemModules();
}

bool XSchematicContainer::XcreateObjectEditor (XBaseObject* owner, VelmarEditingPanelType& kind, juce::Array<XBaseObject*>& editors)
{
    // Kind is set to 0 before creation, so it is 0 on failure too.
    kind = 0;
    auto* editor = XBaseObject::XcreateObject (C_schematicEditorID, owner, static_cast<XBaseContainer*> (this));
    if (editor == nullptr)
        return false;
    editors.add (editor);
    return true;
}

XBaseObject* XSchematicContainer::XcreateObjectEditorForChild (XBaseObject* owner, XBaseObject* child)
{
    // The child is only checked; the editor made is the container's own schematic editor, not one
    // for the child.
    if (child == nullptr || ! XisChild (child))
    {
        xlogSchematic ("XSchematicContainer->XcreateObjectEditorForChild: Child not found!");
        return nullptr;
    }
    return XBaseObject::XcreateObject (C_schematicEditorID, owner, static_cast<XBaseContainer*> (this));
}

bool XSchematicContainer::XallowComponentPaste (juce::uint32 mask)
{
    // Paste is allowed only when bit 0x2 is set: mask 3 allows it, mask 1 does not.
    return (mask & 0x2u) != 0;
}

XBaseObject* XSchematicContainer::XgetChildComponent (juce::uint16 childID)
{
    // Ordinary children are searched first, so a child whose ID is 1 to 4 is found before the
    // fixed module of that ID.
    if (auto* child = XBaseContainer::XgetChildComponent (childID))
        return child;
    switch (childID)
    {
        // IDs 1 to 4 give cpu, hardware, system and core 2; an empty slot gives null.
        case 1: return fixedModules.cpu.get();
        case 2: return fixedModules.hardware.get();
        case 3: return fixedModules.system.get();
        case 4: return fixedModules.systemCore2.get();
        default: return nullptr;
    }
}

const juce::String& XSchematicContainer::XgetChildComponentName (juce::uint16 childID)
{
    auto* object = XgetChildComponent (childID);
    // Unknown IDs and objects that are not named components give the shared empty string, a
    // reference that stays valid after return.
    if (auto* named = dynamic_cast<XNamedComponent*> (object))
        return named->name;
    return XUtility::C_stringEmpty;
}

bool XSchematicContainer::XaddChild (XBaseObject* child)
{
    // The DSP type is set before the add, so the module matches the schematic from the start.
    auto* module = dynamic_cast<XDSPModuleComponent*> (child);
    if (module != nullptr)
        module->XsetDSPType (facts.XgetDSPType());
    const bool added = XDocumentContainer::XaddChild (child);
    // The listener and resource calculation happen only for a module that was added; the figures
    // are marked stale whatever the outcome.
    if (added && module != nullptr)
    {
        module->XaddResourceChangedListener (this);
        if (auto* compilable = dynamic_cast<XDSPCompilableComponent*> (module))
            compilable->XcalculateModuleResource (resources.XgetMIPSCapacity(), resources.XgetMemoryCapacities(),
                                                  facts.XgetSamplingRate());
    }
    resources.XmarkStale();
    return added;
}

void XSchematicContainer::XremoveChild (XBaseObject* child)
{
    // Objects not held here, or not DSP modules, get only the base removal.
    auto* module = XisChild (child) ? dynamic_cast<XDSPModuleComponent*> (child) : nullptr;
    if (module != nullptr)
    {
        // Removed before the removal is recorded, so an undo brings the module back without them.
        XpropagateParentRemove3rdPartyControlConfigRequest (-1, 0, module->componentID);
        // Unregistered first: a removal that is not recorded deletes the module.
        module->XremoveResourceChangedListener (this);
    }
    XDocumentContainer::XremoveChild (child);
    resources.XmarkStale();
}

bool XSchematicContainer::XpropagateChildModifiedState (bool newState)
{
    // Fixed modules are not ordinary children, so they get the state separately; the result is
    // true whatever they do.
    XDocumentContainer::XpropagateChildModifiedState (newState);
    for (auto* module : fixedModules.xinVisitingOrder())
        module->XpropagateChildModifiedState (newState);
    return true;
}

// ---- XML ----

bool XSchematicContainer::XloadXMLAttribute (juce::XmlElement* element)
{
    // A base failure stops before any fact or figure changes.
    if (! XDocumentContainer::XloadXMLAttribute (element))
        return false;
    auto readInt = [element] (const char* attribute) { return XUtility::XparseLeadingInt (element->getStringAttribute (attribute)); };
    // The facts as the file gives them, the figures kept: the file gives those too.
    facts.XsetDSPType ((VelmarDSPType) readInt ("DSP_TYPE"));
    // A file without NUM_DSP_CORE reads as one core.
    facts.XsetNumDSPCores (element->hasAttribute ("NUM_DSP_CORE") ? (juce::uint32) readInt ("NUM_DSP_CORE") : 1);
    facts.XsetSamplingRate (readInt ("SAMPLING_RATE"));
    if (element->hasAttribute ("MIPS"))
    {
        // The current figures are the defaults, so a missing second figure keeps core 2's value.
        double first = resources.XgetMIPSUse (0), second = resources.XgetMIPSUse (1);
        xreadCoreFigures (element->getStringAttribute ("MIPS"), first, second);
        resources.XsetMIPSUse (0, first);
        resources.XsetMIPSUse (1, second);
    }
    for (int k = 0; k < C_numMemoryKinds; ++k)
    {
        // k 0 reads Memory1, k 1 reads Memory2, matching C_compileMemoryTag.
        const juce::String memoryName ("Memory" + juce::String (k + 1));
        if (element->hasAttribute (memoryName))
        {
            double first = resources.XgetMemoryUse (0, k), second = resources.XgetMemoryUse (1, k);
            xreadCoreFigures (element->getStringAttribute (memoryName), first, second);
            resources.XsetMemoryUse (0, k, first);
            resources.XsetMemoryUse (1, k, second);
        }
    }
    // The saved IO buffer counts are kept in the compiler until a later preparation sets them.
    compiler.XsetIOBuffers (readInt ("AUDIO_IO_BUFFER"), readInt ("LOGIC_IO_BUFFER"));
    return true;
}

bool XSchematicContainer::XupdateXMLAttribute (juce::FileOutputStream* stream, bool second, bool third)
{
    if (! XDocumentContainer::XupdateXMLAttribute (stream, second, third))
        return false;

    XResourceTotals totals;
    // The figures are regenerated from the compiler's IO buffer counts before they are written.
    xreGenerateSchematicResource (false, compiler.XgetAudioIOBuffers(), compiler.XgetLogicIOBuffers(), totals);

    auto attribute = [stream] (const juce::String& tag, const juce::String& value)
    {
        return XXMLUtility::XappendText (stream, tag + value + C_endQuote);
    };
    const auto numDSPCores = facts.XgetNumDSPCores();
    // Attributes are written in a fixed order; the first failed write returns false and skips the
    // rest.
    if (! attribute (C_schematicDSPTypeTag, juce::String ((int) facts.XgetDSPType()))
        || ! attribute (C_schematicNumOfDSPCoreTag, juce::String (numDSPCores))
        || ! attribute (C_schematicSamplingRate, juce::String (facts.XgetSamplingRate()))
        || ! attribute (C_compileMIPSTag, xcoreFiguresText (numDSPCores, resources.XgetMIPSUse (0), resources.XgetMIPSUse (1))))
        return false;
    for (int k = 0; k < C_numMemoryKinds; ++k)
        if (! attribute (C_compileMemoryTag[k],
                         xcoreFiguresText (numDSPCores, resources.XgetMemoryUse (0, k), resources.XgetMemoryUse (1, k))))
            return false;
    // Counts are written unsigned: a count of -1 would appear as 4294967295.
    return attribute (C_compileAudioIOBufferTag, juce::String ((juce::uint32) compiler.XgetAudioIOBuffers()))
        && attribute (C_compileLogicIOBufferTag, juce::String ((juce::uint32) compiler.XgetLogicIOBuffers()))
        && XXMLUtility::XappendText (stream, C_modelTag)
        && XXMLUtility::XappendText (stream, C_fileHashTag);
}

bool XSchematicContainer::XupdateXML (juce::FileOutputStream* stream, bool first, bool second, bool third)
{
    if (! XXMLUtility::XappendText (stream, "\n<" + C_elementName)
        || ! XBaseObject::XupdateXML (stream, first, second, third)
        || ! XupdateContainerXML (stream, first, second, third))
        return false;

    // Fixed modules are written in cpu, hardware, system, core 2 order, each inside its wrapper
    // element; empty slots write nothing.
    const std::pair<XDSPCompilableComponent*, const char*> fixed[] = {
        { fixedModules.cpu.get(), C_cpuElement }, { fixedModules.hardware.get(), C_hardwareElement },
        { fixedModules.system.get(), C_systemElement }, { fixedModules.systemCore2.get(), C_systemCore2Element } };
    for (const auto& entry : fixed)
    {
        if (entry.first == nullptr)
            continue;
        const juce::String tag (entry.second);
        if (! XXMLUtility::XappendText (stream, "\n<" + tag + ">")
            || ! entry.first->XupdateXML (stream, first, second, third)
            || ! XXMLUtility::XappendText (stream, "\n</" + tag + ">"))
            return false;
    }
    // Closes the schematic element only after every fixed module is written.
    return XXMLUtility::XappendText (stream, "\n</" + C_elementName + ">");
}

bool XSchematicContainer::XloadXML (juce::XmlElement* element)
{
    // The attributes and the children, with undo recording suspended.
    if (element == nullptr || ! XSizableComponent::XloadXML (element))
        return false;

    // Pairs a wrapper tag with the slot it fills and the message logged when loading fails.
    struct Holder
    {
        const char* tag;
        std::unique_ptr<XDSPCompilableComponent>* slot;
        const char* failure;
    };
    const Holder holders[] = {
        { C_cpuElement, &fixedModules.cpu, "XSchematicContainer::XloadXML: Error loading in cpu module." },
        { C_hardwareElement, &fixedModules.hardware, "XSchematicContainer::XloadXML: Error loading in hardward module." },
        { C_systemElement, &fixedModules.system, "XSchematicContainer::XloadXML: Error loading in system module." },
        { C_systemCore2Element, &fixedModules.systemCore2, "XSchematicContainer::XloadXML: Error loading in system module core2." } };

    // Children other than the four wrappers are skipped here; tags are compared ignoring case.
    for (auto* child : element->getChildIterator())
    {
        for (const auto& holder : holders)
        {
            if (! child->getTagName().equalsIgnoreCase (holder.tag))
                continue;
            // Only COMPONENT elements load; a second one in the same wrapper loads over the module
            // the first created, since the slot is no longer empty.
            for (auto* component : child->getChildIterator())
                if (component->getTagName().equalsIgnoreCase (C_allowedXMLNode[0])
                    && ! xloadFixedModule (*component, *holder.slot, holder.failure))
                    return false;
            // Cards are updated after each wrapper and once more at the end, so a file without
            // wrappers still updates them.
            XupdateCardSystemModules();
            // A tag matches at most one holder.
            break;
        }
    }
    XupdateCardSystemModules();
    return true;
}

bool XSchematicContainer::xloadFixedModule (juce::XmlElement& element, std::unique_ptr<XDSPCompilableComponent>& slot,
                                            const char* failure)
{
    // A module is created only for an empty slot; a module already there is loaded in place.
    if (slot == nullptr)
    {
        // DEF_ID chooses the object to create; without it VELMAR_NO_OBJECT_ID is used.
        const auto id = element.hasAttribute ("DEF_ID") ? (VelmarObjectID) XUtility::XparseLeadingInt (element.getStringAttribute ("DEF_ID"))
                                                        : VELMAR_NO_OBJECT_ID;
        std::unique_ptr<XBaseObject> object (XBaseObject::XcreateObject (id, this, nullptr));
        auto* module = dynamic_cast<XDSPCompilableComponent*> (object.get());
        // A non-compilable object is deleted by the unique_ptr, the slot stays empty and false is
        // returned.
        if (module == nullptr)
        {
            xlogSchematic (failure);
            return false;
        }
        object.release();
        slot.reset (module);
    }
    // A module that fails to load stays in the slot; only the message is logged.
    if (! slot->XloadXML (&element))
    {
        xlogSchematic (failure);
        return false;
    }
    return true;
}

bool XSchematicContainer::XloadContainerXMLFromResource (const char* resourceName)
{
    int size = 0;
    // A null name or a missing or empty resource leaves the text empty, and it is passed on as is.
    const char* data = resourceName != nullptr ? BinaryData::getNamedResource (resourceName, size) : nullptr;
    const auto text = data != nullptr && size > 0 ? XUtility::XcreateStringFromBytes (data, (size_t) size) : juce::String();
    const juce::String operation ("XSchematicContainer->XloadContainerXMLFromResource: ");
    return xloadFromText (text, operation + "Cannot Parse XML from resource:" + juce::String (resourceName),
                          operation + "Node NOT found:");
}

bool XSchematicContainer::XloadContainerXMLFromDataBuffer (const juce::uint8* data, juce::uint32 size)
{
    const juce::String operation ("XSchematicContainer->XloadContainerXMLFromDataBuffer: ");
    // Unlike the resource path, an empty buffer fails here before parsing.
    if (data == nullptr || size == 0)
    {
        xlogSchematic (operation + "No data.");
        return false;
    }
    return xloadFromText (XUtility::XcreateStringFromBytes (data, size),
                          operation + "Cannot Parse XML from buffer. Buffer size:" + juce::String (size),
                          operation + "Node NOT found:");
}

bool XSchematicContainer::xloadFromText (const juce::String& text, const juce::String& parseFailure,
                                         const juce::String& notFound)
{
    // Parsed from text: no external entity or DOCTYPE reference is followed.
    juce::String error;
    const auto root = XXMLUtility::XparseXMLText (text, error);
    if (root == nullptr)
    {
        xlogSchematic (parseFailure + " *** Error : " + error);
        return false;
    }
    // Only the root's children are searched, and the first SCHEMATIC child is the one loaded: the
    // root itself is never matched.
    for (auto* child : root->getChildIterator())
        if (child->getTagName().equalsIgnoreCase (C_elementName))
            return XloadXML (child);
    // The logged message names no node.
    xlogSchematic (notFound);
    return false;
}

// ---- properties ----

bool XSchematicContainer::XloadPropertyAttributes (XPropertyDataList& list, bool first, bool second)
{
    // The base result is ignored; this method returns true in every case.
    XDocumentContainer::XloadPropertyAttributes (list, first, second);
    XResourceTotals totals;
    // The figures are regenerated before they are listed.
    xreGenerateSchematicResource (false, compiler.XgetAudioIOBuffers(), compiler.XgetLogicIOBuffers(), totals);

    // Editable only when first and second are both true and the container is editable: first true
    // with second false gives read-only.
    const bool readOnly = ! (first && second && ! nonEditable);
    const auto numDSPCores = facts.XgetNumDSPCores();
    // No core lists no figures; more than two cores still list two.
    if (numDSPCores != 0)
    {
        const int cores = numDSPCores > 1 ? 2 : 1;
        for (int c = 0; c < cores; ++c)
        {
            list.XaddPropertyData ((VelmarPropertyID) (VELMAR_PROP_MIPS_CORE_1 + c), readOnly, juce::var (resources.XgetMIPSUse (c)));
            for (int k = 0; k < C_numMemoryKinds; ++k)
                list.XaddPropertyData ((VelmarPropertyID) (VELMAR_PROP_DATA_MEM_A_CORE_1 + 2 * k + c), readOnly,
                                       juce::var (resources.XgetMemoryUse (c, k)));
        }
    }

    // The sampling-rate property appears only when the device gave supported rates.
    if (! supportedSamplingRates.isEmpty())
    {
        juce::StringArray names;
        juce::Array<int> ids;
        for (auto rate : supportedSamplingRates)
        {
            // A rate outside 0 to 2 gets an empty name.
            names.add (rate >= 0 && rate < 3 ? XSystemSetting::C_samplingRateName[rate] : juce::String());
            // Option IDs are the rate plus one, computed in 64 bits: rate 0 is option 1.
            // XupdatePropertyAttributes subtracts the one again.
            ids.add ((int) ((juce::int64) rate + 1));
        }
        list.XsetPropertyOptions (VELMAR_PROP_SAMPLING_RATE, names, ids);
        list.XaddPropertyData (VELMAR_PROP_SAMPLING_RATE, readOnly, juce::var ((int) ((juce::int64) facts.XgetSamplingRate() + 1)));
    }

    if (facts.XgetFamily().XtakesIOCards())
        if (auto* device = dynamic_cast<XCardConnectivityComponent*> (const_cast<XBaseObject*> (parent)))
            device->XloadIOCardConfigPropertyAttributes (list, first, second);
    return true;
}

bool XSchematicContainer::XupdatePropertyAttributes (VelmarPropertyID property, juce::var& value)
{
    // The base gets the property first; anything it handles ends here.
    if (XDocumentContainer::XupdatePropertyAttributes (property, value))
        return true;
    // Property 43 carries the chosen option ID of the sampling rate.
    if ((int) property == 43)
    {
        const auto option = (juce::int64) (int) value;
        // Choosing the current option changes nothing: rate 1 with option 2 returns false.
        if (option == (juce::int64) facts.XgetSamplingRate() + 1)
            return false;
        // Option 3 sets rate 2; the figures are then regenerated and the parent marked modified.
        XsetSamplingRate ((VelmarDSPSamplingRate) (option - 1));
        XResourceTotals totals;
        xreGenerateSchematicResource (true, compiler.XgetAudioIOBuffers(), compiler.XgetLogicIOBuffers(), totals);
        XpropagateParentModifiedState (true);
        return true;
    }
    // Other properties go to the parent's IO card settings for families that take cards.
    if (facts.XgetFamily().XtakesIOCards())
    {
        auto* device = dynamic_cast<XCardConnectivityComponent*> (const_cast<XBaseObject*> (parent));
        if (device != nullptr && device->XupdateIOCardConfigPropertyAttributes (property, value))
        {
            XpropagateParentModifiedState (true);
            return true;
        }
    }
    return false;
}

// ---- device facts and the schematic file ----

void XSchematicContainer::XsetDSPType (VelmarDSPType type)
{
    // Facts change and figures go stale only for a new type, but every module and dspTypeSet are
    // set in every case.
    if (type != facts.XgetDSPType())
    {
        facts.XsetDSPType (type);
        resources.XmarkStale();
    }
    dspTypeSet = true;
    for (auto* fixed : fixedModules.xinVisitingOrder())
        fixed->XsetDSPType (type);
    for (auto* child : children)
        if (auto* module = dynamic_cast<XDSPModuleComponent*> (child))
            module->XsetDSPType (type);
}

void XSchematicContainer::XsetNumDSPCores (juce::uint32 cores)
{
    // The same count returns without marking the figures stale.
    if (cores == facts.XgetNumDSPCores())
        return;
    facts.XsetNumDSPCores (cores);
    resources.XmarkStale();
}

void XSchematicContainer::XsetSamplingRate (VelmarDSPSamplingRate rate)
{
    if (rate == facts.XgetSamplingRate())
        return;
    facts.XsetSamplingRate (rate);
    resources.XmarkStale();
}

void XSchematicContainer::XsetDeviceResource (juce::uint32 mips, const juce::uint32* memory, juce::uint32 ioBuffers,
                                              juce::uint32 networkIOBuffers, const juce::Array<VelmarDSPSamplingRate>& rates)
{
    JUCE_ASSERT_MESSAGE_THREAD
    bool changed = resources.XsetCapacities (mips, memory, ioBuffers, networkIOBuffers);
    // Guards self-assignment when the caller passes this container's own array.
    if (&rates != &supportedSamplingRates)
        supportedSamplingRates = rates;
    // A current rate the device does not support is replaced by its first supported rate, which
    // also marks the figures stale.
    if (! supportedSamplingRates.isEmpty() && ! supportedSamplingRates.contains (facts.XgetSamplingRate()))
        XsetSamplingRate (supportedSamplingRates.getFirst());

    // New capacities make the figures stale, as a module's change does.
    if (changed)
        resources.XmarkStale();
    XResourceTotals totals;
    // Regenerated with zero IO buffers, not the compiler's counts.
    xreGenerateSchematicResource (true, 0, 0, totals);
}

bool XSchematicContainer::XsaveSchematicXML (const juce::File& target, bool flag)
{
    JUCE_ASSERT_MESSAGE_THREAD
    // A temporary file of its own beside the target, moved over it when complete.
    juce::TemporaryFile temporary (target, juce::TemporaryFile::useHiddenFile);
    // Tells whether the writer ran: a write failure is logged inside it, so only a failure before
    // it runs is logged below as a temp file error.
    bool writing = false;
    const auto result = XUtility::XreplaceFileThroughTemporary (target, temporary.getFile(), [&] (juce::FileOutputStream& out)
    {
        writing = true;
        if (! XXMLUtility::XwriteXMLHeader (&out, VELMAR_XML_SCHEMATIC))
        {
            xlogSchematic ("XSchematicContainer::XsaveSchematicXML: Error writing header");
            return false;
        }
        if (! XupdateXML (&out, flag, false, false))
        {
            xlogSchematic ("XSchematicContainer::XsaveSchematicXML: Error writing schematic XML");
            return false;
        }
        // Buffered writes fail when flushed: a failed flush counts as a failed footer.
        if (! XXMLUtility::XwriteXMLFooter (&out) || (out.flush(), ! out.getStatus().wasOk()))
        {
            xlogSchematic ("XSchematicContainer::XsaveSchematicXML: Error writing footer");
            return false;
        }
        return true;
    });

    if (result == XUtility::XREPLACE_NOT_WRITTEN)
    {
        if (! writing)
            xlogSchematic ("XSchematicContainer::XsaveSchematicXML: Error creating temp file");
        return false;
    }
    if (result == XUtility::XREPLACE_NOT_MOVED)
    {
        xlogSchematic ("XSchematicContainer::XsaveSchematicXML: Error copying temp file");
        return false;
    }
    // Modified state is cleared only after the temporary has replaced the target.
    XpropagateChildModifiedState (false);
    return true;
}

bool XSchematicContainer::XloadSchematicXML (const juce::File& file)
{
    JUCE_ASSERT_MESSAGE_THREAD
    if (file.getFullPathName().isEmpty() || ! file.exists() || file.isDirectory())
    {
        xlogSchematic ("XSchematicContainer::XloadSchematicXML: Schematic file does not exists!");
        return false;
    }
    // Read under a size cap and parsed as text: no external reference is followed.
    const auto root = XXMLUtility::XparseXMLFile (file);
    // A failed parse falls through to the same not-found message as a file without a SCHEMATIC
    // element.
    if (root != nullptr)
        for (auto* child : root->getChildIterator())
            if (child->getTagName().equalsIgnoreCase (C_elementName))
                return XloadXML (child);
    xlogSchematic ("XSchematicContainer::XloadSchematicXML: Schematic Node not found, Invalid XML file!");
    return false;
}
