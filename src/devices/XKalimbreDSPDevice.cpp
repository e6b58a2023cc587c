/*
 * Implements the older-family DSP device: it owns the netlist, preset, schematic and third-party
 * images and clears them on release or destruction. It saves its children inside its own XML
 * element and, after loading, recomputes each schematic's fixed components, the model's physical
 * IO and the third-party count. Label edits on a connectivity point are passed to the matching IO
 * module point of its schematic. The default child is a template schematic, and it gets the same
 * IO update.
 */
#include "devices/XKalimbreDSPDevice.h"
#include "compiler/XSchematicContainer.h"
#include "definitions/XOrvaneDeviceDefinition.h"
#include "live/XKalimbreDSPDeviceProxy.h"
#include "live/XKalimbrePhysicalDevices.h"

// Element name of the device in the project XML, and the working file name for its schematic.
const juce::String XKalimbreDSPDevice::C_elementName ("KALIMBRE_DEVICE");
const juce::String XKalimbreDSPDevice::C_schematicTempFileName ("Schematic.xml");

namespace
{
    // IO types whose available counts a type 0 model gives its schematic.
    constexpr VelmarIOType C_kdspAudioIO = 4;
    constexpr VelmarIOType C_kdspDanteIO = 2;
    constexpr VelmarIOType C_kdspLogicIO = 5;
}

XKalimbreDSPDevice::XKalimbreDSPDevice (XPhysicalDevice* physicalDevice)
    : XSchematicDSPDevice (physicalDevice, "XKalimbreDSPDevice")
{
}

XKalimbreDSPDevice::~XKalimbreDSPDevice()
{
    XreleaseImages();
}

XPhysicalDevice* XKalimbreDSPDevice::xgetFamilyUnit() const
{
    // Only a mapped older-family DSP unit counts; any other mapped unit gives null.
    return dynamic_cast<XKalimbreDSPPhysicalDevice*> (mappedPhysicalDevice);
}

XBaseProxy* XKalimbreDSPDevice::xgetFamilyProxy (XPhysicalDevice& unit) const
{
    return dynamic_cast<XKalimbreDSPDeviceProxy*> (unit.XgetDeviceProxy());
}

void XKalimbreDSPDevice::XreleaseImages()
{
    // Each of the four compiled images is dropped.
    thirdPartyImage = nullptr;
    schematicImage = nullptr;
    presetImage = nullptr;
    netlistImage = nullptr;
}

// ---- XML ----

bool XKalimbreDSPDevice::XupdateXML (juce::FileOutputStream* stream, bool first, bool second, bool third)
{
    // The base device's XML is written inside the element named C_elementName.
    return xupdateDeviceElement (stream, C_elementName,
                                 [&] { return XKalimbreDevice::XupdateXML (stream, first, second, third); });
}

bool XKalimbreDSPDevice::XloadXML (juce::XmlElement* element)
{
    // The IO update and recount run only after a successful load.
    if (! XKalimbreDevice::XloadXML (element))
        return false;
    xupdateSchematicPhysicalIO();
    XrecountThirdPartyConfigs();
    return true;
}

// ---- labels ----

bool XKalimbreDSPDevice::XtriggerConnectivityComponentPostLabelChangeProcessing (bool, XComponent* point, XComponent*,
                                                                                 juce::String& label)
{
    JUCE_ASSERT_MESSAGE_THREAD
    XIO* io = nullptr;
    XSchematicContainer* schematic = nullptr;
    int ordinal = -1;
    // The label is applied only when xlabelTarget finds the IO, its schematic and the point's
    // ordinal; the call returns true either way.
    if (xlabelTarget (point, io, schematic, ordinal))
        schematic->XsetIOModulePointLabel (io->pointType, io->ioBehavior, ordinal, label);
    return true;
}

// ---- fixed components ----

void XKalimbreDSPDevice::xupdateSchematicPhysicalIO()
{
    auto* model = XgetDeviceDefinition();
    if (model == nullptr)
        return;
    for (auto* schematic : XgetSchematics())
    {
        xsetSchematicFixedComponents (*schematic, *model);
        // Only schematic families that show device IO on IO modules get the model's available
        // counts.
        if (schematic->XgetFamily().XshowsDeviceIOOnIOModules())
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
    xsetSchematicResources (*last, model->processor);
}

// ---- template ----

XBaseObject* XKalimbreDSPDevice::XcreateDefaultChild()
{
    auto* schematic = xcreateTemplateSchematic();
    // The IO update runs only when the template schematic was created; otherwise null is returned.
    if (schematic != nullptr)
        xupdateSchematicPhysicalIO();
    return schematic;
}
