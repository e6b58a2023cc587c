#pragma once
#include "foundation/XJuceHeaders.h"
#include "foundation/XListenerList.h"
#include "gui/widgets/XBaseDialog.h"
#include "gui/widgets/XTextEditor.h"
#include "gui/widgets/XWindows.h"
#include "live/XOrvaneDSPDeviceProxy.h"

// The list of newer-family DSP devices that hold panel designs: it asks each for its design file,
// polls for the downloads once a second (two minutes at most) and shows one button per design.
class XControlNetworkConfigScreen : public XWorkAreaWindow, public juce::Button::Listener, public juce::Timer
{
public:
    XControlNetworkConfigScreen();
    ~XControlNetworkConfigScreen() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void buttonClicked (juce::Button* button) override;
    void timerCallback() override;

    // Throws away the lists and asks every device holding a design file for it again.
    void XloadDialogData();
    void xcleanup();

    void XaddDialogScreenListener (XDialogScreenListener* listener) { XListenerList::Xadd (screenListeners, listener); }
    void XremoveDialogScreenListener (XDialogScreenListener* listener) { XListenerList::Xremove (screenListeners, listener); }

    // The local file of a device: the data folder and the device ID in decimal; no name from
    // the device ever enters it.
    static juce::File XgetLocalDesignFile (juce::int64 deviceID);
    // The design elements of a file; false when it is missing, not a regular file, over the size
    // cap or not well-formed. The elements belong to root.
    static bool XreadDesignElements (const juce::File& file, std::unique_ptr<juce::XmlElement>& root,
                                     juce::Array<juce::XmlElement*>& designs);

    int XgetNumDevices() const { return devices.size(); }
    // Per device, in list order; out of range gives empty values.
    juce::String XgetDeviceName (int device) const;
    bool XisDeviceDone (int device) const;
    juce::StringArray XgetDesignNames (int device) const;
    juce::String XgetDesignName (int device, int design) const;
    bool XdesignNeedsPassword (int device, int design) const;
    juce::File XgetDeviceFile (int device) const;
    juce::TextButton* XgetDesignButton (int device, int design) const;
    int XgetTicks() const { return ticks; }
    // The heading: the list's explanation, or the notice that no device holds a design.
    juce::String XgetHeadingText() const;

    int selectedDevice = -1, selectedDesign = -1;
    // Set when a design was written as the panel configuration.
    bool configWritten = false;
    int screenHeight = 0;
    juce::TextButton refreshButton;

    static constexpr int C_pollPeriodMs = 1000;
    // The longest wait for the downloads, measured on the clock from the request.
    static constexpr juce::int64 C_longestWaitMs = 120000;
    static const juce::String C_designElementName, C_localFileSuffix;

private:
    struct XDeviceEntry
    {
        juce::File localFile;
        juce::String name;
        bool done = false;
        juce::StringArray designNames;
        // Whether each design has a load password (the password itself is read again on apply).
        juce::Array<bool> passwordNeeded;
        juce::OwnedArray<juce::TextButton> buttons;
    };

    void xreadDownloadedFile (XDeviceEntry& entry);
    void xupdateHeight();
    void xnotify (VelmarDialogScreenAction action);

    juce::OwnedArray<XDeviceEntry> devices;
    juce::Array<XOrvaneDSPDeviceProxy::Ptr> askedProxies;
    int ticks = 0;
    juce::int64 waitStart = 0;
    juce::ListenerList<XDialogScreenListener> screenListeners;
};

// Asks for confirmation of a design, and for its load password when it has one. Apply and the
// Return key send action 0, Cancel and the Escape key action 3.
class XControlConfirmScreen : public juce::Button::Listener, public juce::Component, public juce::TextEditor::Listener
{
public:
    XControlConfirmScreen();
    ~XControlConfirmScreen() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void buttonClicked (juce::Button* button) override;
    void textEditorReturnKeyPressed (juce::TextEditor&) override;
    void textEditorEscapeKeyPressed (juce::TextEditor&) override;

    // Message, editor emptied, password parts shown only when one is needed; laid out again.
    void XprepareConfirmation (const juce::String& message, bool needsPassword);

    void XaddDialogScreenListener (XDialogScreenListener* listener) { XListenerList::Xadd (screenListeners, listener); }
    void XremoveDialogScreenListener (XDialogScreenListener* listener) { XListenerList::Xremove (screenListeners, listener); }

    juce::Label messageLabel, passwordLabel;
    XTextEditor passwordEditor;
    juce::TextButton applyButton, cancelButton;
    bool passwordNeeded = false;

private:
    void xnotify (VelmarDialogScreenAction action);
    juce::ListenerList<XDialogScreenListener> screenListeners;
};

// Takes one of the panel designs that DSP devices on the network hold as the runtime's panel
// configuration. Ok and Cancel report 1 and 0; whoever opened it reloads the panel when the
// screen's configWritten flag is set.
class XControlNetworkConfigDialog : public XBaseDialog, public juce::Component, public juce::Button::Listener
{
public:
    static XControlNetworkConfigDialog* XgetInstance();
    static void XdeleteInstance();
    ~XControlNetworkConfigDialog() override;

    void XdialogScreenActionHandler (VelmarDialogScreenAction action) override;
    void resized() override;
    void buttonClicked (juce::Button* button) override;

    enum XScreenAction
    {
        XACTION_APPLY = 0,
        XACTION_CANCEL = 3,
        XACTION_DESIGN_CHOSEN = 4
    };

    juce::TextButton okButton, cancelButton;

    static XControlNetworkConfigDialog* C_Singleton;
    static XScrollWindow* C_networkConfigScroll;
    static XControlNetworkConfigScreen* C_networkConfigScreen;
    static XControlConfirmScreen* C_confirmScreen;

    static const juce::String C_configFileName, C_temporaryPrefix;

private:
    XControlNetworkConfigDialog();
    void xaskForConfirmation();
    void xshowList();
    // Writes the chosen design as the panel configuration; true when it replaced the file.
    bool xapplyDesign (const juce::String& typedPassword);
};
