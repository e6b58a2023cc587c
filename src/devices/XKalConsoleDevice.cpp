/*
 * Implements the console device, whose behaviour follows the compile type of its model definition.
 * XgetConsoleKind maps that value to a kind. The kind decides which default children are made and
 * whether label and third-party config requests are handled or passed up. It also decides whether
 * the schematic's fixed modules are sized from the model. Loading from XML maps the physical
 * device, then refreshes the schematic IO and the third-party name checks, in that order. Lookups
 * give the first schematic child, all schematic children and the enclosing project.
 */
#include "devices/XKalConsoleDevice.h"
#include "devices/XPointLabelTarget.h"
#include "compiler/XSchematicContainer.h"
#include "containers/XControlPanelContainer.h"
#include "containers/XProjectContainer.h"
#include "containers/XPageGroupContainers.h"
#include "definitions/XKalimbreDeviceDefinition.h"
#include "foundation/XLogger.h"
#include "live/XPhysicalDevice.h"
#include "modules/dsp/XDSPModuleComponent.h"

const juce::String XKalConsoleDevice::C_elementName ("KALCONSOLE_DEVICE");
const juce::String XKalConsoleDevice::C_deviceDefaultImageName ("device_default_png");
const juce::String XKalConsoleDevice::C_velmarVendorName ("Velmar");

namespace
{
    // IO types whose available counts a type 0 model gives its schematic.
    constexpr VelmarIOType C_consoleAudioIO = 4;
    // These types are passed to the schematic together with the model's network in and out counts.
    constexpr VelmarIOType C_consoleDanteIO = 2;
    constexpr VelmarIOType C_consoleLogicIO = 5;

    // A label made only of whitespace is stored as empty: "  " becomes "", while " A " is kept
    // untrimmed.
    juce::String xconsoleStoredLabel (const juce::String& label)
    {
        return label.trim().isEmpty() ? juce::String() : label;
    }

    // Sets the input-group count and rebuilds the points from the definition; a missing module is
    // skipped.
    void xconsoleSetPoints (XDSPCompilableComponent* module, int count)
    {
        if (module == nullptr)
            return;
        module->numInputGroups = count;
        module->XreConstructIOPointsFromDefinition();
    }
}

XKalConsoleDevice::XKalConsoleDevice (XPhysicalDevice* physicalDevice) : XKalimbreBaseDevice (physicalDevice)
{
    width = C_defaultWidth;
    height = C_defaultHeight;
}

void XKalConsoleDevice::XobjectInitialize()
{
    XKalimbreBaseDevice::XobjectInitialize();
    // The size is set again after the base initialisation, so the console's default size is what
    // remains.
    width = C_defaultWidth;
    height = C_defaultHeight;
}

XKalConsoleDevice::~XKalConsoleDevice()
{
    // The images and lists are released before the DSP images; schematicImage is cleared both here
    // and by the DSP release.
    webFileList = nullptr;
    panelImageList = nullptr;
    miniPanelImage = nullptr;
    panelImage = nullptr;
    thirdPartyNames.names.clear();
    XreleaseDSPImages();
}

XKalConsoleDevice::XConsoleKind XKalConsoleDevice::XgetConsoleKind() const
{
    auto* model = XgetKalimbreDefinition();
    // A missing model, or a compile type outside the known range, gives XCONSOLE_NONE.
    if (model == nullptr || model->compileType < XCONSOLE_NONE || model->compileType > XCONSOLE_ORVANE_DSP)
        return XCONSOLE_NONE;
    return (XConsoleKind) model->compileType;
}

void XKalConsoleDevice::XreleaseDSPImages()
{
    thirdPartyImage = nullptr;
    schematicImage = nullptr;
    presetImage = nullptr;
    netlistImage = nullptr;
}

void XKalConsoleDevice::XreleasePanelImages()
{
    // schematicImage is released by both release methods.
    panelImage = nullptr;
    panelImageList = nullptr;
    miniPanelImage = nullptr;
    schematicImage = nullptr;
}

// ---- XML ----

bool XKalConsoleDevice::XloadXML (juce::XmlElement* element)
{
    // A failed base load returns before any mapping or IO refresh.
    if (! XModuleConnectivityComponent::XloadXML (element))
        return false;
    // Only a positive ID is mapped; zero or less leaves the device unmapped.
    if (mappedDeviceID > 0)
        XmapPhysicalDevice (mappedDeviceID);
    // The schematic IO is refreshed after mapping; the third-party count is then reset to zero
    // before it is recounted and the name checker is rebuilt.
    xupdateSchematicPhysicalIO();
    thirdPartyCount = 0;
    Xcheck3rdPartyControlConfigCount (thirdPartyCount);
    Xregenerate3rdPartyControlNameChecker();
    return true;
}

bool XKalConsoleDevice::XloadXMLAttribute (juce::XmlElement* element)
{
    // The base result is ignored, so the attributes never make the load fail.
    XKalimbreBaseDevice::XloadXMLAttribute (element);
    return true;
}

bool XKalConsoleDevice::XupdateXML (juce::FileOutputStream* stream, bool first, bool second, bool third)
{
    return xupdateDeviceElement (stream, C_elementName,
                                 [&] { return XModuleConnectivityComponent::XupdateXML (stream, first, second, third); });
}

bool XKalConsoleDevice::XupdateXMLWithNodeName (juce::FileOutputStream* stream, const juce::String& elementName, bool first,
                                                bool, bool)
{
    // A null stream gives false before anything is written.
    if (stream == nullptr)
        return false;
    // The given node name replaces the element name, and the base write gets false, first, true;
    // the last two arguments are not used.
    return xupdateDeviceElement (stream, elementName,
                                 [&] { return XModuleConnectivityComponent::XupdateXML (stream, false, first, true); });
}

// ---- requests travelling up ----

bool XKalConsoleDevice::XpropagateParentCheck3rdPartyControlConfigNameRequest (juce::uint16, juce::String& text)
{
    // Only a DSP console passes the request to its parent, and it sends its own componentID
    // instead of the one it received; other consoles answer false.
    auto* up = XisDSPDevice() ? XgetParentComponent() : nullptr;
    return up != nullptr && up->XpropagateParentCheck3rdPartyControlConfigNameRequest (componentID, text);
}

int XKalConsoleDevice::XpropagateParentCheck3rdPartyControlConfigCountRequest (juce::uint16)
{
    auto* up = XisDSPDevice() ? XgetParentComponent() : nullptr;
    // A console that is not DSP, or one with no parent, answers a count of 0.
    return up != nullptr ? up->XpropagateParentCheck3rdPartyControlConfigCountRequest (componentID) : 0;
}

bool XKalConsoleDevice::XpropagateParentSet3rdPartyControlConfigRequest (int index, juce::uint16, juce::uint16 componentKey,
                                                                         juce::String& text)
{
    auto* up = XisDSPDevice() ? XgetParentComponent() : nullptr;
    return up != nullptr && up->XpropagateParentSet3rdPartyControlConfigRequest (index, componentID, componentKey, text);
}

bool XKalConsoleDevice::XpropagateParentRemove3rdPartyControlConfigRequest (int index, juce::uint16, juce::uint16 componentKey)
{
    auto* up = XisDSPDevice() ? XgetParentComponent() : nullptr;
    return up != nullptr && up->XpropagateParentRemove3rdPartyControlConfigRequest (index, componentID, componentKey);
}

// ---- labels ----

bool XKalConsoleDevice::XtriggerConnectivityComponentLabelChange (bool, XComponent* point, XComponent*, bool byOrdinal,
                                                                  juce::String& label)
{
    // Labels change only on the message thread.
    JUCE_ASSERT_MESSAGE_THREAD
    auto* io = dynamic_cast<XIO*> (point);
    if (! XisDSPDevice() || io == nullptr)
        return false;
    // The matching input or output point is looked up in the console's own lists, by ordinal when
    // byOrdinal is set.
    auto* match = XfindPointLabelTarget (inputPoints, outputPoints, *io, byOrdinal);
    if (match == nullptr)
        return false;
    match->label = xconsoleStoredLabel (label);
    // Listeners are told only when a point actually changed.
    xsendChangeMessage();
    return true;
}

bool XKalConsoleDevice::XtriggerConnectivityComponentPostLabelChangeProcessing (bool, XComponent* point, XComponent*,
                                                                                juce::String& label)
{
    if (! XisDSPDevice())
        return false;
    auto* io = dynamic_cast<XIO*> (point);
    auto* schematic = XgetSchematic();
    // A non-DSP console gives false; a DSP console with no schematic, or a point that is neither
    // input nor output, gives true without any change.
    if (io == nullptr || schematic == nullptr || (io->ioBehavior != VELMAR_IO_INPUT && io->ioBehavior != VELMAR_IO_OUTPUT))
        return true;
    // The point's place among the console's points of its type and behaviour.
    const auto& list = io->ioBehavior == VELMAR_IO_INPUT ? inputPoints : outputPoints;
    // Only points of the same type and behaviour are counted: for outputs [audio A, logic L, audio
    // B], B has ordinal 1.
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

// ---- identity ----

bool XKalConsoleDevice::XisDSPDevice()
{
    // Only a console whose kind is DSP counts as a DSP device.
    return XgetConsoleKind() == XCONSOLE_DSP;
}

const juce::String& XKalConsoleDevice::XgetDeviceVendor()
{
    auto* model = XgetKalimbreDefinition();
    // Without a model, the vendor is "Velmar".
    return model != nullptr ? model->manufacturer : C_velmarVendorName;
}

juce::String XKalConsoleDevice::XgetDeviceImageName()
{
    // The mapped physical device's image comes first, then the model's image, then the default
    // image name.
    if (mappedPhysicalDevice != nullptr)
        return mappedPhysicalDevice->XgetDeviceImageName();
    if (auto* model = XgetKalimbreDefinition())
        return model->image;
    return C_deviceDefaultImageName;
}

// ---- default children ----

XBaseObject* XKalConsoleDevice::XcreateDefaultChild()
{
    const auto kind = XgetConsoleKind();
    auto* model = XgetKalimbreDefinition();

    // A schematic or mini page from the model's template resource.
    auto fromTemplate = [&] (VelmarObjectID id, const char* failure) -> XBaseObject*
    {
        // The unique_ptr deletes the object whenever loading the template or adding it fails.
        std::unique_ptr<XBaseObject> object (XBaseObject::XcreateObject (id, this, nullptr));
        auto* childContainer = dynamic_cast<XBaseContainer*> (object.get());
        // model is dereferenced here; it is set whenever the kind is DSP or mini, since a missing
        // model gives XCONSOLE_NONE.
        if (childContainer == nullptr || model->childResource.isEmpty()
            || ! childContainer->XloadContainerXMLFromResource (model->childResource.toRawUTF8()) || ! XaddChild (object.get()))
        {
            XLogger::Xlog (XLOG_ERROR, failure);
            return nullptr;
        }
        return object.release();
    };
    // An empty page named "Page 1".
    auto page = [&] (VelmarObjectID id, const char* failure) -> XBaseObject*
    {
        std::unique_ptr<XBaseObject> object (XBaseObject::XcreateObject (id, this, nullptr));
        auto* named = dynamic_cast<XControlPanelContainer*> (object.get());
        if (named == nullptr)
        {
            XLogger::Xlog (XLOG_ERROR, failure);
            return nullptr;
        }
        // The page is named before it is added, so it joins the device already named.
        named->name = C_deviceDefaultScreenName;
        if (! XaddChild (object.get()))
        {
            XLogger::Xlog (XLOG_ERROR, failure);
            return nullptr;
        }
        return object.release();
    };

    switch (kind)
    {
        case XCONSOLE_DSP:
        {
            auto* schematic = fromTemplate (C_schematicObjectID, "XKalConsoleDevice::XcreateDefaultChild: Error creating child schematic");
            // The IO is refreshed only after the schematic has been added, because the refresh
            // reads the device's children.
            if (schematic != nullptr)
                xupdateSchematicPhysicalIO();
            return schematic;
        }
        case XCONSOLE_MINI:
            return fromTemplate (C_miniPageObjectID, "XKalConsoleDevice::XcreateDefaultChild: Error creating child mini panel");
        case XCONSOLE_TOUCH:
            return page (C_touchPageObjectID, "XKalConsoleDevice::XcreateDefaultChild: Error creating child touch panel");
        case XCONSOLE_ORVANE_CONTROL:
            return page (C_orvanePageObjectID, "XKalConsoleDevice::XcreateDefaultChild: Error creating child touch panel");
        case XCONSOLE_PC:
            return page (C_pcPageObjectID, "XKalConsoleDevice::XcreateDefaultChild: Error creating child PC panel");
        case XCONSOLE_SITE_MANAGER:
        {
            // All three objects are made before any is added; if one is missing, all three are
            // freed.
            std::unique_ptr<XBaseObject> server (XBaseObject::XcreateObject (C_webServerObjectID, this, nullptr));
            std::unique_ptr<XBaseObject> thirdParty (XBaseObject::XcreateObject (C_thirdPartyObjectID, this, nullptr));
            std::unique_ptr<XBaseObject> schedule (XBaseObject::XcreateObject (C_scheduleObjectID, this, nullptr));
            auto* web = dynamic_cast<XProjectWebServerContainer*> (server.get());
            if (web == nullptr || thirdParty == nullptr || schedule == nullptr)
            {
                XLogger::Xlog (XLOG_ERROR, "XKalConsoleDevice::XcreateDefaultChild: Error creating child web panel");
                return nullptr;
            }
            // The web container builds its own default children before it is added to the device.
            web->XcreateDefaultChild();
            XBaseObject* first = nullptr;
            // Each object is added in turn; any the device refuses stays in its unique_ptr and is
            // deleted on return.
            for (auto* made : { &server, &thirdParty, &schedule })
                if (XaddChild (made->get()))
                {
                    auto* added = made->release();
                    // The result is the web container when it was added; if it was refused, the
                    // result is null even when the other two were added.
                    first = first != nullptr ? first : (added == web ? added : nullptr);
                }
            return first;
        }
        // These kinds make no default child.
        case XCONSOLE_NONE:
        case XCONSOLE_ORVANE_DSP:
        default:
            return nullptr;
    }
}

// ---- fixed components of the schematic ----

void XKalConsoleDevice::xupdateSchematicPhysicalIO()
{
    auto* model = XgetKalimbreDefinition();
    // Only a DSP console with a model has its schematics sized.
    if (model == nullptr || XgetConsoleKind() != XCONSOLE_DSP)
        return;
    const auto type = (VelmarDSPType) model->dspDeviceType;

    // Every schematic child gets the same model values.
    for (auto* schematic : XgetSchematics())
    {
        schematic->hardwarePanelName = model->hwPanelName;
        xconsoleSetPoints (schematic->XgetHardwareModule(), model->maxHWChannels);
        // The hardware module's physical IO buffers start at 0.
        if (auto* hardware = schematic->XgetHardwareModule())
            hardware->XsetFirstPhysicalIOBuffer (0);
        xconsoleSetPoints (schematic->XgetSystemModule(), model->maxSysChannels);
        xconsoleSetPoints (schematic->XgetSystemCore2Module(), model->maxSysChannels);
        xconsoleSetPoints (schematic->XgetCPUModule(), model->maxCPUChannels);

        schematic->XsetDSPType (type);

        // The family decides whether device IO counts are shown on the IO modules.
        if (schematic->XgetFamily().XshowsDeviceIOOnIOModules())
        {
            schematic->XsetAvailablePhysicalIO (C_consoleAudioIO, model->numIn, model->numOut);
            schematic->XsetAvailablePhysicalIO (C_consoleDanteIO, model->numNetIn, model->numNetOut);
            schematic->XsetAvailablePhysicalIO (C_consoleLogicIO, model->numLogIn, model->numLogOut);
        }
    }

    // The resources go to the last child, when it is a schematic.
    auto* last = children.isEmpty() ? nullptr : dynamic_cast<XSchematicContainer*> (children.getLast());
    if (last == nullptr)
        return;
    // The model's rates are converted to the DSP rate type one by one.
    juce::Array<VelmarDSPSamplingRate> rates;
    for (auto rate : model->samplingRates)
        rates.add ((VelmarDSPSamplingRate) rate);
    // A negative maxMIPS is clamped to 0 before the unsigned cast, so -1 becomes 0 rather than
    // wrapping.
    last->XsetDeviceResource ((juce::uint32) juce::jmax (0, model->maxMIPS), model->deviceMemory, model->maxAudioIO,
                              model->maxNetworkAudioIO, rates);
}

// ---- lookups ----

XSchematicContainer* XKalConsoleDevice::XgetSchematic() const
{
    // Only the first child is checked: when it is not a schematic the result is null, even if a
    // later child is one.
    return children.isEmpty() ? nullptr : dynamic_cast<XSchematicContainer*> (children.getFirst());
}

juce::Array<XSchematicContainer*> XKalConsoleDevice::XgetSchematics() const
{
    juce::Array<XSchematicContainer*> schematics;
    // Children that are not schematics are skipped, and the order of the children is kept.
    for (auto* child : children)
        if (auto* schematic = dynamic_cast<XSchematicContainer*> (child))
            schematics.add (schematic);
    return schematics;
}

XProjectContainer* XKalConsoleDevice::XgetProject() const
{
    // The walk goes up the parent chain and returns the nearest project, or null when none
    // encloses the device.
    for (auto* up = parent; up != nullptr; up = up->parent)
        if (auto* project = dynamic_cast<const XProjectContainer*> (up))
            return const_cast<XProjectContainer*> (project);
    return nullptr;
}
