/*
 * Lets the operator copy a touch panel design from a networked DSP device into the local panel
 * configuration. The list screen asks each device proxy with a panel configuration to copy its
 * file into the data folder, polls for the files on a timer and adds a button per design. Choosing
 * one makes the dialog swap the scrolling list for the confirmation screen, whose Apply or Cancel
 * comes back as a screen action. Applying re-reads the file, checks the load password, loads the
 * design into a fresh control device and writes it through a temporary file under the file request
 * lock.
 */
#include "app/XControlNetworkConfigDialog.h"
#include "app/XControlFileRequests.h"
#include "devices/XOrvaneControlDevice.h"
#include "foundation/XLogger.h"
#include "foundation/XSystemSetting.h"
#include "foundation/XUserPrompt.h"
#include "foundation/XUtility.h"
#include "foundation/XXMLUtility.h"
#include "gui/look/XGUIConstant.h"
#include "gui/look/XLookAndFeel.h"
#include "live/XOrvaneDeviceProxyManager.h"
#include "localisation/XTextTables.h"
#include "network/XNetworkClock.h"

const juce::String XControlNetworkConfigScreen::C_designElementName ("ORVANE_CONTROL_DEVICE");
const juce::String XControlNetworkConfigScreen::C_localFileSuffix ("GlintaConfig.xml");
const juce::String XControlNetworkConfigDialog::C_configFileName ("ControlPanelConfig.xml");
const juce::String XControlNetworkConfigDialog::C_temporaryPrefix ("temp_");

XControlNetworkConfigDialog* XControlNetworkConfigDialog::C_Singleton = nullptr;
XScrollWindow* XControlNetworkConfigDialog::C_networkConfigScroll = nullptr;
XControlNetworkConfigScreen* XControlNetworkConfigDialog::C_networkConfigScreen = nullptr;
XControlConfirmScreen* XControlNetworkConfigDialog::C_confirmScreen = nullptr;

namespace
{
    constexpr int C_rowHeight = 35;
    constexpr int C_listTop = 100;

    // Settings are made ready before their data folder is read; an empty path stands for no
    // folder, and callers check for it.
    juce::File dataFolder()
    {
        XSystemSetting::XguardInitialized();
        return juce::File (XSystemSetting::C_Singleton.dataFolder);
    }
}

//==============================================================================
XControlNetworkConfigScreen::XControlNetworkConfigScreen()
{
    refreshButton.setButtonText (XLabelText::get (824));
    refreshButton.addListener (this);
    addChildComponent (refreshButton);
}

XControlNetworkConfigScreen::~XControlNetworkConfigScreen()
{
    stopTimer();
    xcleanup();
}

// E.g. device 42 maps to 42GlintaConfig.xml in the data folder; with no data folder the result is
// an empty File, which XloadDialogData skips.
juce::File XControlNetworkConfigScreen::XgetLocalDesignFile (juce::int64 deviceID)
{
    const auto folder = dataFolder();
    if (folder.getFullPathName().isEmpty())
        return {};
    return folder.getChildFile (juce::String (deviceID) + C_localFileSuffix);
}

// Both outputs are cleared first, so any false return leaves them empty. The design pointers point
// into root, so root must outlive every use of them; tag names match C_designElementName in any
// letter case.
bool XControlNetworkConfigScreen::XreadDesignElements (const juce::File& file, std::unique_ptr<juce::XmlElement>& root,
                                                       juce::Array<juce::XmlElement*>& designs)
{
    designs.clear();
    root.reset();
    if (file.getFullPathName().isEmpty() || ! XUtility::XisRegularFile (file))
        return false;
    root = XXMLUtility::XparseXMLFile (file, XOrvaneControlDevice::C_maxConfigFileSize);
    if (root == nullptr)
    {
        XLogger::Xlog (XLOG_WARNING, "XControlNetworkConfigScreen: design file not readable: " + file.getFileName());
        return false;
    }
    for (auto* child : root->getChildIterator())
        if (child->getTagName().equalsIgnoreCase (C_designElementName))
            designs.add (child);
    return true;
}

juce::String XControlNetworkConfigScreen::XgetDeviceName (int device) const
{
    // devices[] gives null for an index out of range, so this and the accessors below return an
    // empty, false or null value instead of failing.
    const auto* entry = devices[device];
    return entry != nullptr ? entry->name : juce::String();
}

bool XControlNetworkConfigScreen::XisDeviceDone (int device) const
{
    const auto* entry = devices[device];
    return entry != nullptr && entry->done;
}

juce::StringArray XControlNetworkConfigScreen::XgetDesignNames (int device) const
{
    const auto* entry = devices[device];
    return entry != nullptr ? entry->designNames : juce::StringArray();
}

juce::String XControlNetworkConfigScreen::XgetDesignName (int device, int design) const
{
    const auto* entry = devices[device];
    // The design index is not checked here; one out of range gives an empty name, and below a
    // false password flag or a null button.
    return entry != nullptr ? entry->designNames[design] : juce::String();
}

bool XControlNetworkConfigScreen::XdesignNeedsPassword (int device, int design) const
{
    const auto* entry = devices[device];
    return entry != nullptr && entry->passwordNeeded[design];
}

juce::File XControlNetworkConfigScreen::XgetDeviceFile (int device) const
{
    const auto* entry = devices[device];
    return entry != nullptr ? entry->localFile : juce::File();
}

juce::TextButton* XControlNetworkConfigScreen::XgetDesignButton (int device, int design) const
{
    const auto* entry = devices[device];
    return entry != nullptr ? entry->buttons[design] : nullptr;
}

void XControlNetworkConfigScreen::xcleanup()
{
    // Buttons are detached from the screen before clearing devices deletes them with their
    // entries.
    for (auto* entry : devices)
        for (auto* button : entry->buttons)
            removeChildComponent (button);
    devices.clear();
    askedProxies.clear();
}

void XControlNetworkConfigScreen::XloadDialogData()
{
    // Any poll in progress stops and the previous list is discarded before a new round, so the
    // refresh button can call this at any time.
    stopTimer();
    xcleanup();

    juce::Array<XOrvaneDSPDeviceProxy::Ptr> proxies;
    XOrvaneDeviceProxyManager::XgetInstance()->XgetOrvaneDSPDeviceProxyList (proxies);
    configWritten = false;

    for (auto& proxy : proxies)
    {
        if (proxy == nullptr || ! proxy->XhasTouchPanelConfig())
            continue;
        const auto identity = proxy->XcopyDeviceID();
        if (identity == nullptr)
            continue;
        const auto local = XgetLocalDesignFile ((juce::int64) identity->deviceID);
        if (local == juce::File())
            continue;
        // A copy left from an earlier round is deleted because polling treats the file's
        // appearance as its arrival.
        if (local.existsAsFile())
            local.deleteFile();

        // Each device gets an entry at once, so it is listed even if its file never arrives.
        auto* entry = devices.add (new XDeviceEntry());
        entry->localFile = local;
        entry->name = identity->name;
        // A request that could not be queued is not waited for.
        if (proxy->XprocessRemoteCommand (XPROXY_MODE_POOLED, XPROXY_CMD_READ_TOUCH_PANEL_FILE,
                                          juce::var (local.getFullPathName())))
            askedProxies.add (proxy);
        else
            entry->done = true;
    }

    // The clock reading is the start of the wait measured against C_longestWaitMs, and the
    // selection is reset because design indices from the old list no longer apply.
    xupdateHeight();
    ticks = 0;
    waitStart = XNetworkClock::Xnow();
    selectedDevice = selectedDesign = -1;

    // With nothing asked there is nothing to poll, so refresh is offered at once; otherwise it
    // stays hidden until the wait ends.
    if (! askedProxies.isEmpty())
    {
        refreshButton.setVisible (false);
        startTimer (C_pollPeriodMs);
    }
    else
    {
        refreshButton.setVisible (true);
    }
}

void XControlNetworkConfigScreen::xreadDownloadedFile (XDeviceEntry& entry)
{
    // Marked done before reading, so a file that fails to parse is not retried on the next tick
    // and the device shows as having no design.
    entry.done = true;
    std::unique_ptr<juce::XmlElement> root;
    juce::Array<juce::XmlElement*> designs;
    // A file that cannot be read holds no design.
    if (! XreadDesignElements (entry.localFile, root, designs))
        return;
    // Names, password flags and buttons are added in file order, so index i in each array and in
    // the file's design list is the same design; xapplyDesign relies on this.
    for (auto* design : designs)
    {
        const auto name = design->getStringAttribute ("NAME");
        entry.designNames.add (name);
        // A design needs a password when its LOAD_PASSWORD attribute is not empty.
        entry.passwordNeeded.add (design->getStringAttribute ("LOAD_PASSWORD").isNotEmpty());
        auto* button = entry.buttons.add (new juce::TextButton (name));
        button->addListener (this);
        addAndMakeVisible (button);
    }
}

void XControlNetworkConfigScreen::timerCallback()
{
    // Stopped on entry and restarted only below, so each period counts from the end of the
    // previous tick.
    stopTimer();
    if (devices.isEmpty())
    {
        refreshButton.setVisible (true);
        return;
    }

    // complete stays true only when every entry was already done or is read in this tick.
    bool complete = true;
    for (auto* entry : devices)
    {
        if (entry->done)
            continue;
        if (! XUtility::XisRegularFile (entry->localFile))
        {
            complete = false;
            continue;
        }
        xreadDownloadedFile (*entry);
        // The height is redone after each device read, since each one can add rows.
        xupdateHeight();
    }

    // The wait ends by the clock: a tick comes late while the message thread is busy.
    if (! complete && XNetworkClock::Xnow() - waitStart < C_longestWaitMs)
    {
        ++ticks;
        startTimer (C_pollPeriodMs);
    }
    else
    {
        refreshButton.setVisible (true);
    }
}

// Each device takes one 35 px row per design, at least one; e.g. one device with 3 designs and one
// with none give 100 + 105 + 35 + 30 = 270. resized is called directly because setBounds lays out
// only on a size change, and a device gaining its first design keeps the same height.
void XControlNetworkConfigScreen::xupdateHeight()
{
    int height = C_listTop;
    for (auto* entry : devices)
        height += C_rowHeight * juce::jmax (1, entry->buttons.size());
    screenHeight = height + 30;
    setBounds (getX(), getY(), getWidth(), screenHeight);
    resized();
    repaint();
}

juce::String XControlNetworkConfigScreen::XgetHeadingText() const
{
    return XLiteral::get (devices.isEmpty() ? 390 : 389);
}

void XControlNetworkConfigScreen::paint (juce::Graphics& g)
{
    XWorkAreaWindow::paint (g);
    const int w = getWidth();

    g.setFont (XLookAndFeel::C_fontSizeLarge);
    g.setColour (devices.isEmpty() ? juce::Colours::red : juce::Colours::grey);
    g.drawFittedText (XgetHeadingText(), 100, 10, w - 260, 80,
                      juce::Justification::centred, 3, 1.0f);

    // Rows use the same x0 and stepping as resized, so each device name lines up with its first
    // design button; a device without designs gets one red row.
    const int x0 = (w - 385) / 2;
    int y = C_listTop;
    g.setFont (XLookAndFeel::C_fontSizeTitle);
    for (auto* entry : devices)
    {
        g.setColour (juce::Colours::black);
        g.drawText (entry->name, x0, y, 170, 30, juce::Justification::centredRight, true);
        if (! entry->buttons.isEmpty())
        {
            y += C_rowHeight * entry->buttons.size();
            continue;
        }
        g.setColour (juce::Colours::red);
        g.drawText (XLiteral::get (391), x0 + 180, y, 200, 30, juce::Justification::centredLeft, true);
        y += C_rowHeight;
    }
}

void XControlNetworkConfigScreen::resized()
{
    const int w = getWidth();
    // x0 centres a row of name (170 px), gap (10 px) and design buttons (200 px).
    const int x0 = (w - 385) / 2;
    int y = C_listTop;
    for (auto* entry : devices)
    {
        if (entry->buttons.isEmpty())
        {
            y += C_rowHeight;
            continue;
        }
        for (auto* button : entry->buttons)
        {
            button->setBounds (x0 + 180, y, 200, 25);
            y += C_rowHeight;
        }
    }
    refreshButton.setBounds (w - 140, 10, 110, 40);
}

void XControlNetworkConfigScreen::buttonClicked (juce::Button* button)
{
    if (button == &refreshButton)
    {
        XloadDialogData();
        return;
    }
    for (int d = 0; d < devices.size(); ++d)
    {
        // indexOf only compares pointers, so a button that is not a design button gives -1 for
        // every entry and nothing happens.
        const int design = devices[d]->buttons.indexOf (static_cast<juce::TextButton*> (button));
        if (design >= 0)
        {
            // The choice stays on the screen, where the dialog reads it back through
            // selectedDevice and selectedDesign.
            selectedDevice = d;
            selectedDesign = design;
            xnotify (XControlNetworkConfigDialog::XACTION_DESIGN_CHOSEN);
            return;
        }
    }
}

void XControlNetworkConfigScreen::xnotify (VelmarDialogScreenAction action)
{
    screenListeners.call ([action] (XDialogScreenListener& l) { l.XdialogScreenActionHandler (action); });
}

//==============================================================================
XControlConfirmScreen::XControlConfirmScreen()
{
    messageLabel.setFont (XLookAndFeel::C_fontSizeTitle);
    messageLabel.setJustificationType (juce::Justification::centred);
    passwordLabel.setFont (XLookAndFeel::C_fontSizeLarge);
    passwordLabel.setJustificationType (juce::Justification::centred);
    passwordLabel.setColour (juce::Label::textColourId, juce::Colours::red);
    passwordLabel.setText (XLabelText::get (838), juce::dontSendNotification);
    passwordEditor.setFont (XLookAndFeel::C_fontSizeLarge);
    passwordEditor.setColour (juce::TextEditor::backgroundColourId, XGUIConstant::C_dialogEditorBackgroundColour);
    passwordEditor.setPasswordCharacter ((juce::juce_wchar) 0x2022);
    passwordEditor.addListener (this);
    applyButton.setButtonText (XLabelText::get (225));
    cancelButton.setButtonText (XLabelText::get (80));
    applyButton.addListener (this);
    cancelButton.addListener (this);
    addAndMakeVisible (messageLabel);
    addChildComponent (passwordLabel);
    addChildComponent (passwordEditor);
    addAndMakeVisible (applyButton);
    addAndMakeVisible (cancelButton);
}

XControlConfirmScreen::~XControlConfirmScreen()
{
    passwordEditor.removeListener (this);
}

void XControlConfirmScreen::XprepareConfirmation (const juce::String& message, bool needsPassword)
{
    // resized lays out by passwordNeeded, so it is set before the call at the end.
    passwordNeeded = needsPassword;
    messageLabel.setText (message, juce::dontSendNotification);
    // Clearing drops any password typed for an earlier design.
    passwordEditor.clear();
    passwordEditor.setVisible (needsPassword);
    passwordLabel.setVisible (needsPassword);
    resized();
}

void XControlConfirmScreen::paint (juce::Graphics& g)
{
    g.fillAll (XGUIConstant::C_dialogScreenBackgroundColour);
}

void XControlConfirmScreen::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    // With a password the message shares the upper half with the password field; e.g. height 260
    // gives a 20 px message area, the label at y 50 and the field at y 75.
    if (passwordNeeded)
    {
        messageLabel.setBounds (30, 30, w - 60, h / 2 - 110);
        passwordLabel.setBounds (30, h / 2 - 80, w - 60, 20);
        passwordEditor.setBounds ((w - 250) / 2, h / 2 - 55, 250, 20);
    }
    else
    {
        messageLabel.setBounds (30, 80, w - 60, h - 130);
    }
    applyButton.setBounds (w / 2 - 140, h - 100, 100, 30);
    cancelButton.setBounds (w / 2 + 40, h - 100, 100, 30);
}

void XControlConfirmScreen::buttonClicked (juce::Button* button)
{
    if (button == &applyButton)
        xnotify (XControlNetworkConfigDialog::XACTION_APPLY);
    else if (button == &cancelButton)
        xnotify (XControlNetworkConfigDialog::XACTION_CANCEL);
}

// Return and Escape in the password field act as Apply and Cancel.
void XControlConfirmScreen::textEditorReturnKeyPressed (juce::TextEditor&)
{
    xnotify (XControlNetworkConfigDialog::XACTION_APPLY);
}

void XControlConfirmScreen::textEditorEscapeKeyPressed (juce::TextEditor&)
{
    xnotify (XControlNetworkConfigDialog::XACTION_CANCEL);
}

void XControlConfirmScreen::xnotify (VelmarDialogScreenAction action)
{
    screenListeners.call ([action] (XDialogScreenListener& l) { l.XdialogScreenActionHandler (action); });
}

//==============================================================================
XControlNetworkConfigDialog* XControlNetworkConfigDialog::XgetInstance()
{
    // Built on the first call; later calls return the same dialog until XdeleteInstance deletes
    // it.
    if (C_Singleton == nullptr)
        C_Singleton = new XControlNetworkConfigDialog();
    return C_Singleton;
}

void XControlNetworkConfigDialog::XdeleteInstance()
{
    delete C_Singleton;
    C_Singleton = nullptr;
}

XControlNetworkConfigDialog::XControlNetworkConfigDialog()
{
    // The scroll window shows the list screen without owning it, so this dialog deletes the screen
    // itself; only a vertical scroll bar is shown.
    C_networkConfigScreen = new XControlNetworkConfigScreen();
    C_networkConfigScreen->XaddDialogScreenListener (this);
    C_networkConfigScroll = new XScrollWindow();
    C_networkConfigScroll->setScrollBarsShown (true, false);
    C_networkConfigScroll->setViewedComponent (C_networkConfigScreen, false);
    addAndMakeVisible (C_networkConfigScroll);

    C_confirmScreen = new XControlConfirmScreen();
    C_confirmScreen->XaddDialogScreenListener (this);
    // The confirmation screen starts hidden and covers the whole dialog when shown.
    addChildComponent (C_confirmScreen);

    okButton.setButtonText (XLabelText::get (79));
    cancelButton.setButtonText (XLabelText::get (80));
    okButton.addListener (this);
    cancelButton.addListener (this);
    addAndMakeVisible (okButton);
    addAndMakeVisible (cancelButton);
    setSize (480, 260);
}

XControlNetworkConfigDialog::~XControlNetworkConfigDialog()
{
    // The list screen is detached from the scroll window before it is deleted, so the viewport
    // never refers to a deleted component.
    if (C_networkConfigScroll != nullptr)
        C_networkConfigScroll->setViewedComponent (nullptr, false);
    delete C_networkConfigScreen;
    delete C_confirmScreen;
    delete C_networkConfigScroll;
    C_networkConfigScreen = nullptr;
    C_confirmScreen = nullptr;
    C_networkConfigScroll = nullptr;
}

void XControlNetworkConfigDialog::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    // The list leaves 80 px at the bottom for Ok and Cancel, while the screen keeps its own
    // screenHeight so a taller list scrolls.
    if (C_networkConfigScroll != nullptr)
        C_networkConfigScroll->setSize (w, juce::jmax (0, h - 80));
    if (C_networkConfigScreen != nullptr)
        C_networkConfigScreen->setBounds (0, 0, w, C_networkConfigScreen->screenHeight);
    if (C_confirmScreen != nullptr)
        C_confirmScreen->setBounds (0, 0, w, h);
    okButton.setBounds (w / 2 - 110, h - 40, 70, 30);
    cancelButton.setBounds (w / 2 + 40, h - 40, 70, 30);
}

void XControlNetworkConfigDialog::buttonClicked (juce::Button* button)
{
    // Ok reports 1 and Cancel 0.
    if (button == &okButton)
        XreportDialogButton (*this, 1);
    else if (button == &cancelButton)
        XreportDialogButton (*this, 0);
}

void XControlNetworkConfigDialog::XdialogScreenActionHandler (VelmarDialogScreenAction action)
{
    switch (action)
    {
        case XACTION_DESIGN_CHOSEN:
            xaskForConfirmation();
            break;

        case XACTION_CANCEL:
            xshowList();
            break;

        case XACTION_APPLY:
        {
            // The password is read and cleared from the editor before applying, so it does not
            // stay in the field.
            juce::String typed;
            if (C_confirmScreen != nullptr)
            {
                typed = C_confirmScreen->passwordEditor.getText();
                C_confirmScreen->passwordEditor.clear();
            }
            // Whatever xapplyDesign returns, the list comes back and the dialog reports Ok.
            xapplyDesign (typed);
            xshowList();
            buttonClicked (&okButton);
            break;
        }

        default:
            break;
    }
}

void XControlNetworkConfigDialog::xaskForConfirmation()
{
    auto* screen = C_networkConfigScreen;
    if (screen == nullptr || C_confirmScreen == nullptr)
        return;
    const int device = screen->selectedDevice;
    const int design = screen->selectedDesign;
    // The design index is not checked here; the getters give an empty name and no password for one
    // out of range.
    if (device < 0 || device >= screen->XgetNumDevices())
        return;
    const juce::String message = XLiteral::get (386) + screen->XgetDesignName (device, design) + XLiteral::get (387)
                               + screen->XgetDeviceName (device) + XLiteral::get (388);
    C_confirmScreen->XprepareConfirmation (message, screen->XdesignNeedsPassword (device, design));
    if (C_networkConfigScroll != nullptr)
        C_networkConfigScroll->setVisible (false);
    C_confirmScreen->setVisible (true);
    // Ok and Cancel are hidden so that only the confirmation screen's own buttons act.
    okButton.setVisible (false);
    cancelButton.setVisible (false);
}

void XControlNetworkConfigDialog::xshowList()
{
    if (C_networkConfigScroll != nullptr)
        C_networkConfigScroll->setVisible (true);
    if (C_confirmScreen != nullptr)
        C_confirmScreen->setVisible (false);
    okButton.setVisible (true);
    cancelButton.setVisible (true);
}

bool XControlNetworkConfigDialog::xapplyDesign (const juce::String& typedPassword)
{
    auto* screen = C_networkConfigScreen;
    if (screen == nullptr)
        return false;
    const int device = screen->selectedDevice;
    const int design = screen->selectedDesign;
    if (device < 0 || design < 0 || device >= screen->XgetNumDevices())
        return false;

    std::unique_ptr<juce::XmlElement> root;
    juce::Array<juce::XmlElement*> designs;
    // The file is read again instead of trusting the list, and the design at the chosen index must
    // still carry the listed name, so a file changed since the list was built is refused.
    if (! XControlNetworkConfigScreen::XreadDesignElements (screen->XgetDeviceFile (device), root, designs))
        return false;
    auto* element = designs[design];
    if (element == nullptr || element->getStringAttribute ("NAME") != screen->XgetDesignName (device, design))
        return false;

    const juce::String loadPassword = element->getStringAttribute ("LOAD_PASSWORD");
    // A design without a load password is applied as it is; a wrong password shows a warning and
    // writes nothing.
    if (loadPassword.isNotEmpty() && loadPassword != typedPassword)
    {
        XUserPrompt::XgetInstance().XshowOkCancelNotice (XUserPrompt::XICON_WARNING, XLabelText::get (341),
                                                         XLiteral::get (47), XLabelText::get (79), XLabelText::get (80));
        return false;
    }

    std::unique_ptr<XBaseObject> object (XBaseObject::XcreateObject (701003, nullptr, nullptr));
    // The object made by XcreateObject must be an XOrvaneControlDevice; it is deleted when this
    // method returns.
    auto* panel = dynamic_cast<XOrvaneControlDevice*> (object.get());
    if (panel == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XControlNetworkConfigScreen::XapplyGlintaConfig: no control device could be made");
        return false;
    }
    panel->mapOnLoad = false;
    // Loading happens before anything is written, so a design that fails to load leaves the
    // current panel configuration untouched.
    if (! panel->XloadXML (element))
    {
        XLogger::Xlog (XLOG_ERROR, "XControlNetworkConfigScreen::XapplyGlintaConfig: design not readable, panel configuration kept");
        return false;
    }

    const auto folder = dataFolder();
    if (folder.getFullPathName().isEmpty())
        return false;
    // target is ControlPanelConfig.xml in the data folder and temporary is
    // temp_ControlPanelConfig.xml beside it; both go to XreplaceFileThroughTemporary.
    const auto target = folder.getChildFile (C_configFileName);
    const auto temporary = folder.getChildFile (C_temporaryPrefix + C_configFileName);

    // Not while a peer's file request reads or writes the panel configuration.
    const juce::ScopedLock fileLock (XControlFileRequests::XgetLock());
    // The design may carry passwords: the file is readable by its owner only.
    const auto result = XUtility::XreplaceFileThroughTemporary (target, temporary, [panel] (juce::FileOutputStream& out)
    {
        // The writer returns false at the first part that fails, header, design or footer, and
        // logs which one.
        if (! XXMLUtility::XwriteXMLHeader (&out, VELMAR_XML_CONTROL_PANEL))
        {
            XLogger::Xlog (XLOG_ERROR, "XControlNetworkConfigScreen::XapplyGlintaConfig: Error writing header");
            return false;
        }
        if (! panel->XupdateXML (&out, true, false, false))
        {
            XLogger::Xlog (XLOG_ERROR, "XControlNetworkConfigScreen::XapplyGlintaConfig: Error writing design");
            return false;
        }
        if (! XXMLUtility::XwriteXMLFooter (&out))
        {
            XLogger::Xlog (XLOG_ERROR, "XControlNetworkConfigScreen::XapplyGlintaConfig: Error writing footer");
            return false;
        }
        return true;
    }, true);

    // Only XREPLACE_DONE counts as success; any other result logs and returns false.
    if (result != XUtility::XREPLACE_DONE)
    {
        XLogger::Xlog (XLOG_ERROR, "XControlNetworkConfigScreen::XapplyGlintaConfig: panel configuration not replaced, the old one is kept");
        return false;
    }
    // configWritten is set only after the file has been replaced, and XloadDialogData clears it
    // for each new round.
    screen->configWritten = true;
    return true;
}
