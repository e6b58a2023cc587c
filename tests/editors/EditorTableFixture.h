#pragma once
#include <gtest/gtest.h>
#include "support/ScriptedUserPrompt.h"
#include "support/TestEnvironment.h"
#include "containers/XProjectContainer.h"
#include "containers/XProjectThirdPartyControlContainer.h"
#include "devices/XKalimbreDSPDevice.h"
#include "devices/XKalimbreSMDevice.h"
#include "model/XObjectFactory.h"
#include "editors/XEditorListResizedListener.h"
#include "gui/widgets/XTableCells.h"
#include "gui/look/XGUIConstant.h"
#include "gui/surface/XGUIDragableComponent.h"

namespace editortables
{
    // A panel control's widget dragged off another display; records being asked to leave its
    // selection.
    struct DraggedWidget : XGUIDragableComponent
    {
        explicit DraggedWidget (XComponent* dragged) : XGUIDragableComponent (dragged) {}
        void XtriggerContainerDeSelect() override { ++deselects; }
        int deselects = 0;
    };

    // An older-family DSP device that names its modules and parameters and knows the range of
    // module 3's parameters only.
    class NamingDSPDevice : public XKalimbreDSPDevice
    {
    public:
        juce::String XgetDSPModuleName (juce::uint16 moduleID) override { return "Mod" + juce::String ((int) moduleID); }
        juce::String XgetDSPModuleParamName (juce::uint16 moduleID, juce::uint8 parameter) override
        {
            return "Par" + juce::String ((int) moduleID) + "." + juce::String ((int) parameter);
        }
        void XgetDSPModuleParameterRange (juce::uint16 moduleID, juce::uint8, double& minimum, double& maximum,
                                          int& rawMinimum, int& rawMaximum, juce::String& unit) override
        {
            if (moduleID != 3)
                return;
            minimum = -80.5;
            maximum = 10.0;
            rawMinimum = -805;
            rawMaximum = 100;
            unit = "dB";
        }
    };

    // Records the sizes a table reports.
    struct SizeRecorder : XEditorListResizedListener
    {
        void XlistResized (int width, int height) override { sizes.push_back ({ width, height }); }
        std::vector<std::pair<int, int>> sizes;
    };

    // A project with a site master (its 3rd-party list and scheduler) and a DSP device with
    // component ID 7 named "Main DSP".
    struct TableProject
    {
        TableProject()
        {
            XObjectFactory::XregisterCreator ("XKalimbreDSPDevice", [] (const void*) -> XBaseObject* { return new NamingDSPDevice(); });
            project.reset (dynamic_cast<XProjectContainer*> (XBaseObject::XcreateObject (130001, nullptr, nullptr)));
            EXPECT_NE (project, nullptr);
            siteMaster = dynamic_cast<XKalimbreSMDevice*> (XBaseObject::XcreateObject (700070, project.get(), nullptr));
            EXPECT_NE (siteMaster, nullptr);
            siteMaster->XcreateDefaultChild();
            project->XaddChild (siteMaster);
            thirdParty = siteMaster->XgetThirdPartyControlContainer();
            EXPECT_NE (thirdParty, nullptr);

            dsp = dynamic_cast<NamingDSPDevice*> (XBaseObject::XcreateObject (700000, project.get(), nullptr));
            EXPECT_NE (dsp, nullptr);
            dsp->componentID = 7;
            dsp->name = "Main DSP";
            project->XaddChild (dsp);
        }

        // A 3rd-party entry for a parameter of module 3 of the DSP device (or of another device).
        XProjectThirdPartyControlComponent* addEntry (const juce::String& name, int parameter, int channel = 0,
                                                      int device = 7, int module = 3, int aux = 0)
        {
            auto* entry = dynamic_cast<XProjectThirdPartyControlComponent*> (XBaseObject::XcreateObject (78105, thirdParty, nullptr));
            EXPECT_NE (entry, nullptr);
            entry->name = name;
            auto& address = entry->parameterID;
            address.XsetDeviceProjectPermID ((juce::uint16) device);
            address.XsetModulePermID ((juce::uint16) module);
            address.XsetModuleDefinitionName (juce::String ("MIXER"));
            address.XsetDSPChannelID ((juce::uint8) channel);
            address.XsetDSPAuxID ((juce::uint8) aux);
            address.XsetDSPParamID ((juce::uint8) parameter);
            EXPECT_TRUE (thirdParty->XaddChild (entry));
            return entry;
        }

        std::unique_ptr<XProjectContainer> project;
        XKalimbreSMDevice* siteMaster = nullptr;
        NamingDSPDevice* dsp = nullptr;
        XProjectThirdPartyControlContainer* thirdParty = nullptr;
    };

    template <typename Cell, typename Table>
    Cell* cellOf (Table& table, int column, int row)
    {
        return dynamic_cast<Cell*> (table.listBox.getCellComponent (column, row));
    }

    // Runs the message loop until every message posted before this call was delivered.
    inline void deliverPostedMessages()
    {
        auto delivered = std::make_shared<bool> (false);
        juce::MessageManager::callAsync ([delivered] { *delivered = true; });
        EXPECT_TRUE (XpumpMessageLoopUntil ([delivered] { return *delivered; }, 5000));
    }

    // Types the text into a name cell and presses a key (Return by default); the editor hands
    // the key to the cell through a posted message.
    inline void typeName (XTextEditorTableComponent& cell, const juce::String& text,
                          int key = juce::KeyPress::returnKey)
    {
        cell.editor.setText (text, false);
        cell.editor.keyPressed (juce::KeyPress (key));
        deliverPostedMessages();
    }


    // The messages of the boxes shown so far, and forgets them.
    inline juce::StringArray takeMessages (XScriptedUserPrompt& prompt)
    {
        juce::StringArray messages;
        for (const auto& shown : prompt.shown)
            messages.add (shown.message);
        prompt.shown.clear();
        return messages;
    }
}

namespace juce
{
    inline void PrintTo (const StringArray& strings, std::ostream* stream)
    {
        *stream << "{" << strings.joinIntoString ("|") << "}";
    }
}
