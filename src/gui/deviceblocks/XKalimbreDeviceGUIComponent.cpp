/*
 * Builds and handles the popup menu of the older-family device blocks, together with the DSP
 * block's preset, 3rd-party and mapping actions. XpreparePopup adds preset, 3rd-party,
 * design-transfer and mapping items ahead of the base's edit items. XperformPopupAction decodes
 * the chosen ID back into a preset index, a mapping candidate index or a fixed item. The mapping
 * menu fills mappingCandidates and mappingCompatibility in step, so candidate j is both an item
 * offset from C_firstMappingItem and a slot in both arrays, which xperformMapping relies on.
 * Preset requests go to the GUI listeners, and the new-preset dialog makes the block a dialog
 * result listener that the callback and the destructor remove again.
 */
#include "gui/deviceblocks/XKalimbreDeviceGUIComponent.h"
#include "gui/XDialogOpeners.h"
#include "gui/widgets/XGenericDialogs.h"
#include "foundation/XUserPrompt.h"
#include "containers/XProjectContainer.h"
#include "devices/XBaseDevice.h"
#include "devices/XDSPBaseDevice.h"
#include "devices/XKalimbreDevice.h"
#include "devices/XOrvaneDevice.h"
#include "definitions/XDefinitionLibraryManager.h"
#include "definitions/XIOBoardDefinition.h"
#include "definitions/XOrvaneDeviceDefinition.h"
#include "live/XOrvanePhysicalDevices.h"
#include "live/XOrvaneDeviceProxy.h"
#include "live/XPhysicalDeviceManager.h"
#include "ids/XOrvaneDeviceID.h"
#include "localisation/XTextTables.h"


namespace
{
    // Text table keys for XLabelText; the texts themselves live in the tables.
    constexpr int C_presetSubmenuLabel = 311, C_newPresetLabel = 299, C_removePresetLabel = 242;
    constexpr int C_remove3rdPartyLabel = 505, C_itemsLabel = 506;
    constexpr int C_noDeviceLabel = 255, C_mappingSubmenuLabel = 246, C_cardMismatchLabel = 675;
    constexpr int C_newPresetCaptionLabel = 309, C_newPresetTitleLabel = 307;
    // Definition ID that a card object carries for an empty slot; xcardID turns it into 0 so it
    // compares as no card.
    constexpr juce::int32 C_noCardID = 9999999;
    // Current preset ID meaning no preset is selected; while it is current the remove-preset item
    // stays disabled and its action does nothing.
    constexpr juce::uint16 C_noPresetID = 1000;
    // Preset slots listed by the menu and offered by the new-preset dialog: 70 for the older
    // family's DSP type, 200 for newer types. The preset item range reserves the larger count.
    constexpr int C_olderFamilyPresetCount = 70, C_newerFamilyPresetCount = 200;

    // The definition ID of a design card object; 0 without card (the no-card ID counts as none).
    juce::int32 xcardID (const XDeviceIOCard* card)
    {
        // A card object without a definition counts as an empty slot.
        if (card == nullptr || card->cardDefinition == nullptr)
            return 0;
        const auto id = (juce::int32) card->cardDefinition->definitionID;
        return id == C_noCardID ? 0 : id;
    }

    // A fitted card that is neither the design's card nor accepted in its place. A fitted card
    // the libraries do not know is taken as suitable.
    bool xfittedCardMismatches (juce::int32 fitted, juce::int32 design)
    {
        // An empty fitted slot or an exact match suits any design: fitted 0 against design 12 is
        // false, and so is fitted 12 against design 12.
        if (fitted == 0 || fitted == design)
            return false;
        // Only a fitted card that the libraries define as an IO board can mismatch, and it still
        // suits when its affiliates list the design's card. Fitted 17 with affiliates {12} suits
        // design 12 but not design 13.
        auto* board = dynamic_cast<XIOBoardDefinition*> (XDefinitionLibraryManager::C_Singleton.XgetDefinition ((juce::uint32) fitted));
        return board != nullptr && ! board->affiliates.contains (design);
    }

    // The name a physical device's identity carries; empty without proxy.
    juce::String xphysicalDeviceName (XPhysicalDevice& device)
    {
        auto* proxy = device.XgetDeviceProxy();
        if (proxy == nullptr)
            return {};
        // The lambda runs on the proxy's current identity; a null identity yields an empty name.
        return proxy->XwithDeviceID ([] (const XDeviceID* id) { return id != nullptr ? id->name : juce::String(); });
    }
}

XKalimbreDeviceGUIComponent::~XKalimbreDeviceGUIComponent()
{
    // Unregisters even when no dialog is pending, so a later dialog result is not delivered to
    // this block.
    XModalDialog::XremoveDialogResultListener (this);
}

// ---- the project's presets ----

XProjectPresetContainer* XKalimbreDeviceGUIComponent::xfindPresetList() const
{
    // Starts at the model's parent and climbs to the first project container, so a device nested
    // at any depth finds its project's list.
    const XBaseObject* up = model != nullptr ? model->parent : nullptr;
    while (up != nullptr)
    {
        if (auto* project = dynamic_cast<const XProjectContainer*> (up))
            return project->presetList.get();
        up = up->parent;
    }
    return nullptr;
}

int XKalimbreDeviceGUIComponent::xgetPresetCount() const
{
    auto* device = XgetDevice();
    // A nonzero DSP device type gets 200 slots; type 0, or a model that is not a design device,
    // gets 70.
    return device != nullptr && device->XgetDSPDeviceType() != 0 ? C_newerFamilyPresetCount : C_olderFamilyPresetCount;
}

void XKalimbreDeviceGUIComponent::xaddPresetItems (juce::PopupMenu& menu, XProjectPresetContainer& presets)
{
    // Callers only pass a model that is an XDSPBaseDevice, so dsp is dereferenced below without a
    // test.
    auto* dsp = dynamic_cast<XDSPBaseDevice*> (model);
    juce::PopupMenu submenu;
    bool anyFree = false;
    const int count = xgetPresetCount();
    for (int i = 0; i < count; ++i)
    {
        const auto& name = presets.XgetPresetSlotName ((juce::uint16) i);
        // Unnamed slots get no item, but any one of them makes the new-preset item appear.
        if (name.isEmpty())
        {
            anyFree = true;
            continue;
        }
        // The item ID is 200 plus the zero-based slot while the text counts from 1: slot 4 named
        // "Hall" becomes item 204 "(5) - Hall". It is ticked when the device already holds values
        // for that preset.
        submenu.addItem (C_firstPresetItem + i, "(" + juce::String (i + 1) + ") - " + name, true,
                         dsp->XhasPresetDefined ((juce::uint16) i));
    }
    if (anyFree)
    {
        submenu.addSeparator();
        submenu.addItem (C_newPresetItem, XLabelText::get (C_newPresetLabel));
    }
    menu.addSubMenu (XLabelText::get (C_presetSubmenuLabel), submenu);

    const auto current = presets.currentPresetID;
    // Enabled only when a preset is current and this device has values stored in it.
    menu.addItem (C_removePresetItem, XLabelText::get (C_removePresetLabel),
                  current != C_noPresetID && dsp->XhasPresetDefined (current));
}

// ---- menu ----

bool XKalimbreDeviceGUIComponent::XpreparePopup (juce::PopupMenu* menu)
{
    auto* device = XgetDevice();
    // Own items are only added outside control mode and for a design device; the base's call below
    // runs in every case.
    if (menu != nullptr && device != nullptr && operatingMode != VELMAR_GUI_CONTROL_MODE)
    {
        auto* dsp = dynamic_cast<XDSPBaseDevice*> (model);
        // Preset, 3rd-party and design-transfer items need both a DSP model object and a device
        // that reports itself as DSP.
        if (dsp != nullptr && device->XisDSPDevice())
        {
            menu->addSeparator();
            // A project without a preset list offers no preset items.
            if (auto* presets = xfindPresetList())
                xaddPresetItems (*menu, *presets);

            // The 3rd-party item is offered only for an XKalimbreDevice of DSP type 0.
            if (dynamic_cast<XKalimbreDevice*> (model) != nullptr && device->XgetDSPDeviceType() == 0)
            {
                menu->addSeparator();
                // With configurations defined, the item shows their count and is enabled; without
                // them it is shown disabled.
                if (dsp->Xhas3rdPartyConfigDefined())
                    menu->addItem (C_remove3rdPartyItem, XLabelText::get (C_remove3rdPartyLabel) + " - ("
                                       + juce::String (dsp->Xget3rdPartyControlConfigCount()) + " "
                                       + XLabelText::get (C_itemsLabel) + ")");
                else
                    menu->addItem (C_remove3rdPartyItem, XLabelText::get (C_remove3rdPartyLabel), false);
            }

            menu->addSeparator();
            // The trailing separator only follows when transfer items were added.
            if (device->XisSupportImportDesign() || device->XisSupportExportDesign())
            {
                xaddDesignTransferItems (*menu);
                menu->addSeparator();
            }
        }
        // The mapping submenu does not depend on the DSP tests above.
        if (device->XisSupportConfigMapping())
            xaddMappingMenu (*menu);
    }
    return XDeviceGUIComponent::XpreparePopup (menu);
}

void XKalimbreDeviceGUIComponent::XperformPopupAction (int itemID)
{
    JUCE_ASSERT_MESSAGE_THREAD
    if (itemID >= C_firstPresetItem && itemID < C_firstPresetItem + C_newerFamilyPresetCount)
    {
        const auto preset = (juce::uint16) (itemID - C_firstPresetItem);
        xcallListeners ([preset] (XGUIComponentListener& l) { l.XguiComponentCopyValueToPresetRequestHandler (preset); });
        return;
    }
    // Mapping items are tested before the switch because their IDs have no upper bound; the
    // disabled no-device item 1000 stays below this range.
    if (itemID >= C_firstMappingItem)
    {
        xperformMapping (itemID - C_firstMappingItem);
        return;
    }
    switch (itemID)
    {
        case C_newPresetItem:
            xopenNewPresetDialog();
            return;
        case C_removePresetItem:
            // The current preset is read again when the item is chosen, not taken from the menu.
            if (auto* presets = xfindPresetList(); presets != nullptr && presets->currentPresetID != C_noPresetID)
            {
                const auto preset = presets->currentPresetID;
                xcallListeners ([preset] (XGUIComponentListener& l) { l.XguiComponentRemovePresetRequestHandler (preset); });
            }
            return;
        case C_remove3rdPartyItem:
            // Only a DSP model holds 3rd-party control configurations.
            if (dynamic_cast<XDSPBaseDevice*> (model) != nullptr)
                model->XpropagateParentRemove3rdPartyControlConfigRequest (-1, XBaseObject::componentID, 0);
            return;
        case C_importFileItem:
            ximportDesignFromFile();
            return;
        case C_importDeviceItem:
            xchooseDeviceToImportFrom();
            return;
        case C_exportFileItem:
            xexportDesignToFile();
            return;
        // These IDs end here without action and never reach the base handler.
        case 52:
        case C_noDeviceItem:
            return;
        default:
            XDeviceGUIComponent::XperformPopupAction (itemID);
    }
}

void XKalimbreDeviceGUIComponent::xopenNewPresetDialog()
{
    auto* presets = xfindPresetList();
    if (presets == nullptr)
        return;
    // Only an XKalimbreDevice model uses the family-dependent count; any other model gets 70
    // slots.
    const int count = dynamic_cast<XKalimbreDevice*> (model) != nullptr ? xgetPresetCount() : C_olderFamilyPresetCount;
    // Registered before the dialog opens; XmodalDialogResultCallback removes it on the first
    // result, whichever dialog sent it.
    XModalDialog::XaddDialogResultListener (this);
    XDialogOpeners::XgetInstance()->XshowNewPresetDialog (*presets, count, XLabelText::get (C_newPresetCaptionLabel),
                                  XLabelText::get (C_newPresetTitleLabel), C_newPresetDialogID);
}

void XKalimbreDeviceGUIComponent::XmodalDialogResultCallback (int dialogID, int result)
{
    JUCE_ASSERT_MESSAGE_THREAD
    XModalDialog::XremoveDialogResultListener (this);
    switch (dialogID)
    {
        case C_newPresetDialogID:
            // The result is the chosen zero-based slot; a negative or out-of-range result requests
            // nothing.
            if (result >= 0 && result < C_newerFamilyPresetCount)
            {
                const auto preset = (juce::uint16) result;
                xcallListeners ([preset] (XGUIComponentListener& l) { l.XguiComponentCopyValueToPresetRequestHandler (preset); });
            }
            return;
        case C_deviceSelectionDialogID:
            // Result 0 passes the selection dialog's chosen index; any other result passes -1,
            // which the import ignores.
            ximportDesignFromDevice (result == 0 ? XAsyncUserSelectionDialog::XgetInstance()->selectedIndex : -1);
            return;
        case C_importMessageDialogID:
            XUserPrompt::XgetInstance().XshowMessage (XUserPrompt::XICON_INFO, XLabelText::get (83), XLiteral::get (141));
            return;
        default:
            return;
    }
}

// ---- mapping ----

XKalimbreDeviceGUIComponent::XCardSet XKalimbreDeviceGUIComponent::XgetDesignCards (XComponent* designDevice)
{
    XCardSet cards;
    auto* device = dynamic_cast<XKalimbreDevice*> (designDevice);
    if (device == nullptr)
        return cards;
    if (auto* definition = device->XgetDeviceDefinition(); definition != nullptr && definition->ioCardConfigurable)
    {
        // ioCardMax is clamped to the 24 slots the set holds: 30 gives 24, and a negative maximum
        // gives no slots.
        cards.slotCount = juce::jlimit (0, (int) cards.slots.size(), definition->ioCardMax);
        for (int s = 0; s < cards.slotCount; ++s)
            cards.slots[(size_t) s] = xcardID (device->slotCards[(size_t) s].get());
    }
    // The Dante card is read for every XKalimbreDevice, whether its slots are configurable or not.
    cards.dante = xcardID (device->danteCard.get());
    return cards;
}

bool XKalimbreDeviceGUIComponent::XisCardMismatch (const XCardSet& design, XPhysicalDevice* device)
{
    // Only newer-family physical devices are compared; any other kind always counts as suitable.
    if (dynamic_cast<XOrvanePhysicalDevice*> (device) == nullptr)
        return false;
    auto* proxy = dynamic_cast<XOrvaneDeviceProxy*> (device->XgetDeviceProxy());
    auto* definition = proxy != nullptr ? proxy->XgetDeviceDefinitionCache() : nullptr;
    // Nothing is compared without a cached definition for the fitted hardware, or when that
    // hardware takes no cards.
    if (definition == nullptr || ! definition->ioCardConfigurable)
        return false;

    XCardSet fitted;
    proxy->XwithDeviceID ([&fitted] (const XDeviceID* identity)
    {
        // An identity of another type leaves every fitted slot at 0, which never mismatches.
        if (auto* id = dynamic_cast<const XOrvaneDeviceID*> (identity))
        {
            std::copy (std::begin (id->slotCards), std::end (id->slotCards), fitted.slots.begin());
            fitted.dante = id->danteCard;
        }
        return 0;
    });
    // Only slots below the design's slot count are compared, so fitted cards beyond it are
    // ignored.
    for (int s = 0; s < design.slotCount; ++s)
        if (xfittedCardMismatches (fitted.slots[(size_t) s], design.slots[(size_t) s]))
            return true;
    return xfittedCardMismatches (fitted.dante, design.dante);
}

void XKalimbreDeviceGUIComponent::xaddMappingMenu (juce::PopupMenu& menu)
{
    auto* device = XgetDevice();
    // Both arrays are rebuilt for every menu, so candidate indices match the items this menu
    // shows.
    mappingCandidates.clearQuick();
    mappingCompatibility.clearQuick();
    auto* manager = XPhysicalDeviceManager::XgetInstance();
    juce::PopupMenu submenu;
    // The manager fills the candidates with the IDs of devices of the design's physical model. No
    // manager or a false return yields the disabled placeholder item instead.
    if (manager == nullptr || ! manager->XgetDeviceListForModel (device->XgetDevicePhysicalModelName(), mappingCandidates))
    {
        submenu.addItem (C_noDeviceItem, XLabelText::get (C_noDeviceLabel), false);
    }
    else
    {
        const auto design = XgetDesignCards (model);
        // Counts as mapped only when the stored ID is nonzero and still resolves to a physical
        // device.
        const bool mapped = device->mappedDeviceID != 0 && device->XgetMappedPhysicalDevice() != nullptr;
        for (int j = 0; j < mappingCandidates.size(); ++j)
        {
            auto* physical = manager->XgetDevice (mappingCandidates.getUnchecked (j));
            // A candidate the manager no longer knows gets no item but still takes a compatibility
            // entry, so both arrays keep the same indices.
            if (physical == nullptr)
            {
                mappingCompatibility.add (false);
                continue;
            }
            const bool offline = XisPhysicalDeviceOffline (physical);
            const auto head = xphysicalDeviceName (*physical) + " <" + XgetPhysicalDeviceMacText (physical) + ">";
            juce::String text;
            bool compatible = true;
            if (XisCardMismatch (design, physical))
            {
                // A mismatched device shows "[OFF] " before the mismatch text; a suitable one ends
                // with " [OFF]" when offline.
                text = head + " " + (offline ? "[OFF] " : "") + XLabelText::get (C_cardMismatchLabel);
                compatible = false;
            }
            else
            {
                text = head + (offline ? " [OFF]" : "");
            }
            mappingCompatibility.add (compatible);
            // Candidate j becomes item 1000001 + j, so the third candidate is item 1000003. It is
            // ticked when the device is mapped to it.
            submenu.addItem (C_firstMappingItem + j, text, true, mapped && device->mappedDeviceID == mappingCandidates.getUnchecked (j));
        }
    }
    menu.addSubMenu (XLabelText::get (C_mappingSubmenuLabel), submenu);
    menu.addSeparator();
}

void XKalimbreDeviceGUIComponent::xperformMapping (int candidate)
{
    auto* device = XgetDevice();
    // Indices from a stale menu, or beyond either array, are ignored.
    if (device == nullptr || candidate < 0 || candidate >= mappingCandidates.size() || candidate >= mappingCompatibility.size())
        return;
    const auto id = mappingCandidates.getUnchecked (candidate);
    // Choosing the candidate the device is already mapped to unmaps it; any other candidate
    // replaces the mapping.
    if (device->mappedDeviceID != 0 && device->XgetMappedPhysicalDevice() != nullptr && device->mappedDeviceID == id)
    {
        device->XunMapPhysicalDevice();
    }
    else
    {
        device->XmapPhysicalDevice (id);
        auto* manager = XPhysicalDeviceManager::XgetInstance();
        auto* design = dynamic_cast<XOrvaneDevice*> (model);
        auto* physical = dynamic_cast<XOrvanePhysicalDevice*> (manager != nullptr ? manager->XgetDevice (id) : nullptr);
        // The card warning follows only a mapping to a candidate marked incompatible, and only
        // when the design and the physical device are both newer-family types.
        if (! mappingCompatibility.getUnchecked (candidate) && design != nullptr && physical != nullptr)
        {
            XDialogOpeners::XgetInstance()->XopenCardWarningDialog (design, physical);
        }
    }
    // The base reads the mapping state on paint, so the repaint refreshes the body colour and the
    // status lines.
    repaint();
}

// ---- the DSP block's 3rd-party marker ----

// ---- presets ----

namespace kalimbreblockpresets
{
    // The model as a DSP device that keeps presets, or null.
    static XDSPBaseDevice* dspDeviceOf (XComponent* model)
    {
        auto* device = dynamic_cast<XBaseDevice*> (model);
        // Needs both the device's own DSP flag and the XDSPBaseDevice type.
        return device != nullptr && device->XisDSPDevice() ? dynamic_cast<XDSPBaseDevice*> (model) : nullptr;
    }
}

void XKalimbreDeviceGUIComponent::XcopyCurrentValuesToPreset (juce::uint16 preset)
{
    if (auto* dsp = kalimbreblockpresets::dspDeviceOf (model))
        dsp->XsetCurrentValueToPreset (preset);
}

void XKalimbreDSPDeviceGUIComponent::XremoveValuesFromPreset (juce::uint16 preset)
{
    if (auto* dsp = kalimbreblockpresets::dspDeviceOf (model))
        dsp->XremovePresetValues (preset);
}

void XKalimbreDSPDeviceGUIComponent::paint (juce::Graphics& g)
{
    XKalimbreDeviceGUIComponent::paint (g);
    // The marker shows only in edit mode and only while the 3rd-party highlight is set.
    if (operatingMode == VELMAR_GUI_EDIT_MODE && thirdPartyHighlight)
    {
        g.setColour (juce::Colours::white);
        // Draws a white ring 8 px across at the block's top-left corner around a red dot 6 px
        // across.
        g.drawEllipse (2.0f, 2.0f, 8.0f, 8.0f, 1.0f);
        g.setColour (juce::Colours::red);
        g.fillEllipse (3.0f, 3.0f, 6.0f, 6.0f);
    }
}
