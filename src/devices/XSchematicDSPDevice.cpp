/*
 * Base behaviour for DSP devices whose children are their schematics. Third-party requests are
 * passed to the parent under the device's project ID rather than the caller's key. Label changes
 * are resolved against the device's own input and output lists. The template schematic is loaded
 * from the model's resource, given its fixed components and resources from the model, and only
 * then added as a child. Save checks, editors and read-back iterate over the schematic children.
 * XsaveDesignText round-trips a design through a temporary file into an image with a hash.
 */
#include "devices/XSchematicDSPDevice.h"
#include "devices/XPointLabelTarget.h"
#include "devices/XDevicePushSteps.h"
#include "compiler/XSchematicContainer.h"
#include "containers/XProjectContainer.h"
#include "definitions/XDeviceProcessorDefinition.h"
#include "definitions/XOrvaneDeviceDefinition.h"
#include "foundation/XLogger.h"
#include "foundation/XUtility.h"
#include "ids/XDSPVelmarSchematic.h"
#include "live/XPhysicalDevice.h"
#include "localisation/XTextTables.h"
#include "modules/dsp/XDSPModuleComponent.h"

const juce::String XSchematicDSPDevice::C_allowedXMLNode[1] = { "SCHEMATIC" };

namespace
{
    constexpr int C_sdspLiteralInternalError = 71;

    // The group count must be set before the points are rebuilt from the definition, because the
    // rebuild reads it. A schematic lacking the module is simply skipped.
    void xsdspSetPoints (XDSPCompilableComponent* module, int count)
    {
        if (module == nullptr)
            return;
        module->numInputGroups = count;
        module->XreConstructIOPointsFromDefinition();
    }
}

XSchematicDSPDevice::XSchematicDSPDevice (XPhysicalDevice* physicalDevice, const char* logName)
    : XKalimbreDevice (physicalDevice), className (logName)
{
    // The device accepts only the SCHEMATIC node in its XML.
    allowedXMLNode = C_allowedXMLNode;
    allowedXMLNodeCount = 1;
}

XSchematicDSPDevice::~XSchematicDSPDevice()
{
    thirdPartyNames.names.clear();
}

// ---- requests travelling up ----

bool XSchematicDSPDevice::XpropagateParentCheck3rdPartyControlConfigNameRequest (juce::uint16, juce::String& text)
{
    // The incoming device key is ignored and the device's project ID is sent up in its place.
    // Without a parent the result is false; the count request below returns 0.
    auto* up = XgetParentComponent();
    return up != nullptr && up->XpropagateParentCheck3rdPartyControlConfigNameRequest (XgetDeviceProjectPermID(), text);
}

int XSchematicDSPDevice::XpropagateParentCheck3rdPartyControlConfigCountRequest (juce::uint16)
{
    auto* up = XgetParentComponent();
    return up != nullptr ? up->XpropagateParentCheck3rdPartyControlConfigCountRequest (XgetDeviceProjectPermID()) : 0;
}

bool XSchematicDSPDevice::XpropagateParentSet3rdPartyControlConfigRequest (int index, juce::uint16, juce::uint16 componentKey,
                                                                           juce::String& text)
{
    auto* up = XgetParentComponent();
    return up != nullptr
        && up->XpropagateParentSet3rdPartyControlConfigRequest (index, XgetDeviceProjectPermID(), componentKey, text);
}

bool XSchematicDSPDevice::XpropagateParentRemove3rdPartyControlConfigRequest (int index, juce::uint16, juce::uint16 componentKey)
{
    auto* up = XgetParentComponent();
    return up != nullptr
        && up->XpropagateParentRemove3rdPartyControlConfigRequest (index, XgetDeviceProjectPermID(), componentKey);
}

// ---- labels ----

juce::String XSchematicDSPDevice::xstoredLabel (const juce::String& label)
{
    // Only an all-blank label is emptied; other text is kept untrimmed, so " A " stays " A " while
    // "   " becomes empty.
    return label.trim().isEmpty() ? juce::String() : label;
}

int XSchematicDSPDevice::xordinalOf (const juce::Array<XIO*>& list, const XIO& point)
{
    // Counts only entries of the point's type and behaviour that come before it. For [audio in A,
    // logic in B, audio in C], C gets 1.
    int ordinal = 0;
    for (auto* entry : list)
    {
        // The point itself is matched by identity before the type test, so its own entry is never
        // counted.
        if (entry == &point)
            return ordinal;
        if (entry != nullptr && entry->pointType == point.pointType && entry->ioBehavior == point.ioBehavior)
            ++ordinal;
    }
    return -1;
}

bool XSchematicDSPDevice::xlabelTarget (XComponent* point, XIO*& io, XSchematicContainer*& schematic, int& ordinal) const
{
    io = dynamic_cast<XIO*> (point);
    schematic = XgetSchematic();
    // In/out points and devices without a schematic have nothing to label.
    if (io == nullptr || schematic == nullptr || (io->ioBehavior != VELMAR_IO_INPUT && io->ioBehavior != VELMAR_IO_OUTPUT))
        return false;
    // -1 means the point is not one of this device's own points, which yields false.
    ordinal = xordinalOf (io->ioBehavior == VELMAR_IO_INPUT ? inputPoints : outputPoints, *io);
    return ordinal >= 0;
}

bool XSchematicDSPDevice::XtriggerConnectivityComponentLabelChange (bool, XComponent* point, XComponent*, bool byOrdinal,
                                                                    juce::String& label)
{
    auto* io = dynamic_cast<XIO*> (point);
    if (io == nullptr)
        return false;
    auto* match = XfindPointLabelTarget (inputPoints, outputPoints, *io, byOrdinal);
    if (match == nullptr)
        return false;
    match->label = xstoredLabel (label);
    // A change message is sent only when a label was actually set.
    xsendChangeMessage();
    return true;
}

// ---- fixed components and template ----

void XSchematicDSPDevice::xsetSchematicFixedComponents (XSchematicContainer& schematic, const XOrvaneDeviceDefinition& model)
{
    // Without a processor definition, the schematic gets one DSP core.
    const auto* processor = model.processor;
    const auto type = (VelmarDSPType) model.dspDeviceType;

    schematic.hardwarePanelName = model.hwPanelName;
    if (auto* hardware = schematic.XgetHardwareModule())
    {
        xsdspSetPoints (hardware, model.maxHWChannels);
        hardware->XsetHardwareMicPreChannelCount (model.maxHWMicPreChannels);
        hardware->XsetHardwareLogicOutChannelCount (model.maxHWLogicOutChannels);
    }
    xsdspSetPoints (schematic.XgetSystemModule(), model.maxSysChannels);
    // Both system modules take the same channel count.
    xsdspSetPoints (schematic.XgetSystemCore2Module(), model.maxSysChannels);
    xsdspSetPoints (schematic.XgetCPUModule(), model.maxCPUChannels);

    schematic.XsetDSPType (type);
    schematic.XsetNumDSPCores (processor != nullptr ? (juce::uint32) processor->numCores : 1u);
}

void XSchematicDSPDevice::xsetSchematicResources (XSchematicContainer& schematic, const XDeviceProcessorDefinition* processor)
{
    if (processor != nullptr)
    {
        juce::uint32 memory[XDeviceProcessorDefinition::C_numMemoryKinds];
        for (int k = 0; k < XDeviceProcessorDefinition::C_numMemoryKinds; ++k)
            memory[k] = (juce::uint32) juce::jmax (0, processor->maxMemory[k]);
        schematic.XsetDeviceResource ((juce::uint32) juce::jmax (0, processor->maxMIPS), memory, processor->maxAudioIO,
                                      processor->maxNetworkIO, processor->sampleRates);
    }
    else
    {
        // Without a processor, the resources are zero and the sample-rate list is empty.
        const juce::uint32 memory[XDeviceProcessorDefinition::C_numMemoryKinds] = {};
        schematic.XsetDeviceResource (0, memory, 0, 0, {});
    }
}

XSchematicContainer* XSchematicDSPDevice::xcreateTemplateSchematic()
{
    // The created object is deleted on any failure, so neither a failed load nor a refused child
    // is kept.
    auto fail = [] (XBaseObject* object)
    {
        delete object;
        XLogger::Xlog (XLOG_ERROR, "XKalimbreDSPDevice::XcreateDefaultChild: Error creating child schematic");
        return (XSchematicContainer*) nullptr;
    };
    auto* object = XBaseObject::XcreateObject (C_schematicObjectID, this, nullptr);
    auto* schematic = dynamic_cast<XSchematicContainer*> (object);
    auto* model = XgetDeviceDefinition();
    // The template needs a model with a non-empty child resource, and the resource must load
    // before the schematic is added.
    if (schematic == nullptr || model == nullptr || model->childResource.isEmpty()
        || ! schematic->XloadContainerXMLFromResource (model->childResource.toRawUTF8()))
        return fail (object);
    if (! XaddChild (schematic))
        return fail (object);
    return schematic;
}

// ---- validation, editors and read-back ----

bool XSchematicDSPDevice::XvalidateDeviceForSave (VelmarResultStatus& status, juce::String& message)
{
    JUCE_ASSERT_MESSAGE_THREAD
    for (auto* schematic : XgetSchematics())
        if (! schematic->XvalidateSchematic (this, status, message))
            return false;
    return true;
}

bool XSchematicDSPDevice::XcreateObjectEditor (XBaseObject* owner, VelmarEditingPanelType& kind,
                                               juce::Array<XBaseObject*>& editors)
{
    // The panel kind is set to 0 even when no editor is made.
    kind = 0;
    auto* schematic = XgetSchematic();
    if (schematic == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, className + "::XcreateObjectEditor: Not able to obtain schematic for device");
        return false;
    }
    auto* editor = XBaseObject::XcreateObject (C_schematicEditorObjectID, owner, static_cast<XBaseContainer*> (schematic));
    if (editor == nullptr)
        return false;
    editors.add (editor);
    return true;
}

XBaseObject* XSchematicDSPDevice::XcreateObjectEditorForChild (XBaseObject* owner, XBaseObject* child)
{
    auto* schematic = dynamic_cast<XSchematicContainer*> (child);
    // The child must be a schematic among this device's own children.
    if (child == nullptr || schematic == nullptr || ! children.contains (child))
    {
        XLogger::Xlog (XLOG_ERROR, className + "->XcreateObjectEditorForChild: Child not found!");
        return nullptr;
    }
    return XBaseObject::XcreateObject (C_schematicEditorObjectID, owner, static_cast<XBaseContainer*> (schematic));
}

bool XSchematicDSPDevice::xisUnitOnline (XPhysicalDevice& unit)
{
    auto* proxy = unit.XgetDeviceProxy();
    // The proxy's online flag takes precedence over the unit's own.
    return proxy != nullptr ? proxy->XgetProxyOnlineStatus() : unit.XgetOnlineStatus();
}

bool XSchematicDSPDevice::XretreveDataFromPhysicalDevice (VelmarResultStatus&, juce::String&)
{
    JUCE_ASSERT_MESSAGE_THREAD
    auto* unit = xgetFamilyUnit();
    // Offline or foreign units are not an error: true with nothing read. The first schematic that
    // fails ends the read-back.
    if (unit == nullptr || ! xisUnitOnline (*unit))
        return true;
    for (auto* schematic : XgetSchematics())
        if (! schematic->XsetCurrentValueFromPhysicalDevice ((juce::uint64) mappedDeviceID))
            return false;
    return true;
}

// ---- design text ----

bool XSchematicDSPDevice::XsaveDesignText (XSchematicContainer& design, const juce::File& file, XDSPVelmarSchematic& image,
                                           const juce::String& deviceName, const juce::String& logName,
                                           juce::String& message, VelmarResultStatus& status)
{
    auto fail = [&] (const juce::String& line)
    {
        message << line;
        status = VELMAR_RESULT_ERROR;
        return false;
    };
    // Any old file is replaced with a fresh empty one before the design is written.
    if (file.existsAsFile())
        file.deleteFile();
    file.create();
    if (! design.XsaveSchematicXML (file, false))
    {
        file.deleteFile();
        return fail (XDevicePushSteps::XrowMessage (XDevicePushSteps::C_rowCannotSaveDesign, deviceName));
    }

    // The length is taken whole: a design beyond what a unit keeps is refused, never cut.
    juce::MemoryBlock bytes;
    juce::int64 size = 0;
    // Reads at most C_maxSchematicSize bytes; a larger file is reported as too large rather than
    // truncated.
    const auto read = XUtility::XreadRegularFile (file, XDSPVelmarSchematic::C_maxSchematicSize, bytes, size);
    // The working file is removed whatever the read returned.
    file.deleteFile();
    if (read == XUtility::XREAD_NOT_FOUND)
    {
        XLogger::Xlog (XLOG_ERROR, logName + "::XgenericPushProjectToPhysicalDevice: Schematic temp file not found. Abort!");
        return fail (XLiteral::get (C_sdspLiteralInternalError) + "DSP0001\n");
    }
    if (read != XUtility::XREAD_DONE)
    {
        // Only the too-large case is logged with its size; every failure other than not-found ends
        // with the compiled-data message.
        if (read == XUtility::XREAD_TOO_LARGE)
            XLogger::Xlog (XLOG_ERROR, logName + "::XgenericCompileDSPDevice: Schematic too large: " + juce::String (size)
                                           + " bytes, at most " + juce::String (XDSPVelmarSchematic::C_maxSchematicSize));
        return fail (XDevicePushSteps::XrowMessage (XDevicePushSteps::C_rowCannotObtainCompiledData, deviceName));
    }
    image.XsetData (bytes.getData(), (juce::uint32) bytes.getSize());
    // The hash is generated after the bytes are in the image, so it covers the new data.
    image.XgenerateHash();
    return true;
}

// ---- lookups ----

XSchematicContainer* XSchematicDSPDevice::XgetSchematic() const
{
    // Only the first child counts; a schematic at any later position is not returned here.
    return children.isEmpty() ? nullptr : dynamic_cast<XSchematicContainer*> (children.getFirst());
}

juce::Array<XSchematicContainer*> XSchematicDSPDevice::XgetSchematics() const
{
    juce::Array<XSchematicContainer*> schematics;
    for (auto* child : children)
        if (auto* schematic = dynamic_cast<XSchematicContainer*> (child))
            schematics.add (schematic);
    return schematics;
}

XProjectContainer* XSchematicDSPDevice::XgetProject() const
{
    // Starts at the parent, so the device itself is never returned; the nearest project ancestor
    // wins.
    for (auto* up = parent; up != nullptr; up = up->parent)
        if (auto* project = dynamic_cast<const XProjectContainer*> (up))
            return const_cast<XProjectContainer*> (project);
    return nullptr;
}
