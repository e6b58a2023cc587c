#pragma once
#include <gtest/gtest.h>
#include "gui/CanvasTestSupport.h"
#include "gui/BlockTestSupport.h"
#include "support/TestEnvironment.h"
#include "support/ScriptedUserPrompt.h"
#include "gui/deviceblocks/XKalimbreDeviceGUIComponent.h"
#include "gui/look/XGUIConstant.h"
#include "containers/XProjectContainer.h"
#include "devices/XKalimbreDSPDevice.h"
#include "definitions/XDefinitionLibraryManager.h"
#include "foundation/XDesignFileSignature.h"
#include "foundation/XSystemSetting.h"
#include "foundation/XUtility.h"
#include "localisation/XTextTables.h"
#include "model/XObjectFactory.h"

// Design devices, a project and a surface for the older-family block tests.
namespace kalimbreblocks
{
    constexpr VelmarObjectID C_olderDSPModel = 700000;   // KALIMBRE_DSP_8, DSP type 0

    // The older family's DSP design device with the answers a test sets and a record of the
    // design files it was asked to read and write.
    struct RecordingDesign : XKalimbreDSPDevice
    {
        bool XisDeviceFixedArchitecture() override { return fixedArchitecture; }
        bool XisSupportImportDesign() override { return supportImport; }
        bool XisSupportExportDesign() override { return supportExport; }
        VelmarDSPType XgetDSPDeviceType() override { return dspType; }
        bool XhasPresetDefined (juce::uint16 preset) override { return definedPresets.contains ((int) preset); }
        bool Xhas3rdPartyConfigDefined() override { return thirdPartyCount > 0; }
        juce::uint32 Xget3rdPartyControlConfigCount() override { return thirdPartyCount; }

        bool XimportSchematic (const juce::File& file, juce::String& message) override
        {
            imported.add (file.existsAsFile() ? file.loadFileAsString() : juce::String ("<missing>"));
            importedPaths.add (file.getFullPathName());
            if (! importSucceeds)
                message = importError;
            return importSucceeds;
        }
        bool XexportSchematic (const juce::File& file) override
        {
            exported.add (file.getFullPathName());
            return exportSucceeds;
        }

        bool fixedArchitecture = true;
        bool supportImport = true;
        bool supportExport = true;
        VelmarDSPType dspType = (VelmarDSPType) 0;
        juce::Array<int> definedPresets;
        juce::uint32 thirdPartyCount = 0;
        bool importSucceeds = true;
        juce::String importError { "the design does not fit" };
        bool exportSucceeds = true;
        juce::StringArray imported, importedPaths, exported;
    };

    inline XBaseObject* createRecordingDesign (const void*) { return new RecordingDesign(); }

    // The factory builds RecordingDesign for the older DSP models while it lives.
    struct RecordingDesignInstall
    {
        RecordingDesignInstall()
        {
            original = XObjectFactory::XgetCreator ("XKalimbreDSPDevice");
            XObjectFactory::XregisterCreator ("XKalimbreDSPDevice", &createRecordingDesign);
        }
        ~RecordingDesignInstall() { XObjectFactory::XregisterCreator ("XKalimbreDSPDevice", original); }
        XObjectCreator original = nullptr;
    };

    using canvastest::FakeNewPresetDialog;

    // Records the display requests with the preset numbers they carry.
    struct PresetRecorder : canvastest::RecordingListener
    {
        void XguiComponentCopyValueToPresetRequestHandler (juce::uint16 p) override { add ("copy preset " + juce::String (p)); }
        void XguiComponentRemovePresetRequestHandler (juce::uint16 p) override { add ("remove preset " + juce::String (p)); }
    };

    // One line per menu entry: "id" (a trailing "-" when disabled, "+" when ticked), "|" for a
    // separator, "[label: ...]" around a submenu.
    inline juce::String describe (const juce::PopupMenu& menu)
    {
        juce::StringArray parts;
        juce::PopupMenu::MenuItemIterator it (menu);
        while (it.next())
        {
            const auto& item = it.getItem();
            if (item.isSeparator)
                parts.add ("|");
            else if (item.subMenu != nullptr)
                parts.add ("[" + item.text + ": " + describe (*item.subMenu) + "]");
            else
                parts.add (juce::String (item.itemID) + (item.isEnabled ? "" : "-") + (item.isTicked ? "+" : ""));
        }
        return parts.joinIntoString (" ");
    }

    // The item of an ID anywhere in the menu; a default item when there is none.
    inline juce::PopupMenu::Item findItem (const juce::PopupMenu& menu, int itemID)
    {
        juce::PopupMenu::MenuItemIterator it (menu, true);
        while (it.next())
            if (it.getItem().itemID == itemID)
                return it.getItem();
        return {};
    }

    // The submenu of a label; null when there is none.
    inline const juce::PopupMenu* findSubmenu (const juce::PopupMenu& menu, const juce::String& label)
    {
        juce::PopupMenu::MenuItemIterator it (menu);
        while (it.next())
            if (it.getItem().subMenu != nullptr && it.getItem().text == label)
                return it.getItem().subMenu.get();
        return nullptr;
    }

    inline int countItems (const juce::PopupMenu& menu)
    {
        int n = 0;
        juce::PopupMenu::MenuItemIterator it (menu);
        while (it.next())
            if (! it.getItem().isSeparator && it.getItem().subMenu == nullptr)
                ++n;
        return n;
    }

    // A design text signed as the design files carry their signature.
    inline juce::String sign (const juce::String& text)
    {
        const int start = XDesignFileSignature::XfindSignatureStart (text);
        const auto digest = XDesignFileSignature::XcomputeSignature (text, start);
        if (digest.isEmpty())
            return text;
        return text.replaceSection (start, XDesignFileSignature::C_hashLength, digest);
    }

    // A small design file's text, unsigned (the filler in the signature's place).
    inline juce::String designText (const juce::String& body = "<SCHEMATIC NAME=\"Hall\"/>")
    {
        return "<?xml version=\"1.0\"?>\n<VELMAR><VELMAR_HEADER " + XUtility::C_signatureHashName + "=\""
             + XUtility::C_signatureEmptyHash + "\"/>" + body + "</VELMAR>\n";
    }

    // The design devices' environment: libraries, a project and blocks made by the factory.
    class KalimbreBlockFixture
    {
    public:
        // libraries: load the definition libraries here (a live fixture may have loaded them).
        void setUpBlocks (bool libraries = true)
        {
            XGUIConstant::XinitializeConstant();
            XSystemSetting::XguardInitialized();
            if (libraries)
                XDefinitionLibraryManager::C_Singleton.XinitLibraries (VELMAR_LIBRARY_MODE_CONTROL);
            install = std::make_unique<RecordingDesignInstall>();
            dialogs = std::make_unique<XTestDialogOpeners>();
            project.reset (dynamic_cast<XProjectContainer*> (XBaseObject::XcreateObject (130001, nullptr, nullptr)));
            ASSERT_NE (project, nullptr);
            surface.setSize (600, 400);
        }

        void tearDownBlocks (bool libraries = true)
        {
            blocks.clear();
            designs.clear();
            project.reset();
            install.reset();
            dialogs.reset();
            XModalDialog::C_callbackListener.clear();
            if (libraries)
                XDefinitionLibraryManager::C_Singleton.XcleanupLibraries();
            XGUIConstant::XreleaseConstant();
        }

        // An older DSP design device in the project.
        RecordingDesign* makeDesign (bool inProject = true)
        {
            std::unique_ptr<XBaseObject> object (XBaseObject::XcreateObject (C_olderDSPModel, nullptr, nullptr));
            auto* design = dynamic_cast<RecordingDesign*> (object.get());
            EXPECT_NE (design, nullptr);
            if (design == nullptr)
                return nullptr;
            object.release();
            designs.emplace_back (design);
            design->name = "Main DSP";
            if (inProject)
                design->parent = project.get();
            return design;
        }

        // The block the factory makes for a design device, on the surface, with the recorder
        // as its display.
        template <typename Block = XKalimbreDeviceGUIComponent>
        Block* blockOf (XComponent* design, int guiID = 400002, int w = 200, int h = 150)
        {
            auto made = canvastest::makeBlockOnSurface<Block> (guiID, static_cast<XBaseObject*> (design), w, h, surface, recorder);
            auto* block = made.get();
            EXPECT_NE (block, nullptr) << guiID;
            if (block != nullptr)
                blocks.emplace_back (made.release());
            return block;
        }

        void namePreset (int n, const juce::String& name)
        {
            juce::String text (name);
            ASSERT_TRUE (project->presetList->XaddProjectPresetData ((juce::uint16) n, text, false));
        }

        static juce::PopupMenu menuOf (XGUIComponent& block)
        {
            juce::PopupMenu menu;
            EXPECT_TRUE (block.XpreparePopup (&menu));
            return menu;
        }

        static juce::StringArray messages (const XScriptedUserPrompt& prompt)
        {
            juce::StringArray texts;
            for (const auto& shown : prompt.shown)
                texts.add (shown.message);
            return texts;
        }

        std::unique_ptr<RecordingDesignInstall> install;
        // The dialogs the blocks open, while the blocks are set up.
        std::unique_ptr<XTestDialogOpeners> dialogs;
        std::unique_ptr<XProjectContainer> project;
        std::vector<std::unique_ptr<XKalimbreDeviceGUIComponent>> blocks;
        std::vector<std::unique_ptr<RecordingDesign>> designs;
        PresetRecorder recorder;
        juce::Component surface;
        XScriptedUserPrompt prompt;
    };
}
