/*
 * Draws the block of a DSP module and runs its popup menu. A refresh stores the module's DSP type.
 * Each paint recolours the body from the module's valid flag unless keepBodyColour is set, then
 * adds a red dot for 3rd-party highlight in edit mode. XpreparePopup builds the menu from the
 * module's definition, the project's preset list and the display's selection. XperformPopupAction
 * maps the chosen item IDs to listener requests or to direct changes of the module's current
 * values. The new-preset dialog answers later, so the block registers as a dialog result listener
 * before opening it and unregisters on the result or when destroyed.
 */
#include "gui/modules/XGUIDSPModuleComponent.h"
#include "gui/look/XGUIConstant.h"
#include "gui/modules/XGUISchematicLook.h"
#include "modules/family/XDSPFamilies.h"
#include "gui/XDialogOpeners.h"
#include "gui/surface/XSelectableDisplay.h"
#include "containers/XProjectContainer.h"
#include "definitions/XDSPModuleDefinition.h"
#include "foundation/XUserPrompt.h"
#include "localisation/XTextTables.h"

namespace xguidspmodulecomponent
{
    // Rows of the label table.
    enum
    {
        C_okLabel = 79, C_cancelLabel = 80, C_informationLabel = 83,
        C_savePresetLabel = 241, C_removePresetLabel = 242, C_copyParametersLabel = 243,
        C_pasteParametersLabel = 244, C_resetParametersLabel = 245, C_newPresetItemLabel = 299,
        C_newPresetTitleLabel = 307, C_newPresetCaptionLabel = 309, C_warningLabel = 341,
        C_moveToTopLabel = 438, C_moveToBackLabel = 439, C_remove3rdPartyLabel = 505, C_itemsLabel = 506,
        C_exportLabel = 737, C_importLabel = 738
    };
    // Rows of the literal table.
    enum { C_copyErrorLiteral = 161, C_pasteErrorLiteral = 162 };
}

XGUIDSPModuleComponent::XGUIDSPModuleComponent (XComponent* modelObject)
    : XGUIModuleConnectivityComponent (modelObject)
{
    // Construction must happen on the message thread; the assertion checks this in debug builds.
    JUCE_ASSERT_MESSAGE_THREAD
}

XGUIDSPModuleComponent::~XGUIDSPModuleComponent()
{
    // A new-preset result must never reach a destroyed block.
    XModalDialog::XremoveDialogResultListener (this);
}

void XGUIDSPModuleComponent::XobjectInitialize()
{
    // Cleared before the base initialisation, so by default the body is coloured from the valid
    // flag.
    keepBodyColour = false;
    XGUIModuleConnectivityComponent::XobjectInitialize();
    pinLabelColour = juce::Colours::white;
    borderColour = juce::Colours::black;
    bodyColour = XGUIConstant::C_dspModuleDefaultBaseColour;
}

void XGUIDSPModuleComponent::XobtainDataFromModel()
{
    XGUIModuleConnectivityComponent::XobtainDataFromModel();
    if (auto* module = XgetDSPModule())
        dspType = module->XgetDSPDeviceType();
}

void XGUIDSPModuleComponent::paint (juce::Graphics& g)
{
    // While keepBodyColour is set, or when there is no DSP model, the body colour stays as it was.
    // Otherwise a module that is not valid is drawn in the disabled colour.
    if (! keepBodyColour)
        if (auto* module = XgetDSPModule())
            bodyColour = module->XisModuleValid() ? XGUIConstant::C_dspModuleDefaultBaseColour
                                                  : XGUIConstant::C_dspModuleDisabledBaseColour;
    XGUIModuleConnectivityComponent::paint (g);

    // The marker is a red dot 6 pixels across inside a white ring 8 pixels across, at the top left
    // corner.
    if (operatingMode == VELMAR_GUI_EDIT_MODE && thirdPartyHighlight)
    {
        g.setColour (juce::Colours::white);
        g.drawEllipse (2.0f, 2.0f, 8.0f, 8.0f, 1.0f);
        g.setColour (juce::Colours::red);
        g.fillEllipse (3.0f, 3.0f, 6.0f, 6.0f);
    }
}

// ---- presets of the project ----

XProjectPresetContainer* XGUIDSPModuleComponent::XfindProjectPresetList() const
{
    return XfindProjectPresetList (XgetDSPModule());
}

// Walks up the parent chain from the module to the first project container. The walk returns null
// at any parent that is not a component, so a module held by another kind of object finds no list.
// A null module also gives null.
XProjectPresetContainer* XGUIDSPModuleComponent::XfindProjectPresetList (const XBaseObject* module)
{
    const XBaseObject* up = module != nullptr ? module->parent : nullptr;
    while (up != nullptr)
    {
        if (auto* project = dynamic_cast<const XProjectContainer*> (up))
            return project->presetList.get();
        if (dynamic_cast<const XComponent*> (up) == nullptr)
            return nullptr;
        up = up->parent;
    }
    return nullptr;
}

int XGUIDSPModuleComponent::XgetPresetSlotCount() const
{
    auto* module = XgetDSPModule();
    // Without a DSP model, the slot count of the default type's family is used.
    return module != nullptr ? module->XgetFamily().XgetPresetSlotCount() : XDSPFamilies::XforType (VELMAR_DSP_TYPE_KALIMBRE).XgetPresetSlotCount();
}

void XGUIDSPModuleComponent::XcopyCurrentValuesToPreset (juce::uint16 preset)
{
    if (auto* module = XgetDSPModule())
        module->XsetCurrentValueToPreset (preset);
}

void XGUIDSPModuleComponent::XremoveValuesFromPreset (juce::uint16 preset)
{
    // A preset ID at or beyond the bank preset count is ignored rather than passed to the module.
    if (auto* module = XgetDSPModule(); module != nullptr && preset < XModulePreset::C_numBankPresets)
        module->XremoveBankPreset (preset);
}

bool XGUIDSPModuleComponent::XcopyBufferFits() const
{
    auto* module = XgetDSPModule();
    auto* definition = module != nullptr ? module->XgetDSPModuleDefinition() : nullptr;
    if (definition == nullptr)
        return false;
    const auto& buffer = XCompilableComponent::C_globalModuleParamCopyBuffer;
    // All four values must match: the definition name and the counts of input groups, output
    // groups and frequency bands. For example, a buffer copied from a module of the same
    // definition with 2 bands does not fit one with 4.
    return buffer.moduleDefinitionName == definition->name && buffer.inputCount == module->numInputGroups
        && buffer.outputCount == module->numOutputGroups && buffer.bandCount == module->numFrequencyBands;
}

bool XGUIDSPModuleComponent::xisOnlySelected() const
{
    // Returns false when the parent is not a selectable display, and when the selection holds any
    // number of components other than one.
    auto* display = dynamic_cast<const XSelectableDisplay*> (parent);
    return display != nullptr && display->selectedComponents.size() == 1;
}

// ---- popup ----

bool XGUIDSPModuleComponent::XpreparePopup (juce::PopupMenu* menu)
{
    auto* module = XgetDSPModule();
    // In control mode, or without a DSP model, the menu is left as the caller built it.
    if (menu == nullptr || operatingMode == VELMAR_GUI_CONTROL_MODE || module == nullptr)
        return true;

    menu->addSeparator();
    auto* definition = module->XgetDSPModuleDefinition();
    auto* presets = XfindProjectPresetList();
    // The preset section needs a project preset list and a definition that allows presets.
    if (presets != nullptr && definition != nullptr && ! definition->noPreset)
    {
        juce::PopupMenu presetMenu;
        bool unnamed = false;
        // Each named slot n gets item ID C_itemFirstPreset + n and a 1-based caption, ticked when
        // the module already holds bank preset n. For example, slot 0 named Live reads "(1) -
        // Live" with ID 200.
        for (int n = 0; n < XgetPresetSlotCount(); ++n)
        {
            const auto& name = presets->XgetPresetSlotName ((juce::uint16) n);
            // Unnamed slots are skipped, and any one of them makes the new-preset item appear
            // below.
            if (name.isEmpty())
            {
                unnamed = true;
                continue;
            }
            presetMenu.addItem (C_itemFirstPreset + n, "(" + juce::String (n + 1) + ") - " + name, true,
                                module->XgetBankPreset (n) != nullptr);
        }
        if (unnamed)
        {
            presetMenu.addSeparator();
            presetMenu.addItem (C_itemNewPreset, XLabelText::get (xguidspmodulecomponent::C_newPresetItemLabel));
        }
        menu->addSubMenu (XLabelText::get (xguidspmodulecomponent::C_savePresetLabel), presetMenu);
        // Removal is enabled only when the project's current preset ID is a bank preset the module
        // holds.
        const auto current = presets->currentPresetID;
        menu->addItem (C_itemRemoveFromPreset, XLabelText::get (xguidspmodulecomponent::C_removePresetLabel),
                       current < XModulePreset::C_numBankPresets && module->XgetBankPreset (current) != nullptr);
    }

    // Only modules of this DSP type get the 3rd-party item. It is disabled when the module has no
    // configurations, and otherwise shows their count.
    if (module->XgetDSPDeviceType() == VELMAR_DSP_TYPE_KALIMBRE)
    {
        auto* list = module->XgetThirdPartyList();
        const int configurations = list != nullptr ? list->XgetNumConfigs() : 0;
        menu->addSeparator();
        if (configurations > 0)
            menu->addItem (C_itemRemove3rdParty, XLabelText::get (xguidspmodulecomponent::C_remove3rdPartyLabel) + " - ("
                                                     + juce::String (configurations) + " "
                                                     + XLabelText::get (xguidspmodulecomponent::C_itemsLabel) + ")");
        else
            menu->addItem (C_itemRemove3rdParty, XLabelText::get (xguidspmodulecomponent::C_remove3rdPartyLabel), false);
    }

    // Parameter copy, paste, reset, export and import act on one module, so they are enabled only
    // while this block is the sole selection. Paste also needs a fitting copy buffer.
    const bool one = xisOnlySelected();
    menu->addSeparator();
    menu->addItem (C_itemCopyParameters, XLabelText::get (xguidspmodulecomponent::C_copyParametersLabel), one);
    menu->addItem (C_itemPasteParameters, XLabelText::get (xguidspmodulecomponent::C_pasteParametersLabel),
                   one && XcopyBufferFits());
    menu->addItem (C_itemResetParameters, XLabelText::get (xguidspmodulecomponent::C_resetParametersLabel), one);
    if (definition != nullptr && definition->supportExportConfig)
    {
        menu->addSeparator();
        menu->addItem (C_itemExport, XLabelText::get (xguidspmodulecomponent::C_exportLabel), one);
        menu->addItem (C_itemImport, XLabelText::get (xguidspmodulecomponent::C_importLabel), one);
    }

    // Editing commands appear only where the display supports drag and drop.
    if (supportDragAndDrop)
    {
        XGUISchematicLook::XaddCopyAndDelete (*menu, C_itemCopy, XallowCopy(), C_itemDelete, XallowDelete());
        menu->addSeparator();
        menu->addItem (C_itemMoveToTop, XLabelText::get (xguidspmodulecomponent::C_moveToTopLabel));
        menu->addItem (C_itemMoveToBack, XLabelText::get (xguidspmodulecomponent::C_moveToBackLabel));
    }
    return true;
}

void XGUIDSPModuleComponent::XperformPopupAction (int itemID)
{
    JUCE_ASSERT_MESSAGE_THREAD
    if (itemID >= C_itemFirstPreset && itemID <= C_itemLastPreset)
    {
        // Preset items map back by subtraction; for example, ID 203 asks the listeners to copy the
        // values to preset 3. The whole range up to C_itemLastPreset is caught here, before any
        // other item is considered.
        const auto preset = (juce::uint16) (itemID - C_itemFirstPreset);
        xcallListeners ([preset] (XGUIComponentListener& l) { l.XguiComponentCopyValueToPresetRequestHandler (preset); });
        return;
    }

    // Copy and delete go to the shared helper first; all other IDs reach the switch.
    if (xperformDeleteOrCopy (itemID))
        return;
    auto* module = XgetDSPModule();
    switch (itemID)
    {
        case C_itemMoveToTop:
            xcallListeners ([] (XGUIComponentListener& l) { l.XguiComponentMoveToTopRequestHandler(); });
            return;
        case C_itemMoveToBack:
            xcallListeners ([] (XGUIComponentListener& l) { l.XguiComponentMoveToBackRequestHandler(); });
            return;

        case C_itemRemoveFromPreset:
            // The removal request carries the project's current preset ID, and nothing is sent
            // while no preset is current.
            if (auto* presets = module != nullptr ? XfindProjectPresetList() : nullptr)
            {
                const auto current = presets->currentPresetID;
                if (current != XProjectPreset::C_noPresetID)
                    xcallListeners ([current] (XGUIComponentListener& l) { l.XguiComponentRemovePresetRequestHandler (current); });
            }
            return;

        case C_itemRemove3rdParty:
            // The removal of the module's 3rd-party control configurations is propagated with the
            // module's own component ID.
            if (module != nullptr)
                module->XpropagateParentRemove3rdPartyControlConfigRequest (-1, 0, module->componentID);
            return;

        case C_itemCopyParameters:
            // A missing model and a failed copy into the process-wide buffer both produce the same
            // warning.
            if (module == nullptr || ! module->XsetCurrentValueToParamCopyBuffer())
                xwarn (XLiteral::get (xguidspmodulecomponent::C_copyErrorLiteral));
            return;

        case C_itemPasteParameters:
            // Pasting needs a buffer that fits this module and a current-value preset to write
            // into. Otherwise there is one warning and no change.
            if (module == nullptr || ! XcopyBufferFits() || module->XgetCurrentValuePreset() == nullptr)
            {
                xwarn (XLiteral::get (xguidspmodulecomponent::C_pasteErrorLiteral));
                return;
            }
            XCompilableComponent::C_globalModuleParamCopyBuffer.XapplyPreset (module->XgetCurrentValuePreset());
            // Paste, reset and import all follow the same order: change the values, notify the
            // views, then mark the parent modified.
            module->XnotifyCurrentValueUpdated (0, true);
            module->XpropagateParentModifiedState (true);
            return;

        case C_itemResetParameters:
            if (module != nullptr)
            {
                // The current values are regenerated from scratch before the notification.
                module->xreGenerateCurrentValueList (true, false, 0);
                module->XnotifyCurrentValueUpdated (0, true);
                module->XpropagateParentModifiedState (true);
            }
            return;

        case C_itemExport:
            if (module != nullptr)
                xexportValues();
            return;
        case C_itemImport:
            if (module != nullptr)
                ximportValues();
            return;
        case C_itemNewPreset:
            if (module != nullptr)
                xopenNewPresetDialog();
            return;

        // Any other ID goes to the connectivity base.
        default:
            XGUIModuleConnectivityComponent::XperformPopupAction (itemID);
            return;
    }
}

// ---- new preset ----

void XGUIDSPModuleComponent::xopenNewPresetDialog()
{
    // Without a project preset list, no dialog opens and no listener is registered.
    auto* presets = XfindProjectPresetList();
    if (presets == nullptr)
        return;
    // Registered before the dialog is shown, so that its result reaches this block.
    XModalDialog::XaddDialogResultListener (this);
    XDialogOpeners::XgetInstance()->XshowNewPresetDialog (*presets, XgetPresetSlotCount(),
                                  XLabelText::get (xguidspmodulecomponent::C_newPresetCaptionLabel),
                                  XLabelText::get (xguidspmodulecomponent::C_newPresetTitleLabel), C_newPresetDialogID);
}

void XGUIDSPModuleComponent::XmodalDialogResultCallback (int dialogID, int result)
{
    // Unregisters at once for any result, so one registration serves exactly one dialog.
    XModalDialog::XremoveDialogResultListener (this);
    // Results from other dialogs, negative results and IDs beyond the bank presets are dropped.
    if (dialogID != C_newPresetDialogID || result < 0 || result >= XModulePreset::C_numBankPresets)
        return;
    const auto preset = (juce::uint16) result;
    xcallListeners ([preset] (XGUIComponentListener& l) { l.XguiComponentCopyValueToPresetRequestHandler (preset); });
}

// ---- boxes ----

void XGUIDSPModuleComponent::xwarn (const juce::String& message)
{
    namespace rows = xguidspmodulecomponent;
    // Warnings are shown as an OK/Cancel notice; the answer is not used.
    XUserPrompt::XgetInstance().XshowOkCancelNotice (XUserPrompt::XICON_WARNING, XLabelText::get (rows::C_warningLabel), message,
                                                     XLabelText::get (rows::C_okLabel), XLabelText::get (rows::C_cancelLabel));
}

void XGUIDSPModuleComponent::xinform (const juce::String& message)
{
    XUserPrompt::XgetInstance().XshowMessage (XUserPrompt::XICON_INFO,
                                              XLabelText::get (xguidspmodulecomponent::C_informationLabel), message);
}
