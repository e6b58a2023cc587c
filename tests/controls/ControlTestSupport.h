#pragma once
#include "model/ModelTestSupport.h"
#include "modules/ModuleTestSupport.h"
#include "controls/XControlBaseComponent.h"
#include "controls/XControlScaling.h"
#include "ids/XDSPVelmarParameterID.h"
#include "ids/XDSP3rdPartyParameterID.h"
#include "ids/XDSPGenericParameterID.h"
#include "definitions/XDefinitionLibraryManager.h"
#include "definitions/XDSPModuleDefinition.h"
#include "foundation/XXMLUtility.h"
#include "live/XDSPProxyManager.h"
#include "live/XProxyProcessorPool.h"

namespace controltest
{
    using namespace modeltest;

    // A DSP module kind whose parameters the control tests bind to.
    //   1 Level:  0..100 step 5, default 20
    //   2 Mode:   value-string map 0..3, default 1
    //   3 Gain:   -1200..1200, precision 1, unit "dB", default -20
    //   4 Meter:  no current value on the device
    //   5 Text:   string value
    //   6 Wide:   the full 32-bit range
    inline const char* const C_testModuleName = "CTLTST_0";
    inline const char* const C_testModule = R"XML(
<DEFINITION ID="29" NAME="CTLTST_0" DESC="Control test module" CAT1="TEST">
  <IO G_1_T_0_IN="1" G_2_T_0_OUT="1" IN_1_TO_64="TRUE" OUT_1_TO_64="TRUE"/>
  <DSP_PARAMETER ID="1" NAME="Level" VT="0" DEFAULT="20" D_MIN="0" D_MAX="100" D_STEP="5" MODTYPE="0"/>
  <DSP_PARAMETER ID="2" NAME="Mode" VT="0" DEFAULT="1" D_MIN="0" D_MAX="3" D_STEP="1" MAP_STR="TRUE" STR_0="Off" STR_1="Low" STR_2="Mid" STR_3="High" MODTYPE="0"/>
  <DSP_PARAMETER ID="3" NAME="Gain" VT="0" DEFAULT="-20" D_MIN="-1200" D_MAX="1200" D_STEP="1" PRECISION="1" UNIT="dB" MODTYPE="1"/>
  <DSP_PARAMETER ID="4" NAME="Meter" VT="0" DEFAULT="0" D_MIN="0" D_MAX="100" MODTYPE="1" NON_CURRENT_VALUE_PARAM="TRUE"/>
  <DSP_PARAMETER ID="5" NAME="Text" VT="3" DEFAULT="abc" MODTYPE="0"/>
  <DSP_PARAMETER ID="6" NAME="Wide" VT="0" DEFAULT="0" D_MIN="-2147483648" D_MAX="2147483647" D_STEP="1" MODTYPE="0"/>
</DEFINITION>)XML";

    // An own-module address of the test module.
    inline std::unique_ptr<XDSPVelmarParameterID> ownParameter (juce::uint8 param, juce::uint64 device = 0x1234,
                                                                 juce::uint16 module = 7, juce::uint8 channel = 0)
    {
        auto id = std::make_unique<XDSPVelmarParameterID>();
        id->moduleDefinitionName = C_testModuleName;
        id->modulePermID = module;
        id->devicePhysicalID = device;
        id->description.param = param;
        id->description.channel = channel;
        id->XregenerateProxyKey();
        return id;
    }

    // A 3rd-party command with the given device range and decimals.
    inline std::unique_ptr<XDSP3rdPartyParameterID> thirdPartyParameter (int dspMin, int dspMax, int decimals = 0,
                                                                         const juce::String& unit = {})
    {
        auto id = std::make_unique<XDSP3rdPartyParameterID>();
        id->dspMin = dspMin;
        id->dspMax = dspMax;
        id->numOfDecimal = decimals;
        id->dspUnit = unit;
        id->deviceIPAddress = "10.77.0.9";
        id->port = 5000;
        id->XregenerateProxyKey();
        return id;
    }

    inline std::unique_ptr<XDSPGenericParameterID> genericParameter (int dspMin, int dspMax, int decimals = 0,
                                                                     const juce::String& unit = {})
    {
        auto id = std::make_unique<XDSPGenericParameterID>();
        id->dspMin = dspMin;
        id->dspMax = dspMax;
        id->numOfDecimal = decimals;
        id->dspUnit = unit;
        id->ipAddress = "10.77.0.10";
        id->XregenerateProxyKey();
        return id;
    }

    // Records what a control tells its widget, in order.
    class RecordingListener : public XControlComponentListener
    {
    public:
        explicit RecordingListener (juce::String nameToUse = "L") : name (std::move (nameToUse)) {}
        void XcontrolComponentOnlineStatusChangedHandler (XBaseObject*, bool online) override
        {
            calls.push_back ((name + (online ? ":online" : ":offline")).toStdString());
            if (journal != nullptr)
                journal->push_back (calls.back());
        }
        void XcontrolComponentValueChangedHandler (XBaseObject*) override
        {
            calls.push_back ((name + ":value").toStdString());
            if (journal != nullptr)
                journal->push_back (calls.back());
        }
        juce::String name;
        std::vector<std::string> calls;
        std::vector<std::string>* journal = nullptr;
    };

    // A control of the base class as the factory would make it.
    inline std::unique_ptr<XControlBaseComponent> makeControl (VelmarObjectID objectID = 112000)
    {
        auto control = std::make_unique<XControlBaseComponent>();
        control->objectID = objectID;
        control->XobjectInitialize();
        return control;
    }

    // What an object writes with XupdateXML, as text.
    template <typename Writable>
    juce::String writtenXML (Writable& object, bool resolved = false, bool olderFamily = false)
    {
        juce::TemporaryFile temp;
        {
            juce::FileOutputStream out (temp.getFile());
            EXPECT_TRUE (object.XupdateXML (&out, false, resolved, olderFamily));
        }
        return temp.getFile().loadFileAsString();
    }

    inline std::unique_ptr<juce::XmlElement> parseElement (const juce::String& text)
    {
        auto element = juce::XmlDocument::parse (text);
        EXPECT_NE (element, nullptr) << text;
        return element;
    }

    inline juce::var runJson (const juce::StringArray& command)
    {
        juce::String output;
        EXPECT_EQ (XrunCommand (command, &output), 0) << command.joinIntoString (" ") << "\n" << output;
        auto parsed = juce::JSON::parse (output);
        EXPECT_TRUE (parsed.isObject()) << output;
        return parsed;
    }

    // Texts that break a quoted script string or an XML attribute when written as they are.
    inline juce::String hostileText()
    {
        return juce::String ("a\"b\\c</script>d\ne") + juce::String::charToString ((juce::juce_wchar) 0x2028) + "f'&<g>";
    }

    // One page's script around the entries the controls write, checked and run by node; the
    // page's HTML into html when asked for.
    inline juce::var runWebPage (const juce::Array<XControlBaseComponent*>& controls, XWebControlHash& hash, int pageIndex = 0,
                                 juce::String* html = nullptr)
    {
        juce::TemporaryFile page (".html"), script (".js");
        {
            juce::FileOutputStream htmlStream (page.getFile()), list (script.getFile());
            XXMLUtility::XappendText (&list, "var G_pageIndex = " + juce::String (pageIndex) + ";\nvar G_objectList = new Array("
                                                 + juce::String (controls.size()) + ");\nfunction XscreenInit()\n{\n");
            int objectIndex = 0;
            for (auto* control : controls)
                EXPECT_TRUE (control->XgenerateWebFiles (&htmlStream, &list, hash, pageIndex, objectIndex));
            XXMLUtility::XappendText (&list, "XobjectListInit();\n}\n");
        }
        if (html != nullptr)
            *html = page.getFile().loadFileAsString();
        juce::String output;
        EXPECT_EQ (XrunCommand ({ "node", "--check", script.getFile().getFullPathName() }, &output), 0)
            << output << "\n" << script.getFile().loadFileAsString();
        const auto checker = juce::File (STARHARBOR_TEST_SOURCE_DIR).getChildFile ("controls/web/object_list_dump.js");
        return runJson ({ "node", checker.getFullPathName(), script.getFile().getFullPathName() });
    }

    inline void deletePageSets (XWebControlHash& hash)
    {
        for (XWebControlHash::Iterator it (hash); it.next();)
            delete it.getValue();
        hash.clear();
    }

    // A control of a kind as the factory makes it.
    template <typename Kind>
    std::unique_ptr<Kind> makeKind (VelmarObjectID objectID)
    {
        std::unique_ptr<XBaseObject> object (XBaseObject::XcreateObject (objectID, nullptr, nullptr));
        auto* kind = dynamic_cast<Kind*> (object.get());
        EXPECT_NE (kind, nullptr) << objectID;
        if (kind != nullptr)
            object.release();
        return std::unique_ptr<Kind> (kind);
    }

    // Loads an element into a kind made by the factory from the element's DEF_ID.
    template <typename Kind>
    std::unique_ptr<Kind> loadedKind (const juce::String& text, bool expectOk = true)
    {
        auto element = parseElement (text);
        auto control = makeKind<Kind> (element != nullptr ? element->getIntAttribute ("DEF_ID") : 0);
        if (control != nullptr && element != nullptr)
        {
            EXPECT_EQ (control->XloadXML (element.get()), expectOk) << text;
        }
        return control;
    }

    // Load, write, xmllint, load the written text again, write again: the texts agree.
    template <typename Kind>
    juce::String roundTripKind (const juce::String& fixture, bool resolved = false, bool olderFamily = false)
    {
        auto first = loadedKind<Kind> (fixture);
        if (first == nullptr)
            return {};
        const auto written = writtenXML (*first, resolved, olderFamily);
        juce::TemporaryFile file (".xml");
        file.getFile().replaceWithText (written);
        EXPECT_TRUE (modeltest::xmllintAccepts (file.getFile())) << written;
        auto second = loadedKind<Kind> (written);
        if (second != nullptr)
        {
            EXPECT_EQ (writtenXML (*second, resolved, olderFamily), written);
        }
        return written;
    }

    // The IDs of the records present from 10 on (22, the sizable base's font size, left out),
    // with "r" for a read-only one.
    inline std::string presentRecords (const XPropertyDataList& list)
    {
        juce::StringArray ids;
        for (int i = 10; i < VELMAR_PROPERTY_ID_COUNT; ++i)
            if (list.slots[i].present && i != 22)
                ids.add (juce::String (i) + (list.slots[i].readOnly ? "r" : ""));
        return ids.joinIntoString (" ").toStdString();
    }

    inline bool editProperty (XBaseObject& object, int property, const juce::var& value)
    {
        juce::var v (value);
        return object.XupdatePropertyAttributes ((VelmarPropertyID) property, v);
    }

    // The embedded definitions and the test module.
    inline void loadControlDefinitions()
    {
        XDefinitionLibraryManager::C_Singleton.XinitLibraries (VELMAR_LIBRARY_MODE_CONTROL);
        if (XDefinitionLibraryManager::C_Singleton.XgetDefinition (juce::String (C_testModuleName)) == nullptr)
            moduletest::defineModule (C_testModule);
    }

    // Each test: a fresh data folder with the log on, the embedded definitions and the test
    // module loaded.
    class ControlTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            log = std::make_unique<LogCapture>();
            loadControlDefinitions();
            XUserPrompt::XsetInstance (&prompt);
        }

        void TearDown() override
        {
            XUserPrompt::XsetInstance (nullptr);
            // Proxies made by the controls' attachment go with the manager.
            XProxyProcessorPool::XshutdownInstance();
            XDSPProxyManager::XdeleteInstance();
            XdeliverPostedMessages();
        }

        // Loads an element into a new control of the base class.
        std::unique_ptr<XControlBaseComponent> loaded (const juce::String& text, bool expectOk = true)
        {
            auto element = parseElement (text);
            auto control = makeControl (element != nullptr ? element->getIntAttribute ("DEF_ID", 112000) : 112000);
            if (element != nullptr)
            {
                EXPECT_EQ (control->XloadXML (element.get()), expectOk) << text;
            }
            return control;
        }

        XParameterDefinition* definitionOf (int param) const
        {
            auto* module = dynamic_cast<XDSPModuleDefinition*> (XDefinitionLibraryManager::C_Singleton.XgetDefinition (juce::String (C_testModuleName)));
            return module != nullptr ? module->XgetParameterDefinition (param) : nullptr;
        }

        std::unique_ptr<LogCapture> log;
        RecordingPrompt prompt;
    };
}
