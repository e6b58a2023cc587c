/*
 * Shared helpers for module tests: comparison macros that print lists as text, IDs of the embedded
 * module definitions, a fixture that builds modules and wires in a schematic and writes or reloads
 * whole documents, and a listener that records module notifications. Tests derive from ModuleTest.
 * Its SetUp starts log capture and loads the definition libraries before any module is made, make
 * and link then create objects in the schematic, and TearDown clears it. RecordingListener writes
 * to its own journal or to one shared by several listeners, so their order can be compared.
 */
#pragma once
#include "model/ModelTestSupport.h"
#include "modules/dsp/XDSPActionTriggerCompilableComponent.h"
#include "modules/dsp/XDSPComponentEditingAttributes.h"
#include "modules/dsp/XDSPIOModuleComponent.h"
#include "modules/dsp/XDSPPhysicalIOCardKinds.h"
#include "model/XIOKinds.h"
#include "model/XLinkKinds.h"
#include "definitions/XDefinitionLibraryManager.h"
#include "support/XModuleCompileDriver.h"

// Both sides are turned into juce::String, so a char literal and a String compare by text.
#define EXPECT_TEXT(a, b) EXPECT_EQ (juce::String (a), juce::String (b))

// Lists compared as their texts, so a failure shows them.
#define EXPECT_LIST(a, b) EXPECT_EQ (moduletest::listText (a), moduletest::listText (b))

namespace moduletest
{
    using namespace modeltest;

    inline std::string listText (const juce::StringArray& texts) { return texts.joinIntoString ("\n").toStdString(); }
    // Numbers are printed in hex with a 0x prefix, one per line; for example, 26 prints as 0x1a.
    inline std::string listText (const juce::Array<int>& numbers)
    {
        juce::StringArray texts;
        for (auto n : numbers)
            texts.add ("0x" + juce::String::toHexString (n));
        return listText (texts);
    }

    // Embedded module definitions used by the tests.
    enum : VelmarObjectID
    {
        C_gain = 1,           // CHANNEL gain/mute/polarity, MODULE master gain; IN/OUT 1-64
        C_mixer = 2,          // CHANNEL_AUX, AUX, AUX_CHNL0; uses aux
        C_peq = 5,            // banded (1, 2, 4, 8, 16), SUPPORT_EXPORT_CONFIG
        C_meter = 7,          // output module with a meter parameter
        C_generator = 8,      // source
        C_serial = 10,        // string and binary parameters
        C_firFilter = 65,
        C_customFir = 66,
        C_roomCombiner = 125,
        C_audioIn = 3, C_audioOut = 4, C_danteIn = 63, C_danteOut = 64,
        C_orvaneAudioIn = 116, C_orvaneAudioOut = 117, C_orvaneLogicIn = 118,
        C_orvaneCpu = 65517, C_orvaneHardware = 65519, C_kalimbreCpu = 65529, C_kalimbreHardware = 65531,
        C_analogInCard = 65527, C_analogOutCard = 65526, C_danteInCard = 65525, C_danteOutCard = 65524,
        C_logicOutCard = 65522, C_triggerCard = 65520, C_relayCard = 65505, C_networkControlInCard = 65509,
        C_usbOutCard = 65512, C_aesInCard = 65515, C_serialInCard = 65507
    };

    // Adds a DSP module definition read from a DEFINITION element to the DSP library.
    inline XDSPModuleDefinition* defineModule (const juce::String& definitionElement)
    {
        // A string that does not parse records a failure and returns null, so the caller can stop.
        auto element = juce::XmlDocument::parse (definitionElement);
        EXPECT_NE (element, nullptr) << definitionElement;
        if (element == nullptr)
            return nullptr;
        // The definition is loaded from the element and then handed to the DSP library; a refusal
        // records a failure and returns null.
        auto* d = new XDSPModuleDefinition();
        d->XloadXML (element.get());
        if (! XDefinitionLibraryManager::C_Singleton.XgetLibrary (VELMAR_DEF_LIB_DSP)->xaddDefinition (d))
        {
            ADD_FAILURE() << "definition refused";
            return nullptr;
        }
        return d;
    }

    // A schematic stand-in: the named undoable test container writing "TEST_CONTAINER".
    using TestSchematic = TestContainer;

    // Each test: a fresh data folder with the log on and the embedded definitions loaded.
    class ModuleTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            // The log capture is made first so that messages from library initialisation are
            // caught; the schematic is given no object ID of its own.
            log = std::make_unique<LogCapture>();
            XDefinitionLibraryManager::C_Singleton.XinitLibraries (VELMAR_LIBRARY_MODE_CONTROL);
            schematic.objectID = VELMAR_NO_OBJECT_ID;
            schematic.XobjectInitialize();
        }

        void TearDown() override
        {
            // Clearing the schematic removes the modules built during the test.
            schematic.XclearContainer();
        }

        // A module made by the factory as a child of the schematic, with its points built.
        template <typename T = XDSPCompilableComponent>
        T* make (VelmarObjectID id, juce::uint16 componentID, VelmarDSPType type = VELMAR_DSP_TYPE_ORVANE,
                 int inputs = -1, int outputs = -1)
        {
            auto* object = XBaseObject::XcreateObject (id, &schematic, nullptr);
            auto* module = dynamic_cast<T*> (object);
            EXPECT_NE (module, nullptr) << id;
            // If the object has the wrong type, it is deleted and null is returned, with a failure
            // naming the ID.
            if (module == nullptr)
            {
                delete object;
                return nullptr;
            }
            module->componentID = componentID;
            module->XsetDSPType (type);
            module->name = "M" + juce::String ((int) componentID);
            // A negative count keeps the number of groups the definition gives.
            if (inputs >= 0)
                module->numInputGroups = inputs;
            if (outputs >= 0)
                module->numOutputGroups = outputs;
            // The module is added to the schematic and its group counts are set before its IO
            // points are rebuilt, so the points match those counts.
            schematic.XaddChild (module);
            module->XreConstructIOPointsFromDefinition();
            return module;
        }

        // A wire from output point i of a to input point j of b.
        static XLink* link (XConnectivityComponent* a, int i, XConnectivityComponent* b, int j)
        {
            auto* point = a->outputPoints[i];
            EXPECT_NE (point, nullptr);
            if (point == nullptr)
                return nullptr;
            // The link is created from output point i with both modules' component IDs, so those
            // IDs must be set before linking.
            auto* object = point->XcreateNewOutputLink (a->componentID, i, b->componentID, j);
            auto* wire = dynamic_cast<XLink*> (object);
            EXPECT_NE (wire, nullptr);
            return wire;
        }

        // Each cast gives null when the point is not an XCompilableIO.
        static XCompilableIO* in (XConnectivityComponent* m, int i) { return dynamic_cast<XCompilableIO*> (m->inputPoints[i]); }
        static XCompilableIO* out (XConnectivityComponent* m, int i) { return dynamic_cast<XCompilableIO*> (m->outputPoints[i]); }

        juce::File file (const juce::String& name) const { return XTestEnvironment::home().getChildFile (name); }

        // Writes a whole schematic document and returns the text.
        juce::String writeDocument (const juce::File& target, bool data = true)
        {
            return writeToText (target, [&] (juce::FileOutputStream* s)
            {
                // data is passed as XupdateXML's first flag; the header, schematic and footer
                // writes stop at the first failure.
                return XXMLUtility::XwriteXMLHeader (s, VELMAR_XML_SCHEMATIC) && schematic.XupdateXML (s, data, false, false)
                    && XXMLUtility::XwriteXMLFooter (s);
            });
        }

        // Loads a document's schematic into a fresh container, reconnecting its links.
        static std::unique_ptr<TestSchematic> loadDocument (const juce::String& text, bool* ok = nullptr)
        {
            auto container = std::make_unique<TestSchematic>();
            container->objectID = VELMAR_NO_OBJECT_ID;
            container->XobjectInitialize();
            auto root = juce::XmlDocument::parse (text);
            bool loaded = false;
            // A parse failure or a missing TEST_CONTAINER element still returns an empty container
            // with *ok false; links are reconnected only after a successful load.
            if (root != nullptr)
                if (auto* element = root->getChildByName ("TEST_CONTAINER"))
                    loaded = container->XloadXML (element) && container->XreConnectChildComponentLinks();
            if (ok != nullptr)
                *ok = loaded;
            return container;
        }

        juce::StringArray logLines() const { return log->lines(); }
        // Counts lines that contain the fragment, so two occurrences in one line count once.
        int countLog (const juce::String& fragment) const
        {
            int n = 0;
            for (const auto& line : log->lines())
                if (line.contains (fragment))
                    ++n;
            return n;
        }

        std::unique_ptr<LogCapture> log;
        TestSchematic schematic;
    };

    // Records what a module tells its listeners.
    struct RecordingListener : public XModuleComponentListener
    {
        // Without a shared array, the journal points to the listener's own. The tag is prepended
        // with no separator: tag "A " with key 0x1f and all gives "A value 1f all".
        explicit RecordingListener (juce::String tag = {}, juce::StringArray* shared = nullptr)
            : name (std::move (tag)), journal (shared != nullptr ? shared : &own) {}

        void XcurrentValueUpdatedHandler (juce::uint32 key, bool all) override
        {
            journal->add (name + "value " + juce::String::toHexString (key) + (all ? " all" : ""));
            if (onCall)
                onCall();
        }
        void XnumOfFrequencyBandUpdatedHandler (juce::uint32 count) override
        {
            journal->add (name + "bands " + juce::String (count));
        }
        void XmoduleResourceUpdateRequestHandler (XBaseObject* module) override
        {
            // A null module is recorded as -1. onCall runs after the entry is added, here and for
            // value updates, but not for band counts.
            journal->add (name + "resource " + juce::String (module != nullptr ? (int) module->componentID : -1));
            if (onCall)
                onCall();
        }

        juce::String name;
        juce::StringArray own;
        juce::StringArray* journal;
        std::function<void()> onCall;
    };
}
