#pragma once
#include "gui/controls/XGUIControlComponent.h"
#include "gui/controls/XControlComboBox.h"
#include "gui/controls/XControlSliderThumb.h"
#include "gui/widgets/XLabels.h"

class XControlDialComponent;

// The styles of a dial widget (the control's DIAL_TYPE) and the handles they use.
enum class XDialStyle : juce::int32
{
    none = 0,                      // no style: only the base widget
    knob = 1,                      // "Dial": knob, value label below
    verticalSlider = 2,            // "VerticalSlider": rail with a cap, value label below
    horizontalSlider = 3,          // "HorizontalSlider": rail with a cap, value label below
    textDial = 4,                  // "TextDial": value label with a level strip on the right
    upDown = 5,                    // "UpDownDial": up button, value label, down button
    upDownScale = 6,               // "UpDownScaleDial": as upDown, with 1x, 5x, 10x buttons below
    optionList = 7,                // "OptionDial": combo box listing the values
    bar = 8,                       // bar handle in front of the value label
    colouredVerticalSlider = 9,    // vertical slider in the knob and rail colours
    colouredHorizontalSlider = 10, // horizontal slider in the knob and rail colours
    colouredKnob = 11,             // knob in the knob and rail colours
    fixedValueButton = 12          // button that sends the control's configured value
};

// The widget of a dial or slider control in one of twelve styles (the control's DIAL_TYPE):
// knobs (1, 11), vertical (2, 9) and horizontal (3, 10) sliders, a text dial (4), up/down
// dials with and without step scaling (5, 6), an option list (7), a bar (8) and a button that
// sends one fixed value (12). It builds its handles, value label and option box for the style,
// turns drags, clicks, typed numbers and choices into display raw values for the control, and
// follows the control's value, repainting only what moved.
//
// Range arithmetic runs in 64 bits or double; an empty range (maximum = minimum) leaves the
// handles at rest and sends nothing, and a step of 0 or less gives an empty option list.
class XGUIControlDialComponent : public XGUIControlComponent,
                                 public juce::Label::Listener,
                                 public juce::ComboBox::Listener,
                                 public XClickableLabelListener
{
public:
    explicit XGUIControlDialComponent (XComponent* modelObject);
    ~XGUIControlDialComponent() override;

    void XobjectInitialize() override;
    bool XloadPropertyAttributes (XPropertyDataList& list, bool editingState, bool supportDragAndDrop) override;
    bool XupdatePropertyAttributes (VelmarPropertyID property, juce::var& value) override;
    void XinstantiateGUIChildObject() override;
    void XperformThumbAction (VelmarThumbType type, VelmarThumbAction action, double dx, double dy, int index) override;
    void XobtainDataFromModel() override;
    void paint (juce::Graphics& g) override;
    void resized() override;
    void xcontrolMouseDown (const juce::MouseEvent& e) override;
    void xcontrolMouseUp (const juce::MouseEvent& e) override;
    void XcontrolComponentValueChangedHandler (XBaseObject* control) override;
    void xregenerateControlThumb() override;

    void labelTextChanged (juce::Label* label) override;
    void editorShown (juce::Label* label, juce::TextEditor& editor) override;
    void editorHidden (juce::Label* label, juce::TextEditor& editor) override;
    void comboBoxChanged (juce::ComboBox* box) override;
    void XclickableLabelMouseUp (const juce::MouseEvent& e) override;
    void XclickableLabelMouseDown (const juce::MouseEvent& e) override;

    XControlDialComponent* XgetDialModel() const;
    // The control's current display raw value held within the widget's range.
    juce::int32 XgetClampedValue() const;

    // No last position.
    static constexpr juce::int32 C_noPosition = 2147483647;
    // The ID of the "Too many items" entry of the option list.
    static constexpr int C_tooManyItemsID = -99999999;
    static constexpr int C_maxOptionItems = 500;

    XDialStyle style = XDialStyle::none;
    bool pressed = false;
    juce::String maximumLabel;
    juce::String minimumLabel;
    juce::String optionLabel;
    bool noTextInput = false;
    juce::int32 stepMultiplier = 1;
    juce::StringArray optionList;
    juce::int32 lastPosition = C_noPosition;
    juce::int32 labelX = 0, labelY = 0, labelWidth = 0;
    juce::int32 railX = 0, railY = 0, railWidth = 0, railHeight = 0;
    juce::int32 handleX = 0, handleY = 0, handleWidth = 0, handleHeight = 0;
    juce::int32 originX = 0, originY = 0;
    juce::Colour knobColour { juce::Colours::darkgrey };
    juce::Colour railColour { juce::Colours::white };
    std::unique_ptr<XClickableLabel> valueLabel;
    std::unique_ptr<XControlSliderThumb> mainHandle;
    std::unique_ptr<XControlComboBox> comboBox;
    std::unique_ptr<XControlSliderThumb> upButton;
    std::unique_ptr<XControlSliderThumb> downButton;
    std::unique_ptr<XControlSliderThumb> scaleButtons[3];
    std::unique_ptr<XControlSliderThumb> barHandle;

private:
    void xdeletePieces();
    std::unique_ptr<XControlSliderThumb> xmakeHandle (XSliderThumbKind kind, bool coloured);
    void xplaceHandle (XControlSliderThumb& handle, float position);
    void xbuildOptionList();
    // Brings the combo box to the value without notification.
    void xsyncComboBox (juce::int32 v);
    // The label's text for a value (end labels at the ends).
    juce::String xlabelText (juce::int32 v);
    // Updates the label when the shown value changed; true when it did.
    bool xupdateLabel (juce::int32 v);
    // The range width (maximum minus minimum) in 64 bits; 0 for an empty range.
    juce::int64 xspan() const { return (juce::int64) displayMax - (juce::int64) displayMin; }
    // The handle position a style takes for a value (slider y or x, text and bar offsets).
    juce::int32 xpositionFor (juce::int32 v) const;
    void xplaceHandle (XControlSliderThumb* handle, int x, int y, int w, int h);
    void xapplyComboLook();
    void xsend (double value);
    void xtakeColours();

    JUCE_DECLARE_NON_COPYABLE (XGUIControlDialComponent)
};
