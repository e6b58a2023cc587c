#pragma once
#include "drawing/XGUIDrawingComponent.h"
#include "gui/widgets/XLabels.h"

// Shows a drawing label as a text box and lets the designer edit the text in place: a double
// click in edit mode opens a multi-line editor above the editing thumb; the finished edit goes
// to the model as its label text property.
class XGUIDrawingLabelComponent : public XGUIDrawingInactiveComponent,
                                  public juce::Label::Listener
{
public:
    explicit XGUIDrawingLabelComponent (XComponent* modelObject);
    ~XGUIDrawingLabelComponent() override;

    void XobtainDataFromModel() override;
    void paint (juce::Graphics& g) override;
    void resized() override;
    void xeditMouseDoubleClick (const juce::MouseEvent& e) override;
    void labelTextChanged (juce::Label* label) override;
    void editorHidden (juce::Label* label, juce::TextEditor& editor) override;

    // The font height shown for a model's font size.
    static float XgetFontHeight (juce::int32 fontSize);

    std::unique_ptr<XClickableLabel> textLabel;
};
