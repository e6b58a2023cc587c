/*
 * Gives project tests the device object IDs, test classes for devices and editors, and helpers
 * around them. registerProjectTestKinds maps each class name the factory asks for to a creator, so
 * a later create of, say, the newer DSP ID yields a TestOrvaneDSP whose requests can be inspected.
 * makeProject registers these kinds before creating the project, so it has to come before anything
 * that relies on them. make casts and checks what the factory returns, the define functions add
 * device models to the definition libraries, and elementText and firstElement turn objects into
 * XML text and file text back into one element.
 */
#pragma once
#include "containers/ContainerTestSupport.h"
#include "containers/XPageGroupContainers.h"
#include "containers/XProjectContainer.h"
#include "containers/XProjectThirdPartyControlContainer.h"
#include "definitions/XKalimbreDeviceDefinition.h"
#include "devices/XKalConsoleDevice.h"
#include "devices/XKalimbreDSPDevice.h"
#include "devices/XKalimbreSMDevice.h"
#include "devices/XOrvaneControlDevice.h"
#include "devices/XOrvaneDSPDevice.h"

namespace projecttest
{
    using namespace containertest;

    // Object IDs of the design devices the tests place, by the class the factory builds.
    constexpr VelmarObjectID C_orvaneDSPID = 701008;        // XOrvaneDSPDevice
    constexpr VelmarObjectID C_orvaneDSP2ID = 701009;       // XOrvaneDSPDevice, another model
    constexpr VelmarObjectID C_orvaneControlID = 701003;    // XOrvaneControlDevice
    constexpr VelmarObjectID C_kalimbreDSPID = 700000;      // XKalimbreDSPDevice
    constexpr VelmarObjectID C_consoleID = 200000;          // XKalConsoleDevice
    constexpr VelmarObjectID C_siteMasterID = 700070;       // XKalimbreSMDevice
    constexpr VelmarObjectID C_miniID = 700110;             // XKalimbreMiniDevice
    constexpr VelmarObjectID C_touchID = 700104;            // XKalimbreTouchDevice
    constexpr VelmarObjectID C_pcID = 700100;               // XKalimbrePCDevice
    constexpr VelmarObjectID C_danteID = 700057;            // XDanteDevice
    constexpr VelmarObjectID C_genericID = 701004;          // XGenericDevice
    constexpr VelmarObjectID C_tolvaID = 701021;            // XTolvaDevice
    constexpr VelmarObjectID C_thirdPartyDeviceID = 701005; // X3rdPartyDevice
    constexpr VelmarObjectID C_systemBlockID = 70000;       // XSystemComponent
    constexpr VelmarObjectID C_logicModuleID = 800100;      // a logic module (XCTLAND____CComponent)

    // A device kind whose own class is not built yet: its element around the card part, and
    // a configurable control-mapping answer.
    class TestDesignDevice : public XCardConnectivityComponent, public XBaseDevice
    {
    public:
        // The element name is the tag written around the card part.
        explicit TestDesignDevice (juce::String element) : elementName (std::move (element)) {}

        // Hands the tag writing to xupdateDeviceElement with the card part's own writer as a
        // callback, passing the three flags through unchanged, and returns that call's result.
        bool XupdateXML (juce::FileOutputStream* stream, bool first, bool second, bool third) override
        {
            return xupdateDeviceElement (stream, elementName,
                                         [&] { return XCardConnectivityComponent::XupdateXML (stream, first, second, third); });
        }
        bool XisSupportControlMapping() override { return controlMapping; }
        // Records every IP asked about, in order, and answers true with a message naming this
        // device only when the IP equals configIP exactly; otherwise the message is left
        // untouched.
        bool XcheckConfigIPUsed (juce::String& ip, juce::String& message) override
        {
            asked.add (ip);
            if (ip != configIP)
                return false;
            message = "IP used by " + name;
            return true;
        }

        juce::String elementName;
        // Answer of XisSupportControlMapping; false until a test sets it.
        bool controlMapping = false;
        juce::String configIP;
        // Every IP passed to XcheckConfigIPUsed, matched or not.
        juce::StringArray asked;
    };

    // A DSP device kind that answers and records the project's requests.
    template <typename Device>
    class TestDSPDevice : public Device
    {
    public:
        // Each request appends one line of text to requests, so a test can check the exact order
        // of calls; a name is accepted unless it is in usedNames.
        bool Xcheck3rdPartyControlConfigName (juce::String& text) override
        {
            requests.add ("name " + text);
            return ! usedNames.contains (text);
        }
        juce::uint32 Xget3rdPartyControlConfigCount() override
        {
            requests.add ("count");
            return configCount;
        }
        // Logs index, module and text, so index 2, module 17 and text Gain give "set 2 17 Gain",
        // and returns answer, as the removal below does.
        bool Xset3rdPartyControlConfig (juce::int32 index, juce::uint16 moduleID, juce::String& text) override
        {
            requests.add ("set " + juce::String (index) + " " + juce::String ((int) moduleID) + " " + text);
            return answer;
        }
        bool Xremove3rdPartyControlConfig (juce::int32 index, juce::uint16 moduleID) override
        {
            requests.add ("remove " + juce::String (index) + " " + juce::String ((int) moduleID));
            return answer;
        }
        // Counts each question and answers from presets, with the 16-bit ID widened to int.
        bool XhasPresetDefined (juce::uint16 presetID) override
        {
            ++presetQuestions;
            return presets.contains ((int) presetID);
        }
        // Names are built from the device name, so a device named Dsp gives "Dsp module 3
        // parameter 1" for module 3, parameter 1.
        juce::String XgetDSPModuleName (juce::uint16 moduleID) override
        {
            return this->name + " module " + juce::String ((int) moduleID);
        }
        juce::String XgetDSPModuleParamName (juce::uint16 moduleID, juce::uint8 parameter) override
        {
            return this->name + " module " + juce::String ((int) moduleID) + " parameter " + juce::String ((int) parameter);
        }

        juce::StringArray requests;
        juce::StringArray usedNames;
        // Count handed back to the project; each question also adds a "count" line to requests.
        juce::uint32 configCount = 0;
        bool answer = true;
        juce::Array<int> presets;
        int presetQuestions = 0;
    };

    using TestOrvaneDSP = TestDSPDevice<XOrvaneDSPDevice>;
    using TestKalimbreDSP = TestDSPDevice<XKalimbreDSPDevice>;
    using TestConsole = TestDSPDevice<XKalConsoleDevice>;

    // Records the extra pointer the factory hands to an editor.
    class TestEditor : public TestNamed
    {
    public:
        TestEditor() : TestNamed ("EDITOR") {}
        const void* subject = nullptr;
    };

    // Keeps the extra pointer the factory passes, so a test can check which object an editor was
    // made for.
    inline XBaseObject* createTestEditor (const void* extra)
    {
        auto* editor = new TestEditor();
        editor->subject = extra;
        return editor;
    }

    // Every class a project, its documents and its pages make, with test kinds for the ones
    // not built yet and recording editors.
    inline void registerProjectTestKinds()
    {
        // Container kinds are registered first; the project entries below are registered after
        // them.
        registerContainerTestKinds();
        using Creator = XObjectCreator;
        // The two DSP kinds and the console become recording TestDSPDevice classes, the site
        // master and control device are real classes, the remaining design devices get
        // TestDesignDevice with their tag, system block and logic module become plain named
        // components, and each editor becomes a TestEditor.
        const std::pair<const char*, Creator> creators[] = {
            { "XOrvaneDSPDevice", [] (const void*) -> XBaseObject* { return new TestOrvaneDSP(); } },
            { "XKalimbreDSPDevice", [] (const void*) -> XBaseObject* { return new TestKalimbreDSP(); } },
            { "XKalConsoleDevice", [] (const void*) -> XBaseObject* { return new TestConsole(); } },
            { "XKalimbreSMDevice", [] (const void*) -> XBaseObject* { return new XKalimbreSMDevice(); } },
            { "XOrvaneControlDevice", [] (const void*) -> XBaseObject* { return new XOrvaneControlDevice(); } },
            { "XKalimbreMiniDevice", [] (const void*) -> XBaseObject* { return new TestDesignDevice ("KALPANEL_MINI_DEVICE"); } },
            { "XKalimbreTouchDevice", [] (const void*) -> XBaseObject* { return new TestDesignDevice ("KALPANEL_TOUCH_DEVICE"); } },
            { "XKalimbrePCDevice", [] (const void*) -> XBaseObject* { return new TestDesignDevice ("KALPANEL_PC_DEVICE"); } },
            { "XDanteDevice", [] (const void*) -> XBaseObject* { return new TestDesignDevice ("DANTE_DEVICE"); } },
            { "XGenericDevice", [] (const void*) -> XBaseObject* { return new TestDesignDevice ("GENERIC_DEVICE"); } },
            { "XTolvaDevice", [] (const void*) -> XBaseObject* { return new TestDesignDevice ("TOLVA_DEVICE"); } },
            { "X3rdPartyDevice", [] (const void*) -> XBaseObject* { return new TestDesignDevice ("THIRD_PARTY_DEVICE"); } },
            { "XSystemComponent", [] (const void*) -> XBaseObject* { return new TestNamed ("COMPONENT"); } },
            { "XCTLAND____CComponent", [] (const void*) -> XBaseObject* { return new TestNamed ("COMPONENT"); } },
            { "XProjectEditor", &createTestEditor },
            { "XSchedulerEditor", &createTestEditor },
            { "XSM3rdPartyControlEditor", &createTestEditor },
            { "XControlPanelEditor", &createTestEditor },
            { "XMiniControlPanelEditor", &createTestEditor },
        };
        for (const auto& creator : creators)
            XObjectFactory::XregisterCreator (creator.first, creator.second);
    }

    // An object of the factory, of the expected class.
    template <typename T>
    std::unique_ptr<T> make (VelmarObjectID id, const XBaseObject* parent = nullptr)
    {
        // Ownership stays with object until the cast succeeds: a wrong or missing class fails the
        // expectation with the ID, object deletes what was made and null is returned; otherwise
        // the object is released to the returned pointer.
        std::unique_ptr<XBaseObject> object (XBaseObject::XcreateObject (id, parent, nullptr));
        auto* typed = dynamic_cast<T*> (object.get());
        EXPECT_NE (typed, nullptr) << id;
        if (typed != nullptr)
            object.release();
        return std::unique_ptr<T> (typed);
    }

    // A new project with the test kinds registered.
    inline std::unique_ptr<XProjectContainer> makeProject()
    {
        registerProjectTestKinds();
        // 130001 is the object ID the factory turns into the project container.
        return make<XProjectContainer> (130001);
    }

    // A newer-family device model with the given capabilities.
    inline XOrvaneDeviceDefinition* defineOrvaneModel (VelmarObjectID id, bool scheduler, bool controller)
    {
        // Copies the two capability flags into the lambda, which sets them on the definition
        // conntest::defineDevice makes.
        return conntest::defineDevice ((juce::uint32) id, [=] (XOrvaneDeviceDefinition& d)
        {
            d.scheduler = scheduler;
            d.controller = controller;
        });
    }

    // An older-family console model of a compile type.
    inline XKalimbreDeviceDefinition* defineConsoleModel (VelmarObjectID id, int compileType)
    {
        // Built by hand and added to the older-family device library, and the same pointer is
        // returned; the name is made from the ID, so 200000 gives "CONSOLE_200000".
        auto* d = new XKalimbreDeviceDefinition();
        d->definitionID = (juce::uint32) id;
        d->name = "CONSOLE_" + juce::String (id);
        d->compileType = compileType;
        XDefinitionLibraryManager::C_Singleton.XgetLibrary (VELMAR_DEF_LIB_KALIMBRE_DEVICE)->xaddDefinition (d);
        return d;
    }

    // The XML of an object as text (one element, no file header).
    inline juce::String elementText (XBaseObject& object, const juce::String& fileName = "element.xml")
    {
        // Writes only the object's own XupdateXML, with all three flags false, into a test file
        // and returns the text.
        return writeToText (testFile (fileName), [&] (juce::FileOutputStream* s) { return object.XupdateXML (s, false, false, false); });
    }

    // Reads a whole file written by writeFile back: the first element after the header.
    inline std::unique_ptr<juce::XmlElement> firstElement (const juce::String& fileText)
    {
        auto root = juce::parseXML (fileText);
        if (root == nullptr)
            return nullptr;
        // The copy is needed because root owns its children and is freed on return; null comes
        // back for text that does not parse and for a file holding only the header.
        for (auto* child : root->getChildIterator())
            if (child->getTagName() != "VELMAR_HEADER")
                return std::make_unique<juce::XmlElement> (*child);
        return nullptr;
    }
}
