#pragma once
#include "network/NetworkTestSupport.h"
#include "support/FoundationTestSupport.h"
#include "support/XDanteNodeFixture.h"
#include "devices/XDanteConnectionDetailDevice.h"
#include "devices/XGenericDevice.h"
#include "definitions/XDefinitionLibraryManager.h"
#include "definitions/XOrvaneDeviceDefinition.h"
#include "model/XDeviceIOCard.h"
#include "model/ConnectivityTestSupport.h"

// The Dante, generic and 3rd-party devices with a definition the test shapes, the definition
// libraries loaded (the custom master card among them) and the log in the data folder.
namespace dantetest
{
    constexpr VelmarObjectID C_danteID = 701002;
    constexpr VelmarObjectID C_detailID = 702000;
    constexpr VelmarObjectID C_genericID = 701004;
    constexpr VelmarObjectID C_3rdPartyID = 701005;

    // The point type of a card kind of the custom master card.
    inline VelmarIOType pointTypeOf (int cardKind) { return (VelmarIOType) XDeviceIOCard::C_IOTypeMapping[cardKind]; }
    constexpr int C_kindDanteAudio = 1, C_kindNetwork = 6, C_kindDanteDetail = 10;

    template <typename Device>
    std::unique_ptr<Device> make (VelmarObjectID id, XPhysicalDevice* physical = nullptr)
    {
        std::unique_ptr<Device> device (dynamic_cast<Device*> (XBaseObject::XcreateObject (id, nullptr, physical)));
        EXPECT_NE (device, nullptr) << id;
        return device;
    }

    // Counts the change messages a broadcaster delivers.
    struct ChangeCounter : juce::ChangeListener
    {
        explicit ChangeCounter (juce::ChangeBroadcaster& b) : broadcaster (b) { broadcaster.addChangeListener (this); }
        ~ChangeCounter() override { broadcaster.removeChangeListener (this); }
        void changeListenerCallback (juce::ChangeBroadcaster*) override { ++count; }
        // Delivers what is pending now, on this thread, and answers the count.
        int delivered() { broadcaster.dispatchPendingMessages(); return count; }

        juce::ChangeBroadcaster& broadcaster;
        int count = 0;
    };

    class DanteTest : public NetworkTest
    {
    protected:
        void SetUp() override
        {
            NetworkTest::SetUp();
            XresetFoundationState();
            XSystemSetting::C_Singleton.dataFolder = XTestEnvironment::home().getFullPathName();
            XSystemSetting::C_Singleton.logToFile = true;
            // The runtime's set; without a user protocol file the last step reports false.
        XDefinitionLibraryManager::C_Singleton.XinitLibraries (VELMAR_LIBRARY_MODE_CONTROL);
            // The custom master card the Dante channels are counted on.
            conntest::defineCard (600000, "CUSTOM", {}, false);
            definition.configMapping = true;
        }

        void TearDown() override
        {
            XDefinitionLibraryManager::C_Singleton.XcleanupLibraries();
            NetworkTest::TearDown();
        }

        static juce::File screenFolder()
        {
            auto folder = XTestEnvironment::home().getChildFile ("ThirdPartyControlScreen");
            folder.createDirectory();
            return folder;
        }

        XOrvaneDeviceDefinition definition;
    };
}

namespace dantetest
{
    // Adds a generic protocol definition to the loaded libraries.
    inline void addProtocol (int id, const juce::String& attributes, const juce::String& children)
    {
        auto* library = XDefinitionLibraryManager::C_Singleton.XgetLibrary (VELMAR_DEF_LIB_GENERIC_PROTOCOL);
        ASSERT_NE (library, nullptr);
        ASSERT_TRUE (library->XloadLibraryText ("<VELMAR><VELMAR_HEADER XML_TYPE=\"4\"/><LIBRARY><DEFINITION ID=\"" + juce::String (id)
                                                    + "\" NAME=\"Test protocol " + juce::String (id) + "\" CUSTOM=\"TRUE\" " + attributes + ">"
                                                    + children + "</DEFINITION></LIBRARY></VELMAR>",
                                                "test"));
        ASSERT_NE (XDefinitionLibraryManager::C_Singleton.XgetDefinition ((juce::uint32) id), nullptr);
    }
}
