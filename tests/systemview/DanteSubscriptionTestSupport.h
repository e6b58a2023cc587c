#pragma once
#include "devices/DanteDeviceTestSupport.h"
#include "gui/CanvasTestSupport.h"
#include "support/ScriptedUserPrompt.h"
#include "support/TestEnvironment.h"
#include "support/XTestPictures.h"
#include "editors/XBaseEditor.h"
#include "gui/surface/XGUIConnectivityComponent.h"
#include "gui/look/XGUIConstant.h"
#include "gui/surface/XMouseMoveEventFilter.h"
#include "model/XObjectFactory.h"
#include "systemview/XGUISystemDanteConnectionDetailIO.h"
#include "systemview/XGUISystemDanteConnectionDetailLink.h"
#include "systemview/XSystemDanteConnectionDetailIO.h"
#include "systemview/XSystemDanteConnectionDetailLink.h"
#include <map>

// Two or more Dante connection-detail devices in a container shown by an editor, with blocks
// whose pin sides the test chooses, over recording physical devices.
namespace dantesubscriptiontest
{
    using namespace dantetest;
    using canvastest::left;
    using canvastest::mouse;
    using canvastest::right;
    using modeltest::LogCapture;

    using Pin = XGUISystemDanteConnectionDetailIO;
    using Square = XGUISystemDanteConnectionDetailLink;

    // A Dante node's physical device that records the subscription requests it gets.
    struct RecordingDante : XDanteNodeFixture::Device
    {
        using XDanteNodeFixture::Device::Device;
        void XconfigConnectDeviceReceiveChannel (unsigned int channel, const juce::String& device,
                                                 const juce::String& transmit) override
        {
            requests.add ("connect " + juce::String (channel) + " " + device + " " + transmit);
        }
        void XconfigClearDeviceReceiveChannel (unsigned int channel) override
        {
            requests.add ("clear " + juce::String (channel));
        }
    };

    // A physical device that is no Dante device; a Dante card's proxy may be attached to it.
    struct RecordingPlain : XPhysicalDevice
    {
        RecordingPlain() : XPhysicalDevice (nullptr) {}
        void XconfigConnectDeviceReceiveChannel (unsigned int channel, const juce::String& device,
                                                 const juce::String& transmit) override
        {
            requests.add ("connect " + juce::String (channel) + " " + device + " " + transmit);
        }
        void XconfigClearDeviceReceiveChannel (unsigned int channel) override
        {
            requests.add ("clear " + juce::String (channel));
        }
        juce::StringArray requests;
    };

    // Where a block puts its pins (placement codes of the canvas) and how wide its receive rows
    // are (0: as laid out).
    struct Layout
    {
        int inputPlacement = 0, outputPlacement = 0, pinStyle = 0;
        int horizontalOffset = 3, verticalOffset = 35;
        int rowWidth = 0;
    };

    // The test blocks' layouts by model.
    inline std::map<const XComponent*, Layout>& layouts()
    {
        static std::map<const XComponent*, Layout> map;
        return map;
    }

    // The block of a connection-detail device on the test canvas.
    class ChannelBlock : public XGUIConnectivityComponent
    {
    public:
        explicit ChannelBlock (XComponent* block) : XGUIConnectivityComponent (block)
        {
            const auto found = layouts().find (block);
            if (found != layouts().end())
                layout = found->second;
            inputPlacement = layout.inputPlacement;
            outputPlacement = layout.outputPlacement;
            pinStyle = layout.pinStyle;
            horizontalPinOffset = layout.horizontalOffset;
            verticalPinOffset = layout.verticalOffset;
            maximumWidth = maximumHeight = 5000;
        }

        void resized() override
        {
            XGUIConnectivityComponent::resized();
            if (layout.rowWidth <= 0 || inputPlacement != 3)
                return;
            for (auto* pin : inputPins)
                if (pin != nullptr)
                {
                    pin->width = layout.rowWidth;
                    pin->setBounds (pin->x, pin->y, pin->width, pin->height);
                }
        }

        Layout layout;
    };

    inline XBaseObject* createChannelBlock (const void* extra)
    {
        return new ChannelBlock (dynamic_cast<XComponent*> (const_cast<XBaseObject*> (static_cast<const XBaseObject*> (extra))));
    }

    // Transmit pins along a block's top edge, 12 x 20, 13 apart.
    inline Layout transmitColumns() { return { 0, 1, 1, 0, 4, 0 }; }
    // Receive pins along a block's bottom edge (their tooltips show the connections).
    inline Layout bottomPins() { return { 2, 0, 1, 0, 4, 0 }; }
    // Receive rows along the left edge, 13 apart, stretched to a width.
    inline Layout receiveRows (int width) { return { 3, 0, 2, 0, 4, width }; }
    // Receive pins along the right edge and transmit pins along the bottom edge.
    inline Layout strips() { return { 4, 2, 1, 3, 4, 0 }; }

    class DanteSubscriptionTest : public DanteTest
    {
    protected:
        void SetUp() override
        {
            DanteTest::SetUp();
            XGUIConstant::XinitializeConstant();
            XObjectFactory::XregisterCreator ("XDVDanteDetailGUIComponent", &createChannelBlock);
            XGUIIO::C_draggingIO = false;
            layouts().clear();
        }

        void TearDown() override
        {
            editor.reset();
            container.reset();
            XMouseMoveEventFilter::XdeleteInstance();
            layouts().clear();
            XGUIConstant::XreleaseConstant();
            DanteTest::TearDown();
        }

        // A connection-detail device in the container with channel counts, a block layout,
        // a place and a size, over a physical device (or none).
        XDanteConnectionDetailDevice& addDevice (int receive, int transmit, XPhysicalDevice* physical, Layout layout,
                                                 juce::Rectangle<int> bounds)
        {
            auto device = make<XDanteConnectionDetailDevice> (C_detailID, physical);
            device->XsetNumOfDanteInputOutput (1, receive, transmit);
            device->x = bounds.getX();
            device->y = bounds.getY();
            device->width = bounds.getWidth();
            device->height = bounds.getHeight();
            layouts()[device.get()] = layout;
            auto& made = *device;
            container->XaddChild (device.release());
            return made;
        }

        XBaseEditor& makeEditor (int width = 600, int height = 400)
        {
            editor = std::make_unique<XBaseEditor> (container.get());
            editor->setBounds (0, 0, width, height);
            editor->XinstantiateContainerGUIComponent();
            return *editor;
        }

        ChannelBlock* blockOf (const XComponent& device) const
        {
            return dynamic_cast<ChannelBlock*> (editor->XgetChildComponent (device.componentID));
        }
        Pin* receivePin (const XComponent& device, int channel) const
        {
            auto* block = blockOf (device);
            return block != nullptr ? dynamic_cast<Pin*> (block->inputPins[channel]) : nullptr;
        }
        Pin* transmitPin (const XComponent& device, int channel) const
        {
            auto* block = blockOf (device);
            return block != nullptr ? dynamic_cast<Pin*> (block->outputPins[channel]) : nullptr;
        }
        static XSystemDanteConnectionDetailIO* receivePoint (XDanteConnectionDetailDevice& device, int channel)
        {
            return dynamic_cast<XSystemDanteConnectionDetailIO*> (device.inputPoints[channel]);
        }
        static XSystemDanteConnectionDetailIO* transmitPoint (XDanteConnectionDetailDevice& device, int channel)
        {
            return dynamic_cast<XSystemDanteConnectionDetailIO*> (device.outputPoints[channel]);
        }

        // A subscription link in the model: transmit channel of one device to receive channel
        // of another.
        XSystemDanteConnectionDetailLink* subscribe (XDanteConnectionDetailDevice& from, int transmit,
                                                     XDanteConnectionDetailDevice& to, int receive)
        {
            auto* made = dynamic_cast<XSystemDanteConnectionDetailLink*> (
                from.outputPoints[transmit]->XcreateNewOutputLink (from.componentID, transmit, to.componentID, receive));
            if (made != nullptr)
            {
                // The ends a container's reconnection gives a loaded link.
                made->sourceComponent = &from;
                made->destComponent = &to;
            }
            return made;
        }

        // The square of a model link on the editor, or null.
        Square* squareOf (const XLink* link) const
        {
            auto* block = link != nullptr ? dynamic_cast<ChannelBlock*> (editor->XgetChildComponent (link->sourceCompID)) : nullptr;
            if (block == nullptr)
                return nullptr;
            for (auto* pin : block->outputPins)
                if (pin != nullptr)
                    for (auto* guiLink : pin->outputLinks)
                        if (guiLink->model == link)
                            return dynamic_cast<Square*> (guiLink);
            return nullptr;
        }

        // Hands on the change messages a point (or link) has pending.
        static void deliver (juce::ChangeBroadcaster* broadcaster)
        {
            if (broadcaster != nullptr)
                broadcaster->dispatchPendingMessages();
        }

        static bool hasDisplay() { return std::getenv ("DISPLAY") != nullptr; }

        XScriptedUserPrompt prompt;
        std::unique_ptr<modeltest::TestContainer> container { std::make_unique<modeltest::TestContainer>() };
        std::unique_ptr<XBaseEditor> editor;
    };
}
