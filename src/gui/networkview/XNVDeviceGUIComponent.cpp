/*
 * Draws the network-view box of a physical device and keeps its overlay children in step with the
 * device proxy's state. State arrives two ways: XobtainDataFromModel polls the status and local
 * status flags, and listener handlers react to online, status, ready and progress events. Both
 * paths go through the same update methods, which compare the new flags with the last copy.
 * Overlay labels, icons and the progress bar are unique_ptr members created the first time they
 * are needed, shown by being added as children and hidden by being removed. resized places only
 * the children that are shown. Popup items, double clicks and the prompt and command helpers let
 * subclasses build device-specific actions on top.
 */
#include "gui/networkview/XNVDeviceGUIComponent.h"
#include "foundation/XListenerList.h"
#include "gui/look/XGUIConstant.h"
#include "gui/look/XLookAndFeel.h"
#include "live/XPhysicalDevice.h"
#include "live/XDantePhysicalDevice.h"
#include "ids/XDeviceID.h"
#include "foundation/XSystemSetting.h"
#include "foundation/XUtility.h"
#include "localisation/XTextTables.h"
#include "gui/networkview/XNetworkViewTextRows.h"
#include "foundation/XUserPrompt.h"
#include "BinaryData.h"

XNVDeviceGUIComponent::XNVDeviceGUIComponent (XComponent* modelObject)
    : XGUINamedComponent (modelObject),
      boxColour (XGUIConstant::C_networkViewDeviceColour)
{
    // Set before anything can return, so a box without a device still gets the same name band.
    nameBandPosition = 1;
    auto* device = XgetPhysicalDevice();
    if (device == nullptr)
        return;
    // Registered only when the model is a physical device. The destructor removes it under the
    // same condition.
    device->XaddOnlineStatusChangedListener (this);
    int size = 0;
    // The device picture is looked up by name among the embedded resources. When there is no such
    // resource, deviceImage stays invalid and paint skips the picture row.
    if (const char* data = BinaryData::getNamedResource (device->XgetDeviceImageName().toRawUTF8(), size))
    {
        deviceImage = juce::ImageCache::getFromMemory (data, size);
        deviceImageWidth = deviceImage.getWidth();
        deviceImageHeight = deviceImage.getHeight();
    }
}

XNVDeviceGUIComponent::~XNVDeviceGUIComponent()
{
    // Members are destroyed after this body runs, so the listener is removed while the device link
    // is still valid.
    if (auto* device = XgetPhysicalDevice())
        device->XremoveOnlineStatusChangedListener (this);
    deviceImage = {};
    // The overlays are unique_ptr members that are deleted before the base component's destructor
    // runs. Detaching them here keeps that destructor from reaching them.
    removeAllChildren();
}

XPhysicalDevice* XNVDeviceGUIComponent::XgetPhysicalDevice() const
{
    return dynamic_cast<XPhysicalDevice*> (model);
}

void XNVDeviceGUIComponent::XobjectInitialize()
{
    // The box keeps its own geometry through the base initialisation.
    const int ownX = x, ownY = y, ownWidth = width, ownHeight = height;
    XGUINamedComponent::XobjectInitialize();
    // With both flags off, the model no longer moves or resizes the box. The saved geometry is put
    // back, raised to the minimum size where needed.
    positionFromModel = false;
    sizeFromModel = false;
    x = ownX;
    y = ownY;
    width = juce::jmax (ownWidth, minimumWidth);
    height = juce::jmax (ownHeight, minimumHeight);
    // All ones means no flags have been seen yet. The next poll then almost certainly differs, so
    // the overlays are built. For example, a first read of 0 hides everything and runs resized.
    statusFlagCopy = 0xffffffffu;
    localStatusFlagCopy = 0xffffffffu;
}

// ---- listeners ----

void XNVDeviceGUIComponent::XaddDeviceGUIComponentListener (XNVDeviceGUIComponentListener* listener)
{
    // Adds a listener that is told when the box asks for its device to be removed.
    XListenerList::Xadd (boxListeners, listener);
}

void XNVDeviceGUIComponent::XremoveDeviceGUIComponentListener (XNVDeviceGUIComponentListener* listener)
{
    XListenerList::Xremove (boxListeners, listener);
}

// ---- model ----

unsigned int XNVDeviceGUIComponent::xreadStatusFlags() const
{
    auto* device = XgetPhysicalDevice();
    auto* proxy = device != nullptr ? device->XgetDeviceProxy() : nullptr;
    // Reads 0 when there is no device or proxy, which hides every flag overlay.
    return proxy != nullptr ? proxy->XgetDeviceStatusFlags() : 0u;
}

unsigned int XNVDeviceGUIComponent::xreadLocalStatusFlags() const
{
    auto* device = XgetPhysicalDevice();
    auto* proxy = device != nullptr ? device->XgetDeviceProxy() : nullptr;
    return proxy != nullptr ? proxy->XgetDeviceLocalStatusFlags() : 0u;
}

void XNVDeviceGUIComponent::XobtainDataFromModel()
{
    // Polls both flag words and updates only on a change, so a steady device costs no relayout.
    if (XgetPhysicalDevice() != nullptr)
    {
        const auto current = xreadStatusFlags();
        if (current != statusFlagCopy)
            xupdateDeviceStatusFlag (current);
        const auto localFlags = xreadLocalStatusFlags();
        if (localFlags != localStatusFlagCopy)
            xupdateDeviceLocalStatusFlag (localFlags);
    }
    XGUINamedComponent::XobtainDataFromModel();
}

// ---- status events ----

void XNVDeviceGUIComponent::XdeviceOnlineStatusChangedHandler (XComponent*, bool)
{
    // Asserts in debug builds that JUCE calls this on the message thread, because it touches
    // components.
    JUCE_ASSERT_MESSAGE_THREAD
    repaint();
}

void XNVDeviceGUIComponent::XdeviceNetworkTestResultChangedHandler (XComponent*)
{
    JUCE_ASSERT_MESSAGE_THREAD
    repaint();
}

void XNVDeviceGUIComponent::XdeviceStatusFlagChangedHandler (XComponent*)
{
    // Status flag events update the overlays only on a change. That update calls resized, but it
    // does not repaint.
    JUCE_ASSERT_MESSAGE_THREAD
    if (XgetPhysicalDevice() == nullptr)
        return;
    const auto current = xreadStatusFlags();
    if (current != statusFlagCopy)
        xupdateDeviceStatusFlag (current);
}

void XNVDeviceGUIComponent::XdeviceLocalStatusFlagChangedHandler (XComponent*)
{
    JUCE_ASSERT_MESSAGE_THREAD
    if (XgetPhysicalDevice() == nullptr)
        return;
    // Every progress step comes as a local status event: the bar follows it.
    xrefreshProgress();
    const auto current = xreadLocalStatusFlags();
    // The box is repainted only when the local flags actually change; progress steps alone just
    // refresh the bar.
    if (current != localStatusFlagCopy)
    {
        xupdateDeviceLocalStatusFlag (current);
        repaint();
    }
}

bool XNVDeviceGUIComponent::xdeviceInHostSubnet() const
{
    auto* device = XgetPhysicalDevice();
    auto* proxy = device != nullptr ? device->XgetDeviceProxy() : nullptr;
    // With no proxy, or no known IP address or mask, the device counts as being in the host's
    // subnet. A read failure is then reported as a TCP error rather than an IP issue.
    if (proxy == nullptr)
        return true;
    const auto ip = proxy->XgetDeviceIPAddress();
    const auto mask = proxy->XgetDeviceSubnetMaskAddress();
    if (! ip.has_value() || ! mask.has_value())
        return true;
    // Makes sure the system settings are loaded before their host address list is read.
    XSystemSetting::XguardInitialized();
    for (const auto& text : XSystemSetting::C_Singleton.hostIPAddressList)
    {
        juce::uint8 host[4] = {};
        if (! XUtility::XconvertStringToIPAddress (text, host))
            continue;
        bool same = true;
        for (int i = 0; i < 4; ++i)
            same = same && ((host[i] ^ (*ip)[(size_t) i]) & (*mask)[(size_t) i]) == 0;
        if (same)
            return true;
    }
    return false;
}

void XNVDeviceGUIComponent::XdeviceReadyStatusChangedHandler (XComponent*, VelmarDeviceReadyStatus status)
{
    JUCE_ASSERT_MESSAGE_THREAD
    if (readyStatusLabel == nullptr)
    {
        // The label is made on the first event and kept afterwards. Its first text and colours are
        // those of the no-data state.
        readyStatusLabel = std::make_unique<juce::Label>();
        readyStatusLabel->setFont (juce::Font (XLookAndFeel::C_fontSizeLarge));
        readyStatusLabel->setText (XLabelText::get (xnvtext::label::noData), juce::dontSendNotification);
        readyStatusLabel->setColour (juce::Label::backgroundColourId, juce::Colours::yellow);
        readyStatusLabel->setColour (juce::Label::textColourId, juce::Colours::black);
    }
    auto& label = *readyStatusLabel;
    switch (status)
    {
        case VELMAR_DEVICE_NO_DESIGN:
            label.setText (XLabelText::get (xnvtext::label::noData), juce::dontSendNotification);
            label.setTooltip (XTooltips::get (xnvtext::tooltip::noConfigurationData));
            label.setColour (juce::Label::backgroundColourId, juce::Colours::yellow);
            label.setColour (juce::Label::textColourId, juce::Colours::black);
            xshowChild (&label, true);
            break;
        case VELMAR_DEVICE_READ_FAILED:
        {
            // A failed read says whether the device is outside every host subnet, in which case it
            // shows an IP issue rather than a TCP error.
            const bool inSubnet = xdeviceInHostSubnet();
            label.setText (XLabelText::get (inSubnet ? xnvtext::label::tcpError : xnvtext::label::ipIssue), juce::dontSendNotification);
            label.setTooltip (XTooltips::get (inSubnet ? xnvtext::tooltip::tcpConnectionError : xnvtext::tooltip::differentSubnet));
            label.setColour (juce::Label::backgroundColourId, juce::Colours::red);
            label.setColour (juce::Label::textColourId, juce::Colours::white);
            xshowChild (&label, true);
            break;
        }
        case VELMAR_DEVICE_NOT_READY:
        case VELMAR_DEVICE_READY:
            xshowChild (&label, false);
            break;
        default:
            // Any other status shows the label, with whatever text and colours it already has,
            // only when its integer value is above 3.
            xshowChild (&label, (int) status > 3);
            break;
    }
    // Lays out again so the label is placed or freed at once.
    resized();
}

// ---- flags ----

void XNVDeviceGUIComponent::xshowChild (juce::Component* child, bool show)
{
    if (child == nullptr)
        return;
    if (show)
    {
        // A child that is still attached but was hidden elsewhere is made visible again. Otherwise
        // it is added and made visible.
        child->setVisible (true);
        if (child->getParentComponent() != this)
            addAndMakeVisible (child);
    }
    else if (child->getParentComponent() == this)
    {
        // Hiding removes the child from the box rather than just making it invisible. The owning
        // unique_ptr keeps it for the next time it is shown.
        removeChildComponent (child);
    }
}

bool XNVDeviceGUIComponent::xisShownChild (const juce::Component* child) const
{
    // A child counts as shown only when it is both attached to this box and visible, so resized
    // skips overlays that were never made or have been removed.
    return child != nullptr && child->getParentComponent() == this && child->isVisible();
}

std::unique_ptr<juce::ImageComponent> XNVDeviceGUIComponent::xmakeIcon (const juce::Image& image, const juce::String& tooltip)
{
    auto icon = std::make_unique<juce::ImageComponent>();
    icon->setImage (image);
    // An empty tooltip leaves the icon without one.
    if (tooltip.isNotEmpty())
        icon->setTooltip (tooltip);
    return icon;
}

std::unique_ptr<juce::Label> XNVDeviceGUIComponent::xmakeFullBoxLabel (const juce::String& text)
{
    auto label = std::make_unique<juce::Label> (juce::String(), text);
    label->setFont (juce::Font (25.0f, juce::Font::plain));
    label->setJustificationType (juce::Justification::centred);
    label->setColour (juce::Label::textColourId, juce::Colours::lime);
    label->setColour (juce::Label::backgroundColourId, juce::Colours::black.withAlpha ((juce::uint8) 0x7f));
    // The overlay covers the whole box but lets clicks through, so the popup and double click
    // still work while it is shown.
    label->setInterceptsMouseClicks (false, false);
    return label;
}

void XNVDeviceGUIComponent::xupdateDeviceStatusFlag (unsigned int newFlags)
{
    // Also guards direct calls, so repeated identical flags do nothing.
    if (newFlags == statusFlagCopy)
        return;
    statusFlagCopy = newFlags;

    // For each flag bit: its overlay is made the first time the bit is set, and then shown or
    // hidden to match the bit. Once made, an overlay is kept even after its bit clears.
    if ((newFlags & C_flagBusy) != 0 && busyIcon == nullptr)
        busyIcon = xmakeIcon (XGUIConstant::C_deviceBusyImageData, XTooltips::get (xnvtext::tooltip::deviceBusy));
    xshowChild (busyIcon.get(), (newFlags & C_flagBusy) != 0);

    if ((newFlags & C_flagMute) != 0 && muteIcon == nullptr)
        muteIcon = xmakeIcon (XGUIConstant::C_deviceMuteImageData, XTooltips::get (xnvtext::tooltip::deviceMuted));
    xshowChild (muteIcon.get(), (newFlags & C_flagMute) != 0);

    if ((newFlags & C_flagFlashing) != 0 && flashingLabel == nullptr)
        flashingLabel = xmakeFullBoxLabel ("Flashing");
    xshowChild (flashingLabel.get(), (newFlags & C_flagFlashing) != 0);

    if ((newFlags & C_flagFirmwareRecovery) != 0 && firmwareRecoveryLabel == nullptr)
        firmwareRecoveryLabel = xmakeFullBoxLabel ("FW Recovery");
    xshowChild (firmwareRecoveryLabel.get(), (newFlags & C_flagFirmwareRecovery) != 0);

    if ((newFlags & C_flagSamplingRate) != 0 && samplingRateLabel == nullptr)
    {
        samplingRateLabel = std::make_unique<juce::Label> (juce::String(), XLabelText::get (xnvtext::label::samplingRateError));
        samplingRateLabel->setTooltip (XTooltips::get (xnvtext::tooltip::samplingRateMismatch));
        samplingRateLabel->setColour (juce::Label::backgroundColourId, juce::Colours::red);
        samplingRateLabel->setColour (juce::Label::textColourId, juce::Colours::white);
    }
    xshowChild (samplingRateLabel.get(), (newFlags & C_flagSamplingRate) != 0);

    // Places the overlays that are now shown.
    resized();
}

void XNVDeviceGUIComponent::xrefreshProgress()
{
    auto* device = XgetPhysicalDevice();
    auto* proxy = device != nullptr ? device->XgetDeviceProxy() : nullptr;
    if (proxy == nullptr)
        return;
    // The bar was built on a reference to progressValue, so writing the member here is what moves
    // the bar.
    progressValue = proxy->XgetDeviceProgress();
    if (progressBar != nullptr)
        progressBar->setTextToDisplay (proxy->XgetDeviceProgressText());
}

void XNVDeviceGUIComponent::xupdateDeviceLocalStatusFlag (unsigned int newFlags)
{
    if (newFlags == localStatusFlagCopy)
        return;
    localStatusFlagCopy = newFlags;

    auto* device = XgetPhysicalDevice();
    auto* proxy = device != nullptr ? device->XgetDeviceProxy() : nullptr;
    if ((newFlags & XDeviceProxy::C_localTransfer) != 0 && proxy != nullptr)
    {
        if (progressBar == nullptr)
        {
            // The progress bar watches progressValue by reference. Its percentage display is off
            // because its text comes from the proxy.
            progressBar = std::make_unique<juce::ProgressBar> (progressValue);
            progressBar->setPercentageDisplay (false);
        }
        xrefreshProgress();
        xshowChild (progressBar.get(), true);
    }
    else
    {
        // Also used when the bar was never made; xshowChild ignores null.
        xshowChild (progressBar.get(), false);
    }
    resized();
}

// ---- popup ----

bool XNVDeviceGUIComponent::XpreparePopup (juce::PopupMenu* menu)
{
    if (menu == nullptr)
        return false;
    // Online devices offer no removal. Returning false adds nothing to the menu.
    if (XisDeviceOnline())
        return false;
    menu->addSeparator();
    menu->addItem (C_removeDeviceItem, XLabelText::get (xnvtext::label::removeDeviceFromDesigner), true);
    return true;
}

void XNVDeviceGUIComponent::XperformPopupAction (int itemID)
{
    // Any other item goes to the named-component base.
    if (itemID == C_removeDeviceItem)
    {
        // A listener may delete the box: the walk ends with it.
        boxListeners.callChecked (juce::Component::BailOutChecker (this), [this] (XNVDeviceGUIComponentListener& l) { l.XdeviceRemoveRequestHandler (this); });
        return;
    }
    XGUINamedComponent::XperformPopupAction (itemID);
}

void XNVDeviceGUIComponent::mouseDoubleClick (const juce::MouseEvent& e)
{
    // A double click acts like the setup item. Here that goes through the virtual
    // XperformPopupAction, so a subclass that handles the setup item, such as the Dante box, opens
    // its setup.
    XperformPopupAction (C_setupItem);
    XGUINamedComponent::mouseDoubleClick (e);
}

// ---- painting ----

juce::StringArray XNVDeviceGUIComponent::XgetDetailTexts() const
{
    auto* device = XgetPhysicalDevice();
    if (device == nullptr)
        return {};
    auto* proxy = device->XgetDeviceProxy();
    juce::String ipText, macText, modelText;
    if (proxy != nullptr)
    {
        if (const auto ip = proxy->XgetDeviceIPAddress())
            ipText = XUtility::XconvertIpAddressToString (ip->data());
        if (const auto mac = proxy->XgetDeviceMacAddress())
            macText = XUtility::XconvertMacAddressToString (mac->data());
        modelText = proxy->XgetDeviceModelDescription();
    }
    // The address mode is always added. Without a proxy, the IP text is " (FIXED IP)" alone.
    ipText << ((proxy != nullptr && proxy->XgetDeviceDHCPEnableFlag()) ? " (DHCP)" : " (FIXED IP)");
    // The order must match the caption rows in paint: MAC, IP, model, vendor, version.
    return { macText, ipText, modelText, device->XgetDeviceVendor(), device->XgetDeviceVersionString() };
}

bool XNVDeviceGUIComponent::XisDeviceOnline() const
{
    auto* device = XgetPhysicalDevice();
    auto* proxy = device != nullptr ? device->XgetDeviceProxy() : nullptr;
    // The device counts as online only when there is a proxy and that proxy reports it online.
    return proxy != nullptr && proxy->XgetProxyOnlineStatus();
}

void XNVDeviceGUIComponent::paint (juce::Graphics& g)
{
    auto* device = XgetPhysicalDevice();
    if (device == nullptr)
        return;
    const int W = width, H = height;

    const auto values = XgetDetailTexts();
    const bool online = XisDeviceOnline();
    const bool dante = device->XgetDanteAuxDeviceProxy() != nullptr || dynamic_cast<XDantePhysicalDevice*> (device) != nullptr;

    // A transparent fill lets the base paint the name band without covering the box drawn below.
    fillColour = juce::Colour (0u);
    XGUINamedComponent::paint (g);
    // layoutCursor, left by the base paint, is where the box body starts.
    int Y = layoutCursor;

    g.setColour (boxColour);
    // The body runs from the band down to 2 pixels above the bottom edge, with a 3-pixel inset at
    // each side.
    g.fillRoundedRectangle ((float) 3, (float) Y, (float) (W - 6), (float) (H - 2 - Y), 5.0f);

    if (deviceImage.isValid())
    {
        // The picture is centred across the box, and the Dante icon is pinned to the right edge on
        // the same row. The rows below then start 6 pixels under the picture.
        g.drawImageAt (deviceImage, (W - 6 - deviceImageWidth) / 2, Y + 3);
        if (dante && XGUIConstant::C_danteIconImageData.isValid())
            g.drawImageAt (XGUIConstant::C_danteIconImageData, W - 3 - XGUIConstant::C_danteIconImageData.getWidth(), Y + 3);
        Y += deviceImageHeight + 6;
    }

    if (showDetails)
    {
        g.setFont (XLookAndFeel::C_fontSizeLarge);
        const int labelRows[] = { xnvtext::label::macAddressCaption, xnvtext::label::ipAddressCaption, xnvtext::label::modelCaption,
                                  xnvtext::label::manufacturerCaption, xnvtext::label::versionCaption };
        // Five rows 15 pixels apart: right-aligned captions in a 90-wide column, with the values
        // starting at x 98.
        for (int k = 0; k < 5; ++k)
        {
            g.setColour (juce::Colours::lightgrey);
            g.drawText (XLabelText::get (labelRows[k]), 3, Y + 15 * k, 90, 15, juce::Justification::centredRight, true);
            g.setColour (juce::Colours::white);
            g.drawText (values[k], 98, Y + 15 * k, W - 97, 15, juce::Justification::centredLeft, true);
        }
    }

    // The ON or OFF badge always sits at the top left, at (5, 3), and is 30 by 13.
    g.setColour (online ? juce::Colours::green : juce::Colours::red);
    g.fillRoundedRectangle (5.0f, 3.0f, 30.0f, 13.0f, 5.0f);
    g.setColour (juce::Colours::white);
    g.drawText (XLabelText::get (online ? xnvtext::label::on : xnvtext::label::off), 6, 3, 26, 13, juce::Justification::centred, false);
}

void XNVDeviceGUIComponent::resized()
{
    const int W = getWidth(), H = getHeight();
    // Flashing and firmware-recovery labels cover the whole box, and the busy icon is centred on
    // it.
    if (xisShownChild (flashingLabel.get()))
        flashingLabel->setBounds (0, 0, W, H);
    if (xisShownChild (firmwareRecoveryLabel.get()))
        firmwareRecoveryLabel->setBounds (0, 0, W, H);
    if (xisShownChild (samplingRateLabel.get()))
        samplingRateLabel->setBounds (W - 100, 19, 96, 13);
    if (xisShownChild (busyIcon.get()))
        busyIcon->setBounds ((W - XGUIConstant::C_deviceBusyImageWidth) / 2, (H - XGUIConstant::C_deviceBusyImageHeight) / 2,
                             XGUIConstant::C_deviceBusyImageWidth, XGUIConstant::C_deviceBusyImageHeight);

    // The bottom row of icons sits 7 pixels above the bottom edge, using the mute icon's height
    // for every icon.
    const int rowY = H - XGUIConstant::C_deviceMuteImageHeight - 7;
    int rowX = 8;
    if (xisShownChild (muteIcon.get()))
    {
        muteIcon->setBounds (rowX, rowY, XGUIConstant::C_deviceMuteImageWidth, XGUIConstant::C_deviceMuteImageHeight);
        // Equal to rowX plus the mute width, because rowX starts at 8.
        rowX = XGUIConstant::C_deviceMuteImageWidth + 8;
    }
    const struct { juce::ImageComponent* icon; int w, h; } rowIcons[] = {
        { clockOKIcon.get(), XGUIConstant::C_deviceClockOKImageWidth, XGUIConstant::C_deviceClockOKImageHeight },
        { clockErrorIcon.get(), XGUIConstant::C_deviceClockErrorImageWidth, XGUIConstant::C_deviceClockErrorImageHeight },
        { warningIcon.get(), XGUIConstant::C_warningIconImageWidth, XGUIConstant::C_warningIconImageHeight },
        { errorIcon.get(), XGUIConstant::C_errorIconImageWidth, XGUIConstant::C_errorIconImageHeight },
    };
    // The shown icons are packed left to right with no gaps, in the order clock OK, clock error,
    // warning, error.
    for (const auto& r : rowIcons)
    {
        if (! xisShownChild (r.icon))
            continue;
        r.icon->setBounds (rowX, rowY, r.w, r.h);
        rowX += r.w;
    }

    // The ready label is placed at the left of the row under the badge, level with the
    // sampling-rate label on the right.
    if (xisShownChild (readyStatusLabel.get()))
        readyStatusLabel->setBounds (6, 19, 61, 13);
    // The bar is placed whenever it exists, even while it is hidden, so it is already in place
    // when shown. It fills the top strip to the right of the badge.
    if (progressBar != nullptr)
        progressBar->setBounds (37, 2, W - 40, 15);
}

// ---- helpers of the kinds ----

void XNVDeviceGUIComponent::xaskThen (const juce::String& message, std::function<void()> onOk)
{
    // The safe pointer goes null if the box is deleted, so an answer that arrives after that never
    // runs onOk.
    const juce::Component::SafePointer<juce::Component> alive (this);
    XUserPrompt::XgetInstance().XaskOkCancel (XUserPrompt::XICON_QUESTION, XLabelText::get (xnvtext::label::pleaseSelect), message,
                                              XLabelText::get (xnvtext::label::ok), XLabelText::get (xnvtext::label::cancel),
                                              [alive, onOk = std::move (onOk)] (bool ok)
    {
        // onOk runs only for OK, with the box still alive and a callable given.
        if (ok && alive != nullptr && onOk)
            onOk();
    });
}

void XNVDeviceGUIComponent::xwarn (const juce::String& message)
{
    // Nothing waits on the answer, so OK and Cancel both just close the notice.
    XUserPrompt::XgetInstance().XshowOkCancelNotice (XUserPrompt::XICON_WARNING, XLabelText::get (xnvtext::label::warningDetected), message,
                                                     XLabelText::get (xnvtext::label::ok), XLabelText::get (xnvtext::label::cancel));
}

void XNVDeviceGUIComponent::xsendCommand (int command)
{
    auto* device = XgetPhysicalDevice();
    // The int is cast to the proxy's command type. Without a device or proxy, nothing is sent.
    if (auto* proxy = device != nullptr ? device->XgetDeviceProxy() : nullptr)
        proxy->XprocessRemoteCommand (XPROXY_MODE_POOLED, (XProxyCommandType) command);
}

void XNVDeviceGUIComponent::xsendCommand (int command, bool value)
{
    auto* device = XgetPhysicalDevice();
    if (auto* proxy = device != nullptr ? device->XgetDeviceProxy() : nullptr)
        proxy->XprocessRemoteCommand (XPROXY_MODE_POOLED, (XProxyCommandType) command, juce::var (value));
}

juce::String XNVDeviceGUIComponent::xgetDeviceName() const
{
    auto* device = XgetPhysicalDevice();
    auto* proxy = device != nullptr ? device->XgetDeviceProxy() : nullptr;
    // Empty when there is no device or proxy.
    return proxy != nullptr ? proxy->XgetDeviceName() : juce::String();
}

void XNVDeviceGUIComponent::xpaintUpgradeNotice (juce::Graphics& g)
{
    // A white wash at about 70 percent opacity (0xb3 of 255) over the clipped area dims whatever
    // lies under the notice.
    g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0xb3));
    g.fillRect (g.getClipBounds());
    g.setColour (juce::Colours::red);
    g.setFont (XLookAndFeel::C_fontSizeTitle);
    // The text may wrap over as many as 10 lines to fit the box.
    g.drawFittedText (XLabelText::get (xnvtext::label::firmwareUpgradeInProgress), 0, 0, width, height, juce::Justification::centred, 10);
}
