/*
 * Runs the card configuration dialog for a placed design device. XsetupConfigScreen reads the
 * device's definition and picks option lists by its sampling-rate index. It then lays out up to
 * three sections top to bottom, shows only the boxes they need, and sizes the screen to fit. paint
 * and resized draw and place widgets from those section records. Each box change goes to
 * XpropertyDataChangedHandler, which writes it to the device (card slots after validation) and
 * then reloads every box from the device. The dialog is a lazily created singleton whose
 * constructor builds the static screen and scroll window that XopenDialog uses.
 */
#include "dialogs/XDeviceCardConfigDialog.h"
#include "devices/XOrvaneDSPDevice.h"
#include "devices/XOrvaneDevice.h"
#include "model/XCardConnectivityComponent.h"
#include "definitions/XOrvaneDeviceDefinition.h"
#include "foundation/XUserPrompt.h"
#include "gui/look/XGUIConstant.h"
#include "gui/look/XLookAndFeel.h"
#include "gui/widgets/XModalDialog.h"
#include "localisation/XTextTables.h"

XDeviceCardConfigDialog* XDeviceCardConfigDialog::C_Singleton = nullptr;
XDeviceCardConfigScreen* XDeviceCardConfigDialog::C_configScreen = nullptr;
XScrollWindow* XDeviceCardConfigDialog::C_configScroll = nullptr;

namespace cardconfigdialog
{
    // These are row numbers looked up in XLiteral and XLabelText. C_danteTitleRow serves both as
    // the Dante section title and as the Dante box caption.
    constexpr int C_introductionMessage = 346, C_schedulerMessage = 347, C_controllerMessage = 348;
    constexpr int C_disableRow = 269, C_enableAsMasterRow = 721;
    constexpr int C_okRow = 79, C_cancelRow = 80, C_warningTitleRow = 341, C_titleRow = 674;
    constexpr int C_noCardSlotRow = 677, C_cardTitleRow = 337, C_danteTitleRow = 657, C_projectTitleRow = 717;
    constexpr int C_slotCaptionRow = 338, C_schedulerCaptionRow = 719, C_controllerCaptionRow = 720;

    // Maps a stored card name to the box's shown text through their shared index: if the name is
    // the third entry of cardNames, the third description is selected. An unknown name, or an
    // index past the descriptions, leaves the box as it was.
    static void xselectByName (XStringComboBox& box, const XIOCardOptionTable& options, const juce::String& name)
    {
        const int p = options.cardNames.indexOf (name);
        if (p >= 0 && p < options.descriptions.size())
            box.XsetValue (options.descriptions[p]);
    }

    static void xcaption (juce::Graphics& g, const juce::String& text, int x, int y, int w, int h)
    {
        g.drawText (text, x, y, w, h, juce::Justification::centredLeft, true);
    }
}

// ---- Screen ----

XDeviceCardConfigScreen::XDeviceCardConfigScreen()
{
    const std::pair<juce::Label*, int> labels[] = { { &introduction, cardconfigdialog::C_introductionMessage },
                                                    { &schedulerDescription, cardconfigdialog::C_schedulerMessage },
                                                    { &controllerDescription, cardconfigdialog::C_controllerMessage } };
    for (auto [label, row] : labels)
    {
        label->setText (XLiteral::get (row), juce::dontSendNotification);
        label->setJustificationType (juce::Justification::centredTop);
        label->setColour (juce::Label::textColourId, juce::Colours::black);
        label->setFont (juce::Font (XLookAndFeel::C_fontSizeLarge, juce::Font::plain));
        addAndMakeVisible (label);
    }
    // Boxes for all 24 slots exist from the start, so the destructor and resized can always index
    // them. Only the first slotCount of them are ever shown.
    for (auto& box : slotBoxes)
        box = std::make_unique<XStringComboBox>();

    // Both role boxes offer the same two texts, with option number 1 for disabled and 2 for
    // enabled as master. XupdateCardSelection later selects by this text.
    const juce::StringArray roles { XLabelText::get (cardconfigdialog::C_disableRow), XLabelText::get (cardconfigdialog::C_enableAsMasterRow) };
    for (auto [box, property] : { std::pair<XStringComboBox*, int> { &schedulerBox, C_schedulerProperty },
                                  std::pair<XStringComboBox*, int> { &controllerBox, C_controllerProperty } })
    {
        box->propertyID = property;
        box->XsetEnable (true);
        box->XsetOptions (roles, { 1, 2 });
    }
}

// Unregisters from every box, shown or not, because xshowBox leaves a listener only on the boxes
// currently shown.
XDeviceCardConfigScreen::~XDeviceCardConfigScreen()
{
    for (auto& box : slotBoxes)
        box->XremovePropertyBoxListener (this);
    for (auto* box : { &danteBox, &schedulerBox, &controllerBox })
        box->XremovePropertyBoxListener (this);
}

// The result is passed through XclampRateIndex and used as k in slotCardOptions[s][k] and
// danteCardOptions[k]. Non-DSP devices use rate 0.
int XDeviceCardConfigScreen::xlistSet() const
{
    auto* dsp = dynamic_cast<XOrvaneDSPDevice*> (designDevice);
    return XOrvaneDeviceDefinition::XclampRateIndex (dsp != nullptr ? (int) dsp->XgetComponentSamplingRate() : 0);
}

void XDeviceCardConfigScreen::xshowBox (XStringComboBox& box, bool shown)
{
    // Removing first means a box shown on two setups in a row is not registered twice.
    box.XremovePropertyBoxListener (this);
    if (shown)
    {
        addAndMakeVisible (box.comboBox);
        box.XsetVisible (true);
        box.XaddPropertyBoxListener (this);
        return;
    }
    // A box becomes a child only once it has been shown; a box that was never added is just set
    // invisible.
    if (box.comboBox.getParentComponent() == this)
        removeChildComponent (&box.comboBox);
    else
        box.XsetVisible (false);
}

void XDeviceCardConfigScreen::XsetupConfigScreen (XCardConnectivityComponent* device)
{
    designDevice = device;
    definition = device != nullptr ? device->XgetDeviceDefinition() : nullptr;
    slotCount = 0;
    // Every section starts hidden, so a previous device's layout does not survive a setup for a
    // device that lacks that section.
    cardSection = danteSection = projectSection = {};
    const int k = xlistSet();
    // y tracks the next free row. Sections start at 80, below the 70-pixel-high introduction
    // placed at 10.
    int y = 80;

    if (definition != nullptr)
    {
        if (definition->ioCardConfigurable && definition->ioCardMax >= 1)
        {
            slotCount = definition->ioCardMax;
            // Only the first 24 slots get boxes, even if ioCardMax is larger. Each box's property
            // ID is its slot's property, which lets the handler recover the slot index.
            for (int s = 0; s < juce::jmin (slotCount, C_numSlotBoxes); ++s)
            {
                auto& box = *slotBoxes[(size_t) s];
                const auto& options = definition->slotCardOptions[s][k];
                box.propertyID = C_firstSlotProperty + s;
                box.XsetEnable (true);
                box.XsetOptions (options.descriptions, options.optionNumbers);
            }
            // Worked example with 4 slots: the card section has top 80 and height 130 (25 per slot
            // plus 30), and y becomes 220. A Dante section then sits at 220 with height 55, and y
            // becomes 285. A project section with a controller fills 285 to 465, and y ends at
            // 475, which becomes the screen height.
            cardSection = { true, 80, 25 * slotCount + 30 };
            y = 25 * slotCount + 120;
        }
        if (definition->danteOptionAvailable)
        {
            const auto& options = definition->danteCardOptions[k];
            danteBox.propertyID = C_danteProperty;
            danteBox.XsetEnable (true);
            danteBox.XsetOptions (options.descriptions, options.optionNumbers);
            danteSection = { true, y, 55 };
            y += 65;
        }
        // The project section exists only for DSP devices whose definition has a scheduler or
        // controller role. Its height fits both box-and-description pairs (180) or the scheduler's
        // pair alone (105).
        if (dynamic_cast<XOrvaneDSPDevice*> (device) != nullptr && (definition->scheduler || definition->controller))
        {
            projectSection = { true, y, definition->controller ? 180 : 105 };
            y += projectSection.height + 10;
        }
    }

    // Every slot box is revisited, so boxes left over from a previous device with more slots get
    // hidden.
    for (int s = 0; s < C_numSlotBoxes; ++s)
        xshowBox (*slotBoxes[(size_t) s], s < slotCount);
    xshowBox (danteBox, danteSection.shown);

    // definition is non-null whenever projectSection.shown is true, because the section is only
    // set inside the definition branch.
    const bool scheduler = projectSection.shown && definition->scheduler;
    const bool controller = projectSection.shown && definition->controller;
    xshowBox (schedulerBox, scheduler);
    xshowBox (controllerBox, controller);
    schedulerDescription.setVisible (scheduler);
    controllerDescription.setVisible (controller);

    XupdateCardSelection();

    const bool anyShown = cardSection.shown || danteSection.shown || projectSection.shown;
    // With nothing to show, the screen shrinks to 45 pixels, which still holds the red no-card
    // caption drawn at y 22.
    setBounds (0, 0, getWidth(), anyShown ? y : 45);
    resized();
    repaint();
}

void XDeviceCardConfigScreen::XupdateCardSelection()
{
    if (designDevice == nullptr || definition == nullptr)
        return;
    const int k = xlistSet();
    if (definition->ioCardConfigurable)
        for (int s = 0; s < juce::jmin (slotCount, C_numSlotBoxes); ++s)
            cardconfigdialog::xselectByName (*slotBoxes[(size_t) s], definition->slotCardOptions[s][k], designDevice->slotCardNames[s]);
    if (definition->danteOptionAvailable)
        cardconfigdialog::xselectByName (danteBox, definition->danteCardOptions[k], designDevice->danteCardName);
    // The role boxes reflect the DSP device's flags through the same texts they were filled with:
    // true selects enable-as-master and false selects disable.
    if (auto* dsp = dynamic_cast<XOrvaneDSPDevice*> (designDevice))
    {
        auto roleText = [] (bool master)
        {
            return XLabelText::get (master ? cardconfigdialog::C_enableAsMasterRow : cardconfigdialog::C_disableRow);
        };
        schedulerBox.XsetValue (roleText (dsp->scheduleOption));
        controllerBox.XsetValue (roleText (dsp->controllerOption));
    }
}

void XDeviceCardConfigScreen::XpropertyDataChangedHandler (int propertyID, juce::var& value)
{
    if (designDevice != nullptr)
    {
        // Slot property IDs are the 24 consecutive values from C_firstSlotProperty, so subtracting
        // it gives the slot index. For example, C_firstSlotProperty + 2 is index 2, the box
        // captioned slot 3.
        if (propertyID >= C_firstSlotProperty && propertyID < C_firstSlotProperty + C_numSlotBoxes)
        {
            juce::String message;
            // The device checks the new card name for that slot and fills message when it refuses.
            // A refused change is not written; only the warning notice is shown.
            if (designDevice->XvalidateCardSlotChange (propertyID - C_firstSlotProperty, value.toString(), message))
                designDevice->XupdatePropertyAttributes ((VelmarPropertyID) propertyID, value);
            else
                XUserPrompt::XgetInstance().XshowOkCancelNotice (
                    XUserPrompt::XICON_WARNING, XLabelText::get (cardconfigdialog::C_warningTitleRow), message,
                    XLabelText::get (cardconfigdialog::C_okRow), XLabelText::get (cardconfigdialog::C_cancelRow));
        }
        else
        {
            // Dante card and role changes are written without any validation step.
            designDevice->XupdatePropertyAttributes ((VelmarPropertyID) propertyID, value);
        }
    }
    // Runs after every change, even without a device. Each box therefore ends on what the device
    // holds, so a refused card choice springs back.
    XupdateCardSelection();
}

void XDeviceCardConfigScreen::paint (juce::Graphics& g)
{
    const int w = getWidth();
    g.setColour (XGUIConstant::C_dialogScreenBackgroundColour);
    g.fillRect (g.getClipBounds());

    // If the device is not an XOrvaneDevice, or its definition has neither configurable cards nor
    // a Dante option, only the red caption is drawn. This holds even when a project section was
    // laid out.
    if (dynamic_cast<XOrvaneDevice*> (designDevice) == nullptr || definition == nullptr
        || ! (definition->ioCardConfigurable || definition->danteOptionAvailable))
    {
        g.setColour (juce::Colours::red);
        g.setFont (XLookAndFeel::C_fontSizeLarge);
        cardconfigdialog::xcaption (g, XLabelText::get (cardconfigdialog::C_noCardSlotRow), 55, 22, 400, 15);
        return;
    }

    const std::pair<const Section*, int> sections[] = { { &cardSection, cardconfigdialog::C_cardTitleRow },
                                                        { &danteSection, cardconfigdialog::C_danteTitleRow },
                                                        { &projectSection, cardconfigdialog::C_projectTitleRow } };
    g.setColour (XGUIConstant::C_dialogScreenGroupBoxColour);
    for (const auto& [section, row] : sections)
        if (section->shown)
            g.drawRoundedRectangle (50.0f, (float) section->top, (float) (w - 100), (float) section->height, 5.0f, 1.0f);
    g.setFont (XLookAndFeel::C_fontSizeMedium);
    g.setColour (XGUIConstant::C_dialogScreenGroupTextColour);
    for (const auto& [section, row] : sections)
        if (section->shown)
            cardconfigdialog::xcaption (g, XLabelText::get (row), 55, section->top + 2, 400, 15);

    g.setFont (XLookAndFeel::C_fontSizeLarge);
    g.setColour (XGUIConstant::C_dialogScreenTextColour);
    // Slot captions k = 1..slotCount sit at top + 25k. This lines up with the boxes that resized
    // places at top + 25 + 25 * index.
    if (cardSection.shown)
        for (int k = 1; k <= slotCount; ++k)
            cardconfigdialog::xcaption (g, XLabelText::get (cardconfigdialog::C_slotCaptionRow) + juce::String (k), 75,
                                        cardSection.top + 25 * k, 120, 20);
    if (danteSection.shown)
        cardconfigdialog::xcaption (g, XLabelText::get (cardconfigdialog::C_danteTitleRow), 75, danteSection.top + 25, 120, 20);
    if (projectSection.shown)
    {
        if (definition->scheduler)
            cardconfigdialog::xcaption (g, XLabelText::get (cardconfigdialog::C_schedulerCaptionRow), 75, projectSection.top + 25, 120, 20);
        // The controller caption moves down to top + 100 when a scheduler pair sits above it;
        // otherwise it takes the first row.
        if (definition->controller)
            cardconfigdialog::xcaption (g, XLabelText::get (cardconfigdialog::C_controllerCaptionRow), 75,
                                        projectSection.top + (definition->scheduler ? 100 : 25), 120, 20);
    }
}

void XDeviceCardConfigScreen::resized()
{
    const int w = getWidth();
    // Boxes run from x 195 to 70 pixels short of the right edge. For example, a 750-wide screen
    // gives 485-pixel boxes ending at 680.
    const int boxWidth = w - 265;
    introduction.setBounds (20, 10, w - 40, 70);
    if (cardSection.shown)
        for (int s = 0; s < C_numSlotBoxes; ++s)
            slotBoxes[(size_t) s]->XsetSizeAndPosition (195, cardSection.top + 25 + 25 * s, boxWidth, 20);
    if (danteSection.shown)
        danteBox.XsetSizeAndPosition (195, danteSection.top + 25, boxWidth, 20);
    if (projectSection.shown)
    {
        const int top = projectSection.top;
        schedulerBox.XsetSizeAndPosition (195, top + 25, boxWidth, 20);
        schedulerDescription.setBounds (195, top + 45, boxWidth, 50);
        controllerBox.XsetSizeAndPosition (195, top + 100, boxWidth, 20);
        controllerDescription.setBounds (195, top + 120, boxWidth, 50);
    }
}

// ---- Dialog ----

XDeviceCardConfigDialog* XDeviceCardConfigDialog::XgetInstance()
{
    // The dialog is created on first use. XdeleteInstance or the destructor returns the pointer to
    // null, so the next call builds a fresh dialog.
    if (C_Singleton == nullptr)
        C_Singleton = new XDeviceCardConfigDialog();
    return C_Singleton;
}

void XDeviceCardConfigDialog::XdeleteInstance()
{
    delete C_Singleton;
    C_Singleton = nullptr;
}

XDeviceCardConfigDialog::XDeviceCardConfigDialog()
{
    C_configScreen = new XDeviceCardConfigScreen();
    C_configScroll = new XScrollWindow();
    C_configScroll->setScrollBarsShown (true, false, true, true);
    C_configScroll->setViewedComponent (C_configScreen, true);
    addAndMakeVisible (C_configScroll);

    okButton.setButtonText (XLabelText::get (cardconfigdialog::C_okRow));
    okButton.addListener (this);
    addAndMakeVisible (okButton);
    setBounds (0, 0, 750, 760);
}

XDeviceCardConfigDialog::~XDeviceCardConfigDialog()
{
    okButton.removeListener (this);
    delete C_configScreen;
    C_configScreen = nullptr;
    delete C_configScroll;
    C_configScroll = nullptr;
    // C_Singleton is cleared only while it still points at this object.
    if (C_Singleton == this)
        C_Singleton = nullptr;
}

void XDeviceCardConfigDialog::XopenDialog (XCardConnectivityComponent* device, XModalDialogResultListener* resultListener)
{
    JUCE_ASSERT_MESSAGE_THREAD
    if (resultListener != nullptr)
        XModalDialog::XaddDialogResultListener (resultListener);
    // The instance is fetched before the screen is touched, because constructing the dialog is
    // what creates C_configScreen.
    auto* dialog = XgetInstance();
    C_configScreen->XsetupConfigScreen (device);
    XModalDialog::XdisplayModalDialog (dialog, XLabelText::get (cardconfigdialog::C_titleRow), false, false, C_dialogID);
}

void XDeviceCardConfigDialog::paint (juce::Graphics& g)
{
    g.fillAll (XGUIConstant::C_dialogScreenBackgroundColour);
}

void XDeviceCardConfigDialog::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    // The null checks cover resized running while the statics are not yet created or are already
    // deleted.
    if (C_configScroll != nullptr)
        C_configScroll->setSize (w, h - 40);
    // The screen follows the dialog's width but keeps the height XsetupConfigScreen gave it. The
    // scroll window therefore scrolls once the sections exceed h - 40.
    if (C_configScreen != nullptr)
        C_configScreen->setSize (w, C_configScreen->getHeight());
    okButton.setBounds ((w - 70) / 2, h - 40, 70, 30);
}

void XDeviceCardConfigDialog::buttonClicked (juce::Button*)
{
    // Any click reports button 0; Ok is the only button this object listens to.
    XreportDialogButton (*this, 0);
}
