#pragma once
#include "ids/XDanteDeviceID.h"
#include "live/XDantePhysicalDevice.h"
#include "model/XConnectivityComponent.h"
#include "model/XIOKinds.h"
#include "systemview/XSystemIO.h"
#include "systemview/XSystemLink.h"

// The Dante unit a design device's channels are set up on, and the network-audio points that
// carry the channel texts.
namespace dantechannels
{
    // Records the Dante configuration calls a push makes, in order, and answers the channel
    // names and labels the test gives.
    struct RecordingDante : XDantePhysicalDevice
    {
        using XDantePhysicalDevice::XDantePhysicalDevice;
        void XconfigSetDeviceTransmitChannelMute (unsigned int n, bool m) override { calls.add ("mute " + juce::String (n) + " " + juce::String ((int) m)); }
        void XconfigSetDeviceTransmitChannelLabel (unsigned int n, const juce::String& t) override { calls.add ("tx " + juce::String (n) + " " + t); }
        void XconfigSetDeviceReceiveChannelName (unsigned int n, const juce::String& t) override { calls.add ("rx " + juce::String (n) + " " + t); }
        void XconfigConnectDeviceReceiveChannel (unsigned int n, const juce::String& d, const juce::String& c) override
        {
            calls.add ("connect " + juce::String (n) + " " + d + "@" + c);
        }
        void XconfigClearDeviceReceiveChannel (unsigned int n) override { calls.add ("clear " + juce::String (n)); }
        juce::StringArray XgetDanteReceiveChannelNames() override { return receiveNames; }
        juce::StringArray XgetDanteTransmitChannelNames() override { return transmitNames; }
        juce::StringArray XgetDanteTransmitChannelLabels() override { return transmitLabels; }
        juce::StringArray calls, receiveNames, transmitNames, transmitLabels;
    };

    // The proxy of a Dante unit of that name, ID and channel counts, on one interface.
    inline XDanteDeviceProxy::Ptr danteProxy (const juce::String& name, int tx, int rx, juce::uint64 id = 0x77)
    {
        auto* identity = new XDanteDeviceID();
        identity->deviceID = id;
        identity->name = name;
        identity->numTransmitChannels = tx;
        identity->numReceiveChannels = rx;
        identity->numInterfaces = 1;
        XDanteDeviceProxy::Ptr proxy (new XDanteDeviceProxy (identity));
        proxy->objectID = 300006;
        proxy->XobjectInitialize();
        return proxy;
    }

    // A network-audio point with its label and second label, added to the component's list.
    inline XSystemNetworkAudioIO* networkPoint (XConnectivityComponent& owner, VelmarIOBehavior behaviour, const char* label,
                                                const char* second)
    {
        auto* p = dynamic_cast<XSystemNetworkAudioIO*> (XBaseObject::XcreateObject (280002, &owner, nullptr));
        p->ioBehavior = behaviour;
        p->label = label;
        p->baseLabel = second;
        (behaviour == VELMAR_IO_INPUT ? owner.inputPoints : owner.outputPoints).add (p);
        ++(behaviour == VELMAR_IO_INPUT ? owner.numInputs : owner.numOutputs);
        return p;
    }
}
