#pragma once
#include "containers/XBaseContainer.h"
#include "containers/XProjectDeviceInterfaces.h"
#include "compiler/XSchematicDeviceIO.h"

// The part every device of a design shares, whatever its family: the container of the
// device's documents (schematic, panel pages, web server, scheduler, 3rd-party control list)
// and the answers a project asks of any device. A device class puts its connectivity
// component first and this part second. Its channel counts number the IO buffers of its
// schematic's compile; the device kinds give theirs.
class XBaseDevice : public XBaseContainer, public XProjectDevice, public XSchematicDeviceIO
{
public:
    // Allows the children of C_allowedXMLNode; a device kind narrows them.
    XBaseDevice();

    VelmarProjectDeviceKind XgetProjectDeviceKind() const override { return VELMAR_PROJECT_DEVICE_OTHER; }
    bool XisDSPDevice() override { return false; }
    bool XisSupportControlMapping() override { return false; }
    // No configured IP here.
    bool XcheckConfigIPUsed (juce::String& ipAddress, juce::String& message) override;

    juce::uint16 XgetDeviceMaxAudioIO() override { return 0; }
    juce::uint16 XgetDeviceMaxNetworkAudioIO() override { return 0; }
    juce::uint16 XgetDeviceMaxReservedIO() override { return 0; }
    juce::uint16 XgetDeviceMaxLogicIO() override { return 0; }
    juce::uint16 XgetDeviceMaxControlIO() override { return 0; }
    juce::uint16 XgetDeviceMaxTriggerIO() override { return 0; }

    static const juce::String C_allowedXMLNode[9];

protected:
    // The device's element: line feed, "<" and tag, what body writes (the component part's
    // attributes, ">", children and points), then line feed, "</", tag and ">".
    static bool xupdateDeviceElement (juce::FileOutputStream* stream, const juce::String& tag,
                                      const std::function<bool()>& body);
};
