#include "devices/XOrvaneDSPDevice.h"
#include "devices/XDevicePushSteps.h"
#include "compiler/XSchematicContainer.h"
#include "containers/XControlSchematicContainer.h"
#include "containers/XProjectContainer.h"
#include "ids/XDSPGenericParameterID.h"
#include "live/XOrvaneDSPDeviceProxy.h"
#include "live/XOrvanePhysicalDevices.h"
#include "model/XLink.h"
#include "modules/logic/XCTLIOModuleComponent.h"

// The push of a compiled design to the mapped processor, and the read-back of its values.

const juce::String XOrvaneDSPDevice::C_protocolFileName ("ControlGenericProtocol.xml");

namespace
{
    constexpr int C_rowCannotLocateDesign = 69;
    // The element codes of the network logic and network control points.
    constexpr const char* C_networkLogicCode = "NL";
    constexpr const char* C_networkControlCode = "NC";

    // What drives a network input point of the given element code ("NL", "NC"): the mapped ID
    // of the design device the source point belongs to, and the source point's number. (0, 0)
    // for an unlinked point, a link of another kind, a source index beyond the source's list
    // or a source that is not a network point of that kind on a design device.
    std::pair<juce::uint64, int> xnetworkSourceOf (const XIO& point, const juce::String& code)
    {
        if (! point.XisInput())
            return { 0, 0 };
        auto* link = point.inputLink;
        if (link == nullptr || link->XgetElementName() != code + "_LNK" || link->sourceComponent == nullptr)
            return { 0, 0 };
        const auto* source = link->sourceComponent;
        const auto& list = link->linkBehavior != VELMAR_LINK_OUTPUT ? source->inputPoints : source->outputPoints;
        if (link->sourceOutIndex < 0 || link->sourceOutIndex >= list.size())
            return { 0, 0 };
        auto* driver = list.getUnchecked (link->sourceOutIndex);
        if (driver == nullptr || driver->XgetElementCode() != code)
            return { 0, 0 };
        auto* device = dynamic_cast<XBaseDevice*> (const_cast<XBaseObject*> (driver->parent));
        if (device == nullptr)
            return { 0, 0 };
        return { (juce::uint64) device->mappedDeviceID, (int) driver->pointNumber };
    }

    // Collects the protocols of the generic addresses it visits, each once; the other kinds speak
    // through none.
    class XGenericProtocolCollector : public XDSPParameterIDConstVisitor
    {
    public:
        void XvisitVelmar (const XDSPVelmarParameterID&) override {}
        void Xvisit3rdParty (const XDSP3rdPartyParameterID&) override {}
        void XvisitGeneric (const XDSPGenericParameterID& generic) override
        {
            protocols.addIfNotAlreadyThere ((VelmarObjectID) generic.protocolID);
        }

        juce::Array<VelmarObjectID> protocols;
    };

    // The generic protocols the project's control logic uses, each once, in module order.
    juce::Array<VelmarObjectID> xcontrolLogicProtocols (const XControlSchematicContainer& logic)
    {
        XGenericProtocolCollector collector;
        for (auto* child : logic.XgetChildrenSnapshot())
            if (auto* module = dynamic_cast<XCTLIOModuleComponent*> (child))
                if (module->binding != nullptr)
                    module->binding->Xaccept (collector);
        return collector.protocols;
    }
}

void XOrvaneDSPDevice::xfillNetworkTables (XDSPOrvaneNetlist& netlist)
{
    const int entries = XDSPOrvaneNetlist::C_numOfNetworkConfig;
    int logic = 0, control = 0;
    for (auto* point : inputPoints)
    {
        if (point == nullptr)
            continue;
        const auto code = point->XgetElementCode();
        if (code == C_networkLogicCode)
        {
            if (logic < entries)
            {
                const auto source = xnetworkSourceOf (*point, code);
                netlist.XsetNetworkLogicConfig (logic, source.first, source.second);
            }
            ++logic;
        }
        else if (code == C_networkControlCode)
        {
            if (control < entries)
            {
                const auto source = xnetworkSourceOf (*point, code);
                netlist.XsetNetworkVoltageConfig (control, source.first, source.second);
            }
            ++control;
        }
    }
    for (int k = logic; k < entries; ++k)
        netlist.XsetNetworkLogicConfig (k, 0, 0);
    for (int j = control; j < entries; ++j)
        netlist.XsetNetworkVoltageConfig (j, 0, 0);
}

bool XOrvaneDSPDevice::xexportControlLogicProtocols (XDSPOrvaneNetlist& netlist, const juce::File& file)
{
    auto* project = XgetProject();
    if (project == nullptr || project->controlSchematic == nullptr)
        return true;
    const auto protocols = xcontrolLogicProtocols (*project->controlSchematic);
    netlist.XsetGenericProtocolText (nullptr, 0);
    if (protocols.isEmpty())
        return true;
    juce::MemoryBlock text;
    if (! XDevicePushSteps::XexportGenericProtocols (protocols, file, XDevicePushSteps::XgetDataFile ("temp_" + C_protocolFileName),
                                                     text, XDevicePushSteps::XKEEP_AFTER_READ))
        return false;
    netlist.XsetGenericProtocolText (text.getData(), (juce::uint32) text.getSize());
    return true;
}

bool XOrvaneDSPDevice::XpushProjectToPhysicalDevice (juce::Array<XPhysicalDevice*>& devices, bool first, bool second,
                                                     juce::String& message)
{
    // Whatever happens, the images go: a new compile is needed before the next push. The
    // proxy's queued command holds its own references.
    struct Release
    {
        XOrvaneDSPDevice& device;
        ~Release() { device.XreleaseCompiledImages(); }
    } release { *this };

    if (mappedDeviceID == 0 || mappedPhysicalDevice == nullptr)
    {
        message << XDevicePushSteps::XnotMappedMessage (name);
        return false;
    }

    if (netlistImage != nullptr)
        xfillNetworkTables (*netlistImage);

    const auto protocolFile = XDevicePushSteps::XgetDeviceWorkingFile (mappedDeviceID, C_protocolFileName);
    if (protocolFile.existsAsFile())
        protocolFile.deleteFile();
    // A protocol the control logic needs but the unit would not get leaves it dead there.
    if (controllerOption && netlistImage != nullptr && ! xexportControlLogicProtocols (*netlistImage, protocolFile))
    {
        message << XDevicePushSteps::XrowMessage (XDevicePushSteps::C_rowCannotObtainCompiledData, name);
        return false;
    }

    auto* project = XgetProject();
    const auto projectPath = project != nullptr ? project->projectFilePath : juce::String();

    auto* unit = dynamic_cast<XOrvaneDSPPhysicalDevice*> (mappedPhysicalDevice);
    if (unit == nullptr)
    {
        message << XDevicePushSteps::XnotMappedMessage (name);
        return false;
    }
    if (netlistImage == nullptr || presetImage == nullptr || schematicImage == nullptr || thirdPartyImage == nullptr)
    {
        message << XDevicePushSteps::XrowMessage (XDevicePushSteps::C_rowCannotObtainCompiledData, name);
        return false;
    }
    if (XgetSchematics().isEmpty())
    {
        message << XDevicePushSteps::XrowMessage (C_rowCannotLocateDesign, name);
        return false;
    }

    devices.add (unit);
    auto* proxy = dynamic_cast<XOrvaneDSPDeviceProxy*> (unit->XgetDeviceProxy());
    const auto command = first ? XPROXY_CMD_PUSH_PROJECT_FULL : XPROXY_CMD_PUSH_PROJECT;
    const juce::Array<juce::var> arguments { juce::var (netlistImage.get()), juce::var (schematicImage.get()),
                                             juce::var (presetImage.get()), juce::var (thirdPartyImage.get()),
                                             juce::var (! associatedDeviceIDs.isEmpty()), juce::var (name),
                                             juce::var (projectPath) };
    if (! XDevicePushSteps::XhandOverToProxy (*unit, proxy, command, arguments))
    {
        message << XDevicePushSteps::XrowMessage (XDevicePushSteps::C_rowErrorLoadingNetlist, name);
        return false;
    }

    XOrvaneBaseDevice::XpushProjectToPhysicalDevice (devices, first, second, message);
    return true;
}
