#pragma once
#include "live/LiveTestSupport.h"
#include "devices/XDevicePushSteps.h"
#include "definitions/XDefinitionLibraryManager.h"
#include "definitions/XOrvaneDeviceDefinition.h"
#include "foundation/XXMLUtility.h"
#include "foundation/XUtility.h"
#include "ids/XKalimbrePanelConfig.h"
#include "live/XPhysicalDeviceManager.h"
#include "localisation/XTextTables.h"
#include <sys/stat.h>

namespace pushtest
{
    // A generic protocol of the embedded library, and an ID no library knows.
    constexpr int C_knownProtocol = 2000001;
    constexpr int C_otherKnownProtocol = 2000002;
    constexpr int C_unknownProtocol = 2999999;

    // The runtime's libraries with the embedded generic protocols in the generic-protocol
    // library, as the design tool has them.
    inline bool useDesignLibraries()
    {
        auto& manager = XDefinitionLibraryManager::C_Singleton;
        manager.XcleanupLibraries();
        // False without the user's protocol file, which these tests do not need.
        manager.XinitLibraries (VELMAR_LIBRARY_MODE_CONTROL);
        return manager.XgetLibrary (VELMAR_DEF_LIB_GENERIC_PROTOCOL)->XloadLibraryXML ("VelmarGenericProtocolConf_xml");
    }

    inline juce::File dataFolder()
    {
        XSystemSetting::XguardInitialized();
        return juce::File (XSystemSetting::C_Singleton.dataFolder);
    }

    // The working files of pushes that are still in the data folder.
    inline juce::StringArray leftovers()
    {
        juce::StringArray names;
        for (const auto& f : dataFolder().findChildFiles (juce::File::findFilesAndDirectories, false, "*temp_*"))
            names.add (f.getFileName());
        names.sort (false);
        return names;
    }

    inline juce::MemoryBlock bytesOf (const juce::File& file)
    {
        juce::MemoryBlock b;
        file.loadFileAsData (b);
        return b;
    }

    inline juce::String textOf (const juce::MemoryBlock& b) { return juce::String::fromUTF8 ((const char*) b.getData(), (int) b.getSize()); }

    // The bytes as a file of the test's home folder.
    inline juce::File asFile (const juce::MemoryBlock& bytes, const juce::String& name)
    {
        const auto file = XTestEnvironment::home().getChildFile (name);
        file.deleteFile();
        file.replaceWithData (bytes.getData(), bytes.getSize());
        return file;
    }

    // Whether xmllint finds the document well-formed.
    inline bool xmllintAccepts (const juce::MemoryBlock& bytes)
    {
        const auto file = asFile (bytes, "lint.xml");
        juce::ChildProcess lint;
        if (! lint.start (juce::StringArray { "xmllint", "--noout", file.getFullPathName() }, juce::ChildProcess::wantStdErr))
            return false;
        const auto errors = lint.readAllProcessOutput();
        const bool finished = lint.waitForProcessToFinish (60000);
        EXPECT_TRUE (errors.isEmpty()) << errors;
        return finished && lint.getExitCode() == 0;
    }

    // The XML type named in the document's header.
    inline int xmlTypeOf (const juce::MemoryBlock& bytes)
    {
        juce::String app, version;
        VelmarOemID oem;
        return XXMLUtility::XretrieverVelmarXMLType (asFile (bytes, "typed.xml"), app, version, oem);
    }

    // The IDs of the DEFINITION elements of an exported protocol file, in order.
    inline juce::StringArray protocolIDsIn (const juce::MemoryBlock& bytes)
    {
        juce::StringArray ids;
        if (auto root = juce::parseXML (textOf (bytes)))
            if (auto* library = root->getChildByName ("LIBRARY"))
                for (auto* d : library->getChildWithTagNameIterator ("DEFINITION"))
                    ids.add (d->getStringAttribute ("ID"));
        return ids;
    }

    inline int permissionsOf (const juce::File& file)
    {
        struct stat st {};
        if (::stat (file.getFullPathName().toRawUTF8(), &st) != 0)
            return -1;
        return (int) (st.st_mode & 0777);
    }

    inline juce::String notMapped (const juce::String& name)
    {
        return "Device \"" + name + "\" is NOT mapped to a physical device Yet! please map device to a physical device!\n";
    }

    // A control of the given model bound to a generic protocol.
    inline juce::String genericControl (int componentID, int protocol, const juce::String& model = "112000")
    {
        return "<COMPONENT DEF_ID=\"" + model + "\" COMP_ID=\"" + juce::String (componentID) + "\" DISPLAY_ORDER=\""
             + juce::String (componentID) + "\" X=\"10\" Y=\"10\" WIDTH=\"80\" HEIGHT=\"80\" GENERIC=\"TRUE\">"
               "<GENERIC_CONTROL IP=\"10.77.0.10\" PROTOCOL=\"" + juce::String (protocol)
             + "\" DSP_MAX=\"10\" DSP_MIN=\"0\"/></COMPONENT>\n";
    }

    // A device made by the factory and read from the element text.
    template <typename Device>
    std::unique_ptr<Device> deviceFrom (VelmarObjectID id, const juce::String& element)
    {
        std::unique_ptr<Device> device (dynamic_cast<Device*> (XBaseObject::XcreateObject (id, nullptr, nullptr)));
        EXPECT_NE (device, nullptr);
        if (device == nullptr)
            return nullptr;
        device->mapOnLoad = false;
        auto xml = juce::parseXML (element);
        EXPECT_NE (xml, nullptr) << element;
        if (xml == nullptr)
            return nullptr;
        EXPECT_TRUE (device->XloadXML (xml.get()));
        return device;
    }

    // The physical device the manager makes for a proxy.
    inline XPhysicalDevice* physicalFor (XDeviceProxy& proxy)
    {
        auto* manager = XPhysicalDeviceManager::XgetInstance();
        manager->XproxyAddedHandler (&proxy);
        return manager->XgetDevice ((juce::int64) proxy.XgetDeviceID());
    }

    // A unit's proxy of type Proxy with an identity of type Identity (ID and name), known to
    // the physical-device manager.
    template <typename Proxy, typename Identity>
    XDeviceProxy::Ptr makeUnitProxy (juce::int64 id, const juce::String& name, int objectID,
                                     XOrvaneDeviceDefinition& definition)
    {
        auto* identity = new Identity();
        identity->deviceID = (juce::uint64) id;
        identity->name = name;
        auto* p = new Proxy (identity);
        p->objectID = objectID;
        p->XobjectInitialize();
        p->XsetDeviceDefinitionCache (&definition);
        XDeviceProxy::Ptr proxy (p);
        physicalFor (*proxy);
        return proxy;
    }

    // A proxy of type Proxy that answers command 19 as scripted and keeps what it was given.
    template <typename Proxy>
    struct RecordingProxy : Proxy
    {
        using Proxy::Proxy;
        bool XprocessRemoteCommand (XProxyProcessingMode mode, XProxyCommandType command, juce::var a1, juce::var a2) override
        {
            modes.add ((int) mode);
            commands.add ((int) command);
            if (auto* image = dynamic_cast<XKalimbrePanelConfig*> (a1.getObject()))
            {
                panel = juce::MemoryBlock (image->XgetConfiguration(), image->XgetConfigurationSize());
                protocol = juce::MemoryBlock (image->XgetProtocol(), image->XgetProtocolSize());
                imageDeviceID = image->XgetDeviceID();
                hash = image->XgetHash();
                held = image;
            }
            deviceName = a2.toString();
            readyAtCall = this->XgetReadyStatus();
            return accept;
        }
        using Proxy::XprocessRemoteCommand;

        bool accept = true;
        juce::Array<int> modes, commands;
        juce::MemoryBlock panel, protocol;
        juce::uint64 imageDeviceID = 0;
        juce::String hash, deviceName;
        XKalimbrePanelConfig::Ptr held;
        VelmarDeviceReadyStatus readyAtCall = VELMAR_DEVICE_NOT_READY;
    };

    // What a recording proxy holds after the one push it took (command 19, pooled): the
    // device's name and ID, a panel file of the XML type and the protocols' IDs (an empty
    // protocol text for a design without controls).
    template <typename Proxy>
    void expectHandedOver (const RecordingProxy<Proxy>& recording, const juce::String& name, juce::int64 id, int xmlType,
                           const juce::StringArray& protocols, bool withoutControls)
    {
        EXPECT_EQ (recording.commands, juce::Array<int> ({ 19 }));
        EXPECT_EQ (recording.modes, juce::Array<int> ({ 0 }));
        EXPECT_EQ (recording.deviceName, name);
        EXPECT_EQ ((juce::int64) recording.imageDeviceID, id);
        EXPECT_EQ (xmlTypeOf (recording.panel), xmlType);
        EXPECT_EQ (protocolIDsIn (recording.protocol), protocols);
        EXPECT_EQ (recording.protocol.isEmpty(), withoutControls);
    }

    // Pushes of panel designs to units whose proxies the test makes, on the design libraries.
    class PanelPushTest : public livetest::LiveTest
    {
    protected:
        void SetUp() override
        {
            LiveTest::SetUp();
            ASSERT_TRUE (useDesignLibraries());
        }

        void TearDown() override
        {
            XPhysicalDeviceManager::XdeleteInstance();
            LiveTest::TearDown();
            XDefinitionLibraryManager::C_Singleton.XcleanupLibraries();
        }

        // The unit of that ID with the device mapped to it; null (the test failed) when either
        // cannot be had.
        template <typename Device>
        static XPhysicalDevice* mapToUnit (Device& device, juce::int64 id)
        {
            auto* unit = XPhysicalDeviceManager::XgetInstance()->XgetDevice (id);
            EXPECT_NE (unit, nullptr);
            if (unit == nullptr || ! device.XmapPhysicalDevice (id))
            {
                ADD_FAILURE() << "the device is not mapped to unit " << id;
                return nullptr;
            }
            return unit;
        }

        // The unit and its proxy after a push: ready 3 once the images were handed over,
        // else 0.
        static void expectReadyAfterPush (XPhysicalDevice& unit, XDeviceProxy& proxy, bool handedOver)
        {
            const auto ready = handedOver ? VELMAR_DEVICE_NO_DESIGN : VELMAR_DEVICE_NOT_READY;
            EXPECT_EQ (unit.XgetReadyStatus(), ready);
            EXPECT_EQ (proxy.XgetReadyStatus(), ready);
        }

        // The end of a case: the folder that blocked a working file removed, no working file
        // left, then the device, the proxy and the physical devices dropped.
        template <typename Device>
        static void endCase (const juce::String& blocker, std::unique_ptr<Device>& device, XDeviceProxy::Ptr& proxy)
        {
            if (blocker.isNotEmpty())
                dataFolder().getChildFile (blocker).deleteRecursively();
            EXPECT_EQ (leftovers(), juce::StringArray());
            device.reset();
            proxy = nullptr;
            XPhysicalDeviceManager::XdeleteInstance();
        }

        XOrvaneDeviceDefinition definition;
    };
}
