#include "devices/XKalimbreDSPDevice.h"
#include "compiler/XSchematicContainer.h"
#include "containers/XProjectContainer.h"
#include "definitions/XDeviceProcessorDefinition.h"
#include "definitions/XOrvaneDeviceDefinition.h"
#include "foundation/XLogger.h"
#include "modules/XDSPModuleComponent.h"

const juce::String XKalimbreDSPDevice::C_allowedXMLNode[1] = { "SCHEMATIC" };
const juce::String XKalimbreDSPDevice::C_elementName ("KALIMBRE_DEVICE");
const juce::String XKalimbreDSPDevice::C_schematicTempFileName ("Schematic.xml");

namespace
{
    // IO types whose available counts a type 0 model gives its schematic.
    constexpr VelmarIOType C_kdspAudioIO = 4;
    constexpr VelmarIOType C_kdspDanteIO = 2;
    constexpr VelmarIOType C_kdspLogicIO = 5;

    // The label a point takes: none for a text of blanks only.
    juce::String xkdspStoredLabel (const juce::String& label)
    {
        return label.trim().isEmpty() ? juce::String() : label;
    }

    void xkdspSetPoints (XDSPCompilableComponent* module, int count)
    {
        if (module == nullptr)
            return;
        module->numInputGroups = count;
        module->XreConstructIOPointsFromDefinition();
    }
}

XKalimbreDSPDevice::XKalimbreDSPDevice (XPhysicalDevice* physicalDevice) : XKalimbreDevice (physicalDevice)
{
    allowedXMLNode = C_allowedXMLNode;
    allowedXMLNodeCount = 1;
}

XKalimbreDSPDevice::~XKalimbreDSPDevice()
{
    thirdPartyNames.names.clear();
    XreleaseImages();
}

void XKalimbreDSPDevice::XreleaseImages()
{
    thirdPartyImage = nullptr;
    schematicImage = nullptr;
    presetImage = nullptr;
    netlistImage = nullptr;
}

// ---- XML ----

bool XKalimbreDSPDevice::XupdateXML (juce::FileOutputStream* stream, bool first, bool second, bool third)
{
    return xupdateDeviceElement (stream, C_elementName,
                                 [&] { return XKalimbreDevice::XupdateXML (stream, first, second, third); });
}

bool XKalimbreDSPDevice::XloadXML (juce::XmlElement* element)
{
    if (! XKalimbreDevice::XloadXML (element))
        return false;
    xupdateSchematicPhysicalIO();
    thirdPartyCount = 0;
    Xcheck3rdPartyControlConfigCount (thirdPartyCount);
    Xregenerate3rdPartyControlNameChecker();
    return true;
}

// ---- requests travelling up ----

bool XKalimbreDSPDevice::XpropagateParentCheck3rdPartyControlConfigNameRequest (juce::uint16, juce::String& text)
{
    auto* up = XgetParentComponent();
    return up != nullptr && up->XpropagateParentCheck3rdPartyControlConfigNameRequest (XgetDeviceProjectPermID(), text);
}

int XKalimbreDSPDevice::XpropagateParentCheck3rdPartyControlConfigCountRequest (juce::uint16)
{
    auto* up = XgetParentComponent();
    return up != nullptr ? up->XpropagateParentCheck3rdPartyControlConfigCountRequest (XgetDeviceProjectPermID()) : 0;
}

bool XKalimbreDSPDevice::XpropagateParentSet3rdPartyControlConfigRequest (int index, juce::uint16, juce::uint16 componentKey,
                                                                          juce::String& text)
{
    auto* up = XgetParentComponent();
    return up != nullptr
        && up->XpropagateParentSet3rdPartyControlConfigRequest (index, XgetDeviceProjectPermID(), componentKey, text);
}

bool XKalimbreDSPDevice::XpropagateParentRemove3rdPartyControlConfigRequest (int index, juce::uint16, juce::uint16 componentKey)
{
    auto* up = XgetParentComponent();
    return up != nullptr
        && up->XpropagateParentRemove3rdPartyControlConfigRequest (index, XgetDeviceProjectPermID(), componentKey);
}

// ---- labels ----

bool XKalimbreDSPDevice::XtriggerConnectivityComponentLabelChange (bool, XComponent* point, XComponent*, bool byOrdinal,
                                                                   juce::String& label)
{
    auto* io = dynamic_cast<XIO*> (point);
    if (io == nullptr || (io->ioBehavior != VELMAR_IO_INPUT && io->ioBehavior != VELMAR_IO_OUTPUT))
        return false;
    const auto& list = io->ioBehavior == VELMAR_IO_INPUT ? inputPoints : outputPoints;

    XIO* match = nullptr;
    if (! byOrdinal)
    {
        match = juce::isPositiveAndBelow (io->pointNumber, list.size()) ? list[io->pointNumber] : nullptr;
    }
    else
    {
        int ordinal = 0;
        for (auto* entry : list)
        {
            if (entry == nullptr || entry->pointType != io->pointType || entry->ioBehavior != io->ioBehavior)
                continue;
            if (ordinal++ == io->pointNumber)
            {
                match = entry;
                break;
            }
        }
    }
    if (match == nullptr)
        return false;
    match->label = xkdspStoredLabel (label);
    xsendChangeMessage();
    return true;
}

bool XKalimbreDSPDevice::XtriggerConnectivityComponentPostLabelChangeProcessing (bool, XComponent* point, XComponent*,
                                                                                 juce::String& label)
{
    auto* io = dynamic_cast<XIO*> (point);
    auto* schematic = XgetSchematic();
    if (io == nullptr || schematic == nullptr)
        return true;
    if (io->ioBehavior != VELMAR_IO_INPUT && io->ioBehavior != VELMAR_IO_OUTPUT)
        return true;
    // The point's place among this device's points of its type and behaviour.
    const auto& list = io->ioBehavior == VELMAR_IO_INPUT ? inputPoints : outputPoints;
    int ordinal = 0;
    for (auto* entry : list)
    {
        if (entry == io)
        {
            schematic->XsetIOModulePointLabel (io->pointType, io->ioBehavior, ordinal, label);
            return true;
        }
        if (entry != nullptr && entry->pointType == io->pointType && entry->ioBehavior == io->ioBehavior)
            ++ordinal;
    }
    return true;
}

// ---- fixed components ----

void XKalimbreDSPDevice::xupdateSchematicPhysicalIO()
{
    auto* model = XgetDeviceDefinition();
    if (model == nullptr)
        return;
    const auto* processor = model->processor;
    const auto type = (VelmarDSPType) model->dspDeviceType;

    for (auto* schematic : XgetSchematics())
    {
        schematic->hardwarePanelName = model->hwPanelName;
        if (auto* hardware = schematic->XgetHardwareModule())
        {
            xkdspSetPoints (hardware, model->maxHWChannels);
            hardware->XsetHardwareMicPreChannelCount (model->maxHWMicPreChannels);
            hardware->XsetHardwareLogicOutChannelCount (model->maxHWLogicOutChannels);
        }
        xkdspSetPoints (schematic->XgetSystemModule(), model->maxSysChannels);
        xkdspSetPoints (schematic->XgetSystemCore2Module(), model->maxSysChannels);
        xkdspSetPoints (schematic->XgetCPUModule(), model->maxCPUChannels);

        schematic->dspType = type;
        schematic->numDSPCores = processor != nullptr ? (juce::uint32) processor->numCores : 1u;
        for (auto* fixed : { schematic->XgetHardwareModule(), schematic->XgetSystemModule(),
                             schematic->XgetSystemCore2Module(), schematic->XgetCPUModule() })
            if (fixed != nullptr)
                fixed->dspType = type;
        for (auto* child : schematic->children)
            if (auto* module = dynamic_cast<XDSPModuleComponent*> (child))
                module->dspType = type;

        if (model->dspDeviceType == 0)
        {
            schematic->XsetAvailablePhysicalIO (C_kdspAudioIO, model->numIn, model->numOut);
            schematic->XsetAvailablePhysicalIO (C_kdspDanteIO, model->numNetIn, model->numNetOut);
            schematic->XsetAvailablePhysicalIO (C_kdspLogicIO, model->numLogIn, model->numLogOut);
        }
    }

    // The resources go to the last child, when it is a schematic.
    auto* last = children.isEmpty() ? nullptr : dynamic_cast<XSchematicContainer*> (children.getLast());
    if (last == nullptr)
        return;
    if (processor != nullptr)
    {
        juce::uint32 memory[XDeviceProcessorDefinition::C_numMemoryKinds];
        for (int k = 0; k < XDeviceProcessorDefinition::C_numMemoryKinds; ++k)
            memory[k] = (juce::uint32) juce::jmax (0, processor->maxMemory[k]);
        last->XsetDeviceResource ((juce::uint32) juce::jmax (0, processor->maxMIPS), memory, processor->maxAudioIO,
                                  processor->maxNetworkIO, processor->sampleRates);
    }
    else
    {
        const juce::uint32 memory[XDeviceProcessorDefinition::C_numMemoryKinds] = {};
        last->XsetDeviceResource (0, memory, 0, 0, {});
    }
}

// ---- template and editors ----

XBaseObject* XKalimbreDSPDevice::XcreateDefaultChild()
{
    auto fail = [] (XBaseObject* object)
    {
        delete object;
        XLogger::Xlog (XLOG_ERROR, "XKalimbreDSPDevice::XcreateDefaultChild: Error creating child schematic");
        return (XBaseObject*) nullptr;
    };
    auto* object = XBaseObject::XcreateObject (C_schematicObjectID, this, nullptr);
    auto* schematic = dynamic_cast<XSchematicContainer*> (object);
    auto* model = XgetDeviceDefinition();
    if (schematic == nullptr || model == nullptr || model->childResource.isEmpty()
        || ! schematic->XloadContainerXMLFromResource (model->childResource.toRawUTF8()))
        return fail (object);
    if (! XaddChild (schematic))
        return fail (object);
    xupdateSchematicPhysicalIO();
    return schematic;
}

bool XKalimbreDSPDevice::XcreateObjectEditor (XBaseObject* owner, VelmarEditingPanelType& kind,
                                              juce::Array<XBaseObject*>& editors)
{
    kind = 0;
    auto* schematic = XgetSchematic();
    if (schematic == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XKalimbreDSPDevice::XcreateObjectEditor: Not able to obtain schematic for device");
        return false;
    }
    auto* editor = XBaseObject::XcreateObject (C_schematicEditorObjectID, owner, static_cast<XBaseContainer*> (schematic));
    if (editor == nullptr)
        return false;
    editors.add (editor);
    return true;
}

XBaseObject* XKalimbreDSPDevice::XcreateObjectEditorForChild (XBaseObject* owner, XBaseObject* child)
{
    auto* schematic = dynamic_cast<XSchematicContainer*> (child);
    if (child == nullptr || schematic == nullptr || ! children.contains (child))
    {
        XLogger::Xlog (XLOG_ERROR, "XKalimbreDSPDevice->XcreateObjectEditorForChild: Child not found!");
        return nullptr;
    }
    return XBaseObject::XcreateObject (C_schematicEditorObjectID, owner, static_cast<XBaseContainer*> (schematic));
}

// ---- lookups ----

XSchematicContainer* XKalimbreDSPDevice::XgetSchematic() const
{
    return children.isEmpty() ? nullptr : dynamic_cast<XSchematicContainer*> (children.getFirst());
}

juce::Array<XSchematicContainer*> XKalimbreDSPDevice::XgetSchematics() const
{
    juce::Array<XSchematicContainer*> schematics;
    for (auto* child : children)
        if (auto* schematic = dynamic_cast<XSchematicContainer*> (child))
            schematics.add (schematic);
    return schematics;
}

XProjectContainer* XKalimbreDSPDevice::XgetProject() const
{
    for (auto* up = parent; up != nullptr; up = up->parent)
        if (auto* project = dynamic_cast<const XProjectContainer*> (up))
            return const_cast<XProjectContainer*> (project);
    return nullptr;
}
