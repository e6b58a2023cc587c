#pragma once
#include "editors/XDocumentEditor.h"
#include "gui/surface/XDragAndDropData.h"

class XDSPModuleDefinition;
class XSchematicContainer;
class XCardConnectivityComponent;
class XDSPModuleComponent;

// The editing surface of a DSP schematic. DSP modules and drawing elements dropped from the
// object library or pasted pass one gate that applies the schematic's rules: a device of fixed
// architecture takes no module changes; a module its processor or sampling rate does not
// support is placed all the same, marked invalid, with a notice; a limited kind stops at its
// instance limit; a kind may refuse to share the schematic with named kinds; and an object
// stays inside the schematic's area. A sampling-rate change first asks about the device's IO
// cards that cannot follow it and afterwards re-validates every module; a card-slot change is
// checked with the device first.
class XSchematicEditor : public XDocumentEditor
{
public:
    // The device model and processor names are those of the device owning the schematic (empty
    // when the schematic has none).
    explicit XSchematicEditor (XBaseContainer* container);
    ~XSchematicEditor() override;

    // On a device with fixed modules nothing is deleted while any object is selected.
    void XguiComponentDeleteRequestHandler() override;
    // The gate of drops and pastes: the container's XaddChild answer; on false the caller
    // deletes the object.
    bool XdropOrPasteComponentToContainer (XSizableComponent* component) override;
    bool XupdatePropertyAttributes (VelmarPropertyID property, juce::var& value) override;
    // Drawing elements (2), DSP modules (4) and pins (8) while editing with drag and drop.
    bool isInterestedInDragSource (const SourceDetails& details) override;
    void itemDropped (const SourceDetails& details) override;

    // The limit of a limited kind: the smaller of the total limit and cores x per-core limit
    // that are not 0; 0 when both are 0.
    static juce::uint64 XinstanceLimit (juce::uint32 totalLimit, juce::uint32 cores, juce::uint32 perCoreLimit);

    juce::String deviceModelName;
    juce::String processorName;

    static constexpr XDragAndDropType C_systemComponentDrag = 2;
    static constexpr XDragAndDropType C_moduleDrag = 4;
    static constexpr XDragAndDropType C_pinDrag = 8;
    static constexpr VelmarPropertyID C_samplingRateProperty = VELMAR_PROP_SAMPLING_RATE;
    static constexpr VelmarPropertyID C_firstCardSlotProperty = VELMAR_PROP_CARD_SLOT_1;
    static constexpr VelmarPropertyID C_lastCardSlotProperty = VELMAR_PROP_CARD_SLOT_24;

private:
    XSchematicContainer* xschematic() const;
    // The card-slot device owning the schematic, or null.
    XCardConnectivityComponent* xcardDevice() const;
    // Whether the device model takes no module changes.
    bool xhasFixedModules() const;
    // Shows a refusal or notice (information box, no answer).
    static void xnotify (const juce::String& message);
    // The rules of a DSP module about to enter the schematic; false when refused (notice shown).
    bool xacceptModule (XDSPModuleComponent& module, XSchematicContainer& schematic);
    // Lists the device's cards that cannot run at the rate and asks to go on; true to go on.
    bool xconfirmCardsForRate (XCardConnectivityComponent& device, int rate);

    JUCE_DECLARE_NON_COPYABLE (XSchematicEditor)
};
