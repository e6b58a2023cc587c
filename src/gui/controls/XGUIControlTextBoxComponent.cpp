/*
 * Shows a control's value in a text label that the user can edit to write a new value, unless the
 * control is not controllable. Model refreshes restyle the label and set its text without
 * notification. Reports replace the text with the control's DSP value, and a finished edit writes
 * the text and then shows whatever value the control kept. Clicks on the label are handed to
 * XControlTextLabel with 1 for a press and 0 for a release. Property lists offer the detail
 * configuration only through a text box model.
 */
#include "gui/controls/XGUIControlTextBoxComponent.h"
#include "gui/controls/XControlTextLabel.h"
#include "controls/XControlTextBoxComponent.h"
#include "gui/surface/XPromptPaint.h"

XGUIControlTextBoxComponent::XGUIControlTextBoxComponent (XComponent* modelObject)
    : XGUIControlComponent (modelObject)
{
    // The base and current minimum sizes start equal.
    baseMinimumWidth = minimumWidth = C_minimumWidth;
    baseMinimumHeight = minimumHeight = C_minimumHeight;
}

XGUIControlTextBoxComponent::~XGUIControlTextBoxComponent()
{
    // Detaches the widget from its own label before its members are destroyed.
    textLabel.removeListener (this);
}

XControlTextBoxComponent* XGUIControlTextBoxComponent::XgetTextBoxModel() const
{
    return dynamic_cast<XControlTextBoxComponent*> (model);
}

void XGUIControlTextBoxComponent::XobjectInitialize()
{
    XGUIControlComponent::XobjectInitialize();
}

void XGUIControlTextBoxComponent::XinstantiateGUIChildObject()
{
    XControlTextLabel::XapplyLook (textLabel, textColour);
    // The label starts read-only; XobtainDataFromModel makes it editable once the model's
    // controllability is known.
    XControlTextLabel::XapplyEditing (textLabel, false);
    textLabel.addListener (this);
    textLabel.XaddClickListener (this);
    addAndMakeVisible (textLabel);
    XGUIControlComponent::XinstantiateGUIChildObject();
}

void XGUIControlTextBoxComponent::XobtainDataFromModel()
{
    XGUIControlComponent::XobtainDataFromModel();
    if (auto* box = XgetTextBoxModel())
    {
        XControlTextLabel::XapplyLook (textLabel, textColour);
        textLabel.setFont ((float) box->fontSize);
        XControlTextLabel::XapplyEditing (textLabel, nonControllable);
        // dontSendNotification keeps this refresh from reaching labelTextChanged and writing the
        // text back to the control.
        textLabel.setText (box->XgetDisplayString(), juce::dontSendNotification);
    }
    repaint();
}

void XGUIControlTextBoxComponent::paint (juce::Graphics& g)
{
    fillColour = bodyColour;
    XGUIControlComponent::paint (g);
}

void XGUIControlTextBoxComponent::resized()
{
    XGUIControlComponent::resized();
    // The label covers the whole widget, but only when the model is a text box.
    if (XgetTextBoxModel() != nullptr)
        textLabel.setBounds (0, 0, getWidth(), getHeight());
}

void XGUIControlTextBoxComponent::XcontrolComponentValueChangedHandler (XBaseObject*)
{
    JUCE_ASSERT_MESSAGE_THREAD
    // What this changes is painted once the messages at hand are handled.
    XPromptPaint::XrequestFor (*this);
    // A report shows the DSP value converted to text, whereas a model refresh uses the display
    // string.
    if (auto* control = XgetControlModel())
        textLabel.setText (control->dspValue.toString(), juce::dontSendNotification);
}

void XGUIControlTextBoxComponent::labelTextChanged (juce::Label* label)
{
    auto* box = XgetTextBoxModel();
    // Changes from any other label are ignored.
    if (box == nullptr || label != &textLabel)
        return;
    // The control refuses (and logs) a text its binding cannot take and keeps its value.
    box->XupdateNetworkDSPValue (textLabel.getText());
    // Showing the control's value right after the write puts the old text back when the control
    // refused the new one.
    XcontrolComponentValueChangedHandler (box);
}

void XGUIControlTextBoxComponent::editorShown (juce::Label*, juce::TextEditor& editor)
{
    if (auto* box = XgetTextBoxModel())
        XControlTextLabel::XstyleEditor (editor, box->fontSize, textColour);
}

void XGUIControlTextBoxComponent::XclickableLabelMouseDown (const juce::MouseEvent& e)
{
    // A press passes 1 and a release passes 0, together with the event.
    XControlTextLabel::XpassModifiedClick (*this, 1, e);
}

void XGUIControlTextBoxComponent::XclickableLabelMouseUp (const juce::MouseEvent& e)
{
    XControlTextLabel::XpassModifiedClick (*this, 0, e);
}

bool XGUIControlTextBoxComponent::XloadPropertyAttributes (XPropertyDataList& list, bool editingState, bool supportDrag)
{
    // Only a generic-protocol first parameter gets the "Detail Config" entry, and only for the
    // super user; a 3rd-party one gets none here.
    auto* box = XgetTextBoxModel();
    if (box == nullptr
        || (! box->parameterIds.isEmpty() && XgetDetailDialogOf (box->parameterIds.getFirst()) == C_dialog3rdPartyDetail))
        return XGUIDragableComponent::XloadPropertyAttributes (list, editingState, supportDrag);
    return xloadDetailConfigProperty (list, editingState, supportDrag);
}

bool XGUIControlTextBoxComponent::XupdatePropertyAttributes (VelmarPropertyID property, juce::var& value)
{
    // Without a text box model, the base dragable handling applies.
    if (XgetTextBoxModel() == nullptr)
        return XGUIDragableComponent::XupdatePropertyAttributes (property, value);
    return xupdateDetailConfigProperty (property, value, false, false, true);
}
