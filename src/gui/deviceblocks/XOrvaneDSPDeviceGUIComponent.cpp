/*
 * Draws a newer-family DSP processor block with a column of option buttons under it, and turns
 * button clicks and menu items into special-action requests to the block's listeners. Five flags
 * read from the processor decide which buttons are children: the web, scheduler and controller
 * options, the definition's CAN bus flag, and whether any associated device resolved.
 * XobjectInitialize and each XobtainDataFromModel reread these flags, set bottomExtraBase to 20
 * per shown button and lay the column out through resized. The associations button opens a menu of
 * the processor's control designs; its later answer is checked against the processor's current
 * state before anything is sent.
 */
#include "gui/deviceblocks/XOrvaneDSPDeviceGUIComponent.h"
#include "gui/look/XGUIConstant.h"
#include "devices/XOrvaneDSPDevice.h"
#include "devices/XOrvaneControlDevice.h"
#include "definitions/XOrvaneDeviceDefinition.h"
#include "localisation/XTextTables.h"
#include "foundation/XUserPrompt.h"

namespace
{
    // Text table rows for a button's caption and its tooltip.
    struct XButtonText
    {
        int labelRow;
        int tooltipRow;
    };

    // Per button, in flag order: web, scheduler, controller, CAN bus, associated designs.
    constexpr XButtonText C_buttonTexts[] = { { 718, 34 }, { 719, 35 }, { 720, 36 }, { 867, 206 }, { 825, 36 } };

    // Bottom-up order of the buttons in the column.
    constexpr XOrvaneDSPDeviceGUIComponent::XButtonIndex C_columnOrder[] = {
        XOrvaneDSPDeviceGUIComponent::C_controllerButton, XOrvaneDSPDeviceGUIComponent::C_schedulerButton,
        XOrvaneDSPDeviceGUIComponent::C_canBusButton, XOrvaneDSPDeviceGUIComponent::C_webButton,
        XOrvaneDSPDeviceGUIComponent::C_associatedButton };

    // Label row placed before each control design's name in the association menu.
    constexpr int C_associatedMenuLabel = 826;
}

XOrvaneDSPDeviceGUIComponent::XOrvaneDSPDeviceGUIComponent (XComponent* modelObject)
    : XOrvaneDeviceGUIComponent (modelObject)
{
    JUCE_ASSERT_MESSAGE_THREAD
}

XOrvaneDSPDeviceGUIComponent::~XOrvaneDSPDeviceGUIComponent()
{
    // Detaches each button from the block and stops listening to it before the member array is
    // destroyed with the block.
    for (auto& button : buttons)
    {
        button.removeListener (this);
        removeChildComponent (&button);
    }
}

XOrvaneDSPDevice* XOrvaneDSPDeviceGUIComponent::XgetDSPDevice() const
{
    return dynamic_cast<XOrvaneDSPDevice*> (model);
}

std::array<bool, XOrvaneDSPDeviceGUIComponent::C_buttonCount> XOrvaneDSPDeviceGUIComponent::xreadFlags() const
{
    // Value-initialised, so every flag is false when the model is not a newer-family processor.
    std::array<bool, C_buttonCount> result {};
    auto* device = XgetDSPDevice();
    if (device == nullptr)
        return result;

    result[C_webButton] = device->webOption;
    result[C_schedulerButton] = device->scheduleOption;
    result[C_controllerButton] = device->controllerOption;
    auto* definition = device->XgetDeviceDefinition();
    // The CAN bus button depends on the processor's definition, not on an option, and stays off
    // when there is no definition.
    result[C_canBusButton] = definition != nullptr && definition->can;
    // The associations button needs both a stored ID and at least one resolved, non-null device
    // object. IDs that resolved to nothing leave it hidden.
    result[C_associatedButton] = ! device->associatedDeviceIDs.isEmpty()
                                && std::any_of (device->associatedDevices.begin(), device->associatedDevices.end(),
                                                [] (XBaseDevice* d) { return d != nullptr; });
    return result;
}

int XOrvaneDSPDeviceGUIComponent::xcountShown() const
{
    // Example: with web, controller and CAN bus on this gives 3, so the block grows by 60.
    return (int) std::count (shown.begin(), shown.end(), true);
}

void XOrvaneDSPDeviceGUIComponent::xapplyShownButtons()
{
    for (size_t i = 0; i < buttons.size(); ++i)
    {
        auto& button = buttons[i];
        // Whether the button is already a child decides whether it must be added or removed, so
        // repeated calls never add or remove a button twice.
        const bool inside = button.getParentComponent() == this;
        if (shown[i])
        {
            // addChildComponent keeps the component's current visibility, so the button is made
            // visible first.
            button.setVisible (true);
            if (! inside)
                addChildComponent (button);
        }
        else if (inside)
        {
            // Buttons whose flag is off leave the block rather than just being hidden.
            removeChildComponent (&button);
        }
    }
}

void XOrvaneDSPDeviceGUIComponent::XobjectInitialize()
{
    // For another model, shown stays all false and bottomExtraBase is left unchanged.
    if (XgetDSPDevice() != nullptr)
    {
        shown = xreadFlags();
        bottomExtraBase = C_buttonHeight * xcountShown();
    }

    // Each button gets its listener, caption, colour and tooltip once, whether it is shown or not.
    // C_buttonTexts is indexed by the button's flag position.
    for (size_t i = 0; i < buttons.size(); ++i)
    {
        auto& button = buttons[i];
        button.addListener (this);
        button.setButtonText (XLabelText::get (C_buttonTexts[i].labelRow));
        button.setColour (juce::TextButton::buttonColourId, XGUIConstant::C_propertyPanelBackgroundColour);
        button.setTooltip (XTooltips::get (C_buttonTexts[i].tooltipRow));
    }
    xapplyShownButtons();

    XOrvaneDeviceGUIComponent::XobjectInitialize();
}

void XOrvaneDSPDeviceGUIComponent::XobtainDataFromModel()
{
    if (XgetDSPDevice() == nullptr)
    {
        XOrvaneDeviceGUIComponent::XobtainDataFromModel();
        return;
    }

    // The new flags are compared with the previous ones to decide whether the column must be laid
    // out again.
    const auto fresh = xreadFlags();
    const bool changed = fresh != shown;
    shown = fresh;
    bottomExtraBase = C_buttonHeight * xcountShown();
    xapplyShownButtons();
    // The family's data pass sets the bottom extra height from the base and runs the
    // connectivity base's pass.
    XOrvaneDeviceGUIComponent::XobtainDataFromModel();
    // Relayout happens only on a change, and only after the family pass has applied the new
    // height, so the buttons are placed against the new block size.
    if (changed)
        resized();
}

void XOrvaneDSPDeviceGUIComponent::resized()
{
    XOrvaneDeviceGUIComponent::resized();

    // Centres the 90-wide column horizontally. The top of the lowest shown button sits 32 above
    // the bottom edge.
    const int left = (getWidth() - C_buttonWidth) / 2;
    int top = getHeight() - C_lowestButtonOffset;
    // Walks C_columnOrder bottom-up and skips hidden buttons, so the shown ones stack without
    // gaps. Example: at height 200 with controller and web shown, the controller's top is at 168
    // and the web button's at 148.
    for (auto index : C_columnOrder)
    {
        if (! shown[(size_t) index])
            continue;
        buttons[(size_t) index].setBounds (left, top, C_buttonWidth, C_buttonHeight);
        top -= C_buttonHeight;
    }
}

bool XOrvaneDSPDeviceGUIComponent::XpreparePopup (juce::PopupMenu* menu)
{
    if (menu == nullptr)
        return true;

    // Menu items exist only for options that are on, whatever the operating mode.
    if (auto* device = XgetDSPDevice())
    {
        const std::pair<bool, int> items[] = { { device->webOption, C_webInterfaceItem },
                                               { device->scheduleOption, C_schedulerItem },
                                               { device->controllerOption, C_controllerItem } };
        bool any = false;
        for (const auto& [on, itemID] : items)
        {
            if (! on)
                continue;
            // Subtracting 56 from item IDs 56 to 58 gives button indexes 0 to 2, so each item
            // reuses its button's tooltip text. For example, 57 gives index 1, the scheduler
            // tooltip.
            menu->addItem (itemID, XTooltips::get (C_buttonTexts[itemID - C_webInterfaceItem].tooltipRow), true, false);
            any = true;
        }
        // A separator follows only when at least one item was added.
        if (any)
            menu->addSeparator();
    }

    // The family menu's result is ignored; this method always reports true.
    XOrvaneDeviceGUIComponent::XpreparePopup (menu);
    return true;
}

void XOrvaneDSPDeviceGUIComponent::XremoveValuesFromPreset (juce::uint16 preset)
{
    // Does nothing when the model is not a newer-family processor.
    if (auto* dsp = XgetDSPDevice())
        dsp->XremovePresetValues (preset);
}

void XOrvaneDSPDeviceGUIComponent::XperformPopupAction (int itemID)
{
    JUCE_ASSERT_MESSAGE_THREAD
    switch (itemID)
    {
        // Menu items send the same actions as the matching buttons.
        case C_webInterfaceItem:  xsendSpecialAction (this, C_webInterfaceAction); break;
        case C_schedulerItem:     xsendSpecialAction (this, C_schedulerAction); break;
        case C_controllerItem:    xsendSpecialAction (this, C_controllerAction); break;
        default:                  XOrvaneDeviceGUIComponent::XperformPopupAction (itemID); break;
    }
}

void XOrvaneDSPDeviceGUIComponent::buttonClicked (juce::Button* button)
{
    // The block itself is the object of every button action; only the association menu sends a
    // device instead. The associations button acts only while it is shown.
    if (button == &buttons[C_webButton])
        xsendSpecialAction (this, C_webInterfaceAction);
    else if (button == &buttons[C_schedulerButton])
        xsendSpecialAction (this, C_schedulerAction);
    else if (button == &buttons[C_controllerButton])
        xsendSpecialAction (this, C_controllerAction);
    else if (button == &buttons[C_canBusButton])
        xsendSpecialAction (this, C_canBusAction);
    else if (button == &buttons[C_associatedButton] && shown[C_associatedButton])
        xshowAssociationMenu();
}

void XOrvaneDSPDeviceGUIComponent::xsendSpecialAction (XBaseObject* object, VelmarGUIAction action)
{
    // Each listener receives the object and the action through its special-action handler.
    xcallListeners ([object, action] (XGUIComponentListener& listener)
                    { listener.XguiComponentSpecialActionRequestHandler (object, action); });
}

void XOrvaneDSPDeviceGUIComponent::xshowAssociationMenu()
{
    auto* device = XgetDSPDevice();
    if (device == nullptr)
        return;

    // Copies of the ID and device lists are taken now, so the menu's indexes stay tied to these
    // entries even if the processor's lists change before the answer.
    const auto ids = device->associatedDeviceIDs;
    const auto objects = device->associatedDevices;

    juce::PopupMenu menu;
    // Item ID k + 1 keeps 0 free, since a juce PopupMenu uses 0 for no choice. Entries that are
    // not control devices get no item but keep their index.
    for (int k = 0; k < objects.size(); ++k)
        if (auto* control = dynamic_cast<XOrvaneControlDevice*> (objects.getUnchecked (k)))
            menu.addItem (k + 1, XLabelText::get (C_associatedMenuLabel) + control->name);
    // No menu is shown when no entry is a control device.
    if (menu.getNumItems() == 0)
        return;

    // The menu may answer after the block, its model or a listed device has gone: the choice
    // is taken only while the block shows the same processor and that processor still lists
    // the chosen device.
    juce::Component::SafePointer<XOrvaneDSPDeviceGUIComponent> self (this);
    XUserPrompt::XgetInstance().XchooseMenuItem (menu, [self, device, ids, objects] (int chosen)
    {
        // The answer is ignored when the block is gone or now shows another model.
        if (self == nullptr || self->XgetDSPDevice() != device)
            return;
        // Bounds are checked against both copies, since the ID and device lists may differ in
        // length.
        if (chosen < 1 || chosen > ids.size() || chosen > objects.size())
            return;
        auto* entry = objects.getUnchecked (chosen - 1);
        // The chosen device must still be listed by the processor now, not only in the copy.
        if (entry == nullptr || ! device->associatedDevices.contains (entry))
            return;
        auto* control = dynamic_cast<XOrvaneControlDevice*> (entry);
        if (control == nullptr)
            return;
        // An entry whose stored ID is C_ownControlDeviceID is the processor's own design; any
        // other entry is a project design.
        const auto action = ids.getUnchecked (chosen - 1) == XOrvaneDSPDevice::C_ownControlDeviceID
                                ? C_ownControlDesignAction : C_projectControlDesignAction;
        self->xsendSpecialAction (control, action);
    });
}
