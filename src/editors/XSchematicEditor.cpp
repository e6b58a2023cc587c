/*
 * Runs the schematic editor's gate for dropped and pasted objects and its property checks. A drop
 * turns the dragged definition into a new object and hands it to the shared placement helper. The
 * helper sends it back through XdropOrPasteComponentToContainer, where a DSP module first passes
 * xacceptModule; each object that gets past that point is pulled inside the container's area and
 * added to it. The device model and processor names captured in the constructor feed the
 * fixed-architecture test, the processor support test and the re-validation after a sampling-rate
 * change. Card-slot and sampling-rate property changes are checked against the owning card device
 * before the base editor applies them.
 */
#include "editors/XSchematicEditor.h"
#include "editors/XSchematicDropPlacement.h"
#include "editors/XTableScreenLayout.h"
#include "compiler/XSchematicContainer.h"
#include "definitions/XDefinitionLibraryManager.h"
#include "definitions/XDSPModuleDefinition.h"
#include "definitions/XIOBoardDefinition.h"
#include "definitions/XOrvaneDeviceDefinition.h"
#include "definitions/XSimpleDefinitions.h"
#include "devices/XBaseDevice.h"
#include "foundation/XLogger.h"
#include "foundation/XSystemSetting.h"
#include "foundation/XUserPrompt.h"
#include "localisation/XTextTables.h"
#include "model/XCardConnectivityComponent.h"
#include "modules/dsp/XDSPModuleComponent.h"

namespace
{
    // Rows of the localised text tables from which the notices are assembled; only the row numbers
    // are fixed here, and the words come from XLiteral and XLabelText.
    constexpr int C_moduleTypeText = 122;
    constexpr int C_notSupportedByModelText = 123;
    constexpr int C_stillPlacedText = 124;
    constexpr int C_reachedMaximumText = 164;
    constexpr int C_forThisDesignText = 165;
    constexpr int C_notSupportedRateText = 373;
    constexpr int C_fixedArchitectureText = 381;
    constexpr int C_unsupportedCardsText = 383;
    constexpr int C_proceedWithRateText = 384;
    constexpr int C_danteCardModifiedText = 429;
    constexpr int C_informationTitleLabel = 83;

    // Logged when the gate gets a null component or the editor has no data container; both cases
    // refuse the object.
    const char* const C_gateFailure = "XSchematicEditor::XdropOrPasteComponentToContainer: Null object or container";

    // The module kind's name between double quotes, after the notices' common start.
    juce::String xmoduleHead (const XDSPModuleDefinition& definition)
    {
        return XLiteral::get (C_moduleTypeText) + "\"" + definition.description + "\"";
    }

    // The rate an IO card runs at: its definition's, 0 without one (4: every rate).
    int xcardRate (const XDeviceIOCard& card)
    {
        return card.cardDefinition != nullptr ? card.cardDefinition->supportRate : 0;
    }

    // A card whose definition gives 4 follows every rate. A card without a definition gives 0,
    // which matches only a rate of 0.
    bool xcardRunsAt (const XDeviceIOCard& card, int rate)
    {
        const int cardRate = xcardRate (card);
        return cardRate == 4 || cardRate == rate;
    }

    // One indented line of the unsupported-cards list. A card without a definition gives an empty
    // name, so its line is only the indent and the newline.
    juce::String xcardLine (const XDeviceIOCard& card)
    {
        return "    " + (card.cardDefinition != nullptr ? card.cardDefinition->description : juce::String()) + "\n";
    }
}

XSchematicEditor::XSchematicEditor (XBaseContainer* edited)
    : XDocumentEditor (edited)
{
    titleBlock = true;
    // The schematic's owner is examined twice: as a device for the physical processor name and as
    // a component with a definition for the model name. Either name can stay empty; an empty model
    // name makes xhasFixedModules false, and an empty processor name goes to the support checks as
    // it is.
    if (auto* schematic = xschematic())
    {
        auto* owner = const_cast<XBaseObject*> (schematic->parent);
        if (auto* device = dynamic_cast<XBaseDevice*> (owner))
            processorName = device->XgetDevicePhysicalProcessorName();
        if (auto* component = dynamic_cast<XComponent*> (owner); component != nullptr && component->definition != nullptr)
            deviceModelName = component->definition->name;
    }
}

XSchematicEditor::~XSchematicEditor() = default;

XSchematicContainer* XSchematicEditor::xschematic() const
{
    // Null when the edited container is not a schematic; the module rules and the post-rate
    // re-validation then never run, and xcardDevice also gives null, so the card checks are
    // skipped.
    return dynamic_cast<XSchematicContainer*> (dataContainer);
}

XCardConnectivityComponent* XSchematicEditor::xcardDevice() const
{
    auto* schematic = xschematic();
    // The parent pointer is const; const_cast lets it become the mutable card device that the rate
    // and slot checks change.
    return schematic != nullptr ? dynamic_cast<XCardConnectivityComponent*> (const_cast<XBaseObject*> (schematic->parent)) : nullptr;
}

bool XSchematicEditor::xhasFixedModules() const
{
    // Without a model name no definition is looked up, and the device counts as open to changes.
    if (deviceModelName.isEmpty())
        return false;
    auto* model = dynamic_cast<XOrvaneDeviceDefinition*> (XDefinitionLibraryManager::C_Singleton.XgetDefinition (deviceModelName));
    return model != nullptr && model->fixedModules;
}

void XSchematicEditor::xnotify (const juce::String& message)
{
    XUserPrompt::XgetInstance().XshowMessage (XUserPrompt::XICON_INFO, XLabelText::get (C_informationTitleLabel), message);
}

juce::uint64 XSchematicEditor::XinstanceLimit (juce::uint32 totalLimit, juce::uint32 cores, juce::uint32 perCoreLimit)
{
    // The product is widened to 64 bits before multiplying, so it cannot wrap. A zero product
    // means no per-core limit, so the total is used; a zero total means no total limit, so the
    // product is used. Example: total 10 with 2 cores x 3 gives 6; total 4 with 2 x 3 gives 4;
    // total 0 with 2 x 3 gives 6.
    const juce::uint64 perCores = (juce::uint64) cores * perCoreLimit;
    if (perCores == 0)
        return totalLimit;
    if (totalLimit == 0 || perCores <= totalLimit)
        return perCores;
    return totalLimit;
}

// ---- drops ----

bool XSchematicEditor::isInterestedInDragSource (const SourceDetails& details)
{
    // Pins are accepted as a drag source here, but itemDropped only places modules and drawing
    // elements.
    if (! editingState || ! supportDragAndDrop)
        return false;
    auto* drag = XDragAndDropData::XfromDescription (details.description);
    return drag != nullptr && (drag->type == C_systemComponentDrag || drag->type == C_moduleDrag || drag->type == C_pinDrag);
}

void XSchematicEditor::itemDropped (const SourceDetails& details)
{
    auto* drag = XDragAndDropData::XfromDescription (details.description);
    if (! editingState || ! supportDragAndDrop || drag == nullptr || drag->data == nullptr)
        return;
    // The drag data is taken as a definition and confirmed with dynamic_cast against the drag
    // type. A module drag must carry a DSP module definition and a system-component drag a system
    // component definition; anything else is ignored.
    auto* dropped = static_cast<XObjectDefinition*> (drag->data);
    const bool module = drag->type == C_moduleDrag && dynamic_cast<XDSPModuleDefinition*> (dropped) != nullptr;
    const bool drawing = drag->type == C_systemComponentDrag && dynamic_cast<XSystemComponentDefinition*> (dropped) != nullptr;
    if (! module && ! drawing)
        return;

    // The object is made from the definition's ID under the container's object; a failed creation
    // ends the drop quietly.
    auto* parentObject = dataContainer != nullptr ? dataContainer->XgetContainerObject() : nullptr;
    auto* made = XBaseObject::XcreateObject ((VelmarObjectID) dropped->definitionID, parentObject, nullptr);
    if (made == nullptr)
        return;
    // The helper names the object after the definition's description and routes it through this
    // editor's gate. Its result is not needed here because the helper destroys a refused object
    // itself.
    XSchematicDropPlacement::XplaceNewObject (*this, made, dropped->description, details.localPosition);
}

// ---- gate ----

bool XSchematicEditor::xacceptModule (XDSPModuleComponent& module, XSchematicContainer& schematic)
{
    // A fixed architecture refuses before anything else, so the module is not touched.
    if (xhasFixedModules())
    {
        xnotify (XLiteral::get (C_fixedArchitectureText));
        return false;
    }
    // IO points are rebuilt from the definition before the checks run, even for a module that a
    // later check refuses. A module without a DSP definition passes with no further rule.
    module.XreConstructIOPointsFromDefinition();
    auto* moduleDefinition = dynamic_cast<XDSPModuleDefinition*> (module.definition);
    if (moduleDefinition == nullptr)
        return true;

    // An unsupported processor or rate does not refuse the module: it is marked invalid, and the
    // limit and exclusion checks can still refuse it. The rate test runs only when the processor
    // is supported, so at most one of these two notices appears.
    if (! moduleDefinition->XisModuleSupportByProcessor (processorName))
    {
        xnotify (xmoduleHead (*moduleDefinition) + XLiteral::get (C_notSupportedByModelText) + "\"" + deviceModelName + "\""
                 + XLiteral::get (C_stillPlacedText));
        module.XsetModuleValid (false);
    }
    else if (! moduleDefinition->XisModuleSupportSamplingRate (schematic.XgetSamplingRate()))
    {
        const auto rate = schematic.XgetSamplingRate();
        // The rate index is looked up in the rate names only when it is in range; otherwise the
        // notice carries an empty name.
        const auto rateName = rate >= 0 && rate < (int) std::size (XSystemSetting::C_samplingRateName)
                                  ? XSystemSetting::C_samplingRateName[rate] : juce::String();
        xnotify (xmoduleHead (*moduleDefinition) + XLiteral::get (C_notSupportedRateText) + rateName + XLiteral::get (C_stillPlacedText));
        module.XsetModuleValid (false);
    }

    if (moduleDefinition->limited)
    {
        // Without core limits for this kind the per-core limit is 0, so only the total limit
        // counts.
        const auto* coreLimits = schematic.XgetFamily().XgetCoreLimits (*moduleDefinition);
        const auto perCore = coreLimits != nullptr ? (juce::uint32) coreLimits->perCoreLimit : 0u;
        const auto limit = XinstanceLimit ((juce::uint32) moduleDefinition->totalLimit, schematic.XgetNumDSPCores(), perCore);
        // Counts the modules with the same definition ID already in the schematic. The new module
        // is not yet a child, so with a limit of 2 and two already placed, 2 >= 2 refuses it.
        juce::uint64 count = 0;
        for (auto* child : schematic.children)
            if (auto* placed = dynamic_cast<XDSPModuleComponent*> (child))
                if (placed->definition != nullptr && placed->definition->definitionID == moduleDefinition->definitionID)
                    ++count;
        if (count >= limit)
        {
            xnotify (xmoduleHead (*moduleDefinition) + XLiteral::get (C_reachedMaximumText) + juce::String (limit)
                     + XLiteral::get (C_forThisDesignText));
            return false;
        }
    }

    // The first placed module whose ID is in the new module's exclusive list refuses it. Only the
    // new module's list is consulted, not the lists of the modules already placed.
    if (! moduleDefinition->exclusiveModuleIDs.isEmpty())
    {
        for (auto* child : schematic.children)
        {
            auto* placed = dynamic_cast<XDSPModuleComponent*> (child);
            if (placed == nullptr || placed->definition == nullptr
                || ! moduleDefinition->exclusiveModuleIDs.contains ((int) placed->definition->definitionID))
                continue;
            xnotify (xmoduleHead (*moduleDefinition) + " cannot co-exists with module type \"" + placed->definition->description
                     + "\"" + XLiteral::get (C_forThisDesignText));
            return false;
        }
    }
    return true;
}

bool XSchematicEditor::XdropOrPasteComponentToContainer (XSizableComponent* component)
{
    if (component == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, C_gateFailure);
        return false;
    }
    // Only a DSP module entering a schematic meets the module rules; other objects, and any object
    // in a container that is not a schematic, go straight to the area check.
    auto* module = dynamic_cast<XDSPModuleComponent*> (component);
    if (auto* schematic = xschematic(); module != nullptr && schematic != nullptr)
        if (! xacceptModule (*module, *schematic))
            return false;
    if (dataContainer == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, C_gateFailure);
        return false;
    }
    // The object is moved inside the area before it is added, so the container receives the final
    // position.
    XSchematicDropPlacement::XkeepInsideArea (*component, *dataContainer);
    return dataContainer->XaddChild (component);
}

// ---- delete ----

void XSchematicEditor::XguiComponentDeleteRequestHandler()
{
    // With fixed modules a delete is refused whenever anything is selected, drawing elements
    // included; with nothing selected the base handler still runs.
    if (xhasFixedModules() && ! selectedComponents.isEmpty())
    {
        xnotify (XLiteral::get (C_fixedArchitectureText));
        return;
    }
    XDocumentEditor::XguiComponentDeleteRequestHandler();
}

// ---- properties ----

bool XSchematicEditor::xconfirmCardsForRate (XCardConnectivityComponent& device, int rate)
{
    // Builds one message: the unsupported-cards heading before the first listed card, then one
    // line per card.
    juce::String message;
    bool listed = false;
    auto list = [&message, &listed] (const XDeviceIOCard& card)
    {
        if (! listed)
            message = XLiteral::get (C_unsupportedCardsText);
        listed = true;
        message << xcardLine (card);
    };
    // Slot cards are listed first, in slot order, and empty slots are skipped.
    for (auto& card : device.slotCards)
        if (card != nullptr && ! xcardRunsAt (*card, rate))
            list (*card);

    // The Dante card is listed like a slot card only when the model offers the Dante option.
    // Without that option and with no slot card listed, the message is the separate Dante text.
    // With slot cards listed and no option, the Dante card is not named but still causes the
    // question.
    const bool danteUnfit = device.danteCard != nullptr && ! xcardRunsAt (*device.danteCard, rate);
    if (danteUnfit)
    {
        auto* model = device.XgetDeviceDefinition();
        if (model != nullptr && model->danteOptionAvailable)
            list (*device.danteCard);
        else if (! listed)
            message = XLiteral::get (C_danteCardModifiedText);
    }
    if (! listed && ! danteUnfit)
        return true;

    // If the user agrees, the device removes or replaces the cards that do not fit the rate; if
    // the user declines, the cards stay and the rate change is blocked.
    message << XLiteral::get (C_proceedWithRateText);
    if (! XTableScreenLayout::XaskToProceed (message))
        return false;
    device.XremoveReplaceInvalidIOCardConfig (rate);
    return true;
}

bool XSchematicEditor::XupdatePropertyAttributes (VelmarPropertyID property, juce::var& value)
{
    auto* schematic = xschematic();
    auto* device = xcardDevice();
    // The value is treated as 1-based, and one less is the rate index the cards are checked
    // against: a value of 3 checks the cards at rate 2.
    if (property == C_samplingRateProperty && schematic != nullptr && schematic->XgetFamily().XtakesIOCards()
        && device != nullptr && device->XgetDeviceDefinition() != nullptr)
    {
        if (! xconfirmCardsForRate (*device, (int) value - 1))
            return false;
    }
    else if (property >= C_firstCardSlotProperty && property <= C_lastCardSlotProperty && device != nullptr)
    {
        juce::String message;
        if (! device->XvalidateCardSlotChange ((int) (property - C_firstCardSlotProperty), value.toString(), message))
        {
            XTableScreenLayout::XshowWarning (message);
            return false;
        }
    }

    // The base editor applies the change. Only a sampling-rate change it accepted re-validates
    // every module against the processor; problems are shown as a warning, and the change stays.
    const bool accepted = XDocumentEditor::XupdatePropertyAttributes (property, value);
    if (property == C_samplingRateProperty && accepted && schematic != nullptr)
    {
        juce::String message;
        if (! schematic->XreValidateDSPModule (processorName, message))
            XTableScreenLayout::XshowWarning (message);
    }
    return accepted;
}
