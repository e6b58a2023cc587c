#pragma once
#include "gui/controls/XGUIControlComponent.h"

class XControlButtonComponent;

// The widget of a button control. Push types (1, 2, 3, 7, 9) send the control's fixed value on
// release, toggle types (4, 5, 6, 8, 10) switch between the ends of the range, momentary types
// (11, 12, 13) send the on value while held, for at least the hold time, pulsing with the
// repeat time, and the off value when released. The look follows the control's current value,
// so a device's report shows like the operator's own press. Hold and repeat run on the
// monotonic control clock.
class XGUIControlButtonComponent : public XGUIControlComponent,
                                   public juce::Timer
{
public:
    explicit XGUIControlButtonComponent (XComponent* modelObject);
    ~XGUIControlButtonComponent() override;

    void XobjectInitialize() override;
    bool XloadPropertyAttributes (XPropertyDataList& list, bool editingState, bool supportDragAndDrop) override;
    bool XupdatePropertyAttributes (VelmarPropertyID property, juce::var& value) override;
    void XobtainDataFromModel() override;
    void paint (juce::Graphics& g) override;
    void xcontrolMouseDown (const juce::MouseEvent& e) override;
    void xcontrolMouseUp (const juce::MouseEvent& e) override;
    void timerCallback() override;

    // Loads the off image (image types) and the on image (image toggle and momentary types).
    void xprepareImageCache();

    // The model as button, or null.
    XControlButtonComponent* XgetButtonModel() const;
    // Whether the control's current value shows the button on.
    bool XisOn() const;

    static constexpr juce::int32 C_defaultHoldTime = 50;

    juce::int32 buttonType = 0;
    bool pressed = false;
    juce::Image onImage;
    juce::int32 onImageWidth = 0;
    juce::int32 onImageHeight = 0;
    juce::int32 holdTime = C_defaultHoldTime;
    juce::int32 repeatTime = 0;
    juce::Colour offColour;
    // Control-clock times in milliseconds; 0 when not scheduled.
    juce::int64 holdUntil = 0;
    juce::int64 nextOn = 0;
    juce::int64 nextOff = 0;

private:
    // The on and off values of the current range (swapped by REVERSE).
    void xonOffValues (juce::int32& onValue, juce::int32& offValue) const;
    // Schedules the next off and on times of a pulsing press from now.
    void xschedulePulse (juce::int64 now);
    void xsend (juce::int32 value);
    // Starts the timer for a span of the control clock (at least 1 ms).
    void xstartTimerIn (juce::int64 milliseconds);
    // Takes the hold and repeat times and the off colour from the model.
    void xcopyButtonSettings();
    void xapplyCursor();
    // Decodes one image from the model's data, its name or the embedded pictures.
    juce::Image xresolveImage (bool onImageWanted);

    JUCE_DECLARE_NON_COPYABLE (XGUIControlButtonComponent)
};
