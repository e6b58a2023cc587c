#pragma once
#include "foundation/XJuceHeaders.h"
#include "foundation/XPropertyDataList.h"
#include "gui/widgets/XBaseDialog.h"
#include "gui/widgets/XWindows.h"
#include "gui/widgets/XPropertyInputBox.h"
#include "gui/widgets/XPropertyComboBox.h"
#include "gui/widgets/XTreeItems.h"
#include <array>
#include <memory>

class XCardConnectivityComponent;
class XOrvaneDeviceDefinition;
class XModalDialogResultListener;

// The card choices of a newer-family design device: a box per IO card slot, the Dante option
// card and the project scheduler and controller roles. Every choice is written into the design
// device's properties as it is made; card choices are validated by the device first, and a
// refused one returns its box to the device's current card. Message thread only.
class XDeviceCardConfigScreen : public XPropertyInputBoxListener,
                                public XTreeItemListener,
                                public juce::Component,
                                public juce::Timer,
                                public juce::Button::Listener,
                                public juce::DragAndDropContainer
{
public:
    static constexpr int C_numSlotBoxes = 24;
    static constexpr int C_firstSlotProperty = VELMAR_PROP_CARD_SLOT_1;
    static constexpr int C_danteProperty = VELMAR_PROP_DANTE_OPTION_CARD;
    static constexpr int C_schedulerProperty = VELMAR_PROP_PROJECT_SCHEDULER;
    static constexpr int C_controllerProperty = VELMAR_PROP_PROJECT_CONTROLLER;

    XDeviceCardConfigScreen();
    ~XDeviceCardConfigScreen() override;

    void XpropertyDataChangedHandler (int propertyID, juce::var& value) override;
    void XtreeItemSelected (int, void*) override {}
    void XtreeDropped (int, void*) override {}
    void paint (juce::Graphics& g) override;
    void resized() override;
    void buttonClicked (juce::Button*) override {}
    void timerCallback() override {}

    // Prepares the screen for a placed design device: sections, box options and listeners, the
    // device's current choices and the screen's height. Null leaves every section off.
    void XsetupConfigScreen (XCardConnectivityComponent* device);
    // Selects the design device's current cards and roles in the boxes.
    void XupdateCardSelection();

    struct Section
    {
        bool shown = false;
        int top = 0;
        int height = 0;
    };

    XCardConnectivityComponent* XgetDesignDevice() const { return designDevice; }
    int XgetSlotCount() const { return slotCount; }
    const Section& XgetCardSection() const { return cardSection; }
    const Section& XgetDanteSection() const { return danteSection; }
    const Section& XgetProjectSection() const { return projectSection; }

    juce::Label introduction, schedulerDescription, controllerDescription;
    std::array<std::unique_ptr<XStringComboBox>, C_numSlotBoxes> slotBoxes;
    XStringComboBox danteBox, schedulerBox, controllerBox;

private:
    // The design device's list set: its schematic's sampling-rate index, 0 without one.
    int xlistSet() const;
    void xshowBox (XStringComboBox& box, bool shown);

    XCardConnectivityComponent* designDevice = nullptr;
    const XOrvaneDeviceDefinition* definition = nullptr;
    int slotCount = 0;
    Section cardSection, danteSection, projectSection;

    JUCE_DECLARE_NON_COPYABLE (XDeviceCardConfigScreen)
};

// The process-wide dialog that asks for a newer-family device's card configuration when the
// device is placed in a project. It holds the screen in a scroll window; "Ok" only closes it.
class XDeviceCardConfigDialog : public XBaseDialog, public juce::Component, public juce::Button::Listener
{
public:
    static XDeviceCardConfigDialog* XgetInstance();
    static void XdeleteInstance();
    ~XDeviceCardConfigDialog() override;

    // What the project editor does for a placed device: registers its result listener, sets the
    // screen up for the device and shows the dialog (Escape does not close it; dialog ID 2).
    static void XopenDialog (XCardConnectivityComponent* device, XModalDialogResultListener* resultListener);

    void paint (juce::Graphics& g) override;
    void resized() override;
    void buttonClicked (juce::Button* button) override;

    juce::TextButton okButton;

    static constexpr int C_dialogID = 2;
    static XDeviceCardConfigDialog* C_Singleton;
    static XDeviceCardConfigScreen* C_configScreen;
    static XScrollWindow* C_configScroll;

private:
    XDeviceCardConfigDialog();

    JUCE_DECLARE_NON_COPYABLE (XDeviceCardConfigDialog)
};
