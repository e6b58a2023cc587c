/*
 * Builds and keeps current the card configuration tab. xupdateCardDescription lays out up to three
 * framed sections from the device's definition, fills the read-only card fields from a snapshot of
 * the device identity and resizes the screen to fit. paint and resized draw captions and place
 * controls from the same section tops. Activation and each change broadcast rerun that update.
 * Only the sampling-rate box acts: comboBoxChanged checks the request, asks the user and, on yes,
 * sends a pooled set-sampling-rate command through the DSP proxy; the next rebuild reselects
 * whatever rate the device reports.
 */
#include "dialogs/XDeviceSetupCardConfigScreen.h"
#include "live/XOrvanePhysicalDevices.h"
#include "live/XOrvaneDSPDeviceProxy.h"
#include "ids/XOrvaneDeviceID.h"
#include "definitions/XDefinitionLibraryManager.h"
#include "definitions/XIOBoardDefinition.h"
#include "definitions/XOrvaneDeviceDefinition.h"
#include "definitions/XDeviceProcessorDefinition.h"
#include "foundation/XSystemSetting.h"
#include "foundation/XUserPrompt.h"
#include "gui/look/XGUIConstant.h"
#include "gui/look/XLookAndFeel.h"
#include "localisation/XTextTables.h"

namespace cardcfg
{
    // Indices into the label and literal text tables used for captions, titles and messages.
    constexpr int C_emptySlotRow = 676;
    constexpr int C_noCardSlotRow = 677;
    constexpr int C_optionsTitleRow = 816;
    constexpr int C_cardTitleRow = 337;
    constexpr int C_danteTitleRow = 657;
    constexpr int C_slotCaptionRow = 338;
    constexpr int C_samplingRateCaptionRow = 200;
    constexpr int C_oldBiosRow = 873;
    constexpr int C_warningTitleRow = 341;
    constexpr int C_selectTitleRow = 85;
    constexpr int C_okRow = 79, C_cancelRow = 80, C_yesRow = 81, C_noRow = 82;
    constexpr int C_danteAt192Message = 400;
    constexpr int C_rateChangeMessage = 371;
    // Highest sampling-rate index the box offers; box items use index + 1 as their id.
    constexpr int C_highestRateIndex = 2;
    // Bit tested in the proxy's local status flags; when set, paint adds the C_oldBiosRow note
    // beside the card section title.
    constexpr juce::uint32 C_oldBiosFlag = 0x20;

    // What the screen reads from the device's identity, copied under its lock.
    struct CardReport
    {
        bool present = false;
        int samplingRate = 0;
        juce::int32 danteCard = 0;
        juce::int32 slotCards[XOrvaneDeviceID::C_numCardSlots] = {};
        juce::String cardVersions[XOrvaneDeviceID::C_numCardSlots];
    };

    // The screen works on copies taken inside XwithDeviceID. With no proxy, or an identity that is
    // not an XOrvaneDeviceID, every field keeps its default: present is false, the rate is 0, card
    // ids are 0 and versions are empty.
    static CardReport xreadReport (const XDeviceProxy* proxy)
    {
        CardReport report;
        if (proxy == nullptr)
            return report;
        proxy->XwithDeviceID ([&report] (const XDeviceID* identity)
        {
            if (auto* id = dynamic_cast<const XOrvaneDeviceID*> (identity))
            {
                report.present = true;
                report.samplingRate = id->samplingRate;
                report.danteCard = id->danteCard;
                for (int s = 0; s < XOrvaneDeviceID::C_numCardSlots; ++s)
                {
                    report.slotCards[s] = id->slotCards[s];
                    report.cardVersions[s] = id->cardVersions[s];
                }
            }
            return 0;
        });
        return report;
    }

    // Ids of zero or below mean an empty slot. A definition that is not an IO board is also
    // treated as no card, so the field shows the empty-slot text.
    static const XIOBoardDefinition* xfindCard (juce::int32 cardID)
    {
        if (cardID <= 0)
            return nullptr;
        return dynamic_cast<const XIOBoardDefinition*> (XDefinitionLibraryManager::C_Singleton.XgetDefinition ((juce::uint32) cardID));
    }

    // Null for a missing device or a proxy that is not an XOrvaneDeviceProxy; callers then treat
    // the device as having no definition and no report.
    static XOrvaneDeviceProxy* xorvaneProxyOf (XPhysicalDevice* device)
    {
        return device != nullptr ? dynamic_cast<XOrvaneDeviceProxy*> (device->XgetDeviceProxy()) : nullptr;
    }

    static const XOrvaneDeviceDefinition* xdefinitionOf (XPhysicalDevice* device)
    {
        auto* proxy = xorvaneProxyOf (device);
        return proxy != nullptr ? proxy->XgetDeviceDefinitionCache() : nullptr;
    }

    // Hiding removes the child when this parent owns it, so hidden fields drop out of the
    // component tree. A child held elsewhere is only made invisible.
    static void xshowOrHide (juce::Component& parent, juce::Component& child, bool shown)
    {
        if (shown)
        {
            parent.addAndMakeVisible (child);
            return;
        }
        if (child.getParentComponent() == &parent)
            parent.removeChildComponent (&child);
        else
            child.setVisible (false);
    }

    static void xdrawCaption (juce::Graphics& g, const juce::String& text, int x, int y, int w, int h)
    {
        g.drawText (text, x, y, w, h, juce::Justification::centredLeft, true);
    }
}

XDeviceSetupCardConfigScreen::XDeviceSetupCardConfigScreen()
{
    auto setUpField = [] (juce::TextEditor& field)
    {
        field.setPasswordCharacter (0);
        field.setFont (juce::Font (XLookAndFeel::C_fontSizeLarge));
    };
    // All 24 slot editors are created once, whatever the device; only those shown are later added
    // as children.
    for (auto& field : slotFields)
    {
        field = std::make_unique<juce::TextEditor>();
        setUpField (*field);
    }
    setUpField (danteField);

    // Item ids are index + 1 because JUCE reserves id 0 for no selection. An empty rate name gets
    // no item, so that index can never be selected.
    for (int i = 0; i <= cardcfg::C_highestRateIndex; ++i)
        if (XSystemSetting::C_samplingRateName[i].isNotEmpty())
            samplingRateBox.addItem (XSystemSetting::C_samplingRateName[i], i + 1);
    samplingRateBox.addListener (this);
}

XDeviceSetupCardConfigScreen::~XDeviceSetupCardConfigScreen()
{
    samplingRateBox.removeListener (this);
}

void XDeviceSetupCardConfigScreen::XactivateScreen (XPhysicalDevice* device)
{
    JUCE_ASSERT_MESSAGE_THREAD
    XDeviceSetupScreen::XactivateScreen (device);
    xupdateCardDescription();
}

void XDeviceSetupCardConfigScreen::changeListenerCallback (juce::ChangeBroadcaster*)
{
    // Any broadcast rebuilds the whole screen, which also reselects the sampling rate the device
    // now reports.
    xupdateCardDescription();
}

void XDeviceSetupCardConfigScreen::xfillCardField (juce::TextEditor& field, bool shown, juce::int32 cardID,
                                                  const juce::String& version)
{
    // Fields are always disabled and act only as displays. A known card shows its name, with " (
    // Version: x)" appended when the version is non-empty, on the disabled colour. An unknown or
    // hidden slot shows the empty-slot text on the enabled colour. The shown flag decides whether
    // the field stays a child.
    const auto* card = shown ? cardcfg::xfindCard (cardID) : nullptr;
    if (card != nullptr)
    {
        field.setText (version.isNotEmpty() ? card->name + " ( Version: " + version + ")" : card->name, true);
        field.setColour (juce::TextEditor::backgroundColourId, XGUIConstant::C_fieldDisabledColour);
    }
    else
    {
        field.setText (XLabelText::get (cardcfg::C_emptySlotRow), true);
        field.setColour (juce::TextEditor::backgroundColourId, XGUIConstant::C_fieldEnabledColour);
    }
    field.setEnabled (false);
    cardcfg::xshowOrHide (*this, field, shown);
}

// Sections stack from y = 10 with 10-pixel gaps: options take 55, cards 25 per slot plus 50, Dante
// 55. Example, a DSP device with 8 slots and a Dante option: options at 10, cards at 75 with
// height 250, Dante at 335, screen height 400.
void XDeviceSetupCardConfigScreen::xupdateCardDescription()
{
    slotCount = 0;
    // Resetting first means a non-Orvane device, or one without a definition, leaves every section
    // hidden and slotCount at 0.
    optionsSection = cardSection = danteSection = {};
    int y = 10;

    auto* device = physicalDevice;
    auto* proxy = cardcfg::xorvaneProxyOf (device);
    const auto* definition = cardcfg::xdefinitionOf (device);
    if (dynamic_cast<XOrvanePhysicalDevice*> (device) != nullptr)
    {
        if (dynamic_cast<XOrvaneDSPPhysicalDevice*> (device) != nullptr)
        {
            optionsSection = { true, 10, 55 };
            y = 75;
        }
        // The card section needs both the configurable flag and at least one slot; slotCount is
        // taken straight from ioCardMax.
        if (definition != nullptr && definition->ioCardConfigurable && definition->ioCardMax >= 1)
        {
            slotCount = definition->ioCardMax;
            cardSection = { true, y, 25 * slotCount + 50 };
            y += 25 * slotCount + 60;
        }
        if (definition != nullptr && definition->danteOptionAvailable)
        {
            danteSection = { true, y, 55 };
            y += 65;
        }
    }

    const auto report = cardcfg::xreadReport (proxy);
    // All 24 fields are refreshed on each update. Those beyond slotCount are hidden and reset to
    // the empty-slot text, and so is every field when there is no Orvane proxy.
    for (int j = 0; j < C_numSlotFields; ++j)
        xfillCardField (*slotFields[(size_t) j], j < slotCount && proxy != nullptr, report.slotCards[j], report.cardVersions[j]);
    // The Dante field gets no version, so it only ever shows the card name.
    xfillCardField (danteField, danteSection.shown, report.danteCard, {});

    xupdateSamplingRateBox();

    // With nothing shown the height is 45, enough for the red no-card caption drawn at y 22.
    const bool anyShown = optionsSection.shown || cardSection.shown || danteSection.shown;
    setBounds (0, 0, getWidth(), anyShown ? y : 45);
    // setBounds only triggers resized when the size changes. Layout is forced here so a new device
    // whose sections moved, but whose height did not, is still laid out.
    resized();
    repaint();
}

int XDeviceSetupCardConfigScreen::xcurrentRateIndex() const
{
    // Reads a fresh snapshot on every call; with no Orvane proxy this yields 0.
    return cardcfg::xreadReport (cardcfg::xorvaneProxyOf (physicalDevice)).samplingRate;
}

bool XDeviceSetupCardConfigScreen::xisDeviceOnline() const
{
    // The proxy's online status takes precedence; the device's own flag is used only when it has
    // no proxy.
    if (physicalDevice == nullptr)
        return false;
    if (auto* proxy = physicalDevice->XgetDeviceProxy())
        return proxy->XgetProxyOnlineStatus();
    return physicalDevice->XgetOnlineStatus();
}

void XDeviceSetupCardConfigScreen::xselectRate (int index)
{
    // Set without notification, so reselecting from code never re-enters comboBoxChanged.
    samplingRateBox.setSelectedId (index + 1, juce::dontSendNotification);
}

void XDeviceSetupCardConfigScreen::xupdateSamplingRateBox()
{
    // Options are only shown for a DSP physical device, so past this check physicalDevice is
    // non-null.
    if (! optionsSection.shown)
    {
        cardcfg::xshowOrHide (*this, samplingRateBox, false);
        return;
    }
    addAndMakeVisible (samplingRateBox);

    juce::Array<int> supported;
    if (auto* dspProxy = dynamic_cast<XOrvaneDSPDeviceProxy*> (physicalDevice->XgetDeviceProxy()))
        if (const auto* definition = dspProxy->XgetDeviceDefinitionCache(); definition != nullptr && definition->processor != nullptr)
            supported = definition->processor->sampleRates;

    // Every item is disabled, then those listed in the processor definition's sampleRates are
    // re-enabled; indices outside 0 to 2 are ignored. Example: a list of {0, 1} leaves index 2
    // greyed out.
    for (int i = 0; i <= cardcfg::C_highestRateIndex; ++i)
        samplingRateBox.setItemEnabled (i + 1, false);
    for (int index : supported)
        if (index >= 0 && index <= cardcfg::C_highestRateIndex)
            samplingRateBox.setItemEnabled (index + 1, true);

    // The box then shows the device's reported rate and can be used only while the device is
    // online.
    xselectRate (xcurrentRateIndex());
    samplingRateBox.setEnabled (xisDeviceOnline());
}

void XDeviceSetupCardConfigScreen::comboBoxChanged (juce::ComboBox* box)
{
    if (box != &samplingRateBox || physicalDevice == nullptr)
        return;
    // The DSP and online checks are repeated here because the device may have changed state since
    // the box was last updated.
    if (dynamic_cast<XOrvaneDSPPhysicalDevice*> (physicalDevice) == nullptr || ! xisDeviceOnline())
        return;

    const auto report = cardcfg::xreadReport (cardcfg::xorvaneProxyOf (physicalDevice));
    const int current = report.samplingRate;
    const int requested = samplingRateBox.getSelectedId() - 1;
    // Choosing the rate already reported, or an id outside the range, does nothing.
    if (requested < 0 || requested > cardcfg::C_highestRateIndex || requested == current)
        return;

    auto& prompt = XUserPrompt::XgetInstance();
    // The highest rate is refused when the device reports a Dante card. A notice is shown and the
    // box returns to the reported rate without asking.
    if (requested == cardcfg::C_highestRateIndex && report.danteCard != 0)
    {
        prompt.XshowOkCancelNotice (XUserPrompt::XICON_WARNING, XLabelText::get (cardcfg::C_warningTitleRow),
                                    XLiteral::get (cardcfg::C_danteAt192Message), XLabelText::get (cardcfg::C_okRow),
                                    XLabelText::get (cardcfg::C_cancelRow));
        xselectRate (current);
        return;
    }

    // The prompt answers asynchronously, so the callback holds a SafePointer and the device it
    // asked about. The answer is dropped if the screen was deleted or now shows another device.
    juce::Component::SafePointer<XDeviceSetupCardConfigScreen> safeThis (this);
    auto* device = physicalDevice;
    prompt.XaskOkCancel (XUserPrompt::XICON_QUESTION, XLabelText::get (cardcfg::C_selectTitleRow), XLiteral::get (cardcfg::C_rateChangeMessage),
                         XLabelText::get (cardcfg::C_yesRow), XLabelText::get (cardcfg::C_noRow),
                         [safeThis, device, current, requested] (bool yes)
                         {
                             if (safeThis == nullptr)
                                 return;
                             // The answer only counts for the device the question was about.
                             if (safeThis->physicalDevice == nullptr || safeThis->physicalDevice != device)
                                 return;
                             if (! yes)
                             {
                                 // Declining restores the rate that was reported when the question
                                 // was asked.
                                 safeThis->xselectRate (current);
                                 return;
                             }
                             // On yes, the index goes out as a pooled command. The box keeps the
                             // requested value until the next rebuild reselects what the device
                             // reports.
                             if (auto* dspProxy = dynamic_cast<XOrvaneDSPDeviceProxy*> (safeThis->physicalDevice->XgetDeviceProxy()))
                                 dspProxy->XprocessRemoteCommand (XPROXY_MODE_POOLED, XPROXY_CMD_SET_SAMPLING_RATE, juce::var (requested));
                         });
}

void XDeviceSetupCardConfigScreen::paint (juce::Graphics& g)
{
    const int w = getWidth();
    g.setColour (XGUIConstant::C_dialogScreenBackgroundColour);
    g.fillRect (g.getClipBounds());

    const auto* definition = cardcfg::xdefinitionOf (physicalDevice);
    // Sections are framed when the device is Orvane and its definition has configurable cards or a
    // Dante option, or when the options section is shown. Otherwise only the red no-card caption
    // is drawn.
    const bool drawSections = dynamic_cast<XOrvanePhysicalDevice*> (physicalDevice) != nullptr
                              && ((definition != nullptr && (definition->ioCardConfigurable || definition->danteOptionAvailable))
                                  || optionsSection.shown);
    if (! drawSections)
    {
        g.setColour (juce::Colours::red);
        g.setFont (XLookAndFeel::C_fontSizeLarge);
        cardcfg::xdrawCaption (g, XLabelText::get (cardcfg::C_noCardSlotRow), 55, 22, 400, 15);
        return;
    }

    const std::pair<const Section*, int> sections[] = { { &optionsSection, cardcfg::C_optionsTitleRow },
                                                        { &cardSection, cardcfg::C_cardTitleRow },
                                                        { &danteSection, cardcfg::C_danteTitleRow } };
    // Frames are drawn before titles so each title sits over its frame's top border at top + 2.
    g.setColour (XGUIConstant::C_dialogScreenGroupBoxColour);
    for (const auto& [section, row] : sections)
        if (section->shown)
            g.drawRoundedRectangle ((float) 50, (float) section->top, (float) (w - 100), (float) section->height, 5.0f, 1.0f);
    g.setFont (XLookAndFeel::C_fontSizeMedium);
    g.setColour (XGUIConstant::C_dialogScreenGroupTextColour);
    for (const auto& [section, row] : sections)
        if (section->shown)
            cardcfg::xdrawCaption (g, XLabelText::get (row), 55, section->top + 2, 400, 15);

    if (cardSection.shown)
        if (auto* proxy = physicalDevice->XgetDeviceProxy(); proxy != nullptr && (proxy->XgetDeviceLocalStatusFlags() & cardcfg::C_oldBiosFlag) != 0)
        {
            g.setColour (juce::Colours::red);
            g.drawFittedText (XLabelText::get (cardcfg::C_oldBiosRow), 195, cardSection.top + 2, w - 295, 35,
                              juce::Justification::centredLeft, 2);
        }

    g.setFont (XLookAndFeel::C_fontSizeLarge);
    g.setColour (XGUIConstant::C_dialogScreenTextColour);
    if (optionsSection.shown)
        cardcfg::xdrawCaption (g, XLabelText::get (cardcfg::C_samplingRateCaptionRow), 75, optionsSection.top + 25, 120, 20);
    // Slot captions are numbered from 1 and share rows with slotFields: caption k sits at top + 45
    // + 25·(k − 1), the row of field k − 1.
    if (cardSection.shown)
        for (int k = 1; k <= slotCount; ++k)
            cardcfg::xdrawCaption (g, XLabelText::get (cardcfg::C_slotCaptionRow) + juce::String (k), 75, cardSection.top + 45 + 25 * (k - 1), 120, 20);
    if (danteSection.shown)
        cardcfg::xdrawCaption (g, XLabelText::get (cardcfg::C_danteTitleRow), 75, danteSection.top + 25, 120, 20);
}

void XDeviceSetupCardConfigScreen::resized()
{
    // Controls start at x 195 and end 70 pixels from the right edge. For a 600-wide screen each is
    // 335 wide. All 24 slot fields are positioned even when fewer are children.
    const int fieldWidth = getWidth() - 265;
    if (optionsSection.shown)
        samplingRateBox.setBounds (195, optionsSection.top + 25, fieldWidth, 20);
    if (cardSection.shown)
        for (int j = 0; j < C_numSlotFields; ++j)
            slotFields[(size_t) j]->setBounds (195, cardSection.top + 45 + 25 * j, fieldWidth, 20);
    if (danteSection.shown)
        danteField.setBounds (195, danteSection.top + 25, fieldWidth, 20);
}
