#pragma once
#include "devices/DanteDeviceTestSupport.h"
#include "support/XTestPictures.h"
#include "support/ScriptedUserPrompt.h"
#include "gui/CanvasTestSupport.h"
#include "gui/danteview/XDanteDeviceGUIComponent.h"
#include "gui/danteview/XDVDanteOverviewGUIComponent.h"
#include "gui/danteview/XDVDanteDetailGUIComponent.h"
#include "gui/danteview/XDVDanteIOLabelGUIComponent.h"
#include "support/XTestDialogOpeners.h"
#include "gui/look/XGUIConstant.h"
#include "live/XPhysicalDeviceManager.h"
#include "model/XObjectFactory.h"
#include "gui/surface/XGUIIO.h"

// The Dante block and the Dante view's pieces over Dante nodes of the test fixture, the
// definition libraries loaded and the look constants set up.
namespace danteviewtest
{
    using namespace dantetest;
    using Node = XDanteNodeFixture;

    constexpr int C_danteBlockID = 400007;
    constexpr int C_overviewID = 420000, C_crossingID = 420001, C_transmitID = 420002, C_receiveID = 420003;

    // A GUI object of the factory for a model, of the expected class; null otherwise.
    template <typename Block>
    std::unique_ptr<Block> makeBlock (int guiID, XBaseObject* model, const XBaseObject* parent = nullptr)
    {
        std::unique_ptr<XBaseObject> object (XBaseObject::XcreateObject (guiID, parent, model));
        auto* block = dynamic_cast<Block*> (object.get());
        EXPECT_NE (block, nullptr) << guiID;
        if (block != nullptr)
            object.release();
        return std::unique_ptr<Block> (block);
    }

    // One entry of a popup menu, submenus flattened depth first.
    struct MenuEntry
    {
        int depth;
        int id;
        juce::String text;
        bool enabled, ticked, submenu, separator;
    };

    inline void flattenMenu (const juce::PopupMenu& menu, int depth, std::vector<MenuEntry>& out)
    {
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        {
            const auto& item = it.getItem();
            out.push_back ({ depth, item.itemID, item.text, item.isEnabled, item.isTicked, item.subMenu != nullptr,
                             item.isSeparator });
            if (item.subMenu != nullptr)
                flattenMenu (*item.subMenu, depth + 1, out);
        }
    }

    // The popup menu a block builds, flattened.
    inline std::vector<MenuEntry> menuOf (XGUIComponent& block)
    {
        juce::PopupMenu menu;
        EXPECT_TRUE (block.XpreparePopup (&menu));
        std::vector<MenuEntry> entries;
        flattenMenu (menu, 0, entries);
        return entries;
    }

    // "text" for an item, "> text" for a submenu, "-" for a separator, indented by depth.
    inline juce::StringArray outline (const std::vector<MenuEntry>& entries)
    {
        juce::StringArray lines;
        for (const auto& e : entries)
            lines.add (juce::String::repeatedString ("  ", e.depth)
                       + (e.separator ? juce::String ("-") : (e.submenu ? "> " + e.text : e.text)));
        return lines;
    }

    // The device IP mapping dialog: a plain component whose address text the test edits as the
    // operator would; it records how it was prepared.
    struct FakeIPMappingDialog : XTestDialogOpeners
    {
        void XsetupDeviceIPMappingDialog (const juce::String& address, XDeviceGenericParameterID* parameter,
                                          const juce::OwnedArray<XGenericParameterIDDescription>* descriptions) override
        {
            setups.add (address);
            lastParameter = parameter;
            lastDescriptions = descriptions;
            addressText = address;
        }
        juce::Component* XgetDeviceIPMappingDialog() override { return &content; }
        juce::String XgetDeviceIPMappingAddress() const override { return addressText; }

        juce::Component content;
        juce::String addressText;
        juce::StringArray setups;
        XDeviceGenericParameterID* lastParameter = nullptr;
        const juce::OwnedArray<XGenericParameterIDDescription>* lastDescriptions = nullptr;
    };

    // The modal window showing a component, or null.
    inline juce::DialogWindow* windowShowing (juce::Component& content)
    {
        return content.findParentComponentOfClass<juce::DialogWindow>();
    }

    // Ends the modal window that shows the component with a result and waits until the window
    // has handed the result on.
    inline bool closeWindow (juce::Component& content, int result)
    {
        auto* window = windowShowing (content);
        if (window == nullptr || ! window->isCurrentlyModal())
            return false;
        juce::Component::SafePointer<juce::DialogWindow> watched (window);
        window->exitModalState (result);
        return XpumpMessageLoopUntil ([&] { return watched == nullptr || ! watched->isCurrentlyModal(); }, 5000);
    }

    class DanteViewTest : public DanteTest
    {
    protected:
        void SetUp() override
        {
            DanteTest::SetUp();
            // The pins of Dante-detail points have no class of their own yet: a plain pin stands in.
            XObjectFactory::XregisterCreator ("XGUISystemDanteConnectionDetailIO", [] (const void* extra) -> XBaseObject*
            {
                auto* point = dynamic_cast<XComponent*> (const_cast<XBaseObject*> (static_cast<const XBaseObject*> (extra)));
                return new XGUIIO (point);
            });
            XGUIConstant::XinitializeConstant();
            XSystemSetting::XguardInitialized();
        }
        void TearDown() override
        {
            // Windows left by a failed test go before the objects they show.
            for (int i = juce::TopLevelWindow::getNumTopLevelWindows(); --i >= 0;)
                if (auto* window = dynamic_cast<juce::DialogWindow*> (juce::TopLevelWindow::getTopLevelWindow (i)))
                    delete window;
            XPhysicalDeviceManager::XdeleteInstance();
            // An online proxy holds itself while on the network tick.
            for (auto* proxy : announced)
                proxy->XdetachFromTimer();
            announced.clear();
            XGUIConstant::XreleaseConstant();
            DanteTest::TearDown();
        }

        static bool hasDisplay() { return std::getenv ("DISPLAY") != nullptr; }

        // A Dante node announced to the physical-device manager through its proxy; the manager
        // builds its physical device.
        XDanteDeviceProxy::Ptr announce (juce::uint64 id, const juce::String& name, int receive, int transmit,
                                                const juce::uint8* mac = nullptr)
        {
            auto* identity = new XDanteDeviceID();
            identity->deviceID = id;
            identity->name = name;
            identity->numReceiveChannels = receive;
            identity->numTransmitChannels = transmit;
            identity->numInterfaces = 1;
            if (mac != nullptr)
                std::memcpy (identity->interfaces[0].mac, mac, 6);
            XDanteDeviceProxy::Ptr proxy (new XDanteDeviceProxy (identity));
            proxy->objectID = 300006;
            proxy->XobjectInitialize();
            XPhysicalDeviceManager::XgetInstance()->XproxyAddedHandler (proxy.get());
            announced.add (proxy);
            return proxy;
        }

        juce::ReferenceCountedArray<XDanteDeviceProxy> announced;
    };
}
