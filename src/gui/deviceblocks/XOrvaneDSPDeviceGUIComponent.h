#pragma once
#include "gui/deviceblocks/XKalimbreDeviceGUIComponent.h"
#include <array>

class XOrvaneDSPDevice;
class XOrvaneControlDevice;

// The project-editor block of a newer-family DSP processor: the family block with up to five
// buttons under its pins that ask the editors (through the listeners' special actions) for the
// project's web interface, scheduler and controller, the processor's CAN bus controller and
// its associated control designs. A button is a child only while its option is on; the
// block grows 20 for each. Message thread only.
class XOrvaneDSPDeviceGUIComponent : public XOrvaneDeviceGUIComponent,
                                     public juce::Button::Listener
{
public:
    explicit XOrvaneDSPDeviceGUIComponent (XComponent* modelObject);
    ~XOrvaneDSPDeviceGUIComponent() override;

    void XobjectInitialize() override;
    // Items 56 to 58 for the processor's options (in every mode), then the family menu; true.
    bool XpreparePopup (juce::PopupMenu* menu) override;
    void XperformPopupAction (int itemID) override;
    // Follows the options: adds and removes buttons and lays the block out again when one
    // changed.
    void XobtainDataFromModel() override;
    void resized() override;
    void buttonClicked (juce::Button* button) override;
    // The processor drops its values from the preset.
    void XremoveValuesFromPreset (juce::uint16 preset) override;

    // The buttons, in the order of their flags.
    enum XButtonIndex { C_webButton, C_schedulerButton, C_controllerButton, C_canBusButton, C_associatedButton,
                        C_buttonCount };

    // The model as newer-family processor, or null.
    XOrvaneDSPDevice* XgetDSPDevice() const;
    juce::TextButton& XgetButton (XButtonIndex index) { return buttons[(size_t) index]; }
    bool XisButtonShown (XButtonIndex index) const { return shown[(size_t) index]; }

    // Special actions sent to the listeners.
    static constexpr VelmarGUIAction C_webInterfaceAction = 0;
    static constexpr VelmarGUIAction C_schedulerAction = 1;
    static constexpr VelmarGUIAction C_controllerAction = 2;
    static constexpr VelmarGUIAction C_projectControlDesignAction = 3;
    static constexpr VelmarGUIAction C_ownControlDesignAction = 4;
    static constexpr VelmarGUIAction C_canBusAction = 5;

    static constexpr int C_webInterfaceItem = 56;
    static constexpr int C_schedulerItem = 57;
    static constexpr int C_controllerItem = 58;

    static constexpr int C_buttonWidth = 90;
    static constexpr int C_buttonHeight = 20;
    // Distance from the block's bottom edge to the top of the lowest button.
    static constexpr int C_lowestButtonOffset = 32;

private:
    // The five flags as the processor has them now; all false for another model.
    std::array<bool, C_buttonCount> xreadFlags() const;
    int xcountShown() const;
    // Shown buttons become visible children; the others leave the block.
    void xapplyShownButtons();
    void xsendSpecialAction (XBaseObject* object, VelmarGUIAction action);
    // The association menu of the processor's control designs; the chosen one goes to the
    // listeners.
    void xshowAssociationMenu();

    std::array<juce::TextButton, C_buttonCount> buttons;
    std::array<bool, C_buttonCount> shown {};

    JUCE_DECLARE_NON_COPYABLE (XOrvaneDSPDeviceGUIComponent)
};
