/*
 * Draws a control button and turns presses into values sent to its control model. The type copied
 * from the model picks the behaviour. Push types send a configured value on release, and toggle
 * types flip between the effective minimum and maximum on release. Momentary types send the on
 * value at press; the timer then keeps it for at least holdTime and, when repeatTime is set,
 * pulses on and off until release. XobjectInitialize and XobtainDataFromModel copy the model
 * settings and reload the images, while paint picks colours, covers and images by type and by
 * XisOn. holdUntil, nextOn and nextOff are absolute XControlClock milliseconds, with 0 meaning
 * unset.
 */
#include "gui/controls/XGUIControlButtonComponent.h"
#include "gui/controls/XControlClock.h"
#include "gui/look/XGUIConstant.h"
#include "controls/XControlButtonComponent.h"
#include "foundation/XImageDecoder.h"
#include "foundation/XLogger.h"
#include "foundation/XResources.h"
#include "foundation/XSystemSetting.h"
#include "foundation/XUtility.h"

namespace
{
    // Push, toggle and momentary split types 1 to 13 by behaviour. Round and image are looks that
    // overlap them: 3 is a round push, 8 an image toggle and 12 an image momentary.
    bool xbuttonIsPush (juce::int32 type) { return type == 1 || type == 2 || type == 3 || type == 7 || type == 9; }
    bool xbuttonIsToggle (juce::int32 type) { return type == 4 || type == 5 || type == 6 || type == 8 || type == 10; }
    bool xbuttonIsMomentary (juce::int32 type) { return type >= 11 && type <= 13; }
    bool xbuttonIsRound (juce::int32 type) { return type == 3 || type == 6 || type == 11; }
    bool xbuttonIsImage (juce::int32 type) { return type == 7 || type == 8 || type == 12; }

    void xlogButtonType (const char* operation, juce::int32 type)
    {
        XLogger::Xlog (XLOG_ERROR, juce::String ("XGUIControlButtonComponent->") + operation + ": Unknown button type :" + juce::String (type));
    }

    juce::Image xdecodeButtonImage (const juce::MemoryBlock& data)
    {
        return XImageDecoder::XdecodeImage (data.getData(), data.getSize());
    }

    // Returns an empty Image when the resource is absent; paint checks isValid and then draws
    // nothing.
    juce::Image xblankButtonImage()
    {
        int size = 0;
        if (const char* blank = BinaryData::getNamedResource ("BlankImage_png", size))
            return XImageDecoder::XdecodeImage (blank, (size_t) size);
        return {};
    }
}

XGUIControlButtonComponent::XGUIControlButtonComponent (XComponent* modelObject)
    : XGUIControlComponent (modelObject)
{
}

XGUIControlButtonComponent::~XGUIControlButtonComponent()
{
    onImage = juce::Image();
    stopTimer();
}

XControlButtonComponent* XGUIControlButtonComponent::XgetButtonModel() const
{
    return dynamic_cast<XControlButtonComponent*> (model);
}

void XGUIControlButtonComponent::xcopyButtonSettings()
{
    // Set first, so a missing button model still leaves a usable off colour.
    offColour = bodyColour;
    auto* button = XgetButtonModel();
    if (button == nullptr)
        return;
    buttonType = button->buttonType;
    // An unknown colour name falls back to bodyColour.
    offColour = juce::Colours::findColourForName (button->offColor, bodyColour);
    const bool momentary = xbuttonIsMomentary (buttonType);
    // Negative times from a panel file count as none.
    holdTime = momentary ? juce::jmax (0, button->minHoldTime) : C_defaultHoldTime;
    // Non-momentary types keep the default hold and have no repeat.
    repeatTime = momentary ? juce::jmax (0, button->repeatTime) : 0;
}

void XGUIControlButtonComponent::xapplyCursor()
{
    // Without the custom stop cursor, a non-controllable button still shows the pointing hand.
    if (nonControllable && XGUIConstant::C_customStopCursorPtr != nullptr)
        setMouseCursor (*XGUIConstant::C_customStopCursorPtr);
    else
        setMouseCursor (juce::MouseCursor::PointingHandCursor);
}

void XGUIControlButtonComponent::XobjectInitialize()
{
    XGUIControlComponent::XobjectInitialize();
    pressed = false;
    gradient = true;
    gradientSideColour = juce::Colours::black;
    fillColour = juce::Colours::red;
    offColour = bodyColour;
    holdTime = C_defaultHoldTime;
    repeatTime = 0;
    // 0 marks every deadline as unset.
    holdUntil = nextOn = nextOff = 0;
    if (XgetButtonModel() != nullptr)
    {
        xcopyButtonSettings();
        xprepareImageCache();
    }
    // Types 9, 10 and 13 are drawn flat; every other type, unknown ones included, gets a gradient.
    gradient = ! (buttonType == 9 || buttonType == 10 || buttonType == 13);
    xapplyCursor();
}

void XGUIControlButtonComponent::XobtainDataFromModel()
{
    const auto previousType = buttonType;
    xcopyButtonSettings();
    xprepareImageCache();
    XGUIControlComponent::XobtainDataFromModel();
    xapplyCursor();
    // Layout and repaint are forced only when the type changed, since the type decides shape and
    // content.
    if (buttonType != previousType)
    {
        resized();
        repaint();
    }
    gradient = ! (buttonType == 9 || buttonType == 10 || buttonType == 13);
}

bool XGUIControlButtonComponent::XloadPropertyAttributes (XPropertyDataList& list, bool editingState, bool supportDrag)
{
    return xloadDetailConfigProperty (list, editingState, supportDrag);
}

bool XGUIControlButtonComponent::XupdatePropertyAttributes (VelmarPropertyID property, juce::var& value)
{
    return xupdateDetailConfigProperty (property, value, xbuttonIsToggle (buttonType) || xbuttonIsMomentary (buttonType), true);
}

// ---- state ----

void XGUIControlButtonComponent::xonOffValues (juce::int32& onValue, juce::int32& offValue) const
{
    auto* control = XgetControlModel();
    auto* button = XgetButtonModel();
    // Without a control both values are 0. With reverse set, on is the minimum: a range of 0 to
    // 127, reversed, gives on 0 and off 127.
    const auto maximum = control != nullptr ? control->XgetEffectiveMax() : 0;
    const auto minimum = control != nullptr ? control->XgetEffectiveMin() : 0;
    const bool reversed = button != nullptr && button->reverse;
    onValue = reversed ? minimum : maximum;
    offValue = reversed ? maximum : minimum;
}

bool XGUIControlButtonComponent::XisOn() const
{
    auto* control = XgetControlModel();
    auto* button = XgetButtonModel();
    if (control == nullptr)
        return false;
    // Only the minimum is tested. Not reversed, any other value counts as on, so min 0 with value
    // 64 is on; reversed, only the minimum is on.
    const bool atMinimum = control->displayRawValue == control->XgetEffectiveMin();
    return (button != nullptr && button->reverse) ? atMinimum : ! atMinimum;
}

void XGUIControlButtonComponent::xstartTimerIn (juce::int64 milliseconds)
{
    // Clamped to 1 ms at least, so a deadline already passed fires on the next tick, and at most
    // INT_MAX, so a far deadline cannot overflow the int.
    startTimer ((int) juce::jlimit ((juce::int64) 1, (juce::int64) std::numeric_limits<int>::max(), milliseconds));
}

void XGUIControlButtonComponent::xsend (juce::int32 value)
{
    if (auto* control = XgetControlModel())
        control->XupdateNetworkDSPValue (value);
}

void XGUIControlButtonComponent::xschedulePulse (juce::int64 now)
{
    // Examples with hold 100: repeat 150 is under 200, so off comes at +100 and on at +200. Repeat
    // 500 puts off at +400 and on at +500.
    if (repeatTime < 2 * holdTime)
    {
        nextOff = now + holdTime;
        nextOn = now + 2 * (juce::int64) holdTime;
    }
    else
    {
        nextOff = now + repeatTime - holdTime;
        nextOn = now + repeatTime;
    }
}

// ---- gestures ----

void XGUIControlButtonComponent::xcontrolMouseDown (const juce::MouseEvent&)
{
    // A non-controllable button neither marks itself pressed nor sends anything.
    if (nonControllable)
        return;
    pressed = true;
    if (xbuttonIsMomentary (buttonType))
    {
        juce::int32 onValue = 0, offValue = 0;
        xonOffValues (onValue, offValue);
        xsend (onValue);
        const auto now = XControlClock::XgetInstance().XnowMilliseconds();
        // Cancels any pending release or pulse from an earlier press before the new deadlines are
        // set.
        stopTimer();
        // The on value is kept at least holdTime, even if the button is released sooner.
        holdUntil = now + holdTime;
        if (repeatTime > 0)
        {
            xschedulePulse (now);
            // The first wake-up is the pulse's first off edge.
            xstartTimerIn (nextOff - now);
        }
    }
    else if (! xbuttonIsPush (buttonType) && ! xbuttonIsToggle (buttonType))
    {
        // An unknown type is logged but is still drawn pressed.
        xlogButtonType ("xcontrolMouseDown", buttonType);
    }
    repaint();
}

void XGUIControlButtonComponent::xcontrolMouseUp (const juce::MouseEvent&)
{
    if (nonControllable)
        return;
    pressed = false;
    auto* control = XgetControlModel();
    if (xbuttonIsPush (buttonType))
    {
        // Push sends the same configured value on every release, whatever the current value is.
        if (auto* button = XgetButtonModel())
            xsend (button->configuredValue);
    }
    else if (xbuttonIsToggle (buttonType))
    {
        // At the minimum it goes to the maximum; any other value goes to the minimum.
        if (control != nullptr)
            xsend (control->displayRawValue == control->XgetEffectiveMin() ? control->XgetEffectiveMax()
                                                                            : control->XgetEffectiveMin());
    }
    else if (xbuttonIsMomentary (buttonType))
    {
        // Release ends pulsing, so the timer and both pulse deadlines are cleared.
        stopTimer();
        nextOn = nextOff = 0;
        juce::int32 onValue = 0, offValue = 0;
        xonOffValues (onValue, offValue);
        // Already off, so there is nothing to send.
        if (control != nullptr && control->displayRawValue != offValue)
        {
            const auto now = XControlClock::XgetInstance().XnowMilliseconds();
            if (holdUntil > now)
            {
                // Released before the hold ran out. With the pulse deadlines cleared,
                // timerCallback's holdUntil branch sends off at holdUntil.
                xstartTimerIn (holdUntil - now);
            }
            else
            {
                xsend (offValue);
                holdUntil = 0;
            }
        }
    }
    else
    {
        xlogButtonType ("xcontrolMouseUp", buttonType);
    }
    repaint();
}

void XGUIControlButtonComponent::timerCallback()
{
    const auto now = XControlClock::XgetInstance().XnowMilliseconds();
    // The timer is one-shot: it is stopped here and restarted only by the branches that need
    // another wake-up.
    stopTimer();
    auto* control = XgetControlModel();
    // Without models nothing can be sent, and the timer stays stopped.
    if (XgetButtonModel() == nullptr || control == nullptr)
        return;
    // The branches go by the displayed value, read once here, not by what was last sent.
    const auto v = control->displayRawValue;
    juce::int32 onValue = 0, offValue = 0;
    xonOffValues (onValue, offValue);

    // Off phase of a pulse: wait until nextOn, then send on, restart the hold and schedule the
    // next edges.
    if (v == offValue && nextOn > 0)
    {
        if (nextOn > now)
        {
            xstartTimerIn (nextOn - now);
        }
        else
        {
            xsend (onValue);
            holdUntil = now + holdTime;
            xschedulePulse (now);
            xstartTimerIn (nextOff - now);
            repaint();
        }
    }

    // On phase: at nextOff send off, then sleep until nextOn, which xschedulePulse set later.
    if (v == onValue && nextOff > 0)
    {
        if (nextOff > now)
        {
            xstartTimerIn (nextOff - now);
        }
        else
        {
            xsend (offValue);
            holdUntil = 0;
            nextOff = 0;
            xstartTimerIn (nextOn - now);
            repaint();
        }
    }
    else if (v != offValue && holdUntil > 0)
    {
        if (holdUntil > now)
        {
            xstartTimerIn (holdUntil - now);
        }
        else
        {
            xsend (offValue);
            holdUntil = nextOn = nextOff = 0;
            repaint();
        }
    }
}

// ---- images ----

juce::Image XGUIControlButtonComponent::xresolveImage (bool onImageWanted)
{
    auto* button = XgetButtonModel();
    if (button == nullptr)
        return xblankButtonImage();
    auto& data = onImageWanted ? button->onImageData : button->offImageData;
    bool& changed = onImageWanted ? button->onImageChanged : button->offImageChanged;
    const auto& name = onImageWanted ? button->onImageName : button->offImageName;

    // Cached bytes are decoded unless the model flagged this image as changed.
    if (! data.isEmpty() && ! changed)
        return xdecodeButtonImage (data);
    if (name.isEmpty())
        return xblankButtonImage();

    juce::String message;
    auto load = [&] (const juce::String& fileName)
    {
        return onImageWanted ? button->XloadButtonOnImageDataFromFile (fileName, message)
                             : button->XloadButtonImageDataFromFile (fileName, message);
    };
    XSystemSetting::XguardInitialized();
    // The name is tried as given, then under the data folder, then as an embedded resource derived
    // from the file name.
    bool found = load (name) || load (XSystemSetting::C_Singleton.dataFolder + "/" + name);
    if (! found)
    {
        int size = 0;
        if (const char* resource = BinaryData::getNamedResource (XUtility::XconvertFileNameToResourceName (name).toRawUTF8(), size))
        {
            // Resource bytes are copied into the model's image data, so later calls decode them
            // from the cache.
            data.replaceAll (resource, (size_t) size);
            found = true;
        }
    }
    if (! found)
        return xblankButtonImage();
    // The flag is cleared only after a load succeeds, so a failed lookup is retried on the next
    // call.
    changed = false;
    auto image = xdecodeButtonImage (data);
    // Data that does not decode falls back to the blank image.
    return image.isValid() ? image : xblankButtonImage();
}

void XGUIControlButtonComponent::xprepareImageCache()
{
    // Only types 7, 8 and 12 cache images; other types leave icon and onImage as they are.
    if (! xbuttonIsImage (buttonType))
        return;
    icon = juce::Image();
    icon = xresolveImage (false);
    iconWidth = icon.isValid() ? icon.getWidth() : 0;
    iconHeight = icon.isValid() ? icon.getHeight() : 0;
    // Image toggle and momentary types also need an on image; type 7 only ever draws icon.
    if (buttonType == 8 || buttonType == 12)
    {
        onImage = juce::Image();
        onImage = xresolveImage (true);
        onImageWidth = onImage.isValid() ? onImage.getWidth() : 0;
        onImageHeight = onImage.isValid() ? onImage.getHeight() : 0;
    }
}

// ---- painting ----

void XGUIControlButtonComponent::paint (juce::Graphics& g)
{
    auto* button = XgetButtonModel();
    auto* control = XgetControlModel();
    // A border counts only when its colour is non-zero and not transparent white. The content is
    // then inset by 1 px, so 40x20 gives a 38x18 area at (1,1).
    const bool bordered = borderColour.getARGB() != 0 && borderColour != juce::Colours::transparentWhite;
    const int b = bordered ? 1 : 0;
    const int w = bordered ? getWidth() - 2 : getWidth();
    const int h = bordered ? getHeight() - 2 : getHeight();
    const juce::Rectangle<float> area ((float) b, (float) b, (float) w, (float) h);
    const bool on = XisOn();

    // Picks fillColour and gradientSideColour before the base class paints. Round and image types
    // are made transparent and draw their own shape below.
    switch (buttonType)
    {
        case 1:  fillColour = juce::Colours::green; gradientSideColour = juce::Colours::white; break;
        case 2:  fillColour = bodyColour; gradientSideColour = juce::Colours::white; break;
        case 4:
            fillColour = XGUIConstant::C_controlToggleButtonCenterColour;
            gradientSideColour = XGUIConstant::C_controlToggleButtonEdgeColour;
            break;
        case 5:  fillColour = on ? bodyColour : offColour; gradientSideColour = juce::Colours::white; break;
        case 9:  fillColour = bodyColour; break;
        case 10:
        case 13: fillColour = on ? bodyColour : offColour; break;
        case 3: case 6: case 7: case 8: case 11: case 12:
            fillColour = gradientSideColour = juce::Colour (0u);
            break;
        default:
            // An unknown type is logged and gets only the base painting.
            xlogButtonType ("paint", buttonType);
            XGUIControlComponent::paint (g);
            return;
    }
    XGUIControlComponent::paint (g);

    if (xbuttonIsRound (buttonType))
    {
        // Radial gradient from the centre, in the on or off colour, out to white at the
        // bottom-left.
        g.setGradientFill (juce::ColourGradient (on ? bodyColour : offColour, (float) (getWidth() / 2), (float) (getHeight() / 2),
                                                 juce::Colours::white, 0.0f, (float) getHeight(), true));
        g.fillEllipse (area);
    }

    const auto cover = XGUIConstant::C_controlButtonOffCoverColour;
    float imageOpacity = 1.0f;
    if (xbuttonIsPush (buttonType))
    {
        // -1 means no configured value, and then no cover is drawn.
        const auto fixed = button != nullptr ? button->configuredValue : -1;
        // A push button looks off while the displayed value differs from the value it sends.
        if (fixed != -1 && control != nullptr && control->displayRawValue != fixed)
        {
            g.setColour (cover);
            // The cover follows the shape: an ellipse for round type 3, dimming for image type 7,
            // a rounded rectangle otherwise.
            if (buttonType == 3)
                g.fillEllipse (area);
            else if (buttonType == 7)
                imageOpacity = cover.getFloatAlpha();
            else
                g.fillRoundedRectangle (area, 5.0f);
        }
    }
    else if (! on)
    {
        // Among off buttons only type 4 gets the cover, and only image types 8 and 12 are dimmed;
        // the rest show off through offColour or offText.
        if (buttonType == 4)
        {
            g.setColour (cover);
            g.fillRoundedRectangle (area, 5.0f);
        }
        else if (buttonType == 8 || buttonType == 12)
        {
            imageOpacity = cover.getFloatAlpha();
        }
    }

    if (xbuttonIsImage (buttonType))
    {
        // Type 7 always draws icon; 8 and 12 switch to onImage while on.
        const auto& image = (buttonType != 7 && on) ? onImage : icon;
        if (image.isValid())
        {
            g.setOpacity (imageOpacity);
            // Stretched over the whole component, ignoring the border inset.
            g.drawImage (image, 0, 0, getWidth(), getHeight(), 0, 0, image.getWidth(), image.getHeight());
            g.setOpacity (1.0f);
        }
    }
    else if (button != nullptr)
    {
        // Push types always show offText; the others show onText while on.
        const auto& text = (xbuttonIsPush (buttonType) || ! on) ? button->offText : button->onText;
        g.setColour (textColour);
        g.setFont ((float) button->fontSize);
        g.drawFittedText (text, juce::Rectangle<int> (b, b, w, h), juce::Justification::centred, 10, 0.0f);
    }

    // The pressed cover is drawn last, over everything, in the button's own shape.
    if (pressed)
    {
        g.setColour (XGUIConstant::C_controlButtonPressedCoverColour);
        if (xbuttonIsRound (buttonType))
            g.fillEllipse (area);
        else
            g.fillRoundedRectangle (area, 5.0f);
    }
}
