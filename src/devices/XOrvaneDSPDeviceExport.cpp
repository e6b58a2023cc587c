/*
 * Moves a processor's design between files and processors. XexportSchematic clones the schematic,
 * strips the card modules, and writes the clone plus the processor's own control device as one XML
 * document through a temporary file. XimportSchematic loads such a file, checks that it is an
 * Orvane design, and swaps it in as the only child. It then re-adds this processor's own card
 * modules and brings the design to this processor's rate. Finally it reloads the own control
 * device from the same file and rebuilds the control-device links of every processor in the
 * project.
 */
#include "devices/XOrvaneDSPDevice.h"
#include "devices/XDevicePushSteps.h"
#include "devices/XOrvaneControlDevice.h"
#include "compiler/XSchematicContainer.h"
#include "containers/XProjectContainer.h"
#include "definitions/XDefinitionLibraryManager.h"
#include "definitions/XIOBoardDefinition.h"
#include "definitions/XOrvaneDeviceDefinition.h"
#include "foundation/XLogger.h"
#include "foundation/XUserPrompt.h"
#include "foundation/XUtility.h"
#include "foundation/XXMLUtility.h"
#include "localisation/XTextTables.h"

// The design file of a processor: its schematic without card modules and its own control
// device, written to a file and read into another processor of a compatible model.

namespace
{
    const juce::String C_exportTemporaryName ("temp_Schematic.xml");
    constexpr VelmarObjectID C_ownControlDeviceObjectID = 701012;

    // Message and label rows of the import.
    constexpr int C_rowErrorLoadingDesign = 140;
    constexpr int C_rowErrorReadingDesign = 260;
    constexpr int C_rowDesignNotSuitable = 261;
    constexpr int C_labelOk = 79;
    constexpr int C_labelCancel = 80;
    constexpr int C_labelWarning = 341;

    void xlogExport (const char* what)
    {
        XLogger::Xlog (XLOG_ERROR, juce::String ("XOrvaneDSPDevice::XexportSchematic: ") + what);
    }

    // The IO board a definition name stands for; null for an empty name or another kind.
    const XIOBoardDefinition* xboardNamed (const juce::String& name)
    {
        if (name.isEmpty())
            return nullptr;
        return dynamic_cast<const XIOBoardDefinition*> (XDefinitionLibraryManager::C_Singleton.XgetDefinition (name));
    }

    juce::uint32 xpoints (int count)
    {
        return (juce::uint32) juce::jmax (0, count);
    }
}

bool XOrvaneDSPDevice::XexportSchematic (const juce::File& file)
{
    const auto temporary = XDevicePushSteps::XgetDataFile (C_exportTemporaryName);
    auto* schematic = XgetSchematic();
    if (schematic == nullptr)
        return false;
    // A temporary left by an earlier export is removed before writing.
    if (temporary.existsAsFile())
        temporary.deleteFile();

    // A copy without the card modules: they belong to the processor, not to the design.
    std::unique_ptr<XBaseObject> object (XBaseObject::XcreateObject (C_schematicObjectID, this, nullptr));
    auto* copy = dynamic_cast<XSchematicContainer*> (object.get());
    // If the created object is not a schematic container, the unique_ptr frees it.
    if (copy == nullptr)
        return false;
    schematic->XcontainerClone (copy);
    copy->XclearAllCardModuleFromSchematic();

    bool started = false, complete = false;
    // started and complete let the switch below tell an unopened temporary from a failed write or
    // a failed flush.
    auto write = [&] (juce::FileOutputStream& out)
    {
        started = true;
        // The parts are written in order and stop at the first failure; a processor without its
        // own control device exports the schematic alone.
        complete = XXMLUtility::XwriteXMLHeader (&out, VELMAR_XML_SCHEMATIC)
                && copy->XupdateXML (&out, true, false, false)
                && (ownControlDevice == nullptr || ownControlDevice->XupdateXML (&out, true, false, false))
                && XXMLUtility::XwriteXMLFooter (&out);
        if (! complete)
            xlogExport ("Error writing schematic XML");
        return complete;
    };
    auto result = XUtility::XreplaceFileThroughTemporary (file, temporary, write);
    // A target on another file system cannot take the data folder's file by a rename: the
    // document is written again through a temporary file beside it.
    if (result == XUtility::XREPLACE_NOT_MOVED && ! file.isDirectory() && file.getParentDirectory().isDirectory())
        result = XUtility::XreplaceFileThroughTemporary (file, file.getSiblingFile ("." + file.getFileName() + ".export"), write);

    switch (result)
    {
        case XUtility::XREPLACE_DONE:
            return true;
        case XUtility::XREPLACE_NOT_MOVED:
            xlogExport ("Error copying temp file");
            return false;
        case XUtility::XREPLACE_NOT_WRITTEN:
        default:
            // A write that started but was incomplete was already logged inside the lambda.
            if (! started)
                xlogExport ("Error creating temp file");
            else if (complete)
                xlogExport ("Error writing schematic XML");   // the flush at the end failed
            return false;
    }
}

bool XOrvaneDSPDevice::XimportSchematic (const juce::File& file, juce::String& message)
{
    const auto rate = XgetComponentSamplingRate();
    auto* model = XgetDeviceDefinition();
    std::unique_ptr<XBaseObject> object (model != nullptr ? XBaseObject::XcreateObject (C_schematicObjectID, this, nullptr)
                                                          : nullptr);
    auto* loaded = dynamic_cast<XSchematicContainer*> (object.get());
    if (loaded == nullptr)
    {
        message = XLiteral::get (C_rowErrorLoadingDesign);
        return false;
    }
    if (! loaded->XloadSchematicXML (file))
    {
        message = XLiteral::get (C_rowErrorReadingDesign);
        return false;
    }
    // All three checks run before any child is removed, so a rejected file leaves the processor
    // unchanged.
    if (loaded->XgetDSPType() != VELMAR_DSP_TYPE_ORVANE)
    {
        message = XLiteral::get (C_rowDesignNotSuitable);
        return false;
    }

    for (auto* child : XgetChildrenSnapshot())
        XremoveChild (child);
    if (! XaddChild (loaded))
    {
        message = XLiteral::get (C_rowErrorLoadingDesign);
        return false;
    }
    // The processor holds the schematic once XaddChild accepts it, so the unique_ptr must not free
    // it.
    object.release();
    xupdateSchematicPhysicalIO();

    auto* project = XgetProject();
    if (project != nullptr)
        project->XregenerateMissingPresetEntry();

    // This processor's card modules: its slot cards, then the option cards its model has.
    for (int slot = 0; slot < C_numSlots; ++slot)
        if (auto* board = xboardNamed (slotCardNames[slot]))
            loaded->XreplaceCardModuleToSchematic ((VelmarObjectID) board->cardModuleID, (juce::uint32) slot + 1,
                                                   xpoints (board->numPoints));
    // model is non-null here, since a null model produced no object and returned above.
    if (! model->fixedArchitecture)
    {
        if (! model->danteOptionAvailable)
        {
            // Without a Dante option, the model's default card for this rate index is used;
            // otherwise the processor's chosen Dante card is used.
            if (auto* board = xboardNamed (model->danteDefaultCard[XOrvaneDeviceDefinition::XclampRateIndex ((int) rate)]))
                loaded->XreplaceNetworkCardModuleToSchematic ((VelmarObjectID) board->cardModuleID, C_danteCardSlot,
                                                              xpoints (board->numPoints));
        }
        else if (auto* board = xboardNamed (danteCardName))
        {
            loaded->XreplaceNetworkCardModuleToSchematic ((VelmarObjectID) board->cardModuleID, C_danteCardSlot, danteNumPoints);
        }
        if (model->networkGPIOAvailable)
        {
            if (auto* board = xboardNamed (model->networkLogicCard))
                loaded->XreplaceNetworkCardModuleToSchematic ((VelmarObjectID) board->cardModuleID, C_networkLogicCardSlot,
                                                              netLogicNumPoints);
            if (auto* board = xboardNamed (model->networkVoltageCard))
                loaded->XreplaceNetworkCardModuleToSchematic ((VelmarObjectID) board->cardModuleID, C_networkControlCardSlot,
                                                              netControlNumPoints);
        }
    }
    // The preset trigger module is added with eight points.
    if (! model->fixedModules && model->presetTrigger)
        loaded->XreplaceCardModuleToSchematic (C_presetTriggerCardModuleID, C_presetTriggerCardSlot, 8);

    // A design made at another rate runs at this processor's.
    if (loaded->XgetSamplingRate() != rate)
    {
        // The rate is set before invalid card configs are removed and resources are regenerated,
        // so both follow the new rate.
        loaded->XsetSamplingRate (rate);
        XremoveReplaceInvalidIOCardConfig (rate);
        loaded->XgetResources().XmarkStale();
        XSchematicContainer::XResourceTotals totals;
        loaded->xreGenerateSchematicResource (true, loaded->XgetCompiler().XgetAudioIOBuffers(),
                                              loaded->XgetCompiler().XgetLogicIOBuffers(), totals);
        juce::String unsupported;
        // Modules the processor cannot run are listed in a warning notice; the import goes on.
        if (! loaded->XreValidateDSPModule (model->processorName, unsupported))
            XUserPrompt::XgetInstance().XshowOkCancelNotice (XUserPrompt::XICON_WARNING, XLabelText::get (C_labelWarning),
                                                             unsupported, XLabelText::get (C_labelOk),
                                                             XLabelText::get (C_labelCancel));
    }

    // The old own control device is dropped first, so a file without a loadable one leaves the
    // processor with none.
    ownControlDevice.reset();
    auto* controlObject = XBaseObject::XcreateObject (C_ownControlDeviceObjectID, this, nullptr);
    std::unique_ptr<XOrvaneControlDevice> control (dynamic_cast<XOrvaneControlDevice*> (controlObject));
    if (control == nullptr)
        delete controlObject;
    else if (control->XloadOrvaneControlDeviceXML (file))
    {
        ownControlDevice = std::move (control);
        xretargetOwnControlDevice (XgetDeviceProjectPermID());
    }

    // Puts the own-device ID at the front of the list when a device was loaded, or takes it out
    // when none was.
    xaddDefaultControlDeviceToAssociateList();
    // Every processor rebuilds its device pointers from IDs, since the own control device object
    // has just been replaced.
    if (project != nullptr)
        for (auto* child : project->XgetChildrenSnapshot())
            if (auto* processor = dynamic_cast<XOrvaneDSPDevice*> (child))
                processor->XreGenerateAssociatedControlDeviceObject();
    return true;
}
