#pragma once
#include <gtest/gtest.h>
#include "gui/CanvasTestSupport.h"
#include "gui/BlockTestSupport.h"
#include "support/TestEnvironment.h"
#include "gui/deviceblocks/XDeviceGUIComponent.h"
#include "gui/look/XGUIConstant.h"
#include "devices/XGenericDevice.h"
#include "live/XPhysicalDevice.h"
#include "live/XDeviceProxy.h"
#include "ids/XDeviceID.h"
#include "foundation/XSystemSetting.h"
#include "model/XObjectFactory.h"
#include "model/XSizableComponent.h"

// Design devices, physical devices and a surface for the project-editor block tests.
namespace deviceblocks
{
    // A design device whose two mapping kinds and picture name the test chooses.
    struct FakeDevice : X3rdPartyDevice
    {
        using X3rdPartyDevice::X3rdPartyDevice;
        bool XisSupportConfigMapping() override { return configMapping; }
        bool XisSupportControlMapping() override { return controlMapping; }
        juce::String XgetDeviceImageName() override { return imageName; }

        bool configMapping = false;
        bool controlMapping = false;
        juce::String imageName { XBaseDevice::C_deviceDefaultImageName };
    };

    // The model part that the factory and the display hand to a block.
    inline XBaseObject* asModel (XComponent* component) { return static_cast<XBaseObject*> (component); }

    // A physical device with a proxy that knows its ID, name, model and MAC address.
    struct Physical
    {
        Physical (juce::int64 deviceID, const juce::String& name, const juce::String& model = "NETWORK_DEVICE",
                  juce::uint8 lastMacByte = 0x5f)
        {
            auto* id = new XDeviceID();
            id->deviceID = (juce::uint64) deviceID;
            id->name = name;
            id->modelName = model;
            const juce::uint8 mac[6] = { 0x00, 0x1b, 0x2c, 0x3d, 0x4e, lastMacByte };
            std::memcpy (id->mac, mac, 6);
            proxy = new XDeviceProxy (id);
            proxy->XobjectInitialize();
            device = std::make_unique<XPhysicalDevice> (proxy.get());
            device->XobjectInitialize();
            device->name = name;
        }
        ~Physical()
        {
            device.reset();
            XdeliverPostedMessages();
        }
        XDeviceProxy::Ptr proxy;
        std::unique_ptr<XPhysicalDevice> device;
    };

    // Makes blocks through the factory, as a display would, and owns them.
    struct Surface : juce::Component
    {
        template <typename Block = XDeviceGUIComponent>
        Block* make (XComponent* model, int guiID, int w = 160, int h = 120)
        {
            // The block takes its geometry from the model.
            if (auto* sizable = dynamic_cast<XSizableComponent*> (model))
            {
                sizable->x = 10;
                sizable->y = 10;
                sizable->width = w;
                sizable->height = h;
            }
            auto made = canvastest::makeBlockOnSurface<Block> (guiID, asModel (model), w, h, *this, edits);
            auto* block = made.get();
            if (block != nullptr)
                blocks.emplace_back (made.release());
            return block;
        }
        ~Surface() override { blocks.clear(); }

        // The block as the screen shows it on a white canvas.
        static juce::Image snapshot (juce::Component& block)
        {
            juce::Image image (juce::Image::RGB, block.getWidth(), block.getHeight(), true);
            juce::Graphics g (image);
            g.fillAll (juce::Colours::white);
            block.paintEntireComponent (g, true);
            return image;
        }

        std::vector<std::unique_ptr<XDeviceGUIComponent>> blocks;
        canvastest::RecordingListener edits;
    };

    struct DeviceBlockTest : ::testing::Test
    {
        void SetUp() override
        {
            XGUIConstant::XinitializeConstant();
            XSystemSetting::XguardInitialized();
            surface.setSize (600, 400);
        }
        void TearDown() override
        {
            surface.blocks.clear();
            XGUIConstant::XreleaseConstant();
        }
        static std::unique_ptr<FakeDevice> makeDevice (bool config, bool control, XPhysicalDevice* physical = nullptr)
        {
            auto device = std::make_unique<FakeDevice> (physical);
            device->configMapping = config;
            device->controlMapping = control;
            device->XobjectInitialize();
            device->name = "Amp Rack";
            return device;
        }
        Surface surface;
    };
}
