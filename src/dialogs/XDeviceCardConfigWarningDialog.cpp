/*
 * Shows, side by side, the cards a connected physical device reports and the cards the design
 * device expects. XactivateScreen takes its layout from the definition cached in the physical
 * device's proxy. It reads physical card IDs from the device ID and design IDs from the design
 * device's card objects, then decides for each slot and for Dante whether the two match. It fills
 * read-only fields with the results, pink on a mismatch. paint draws the section frames and column
 * headers, with slot captions in red where a pair differs. The dialog is a lazy singleton whose
 * constructor creates the static screen and scroll window, with a red notice and an Ok button
 * below them.
 */
#include "dialogs/XDeviceCardConfigWarningDialog.h"
#include "devices/XOrvaneDevice.h"
#include "live/XOrvanePhysicalDevices.h"
#include "live/XOrvaneDeviceProxy.h"
#include "ids/XOrvaneDeviceID.h"
#include "definitions/XDefinitionLibraryManager.h"
#include "definitions/XIOBoardDefinition.h"
#include "definitions/XOrvaneDeviceDefinition.h"
#include "foundation/XLogger.h"
#include "gui/look/XGUIConstant.h"
#include "gui/look/XLookAndFeel.h"
#include "gui/widgets/XModalDialog.h"
#include "localisation/XTextTables.h"

XDeviceCardConfigWarningDialog* XDeviceCardConfigWarningDialog::C_Singleton = nullptr;
XDeviceCardConfigWarningScreen* XDeviceCardConfigWarningDialog::C_warningScreen = nullptr;
XScrollWindow* XDeviceCardConfigWarningDialog::C_warningScroll = nullptr;

namespace cardwarning
{
    constexpr int C_emptySlotRow = 676, C_noCardSlotRow = 677, C_cardTitleRow = 337, C_danteTitleRow = 657;
    constexpr int C_physicalHeaderRow = 698, C_designHeaderRow = 699, C_slotCaptionRow = 338;
    constexpr int C_okRow = 79, C_titleRow = 700, C_noticeMessage = 263;
    // This ID stands for no card; xfindCard and xdesignCardID treat it the same as 0.
    constexpr juce::int32 C_noCard = 9999999;

    // Returns null for non-positive IDs, for the no-card ID, and for IDs whose definition is not
    // an IO board.
    static const XIOBoardDefinition* xfindCard (juce::int32 cardID)
    {
        if (cardID <= 0 || cardID == C_noCard)
            return nullptr;
        return dynamic_cast<const XIOBoardDefinition*> (XDefinitionLibraryManager::C_Singleton.XgetDefinition ((juce::uint32) cardID));
    }

    // The definition ID of a design card object; 0 without one (the no-card ID counts as none).
    static juce::int32 xdesignCardID (const XDeviceIOCard* card)
    {
        if (card == nullptr || card->cardDefinition == nullptr)
            return 0;
        const auto id = (juce::int32) card->cardDefinition->definitionID;
        return id == C_noCard ? 0 : id;
    }

    // Equal IDs match, including 0 with 0 (both slots empty). Otherwise the physical card's
    // definition must list the design ID among its affiliates. Only the physical side's list is
    // checked, so physical 500 listing 501 matches design 501, but physical 501 against design 500
    // needs 501's own list.
    static bool xcardsMatch (juce::int32 physical, juce::int32 design)
    {
        if (physical == design)
            return true;
        const auto* card = xfindCard (physical);
        return card != nullptr && card->affiliates.contains (design);
    }

    // Without an XOrvaneDeviceProxy or a cached definition this returns null, and the screen then
    // draws only the red no-card caption.
    static const XOrvaneDeviceDefinition* xdefinitionOf (XOrvanePhysicalDevice* device)
    {
        auto* proxy = device != nullptr ? dynamic_cast<XOrvaneDeviceProxy*> (device->XgetDeviceProxy()) : nullptr;
        return proxy != nullptr ? proxy->XgetDeviceDefinitionCache() : nullptr;
    }

    static void xfill (juce::Component& screen, juce::TextEditor& field, bool shown, juce::int32 cardID, bool match)
    {
        // The field is reset to empty-slot text, disabled, with the grey background before
        // anything else. A card ID with no IO board definition therefore still reads as empty.
        field.setText (XLabelText::get (C_emptySlotRow), true);
        field.setEnabled (false);
        field.setColour (juce::TextEditor::backgroundColourId, XGUIConstant::C_fieldDisabledColour);
        if (! shown)
        {
            // Hidden fields are taken off the screen when they are its children, otherwise just
            // made invisible.
            if (field.getParentComponent() == &screen)
                screen.removeChildComponent (&field);
            else
                field.setVisible (false);
            return;
        }
        if (const auto* card = xfindCard (cardID))
            field.setText (card->name, true);
        field.setColour (juce::TextEditor::backgroundColourId, match ? XGUIConstant::C_fieldDisabledColour : juce::Colours::pink);
        screen.addAndMakeVisible (field);
    }

    static void xcaption (juce::Graphics& g, const juce::String& text, int x, int y, int w, int h)
    {
        g.drawText (text, x, y, w, h, juce::Justification::centredLeft, true);
    }
}

// ---- Screen ----

XDeviceCardConfigWarningScreen::XDeviceCardConfigWarningScreen()
{
    for (auto* group : { &physicalFields, &designFields })
        for (auto& field : *group)
        {
            field = std::make_unique<juce::TextEditor>();
            // A password character of 0 makes the editor show its text as typed.
            field->setPasswordCharacter (0);
            field->setFont (juce::Font (XLookAndFeel::C_fontSizeLarge, juce::Font::plain));
        }
}

void XDeviceCardConfigWarningScreen::XactivateScreen (XOrvaneDevice* design, XOrvanePhysicalDevice* physical)
{
    // A null device logs an error and keeps the previous device's contents on screen.
    if (design == nullptr || physical == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XDeviceCardConfigWarningScreen::XactivateScreen: Null device. Screen left as it was.");
        return;
    }
    slotCount = 0;
    cardSection = danteSection = {};
    // Counts, sections and match flags are reset so nothing from the previously shown pair carries
    // over.
    matches.fill (false);

    const auto* definition = cardwarning::xdefinitionOf (physical);
    drawsSections = definition != nullptr && (definition->ioCardConfigurable || definition->danteOptionAvailable);
    int y = 10;
    if (definition != nullptr && definition->ioCardConfigurable && definition->ioCardMax >= 1)
    {
        slotCount = definition->ioCardMax;
        // Worked example with 4 slots: the card section fills 10 to 185 (25 per slot plus 75), and
        // y becomes 195. The Dante section then takes 195 to 295, and the screen height is 305.
        cardSection = { true, 10, 25 * slotCount + 75 };
        y = 25 * slotCount + 95;
    }
    if (definition != nullptr && definition->danteOptionAvailable)
    {
        danteSection = { true, y, 100 };
        y += 110;
    }

    // Zero-initialised, so with no proxy or an ID that is not an XOrvaneDeviceID, every physical
    // card reads as 0 (empty).
    juce::int32 physicalCards[C_numSlots] = {};
    juce::int32 physicalDante = 0;
    if (auto* proxy = physical->XgetDeviceProxy())
        proxy->XwithDeviceID ([&] (const XDeviceID* identity)
        {
            if (auto* id = dynamic_cast<const XOrvaneDeviceID*> (identity))
            {
                std::copy (std::begin (id->slotCards), std::end (id->slotCards), std::begin (physicalCards));
                physicalDante = id->danteCard;
            }
            // The callback's return value is not used here.
            return 0;
        });

    for (int s = 0; s < C_numSlots; ++s)
    {
        const auto p = physicalCards[s];
        const auto d = cardwarning::xdesignCardID (design->slotCards[(size_t) s].get());
        const bool shown = s < slotCount;
        // Slots past slotCount count as matching, so hidden fields never colour anything red.
        matches[(size_t) s] = ! shown || cardwarning::xcardsMatch (p, d);
        cardwarning::xfill (*this, *physicalFields[(size_t) s], shown, p, matches[(size_t) s]);
        cardwarning::xfill (*this, *designFields[(size_t) s], shown, d, matches[(size_t) s]);
    }
    const auto designDante = cardwarning::xdesignCardID (design->danteCard.get());
    // The Dante match is computed even when its section is hidden; paint reads it only when the
    // section is shown.
    matches[C_danteIndex] = cardwarning::xcardsMatch (physicalDante, designDante);
    cardwarning::xfill (*this, *physicalFields[C_danteIndex], danteSection.shown, physicalDante, matches[C_danteIndex]);
    cardwarning::xfill (*this, *designFields[C_danteIndex], danteSection.shown, designDante, matches[C_danteIndex]);

    setBounds (0, 0, getWidth(), cardSection.shown || danteSection.shown ? y : 45);
    resized();
    repaint();
}

void XDeviceCardConfigWarningScreen::paint (juce::Graphics& g)
{
    const int w = getWidth();
    // a is the width of each of the two field columns. For example, a 600-wide screen gives a =
    // 167, with the physical column at 195 and the design column at 372 ending at 539, inside the
    // frame's right edge at 550.
    const int a = (w - 265) / 2;
    g.setColour (XGUIConstant::C_dialogScreenBackgroundColour);
    g.fillRect (g.getClipBounds());
    if (! drawsSections)
    {
        g.setColour (juce::Colours::red);
        g.setFont (XLookAndFeel::C_fontSizeLarge);
        cardwarning::xcaption (g, XLabelText::get (cardwarning::C_noCardSlotRow), 55, 22, 400, 15);
        return;
    }

    const std::pair<const Section*, int> sections[] = { { &cardSection, cardwarning::C_cardTitleRow },
                                                        { &danteSection, cardwarning::C_danteTitleRow } };
    for (const auto& [section, row] : sections)
        if (section->shown)
        {
            g.setColour (XGUIConstant::C_dialogScreenGroupBoxColour);
            g.drawRoundedRectangle (50.0f, (float) section->top, (float) (w - 100), (float) section->height, 5.0f, 1.0f);
            g.setFont (XLookAndFeel::C_fontSizeMedium);
            g.setColour (XGUIConstant::C_dialogScreenGroupTextColour);
            cardwarning::xcaption (g, XLabelText::get (row), 55, section->top + 2, 400, 15);
            g.setFont (XLookAndFeel::C_fontSizeLarge);
            g.setColour (XGUIConstant::C_dialogScreenTextColour);
            cardwarning::xcaption (g, XLabelText::get (cardwarning::C_physicalHeaderRow), 195, section->top + 25, a, 20);
            cardwarning::xcaption (g, XLabelText::get (cardwarning::C_designHeaderRow), a + 205, section->top + 25, a, 20);
        }

    g.setFont (XLookAndFeel::C_fontSizeLarge);
    // A caption turns red exactly when its slot's pair was found not to match.
    auto captionColour = [this] (int index) { return matches[(size_t) index] ? XGUIConstant::C_dialogScreenTextColour : juce::Colours::red; };
    if (cardSection.shown)
        for (int k = 1; k <= slotCount; ++k)
        {
            // Slots past the fields' 24 have no match flag of their own: they count as matching.
            g.setColour (k <= C_numSlots ? captionColour (k - 1) : XGUIConstant::C_dialogScreenTextColour);
            cardwarning::xcaption (g, XLabelText::get (cardwarning::C_slotCaptionRow) + juce::String (k), 75,
                                   cardSection.top + 50 + 25 * (k - 1), 120, 20);
        }
    if (danteSection.shown)
    {
        g.setColour (captionColour (C_danteIndex));
        cardwarning::xcaption (g, XLabelText::get (cardwarning::C_danteTitleRow), 75, danteSection.top + 50, 120, 20);
    }
}

void XDeviceCardConfigWarningScreen::resized()
{
    const int a = (getWidth() - 265) / 2;
    // All 24 slot field pairs are positioned, including those hidden by xfill.
    if (cardSection.shown)
        for (int s = 0; s < C_numSlots; ++s)
        {
            physicalFields[(size_t) s]->setBounds (195, cardSection.top + 50 + 25 * s, a, 20);
            designFields[(size_t) s]->setBounds (a + 205, cardSection.top + 50 + 25 * s, a, 20);
        }
    if (danteSection.shown)
    {
        physicalFields[C_danteIndex]->setBounds (195, danteSection.top + 50, a, 20);
        designFields[C_danteIndex]->setBounds (a + 205, danteSection.top + 50, a, 20);
    }
}

// ---- Dialog ----

XDeviceCardConfigWarningDialog* XDeviceCardConfigWarningDialog::XgetInstance()
{
    // The dialog is created on first use; the destructor and XdeleteInstance reset the pointer so
    // a later call rebuilds it.
    if (C_Singleton == nullptr)
        C_Singleton = new XDeviceCardConfigWarningDialog();
    return C_Singleton;
}

void XDeviceCardConfigWarningDialog::XdeleteInstance()
{
    delete C_Singleton;
    C_Singleton = nullptr;
}

XDeviceCardConfigWarningDialog::XDeviceCardConfigWarningDialog()
{
    C_warningScreen = new XDeviceCardConfigWarningScreen();
    C_warningScroll = new XScrollWindow();
    C_warningScroll->setScrollBarsShown (true, false, true, true);
    C_warningScroll->setViewedComponent (C_warningScreen, true);
    addAndMakeVisible (C_warningScroll);

    okButton.setButtonText (XLabelText::get (cardwarning::C_okRow));
    okButton.addListener (this);
    addAndMakeVisible (okButton);

    notice.setText (XLiteral::get (cardwarning::C_noticeMessage), juce::dontSendNotification);
    notice.setJustificationType (juce::Justification::centred);
    notice.setColour (juce::Label::textColourId, juce::Colours::red);
    notice.setFont (juce::Font (XLookAndFeel::C_fontSizeLarge, juce::Font::plain));
    addAndMakeVisible (notice);
    setBounds (0, 0, 600, 460);
}

XDeviceCardConfigWarningDialog::~XDeviceCardConfigWarningDialog()
{
    okButton.removeListener (this);
    delete C_warningScreen;
    C_warningScreen = nullptr;
    delete C_warningScroll;
    C_warningScroll = nullptr;
    // C_Singleton is cleared only while it still points at this object.
    if (C_Singleton == this)
        C_Singleton = nullptr;
}

void XDeviceCardConfigWarningDialog::XopenDialog (XOrvaneDevice* designDevice, XOrvanePhysicalDevice* physicalDevice)
{
    JUCE_ASSERT_MESSAGE_THREAD
    if (designDevice == nullptr || physicalDevice == nullptr)
        return;
    // The instance is fetched before the screen is used, because the constructor is what creates
    // C_warningScreen.
    auto* dialog = XgetInstance();
    C_warningScreen->XactivateScreen (designDevice, physicalDevice);
    // The dialog is shown under dialog ID 0, with true where the card configuration dialog passes
    // false.
    XModalDialog::XdisplayModalDialog (dialog, XLabelText::get (cardwarning::C_titleRow), true, false, 0);
}

void XDeviceCardConfigWarningDialog::paint (juce::Graphics& g)
{
    g.fillAll (XGUIConstant::C_dialogScreenBackgroundColour);
}

void XDeviceCardConfigWarningDialog::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    // The bottom 100 pixels are kept free: the notice fills h - 100 to h - 40 and Ok sits below
    // it. With the 460-pixel default height, the scroll window is 360 tall.
    if (C_warningScroll != nullptr)
        C_warningScroll->setSize (w, h - 100);
    if (C_warningScreen != nullptr)
        C_warningScreen->setSize (w, C_warningScreen->getHeight());
    notice.setBounds (20, h - 100, w - 40, 60);
    okButton.setBounds ((w - 70) / 2, h - 40, 70, 30);
}

void XDeviceCardConfigWarningDialog::buttonClicked (juce::Button*)
{
    // Any click reports button 0; Ok is the only button this object listens to.
    XreportDialogButton (*this, 0);
}
