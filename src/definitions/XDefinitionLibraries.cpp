/*
 * Supplies the per-kind loaders of the definition libraries and the device-model library's boot-ID
 * index. Each library turns a DEFINITION element into a fresh object of its kind and hands it to
 * the base loader. The device-model library instead parses and adds the model itself, then records
 * it by boot ID unless an earlier model already took that boot ID. Removal and cleanup keep the
 * index in step with the library.
 */
#include "definitions/XDefinitionLibraries.h"
#include "definitions/XDSPModuleDefinition.h"
#include "definitions/XDeviceProcessorDefinition.h"
#include "definitions/XIOBoardDefinition.h"
#include "definitions/XKalimbreDeviceDefinition.h"
#include "definitions/XOrvaneDeviceDefinition.h"
#include "definitions/XSimpleDefinitions.h"
#include "foundation/XLogger.h"

bool XIODefinitionLibrary::xloadComponentDefinition (juce::XmlElement* e) { return xloadDefinition (new XIODefinition(), e); }
bool XLinkDefinitionLibrary::xloadComponentDefinition (juce::XmlElement* e) { return xloadDefinition (new XLinkDefinition(), e); }
bool XDeviceProcessorDefinitionLibrary::xloadComponentDefinition (juce::XmlElement* e) { return xloadDefinition (new XDeviceProcessorDefinition(), e); }
bool XIOBoardDefinitionLibrary::xloadComponentDefinition (juce::XmlElement* e) { return xloadDefinition (new XIOBoardDefinition(), e); }
bool XControlDefinitionLibrary::xloadComponentDefinition (juce::XmlElement* e) { return xloadDefinition (new XControlDefinition(), e); }
bool XContainerDefinitionLibrary::xloadComponentDefinition (juce::XmlElement* e) { return xloadDefinition (new XContainerDefinition(), e); }
bool XEditorDefinitionLibrary::xloadComponentDefinition (juce::XmlElement* e) { return xloadDefinition (new XEditorDefinition(), e); }
bool XMiniPanelDefinitionLibrary::xloadComponentDefinition (juce::XmlElement* e) { return xloadDefinition (new XMiniPanelDefinition(), e); }
bool XDSPDefinitionLibrary::xloadComponentDefinition (juce::XmlElement* e) { return xloadDefinition (new XDSPModuleDefinition(), e); }
// Logic modules are parsed with the same class as DSP modules.
bool XCTLDefinitionLibrary::xloadComponentDefinition (juce::XmlElement* e) { return xloadDefinition (new XDSPModuleDefinition(), e); }
bool XSystemComponentDefinitionLibrary::xloadComponentDefinition (juce::XmlElement* e) { return xloadDefinition (new XSystemComponentDefinition(), e); }
bool XKalimbreDeviceDefinitionLibrary::xloadComponentDefinition (juce::XmlElement* e) { return xloadDefinition (new XKalimbreDeviceDefinition(), e); }
bool XOrvaneDeviceDefinitionLibrary::xloadComponentDefinition (juce::XmlElement* e) { return xloadDefinition (new XOrvaneDeviceDefinition(), e); }

//==============================================================================
XDeviceModelDefinitionLibrary::~XDeviceModelDefinitionLibrary()
{
    // Clearing drops only the map entries; no model is deleted through this index.
    bootIDIndex.clear();
}

void XDeviceModelDefinitionLibrary::XcleanupLibraries()
{
    // The index is emptied before the base cleanup, so a boot-ID lookup afterwards gives null
    // instead of a model from before.
    bootIDIndex.clear();
    XObjectDefinitionLibrary::XcleanupLibraries();
}

void XDeviceModelDefinitionLibrary::xremoveDefinition (XObjectDefinition* definition)
{
    // The entry is removed only if it names this model. Removing a model whose boot ID was already
    // held by another model leaves that model's entry in place. An absent boot ID reads as null
    // here, so the comparison fails.
    if (auto* model = dynamic_cast<XDeviceModelDefinition*> (definition))
        if (bootIDIndex[(int) model->bootID] == model)
            bootIDIndex.remove ((int) model->bootID);
    XObjectDefinitionLibrary::xremoveDefinition (definition);
}

bool XDeviceModelDefinitionLibrary::xloadComponentDefinition (juce::XmlElement* element)
{
    auto* model = new XDeviceModelDefinition();
    // A result of 0 marks the element invalid. The model never reached the library, so it is
    // deleted here, and false reports that this element was not loaded.
    if (model->XloadXML (element) == 0)
    {
        XLogger::Xlog (XLOG_ERROR, "XDeviceModelDefinitionLibrary->xloadComponentDefinition: Invalid definition detected!! Skipping definition!");
        delete model;
        return false;
    }
    const auto bootID = model->bootID;
    // A model refused for its ID is gone; only a kept model enters the boot-ID index.
    if (! xaddDefinition (model))
        return true;

    // A duplicate boot ID is logged but still returns true. The model stays in the library under
    // its definition ID, and the index keeps the first model with that boot ID.
    if (bootIDIndex.contains ((int) bootID))
    {
        XLogger::Xlog (XLOG_ERROR, "XDeviceModelDefinitionLibrary::xloadComponentDefinition: try to add in duplicate boot ID="
                                       + juce::String ((juce::uint32) bootID));
        return true;
    }
    bootIDIndex.set ((int) bootID, model);
    return true;
}
