/*
 * Builds a settings dialog with two scrolling screens: a basic one with language, device name, IP
 * address and MAC address, and an advanced one with four combo boxes backed by parallel value and
 * text tables. The dialog is a lazily created singleton; its screens and scroll windows are static
 * pointers that the constructor creates and the destructor deletes, and the helpers in the
 * anonymous namespace style and lay them out. XfillFromSettings copies XSystemSetting's values
 * into the widgets, turning stored numbers into list positions through the tables, and
 * xstoreSettings maps selected IDs back through the same tables before saving. The switch buttons
 * flip screens; Ok stores, then reports 1, and Cancel reports 0, both returning to the basic
 * screen first.
 */
#include "app/XControlConfigDialog.h"
#include "foundation/XOem.h"
#include "foundation/XSystemSetting.h"
#include "gui/look/XGUIConstant.h"
#include "gui/look/XLookAndFeel.h"
#include "ids/XDeviceID.h"
#include "localisation/XTextTables.h"

// Parallel to C_offlineToranceName: box item i+1 shows name i and stands for time i, so fill and
// store both index these arrays by the same position.
const int XControlConfigAdvanceScreen::C_offlineToranceTime[3] = { 3, 6, 12 };
const int XControlConfigAdvanceScreen::C_offlineToranceName[3] = { 266, 267, 268 };
// Shared by both periodic-read boxes; a stored value that matches no entry is moved up to the next
// larger entry by positionFor when filling.
const int XControlConfigAdvanceScreen::C_periodic3rdPartyDataSyncTime[7] = { 0, 5, 10, 30, 60, 120, 300 };
const int XControlConfigAdvanceScreen::C_periodic3rdPartyDataSyncName[7] = { 269, 508, 507, 479, 270, 271, 272 };
// Text rows for the full-read box: item 1 stores fullParamRead false, item 2 stores it true.
const int XControlConfigAdvanceScreen::C_fullReadDesc[2] = { 668, 669 };

// Set by the dialog's constructor and cleared by its destructor; resized, XshowBasicScreen and the
// fill and store methods test these for null before use.
XControlConfigDialog* XControlConfigDialog::C_Singleton = nullptr;
XScrollWindow* XControlConfigDialog::C_configScroll = nullptr;
XScrollWindow* XControlConfigDialog::C_configAdvanceScroll = nullptr;
XControlConfigScreen* XControlConfigDialog::C_configScreen = nullptr;
XControlConfigAdvanceScreen* XControlConfigDialog::C_configAdvanceScreen = nullptr;

namespace
{
    void styleCaption (juce::Label& label, int row)
    {
        label.setText (XLabelText::get (row), juce::dontSendNotification);
        label.setJustificationType (juce::Justification::centredRight);
        label.setFont (XLookAndFeel::C_fontSizeLarge);
        label.setColour (juce::Label::textColourId, juce::Colours::darkgrey);
    }

    void styleBox (juce::ComboBox& box)
    {
        box.setJustificationType (juce::Justification::centredRight);
        box.setColour (juce::ComboBox::backgroundColourId, XGUIConstant::C_dialogEditorBackgroundColour);
    }

    // Empty texts are skipped, which leaves a gap in the item IDs, so an item's ID can then differ
    // from its index plus one.
    void addItem (juce::ComboBox& box, const juce::String& text, int id)
    {
        if (text.isNotEmpty())
            box.addItem (text, id);
    }

    // Caption x and value width for a screen w wide.
    void columns (int w, int& x, int& valueWidth)
    {
        // Example: w 400 gives x 20 and value width 240; w 600 gives x 95 and width 290, so
        // caption 120 plus value 290 sits in a 450-wide band centred with a 20 margin.
        if (w < 451)
        {
            x = 20;
            valueWidth = w - 160;
        }
        else
        {
            x = (w - 450) / 2 + 20;
            valueWidth = 290;
        }
    }

    // Position of the first list value not below the setting, or -1 when it is above them all.
    int positionFor (int setting, const int* values, int count)
    {
        // Example against {3, 6, 12}: setting 7 returns 2, setting 3 returns 0, setting 20 returns
        // -1 and the caller leaves its box as it was.
        for (int i = 0; i < count; ++i)
            if (setting <= values[i])
                return i;
        return -1;
    }
}

//==============================================================================
XControlConfigScreen::XControlConfigScreen()
{
    // Caption text rows in the order of the value widgets that resized places beside them.
    const int rows[4] = { 209, 188, 210, 211 };
    for (int i = 0; i < 4; ++i)
    {
        styleCaption (captions[i], rows[i]);
        addAndMakeVisible (captions[i]);
    }
    styleBox (languageBox);
    styleBox (ipAddressBox);
    // The first three languages are always offered, the other four only when C_CurrentOEM is 0;
    // IDs are the language number plus one, which xstoreSettings undoes.
    for (int i = 0; i < 7; ++i)
        if (i < 3 || XOem::C_CurrentOEM == 0)
            addItem (languageBox, XSystemSetting::C_languageName[i], i + 1);
    for (auto* label : { &deviceNameLabel, &macAddressLabel })
        label->setFont (XLookAndFeel::C_fontSizeLarge);
    addAndMakeVisible (languageBox);
    addAndMakeVisible (deviceNameLabel);
    addAndMakeVisible (ipAddressBox);
    addAndMakeVisible (macAddressLabel);
}

void XControlConfigScreen::resized()
{
    int x, vw;
    columns (getWidth(), x, vw);
    // Set by the dialog's resized to push the rows down and centre them when the viewport is
    // taller than the content.
    const int t = verticalOffset;
    juce::Component* values[4] = { &languageBox, &deviceNameLabel, &ipAddressBox, &macAddressLabel };
    for (int i = 0; i < 4; ++i)
    {
        // Rows are 30 apart starting 20 below the offset, so the fourth row ends at offset plus
        // 135.
        captions[i].setBounds (x, t + 20 + 30 * i, 120, 25);
        values[i]->setBounds (x + 120, t + 20 + 30 * i, vw, 25);
    }
}

XControlConfigAdvanceScreen::XControlConfigAdvanceScreen()
{
    // Captions and descriptions are paired per setting; description i sits under box i in resized.
    const int captionRows[4] = { 265, 273, 534, 667 };
    const int descriptionRows[4] = { 670, 671, 672, 673 };
    for (int i = 0; i < 4; ++i)
    {
        styleCaption (captions[i], captionRows[i]);
        addAndMakeVisible (captions[i]);
        descriptions[i].setText (XLabelText::get (descriptionRows[i]), juce::dontSendNotification);
        descriptions[i].setJustificationType (juce::Justification::topLeft);
        descriptions[i].setFont (XLookAndFeel::C_fontSizeMedium);
        descriptions[i].setColour (juce::Label::textColourId, juce::Colours::darkgrey);
        addAndMakeVisible (descriptions[i]);
    }
    // IDs are table positions plus one, so xstoreSettings can index the time tables with the
    // selected ID minus one.
    for (int i = 0; i < 3; ++i)
        addItem (offlineToleranceBox, XLabelText::get (C_offlineToranceName[i]), i + 1);
    for (int i = 0; i < 7; ++i)
    {
        // Both periodic boxes get identical names and IDs, so the single time table serves both
        // when filling and storing.
        addItem (dspPeriodicReadBox, XLabelText::get (C_periodic3rdPartyDataSyncName[i]), i + 1);
        addItem (thirdPartyPeriodicReadBox, XLabelText::get (C_periodic3rdPartyDataSyncName[i]), i + 1);
    }
    for (int i = 0; i < 2; ++i)
        addItem (fullReadBox, XLabelText::get (C_fullReadDesc[i]), i + 1);
    for (auto* box : { &offlineToleranceBox, &dspPeriodicReadBox, &thirdPartyPeriodicReadBox, &fullReadBox })
    {
        styleBox (*box);
        addAndMakeVisible (*box);
    }
}

void XControlConfigAdvanceScreen::resized()
{
    int x, vw;
    columns (getWidth(), x, vw);
    const int t = verticalOffset;
    // fullReadBox is placed separately below; its row at offset plus 224 equals 20 plus 68 times
    // 3, continuing the 68-pixel spacing.
    juce::ComboBox* boxes[3] = { &offlineToleranceBox, &dspPeriodicReadBox, &thirdPartyPeriodicReadBox };
    for (int i = 0; i < 4; ++i)
        captions[i].setBounds (x, t + 20 + 68 * i, 120, 25);
    for (int i = 0; i < 3; ++i)
    {
        boxes[i]->setBounds (x + 120, t + 20 + 68 * i, vw, 25);
        // Each description takes 38 pixels starting 2 below its 25-high box.
        descriptions[i].setBounds (x + 120, t + 47 + 68 * i, vw, 38);
    }
    fullReadBox.setBounds (x + 120, t + 224, vw, 25);
    descriptions[3].setBounds (x + 120, t + 251, vw, 38);
}

//==============================================================================
XControlConfigDialog* XControlConfigDialog::XgetInstance()
{
    // Built on first call and kept until XdeleteInstance.
    if (C_Singleton == nullptr)
        C_Singleton = new XControlConfigDialog();
    return C_Singleton;
}

void XControlConfigDialog::XdeleteInstance()
{
    // Deleting runs the destructor, which frees the static screens and scroll windows; nulling
    // lets the next XgetInstance build a fresh dialog.
    delete C_Singleton;
    C_Singleton = nullptr;
}

XControlConfigDialog::XControlConfigDialog()
{
    C_configScreen = new XControlConfigScreen();
    C_configAdvanceScreen = new XControlConfigAdvanceScreen();
    C_configScroll = new XScrollWindow();
    C_configAdvanceScroll = new XScrollWindow();
    C_configScroll->setScrollBarsShown (true, false);
    C_configAdvanceScroll->setScrollBarsShown (true, false);
    // Passing false leaves ownership of the screens with this class, which is why the destructor
    // deletes them itself.
    C_configScroll->setViewedComponent (C_configScreen, false);
    C_configAdvanceScroll->setViewedComponent (C_configAdvanceScreen, false);
    addAndMakeVisible (C_configScroll);
    // The advanced scroll starts hidden, matching basicScreenShown's initial true.
    addChildComponent (C_configAdvanceScroll);

    noteLabel.setText (XLiteral::get (25), juce::dontSendNotification);
    noteLabel.setColour (juce::Label::textColourId, juce::Colours::red);
    noteLabel.setFont (XLookAndFeel::C_fontSizeMedium);
    noteLabel.setJustificationType (juce::Justification::centred);
    addAndMakeVisible (noteLabel);

    basicButton.setButtonText (XLabelText::get (665));
    advanceButton.setButtonText (XLabelText::get (666));
    okButton.setButtonText (XLabelText::get (79));
    cancelButton.setButtonText (XLabelText::get (80));
    for (auto* b : { &basicButton, &advanceButton, &okButton, &cancelButton })
        b->addListener (this);
    // basicButton starts hidden; it shares its bounds with advanceButton and XshowBasicScreen
    // shows only one of them.
    addChildComponent (basicButton);
    addAndMakeVisible (advanceButton);
    addAndMakeVisible (okButton);
    addAndMakeVisible (cancelButton);
    setSize (480, 260);
}

XControlConfigDialog::~XControlConfigDialog()
{
    // Detaches the screens from the viewports before deleting them, so no viewport still points at
    // a deleted screen when the scroll windows are deleted afterwards.
    for (auto* scroll : { C_configScroll, C_configAdvanceScroll })
        if (scroll != nullptr)
            scroll->setViewedComponent (nullptr, false);
    delete C_configScreen;
    delete C_configAdvanceScreen;
    delete C_configScroll;
    delete C_configAdvanceScroll;
    // Nulled so the null checks in the other methods skip these, and a later dialog creates its
    // own.
    C_configScreen = nullptr;
    C_configAdvanceScreen = nullptr;
    C_configScroll = nullptr;
    C_configAdvanceScroll = nullptr;
}

void XControlConfigDialog::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    // The bottom 95 pixels hold the switch button, Ok, Cancel and the note; at the initial height
    // 260 the scroll area is 165 high.
    const int scrollHeight = juce::jmax (0, h - 95);
    if (C_configScroll != nullptr && C_configScreen != nullptr)
    {
        C_configScroll->setBounds (0, 0, w, scrollHeight);
        // The screen is at least 220 high, so in the 165 viewport it scrolls with offset 0; in a
        // 300 viewport it is 300 high with offset 40, centring the rows.
        const int height = juce::jmax (220, C_configScroll->getHeight());
        C_configScreen->verticalOffset = height > 220 ? (height - 220) / 2 : 0;
        C_configScreen->setBounds (0, 0, w, height);
        C_configScreen->resized();
    }
    if (C_configAdvanceScroll != nullptr && C_configAdvanceScreen != nullptr)
    {
        C_configAdvanceScroll->setBounds (0, 0, w, scrollHeight);
        // The same for the advanced screen, whose content ends at offset plus 289, hence the 292
        // minimum.
        const int height = juce::jmax (292, C_configAdvanceScroll->getHeight());
        C_configAdvanceScreen->verticalOffset = height > 292 ? (height - 292) / 2 : 0;
        C_configAdvanceScreen->setBounds (0, 0, w, height);
        C_configAdvanceScreen->resized();
    }
    noteLabel.setBounds (0, h - 20, w, 15);
    // Ok ends 40 left of centre and Cancel starts 40 right of it, leaving an 80-pixel gap centred
    // under the content.
    okButton.setBounds (w / 2 - 110, h - 55, 70, 30);
    cancelButton.setBounds (w / 2 + 40, h - 55, 70, 30);
    basicButton.setBounds ((w - 200) / 2, h - 95, 200, 30);
    advanceButton.setBounds ((w - 200) / 2, h - 95, 200, 30);
}

void XControlConfigDialog::XshowBasicScreen (bool basic)
{
    // buttonClicked reads this to decide whether a switch press changes anything.
    basicScreenShown = basic;
    if (C_configScroll != nullptr)
        C_configScroll->setVisible (basic);
    if (C_configAdvanceScroll != nullptr)
        C_configAdvanceScroll->setVisible (! basic);
    basicButton.setVisible (! basic);
    advanceButton.setVisible (basic);
}

void XControlConfigDialog::XfillFromSettings (const juce::StringArray& hostAddresses)
{
    XSystemSetting::XguardInitialized();
    const auto& s = XSystemSetting::C_Singleton;

    if (auto* screen = C_configScreen)
    {
        // The stored language is used as an item index; when it lies outside the list, ID 0 clears
        // the selection.
        screen->languageBox.setSelectedItemIndex (s.language, juce::sendNotificationAsync);
        if (s.language < 0 || s.language >= screen->languageBox.getNumItems())
            screen->languageBox.setSelectedId (0, juce::sendNotificationAsync);
        screen->deviceNameLabel.setText (s.systemDevice != nullptr ? s.systemDevice->name : juce::String(),
                                         juce::dontSendNotification);

        auto& ipBox = screen->ipAddressBox;
        // Rebuilt on every fill; each non-empty address gets its position plus one as ID, and
        // count tracks how many items were actually added.
        ipBox.clear (juce::sendNotificationAsync);
        int count = 0;
        for (int i = 0; i < hostAddresses.size(); ++i)
            if (hostAddresses[i].isNotEmpty())
            {
                ipBox.addItem (hostAddresses[i], i + 1);
                ++count;
            }
        // Example with addresses {"A", "", "B"} and last IP "B": match 2 selects ID 3. An unlisted
        // last IP is appended with ID size plus one and selected by index count, the position of
        // that last added item.
        const int match = hostAddresses.indexOf (s.lastUsedIP);
        if (match >= 0 && s.lastUsedIP.isNotEmpty())
            ipBox.setSelectedId (match + 1, juce::sendNotificationAsync);
        else if (s.lastUsedIP.isNotEmpty())
        {
            ipBox.addItem (s.lastUsedIP, hostAddresses.size() + 1);
            ipBox.setSelectedItemIndex (count, juce::sendNotificationAsync);
        }
        screen->macAddressLabel.setText (s.lastUsedMAC, juce::dontSendNotification);
    }

    if (auto* advance = C_configAdvanceScreen)
    {
        using A = XControlConfigAdvanceScreen;
        // A stored value between entries selects the next larger entry; one above the largest
        // leaves the box unchanged.
        const int tolerance = positionFor (s.offlineTorance, A::C_offlineToranceTime, 3);
        if (tolerance >= 0)
            advance->offlineToleranceBox.setSelectedItemIndex (tolerance, juce::sendNotificationAsync);
        const int dsp = positionFor (s.dspPeriodicRead, A::C_periodic3rdPartyDataSyncTime, 7);
        if (dsp >= 0)
            advance->dspPeriodicReadBox.setSelectedItemIndex (dsp, juce::sendNotificationAsync);
        const int thirdParty = positionFor (s.dsp3rdPartyPeriodicRead, A::C_periodic3rdPartyDataSyncTime, 7);
        if (thirdParty >= 0)
            advance->thirdPartyPeriodicReadBox.setSelectedItemIndex (thirdParty, juce::sendNotificationAsync);
        // Index 0 is off and index 1 is on, in the order of C_fullReadDesc.
        advance->fullReadBox.setSelectedItemIndex (s.fullParamRead ? 1 : 0, juce::sendNotificationAsync);
    }
}

void XControlConfigDialog::xstoreSettings()
{
    XSystemSetting::XguardInitialized();
    auto& s = XSystemSetting::C_Singleton;
    using A = XControlConfigAdvanceScreen;

    if (auto* screen = C_configScreen)
    {
        // No language selected keeps the stored one.
        const int languageID = screen->languageBox.getSelectedId();
        // The window keeps its font and texts; the next start takes the language and chooses
        // its font.
        if (languageID >= 1 && languageID <= 7 && languageID - 1 != s.language)
            s.language = languageID - 1;
        // getText returns the shown text, so whatever the box displays, even empty, becomes the
        // stored IP.
        const juce::String ip = screen->ipAddressBox.getText();
        if (ip != s.lastUsedIP)
            s.lastUsedIP = ip;
    }
    if (auto* advance = C_configAdvanceScreen)
    {
        // ID 0, nothing selected, keeps the stored value; otherwise ID minus one indexes the
        // table, so ID 2 stores 6.
        const int tolerance = advance->offlineToleranceBox.getSelectedId();
        if (tolerance >= 1 && tolerance <= 3)
            s.offlineTorance = A::C_offlineToranceTime[tolerance - 1];
        const int dsp = advance->dspPeriodicReadBox.getSelectedId();
        if (dsp >= 1 && dsp <= 7)
            s.dspPeriodicRead = A::C_periodic3rdPartyDataSyncTime[dsp - 1];
        const int thirdParty = advance->thirdPartyPeriodicReadBox.getSelectedId();
        if (thirdParty >= 1 && thirdParty <= 7)
            s.dsp3rdPartyPeriodicRead = A::C_periodic3rdPartyDataSyncTime[thirdParty - 1];
        // Unlike the other boxes, no selection here stores false.
        s.fullParamRead = advance->fullReadBox.getSelectedId() == 2;
    }
    // Writes every setting, including those this dialog does not edit.
    XSystemSetting::XsaveSystemXML();
}

void XControlConfigDialog::buttonClicked (juce::Button* button)
{
    // Switch buttons act only when they change the shown screen; Ok and Cancel return to the basic
    // screen so the next opening starts there.
    if (button == &advanceButton && basicScreenShown)
        XshowBasicScreen (false);
    else if (button == &basicButton && ! basicScreenShown)
        XshowBasicScreen (true);
    else if (button == &okButton)
    {
        XshowBasicScreen (true);
        xstoreSettings();
        // Ok reports 1 only after the settings are saved.
        XreportDialogButton (*this, 1);
    }
    else if (button == &cancelButton)
    {
        XshowBasicScreen (true);
        XreportDialogButton (*this, 0);
    }
}
