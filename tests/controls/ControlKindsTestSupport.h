#pragma once
#include "containers/ProjectTestSupport.h"
#include "live/LiveTestSupport.h"
#include "model/ModelTestSupport.h"
#include "controls/XControlBaseComponent.h"
#include "definitions/XDefinitionLibraryManager.h"
#include "foundation/XPropertyDataList.h"
#include "ids/XDSPVelmarParameterID.h"

// Helpers of the tests of the control kinds: objects from the factory with the control
// definitions loaded, XML round trips, the published property records.
namespace kindstest
{
    using modeltest::LogCapture;
    using modeltest::writeToText;
    using modeltest::xmllintAccepts;

    // Definition IDs of the kinds.
    constexpr VelmarObjectID C_graphID = 112010;
    constexpr VelmarObjectID C_presetButtonID = 112012;
    constexpr VelmarObjectID C_presetUpdateID = 112015;
    constexpr VelmarObjectID C_miniButtonID = 113000;
    constexpr VelmarObjectID C_miniDialID = 113001;
    constexpr VelmarObjectID C_tolvaID = 113003;
    constexpr VelmarObjectID C_canButtonID = 113004;
    constexpr VelmarObjectID C_canDialID = 113005;
    constexpr VelmarObjectID C_textBoxID = 116004;
    constexpr VelmarObjectID C_ctlTextBoxID = 116005;
    constexpr VelmarObjectID C_ctlTextEditorID = 116006;

    // The control definitions loaded; the proxy manager and pool gone after each test.
    class KindsTest : public livetest::LiveTest
    {
    protected:
        void SetUp() override
        {
            LiveTest::SetUp();
            XDefinitionLibraryManager::C_Singleton.XinitLibraries (VELMAR_LIBRARY_MODE_CONTROL);
        }

        void TearDown() override
        {
            LiveTest::TearDown();
            XDefinitionLibraryManager::C_Singleton.XcleanupLibraries();
        }
    };

    using projecttest::make;

    using containertest::testFile;
    using projecttest::elementText;

    // The control's element under the common header, as a file.
    inline juce::String fileText (XBaseObject& object, const juce::File& file)
    {
        return containertest::writeFile (object, file);
    }

    // The first COMPONENT element of a file's text.
    inline std::unique_ptr<juce::XmlElement> componentOf (const juce::String& text)
    {
        auto root = juce::parseXML (text);
        if (root == nullptr)
            return nullptr;
        if (root->hasTagName ("COMPONENT"))
            return root;
        if (auto* child = root->getChildByName ("COMPONENT"))
            return std::make_unique<juce::XmlElement> (*child);
        return nullptr;
    }

    // A control made by the factory from the element's DEF_ID and loaded from it.
    template <typename T = XControlBaseComponent>
    std::unique_ptr<T> load (const juce::String& elementText, bool* loaded = nullptr, const XBaseObject* parent = nullptr)
    {
        auto element = componentOf (elementText);
        EXPECT_NE (element, nullptr) << elementText;
        if (element == nullptr)
            return nullptr;
        auto control = make<T> ((VelmarObjectID) element->getIntAttribute ("DEF_ID"), parent);
        if (control == nullptr)
            return nullptr;
        const bool ok = control->XloadXML (element.get());
        if (loaded != nullptr)
            *loaded = ok;
        return control;
    }

    // The property IDs a list publishes, in ID order.
    inline std::vector<int> published (const XPropertyDataList& list)
    {
        std::vector<int> ids;
        for (int i = 0; i < VELMAR_PROPERTY_ID_COUNT; ++i)
            if (list.slots[i].present)
                ids.push_back (i);
        return ids;
    }

    inline juce::var recordValue (const XPropertyDataList& list, int id) { return list.slots[id].value; }

    // A newer-family own-module address (not keyed yet).
    inline std::unique_ptr<XDSPVelmarParameterID> ownAddress (juce::uint64 device, const juce::String& module,
                                                             juce::uint8 param, juce::uint16 moduleID = 3)
    {
        auto a = std::make_unique<XDSPVelmarParameterID>();
        a->dspType = VELMAR_DSP_TYPE_ORVANE;
        a->moduleDefinitionName = module;
        a->modulePermID = moduleID;
        a->description.param = param;
        a->devicePhysicalID = device;
        return a;
    }
}
