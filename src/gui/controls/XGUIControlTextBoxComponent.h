#pragma once
#include "gui/controls/XGUIControlComponent.h"
#include "gui/widgets/XLabels.h"

class XControlTextBoxComponent;

// The widget of a text box control: a label over the whole widget that shows the control's
// value as one line and, opened by a double click, takes a new value that goes to the device
// as text. Whatever the control keeps after an edit is shown again, so a refused entry reverts.
class XGUIControlTextBoxComponent : public XGUIControlComponent,
                                    public juce::Label::Listener,
                                    public XClickableLabelListener
{
public:
    explicit XGUIControlTextBoxComponent (XComponent* modelObject);
    ~XGUIControlTextBoxComponent() override;

    void XobjectInitialize() override;
    bool XloadPropertyAttributes (XPropertyDataList& list, bool editingState, bool supportDragAndDrop) override;
    bool XupdatePropertyAttributes (VelmarPropertyID property, juce::var& value) override;
    void XinstantiateGUIChildObject() override;
    void XobtainDataFromModel() override;
    void paint (juce::Graphics& g) override;
    void resized() override;
    void XcontrolComponentValueChangedHandler (XBaseObject* control) override;
    void XclickableLabelMouseUp (const juce::MouseEvent& e) override;
    void XclickableLabelMouseDown (const juce::MouseEvent& e) override;
    void labelTextChanged (juce::Label* label) override;
    void editorShown (juce::Label* label, juce::TextEditor& editor) override;
    void editorHidden (juce::Label*, juce::TextEditor&) override {}

    XControlTextBoxComponent* XgetTextBoxModel() const;

    static constexpr juce::int32 C_minimumWidth = 40;
    static constexpr juce::int32 C_minimumHeight = 20;

    XClickableLabel textLabel;

private:
    JUCE_DECLARE_NON_COPYABLE (XGUIControlTextBoxComponent)
};
