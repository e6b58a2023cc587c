/*
 * Shows a drawing label as an XClickableLabel that fills the box and is refreshed from the model's
 * text, colours and font size. A double click opens the label's editor in front of the thumbs.
 * Each finished edit is written to the model's label text property, and once the editor closes the
 * label goes behind again.
 */
#include "drawing/XGUIDrawingLabelComponent.h"
#include "drawing/XDrawingLabelComponent.h"

XGUIDrawingLabelComponent::XGUIDrawingLabelComponent (XComponent* modelObject)
    : XGUIDrawingInactiveComponent (modelObject),
      textLabel (std::make_unique<XClickableLabel> (true))
{
    // Every click goes to the object or its thumbs; the text is edited by keyboard.
    textLabel->setInterceptsMouseClicks (false, false);
    textLabel->setColour (juce::Label::backgroundWhenEditingColourId, juce::Colours::white);
    textLabel->setColour (juce::Label::textWhenEditingColourId, juce::Colours::black);
    textLabel->addListener (this);
    addAndMakeVisible (textLabel.get());
}

XGUIDrawingLabelComponent::~XGUIDrawingLabelComponent()
{
    textLabel->removeListener (this);
    textLabel.reset();
}

float XGUIDrawingLabelComponent::XgetFontHeight (juce::int32 fontSize)
{
    // Heights are kept between 0.1 and 10000: 0 gives 0.1, 24 gives 24.0 and 50000 gives 10000.
    if (fontSize <= 0)
        return 0.1f;
    return (float) juce::jmin (fontSize, 10000);
}

void XGUIDrawingLabelComponent::XobtainDataFromModel()
{
    XGUISizableComponent::XobtainDataFromModel();
    auto* label = dynamic_cast<XDrawingLabelComponent*> (model);
    if (label == nullptr)
        return;
    // dontSendNotification keeps this refresh from reaching labelTextChanged and writing the text
    // back to the model.
    textLabel->setText (label->labelText, juce::dontSendNotification);
    textLabel->setColour (juce::Label::backgroundColourId, bodyColour);
    textLabel->setColour (juce::Label::textColourId, textColour);
    textLabel->setFont (juce::Font (XgetFontHeight (label->fontSize), juce::Font::plain));
    textLabel->setJustificationType (juce::Justification::centred);
}

void XGUIDrawingLabelComponent::paint (juce::Graphics& g)
{
    // The body colour is copied into the fill colour before every base paint, so the base fill
    // follows the model.
    fillColour = bodyColour;
    XGUIDrawingInactiveComponent::paint (g);
}

void XGUIDrawingLabelComponent::resized()
{
    XGUIDrawingInactiveComponent::resized();
    // A drawn border keeps a margin of 2 pixels.
    if (borderColour.getARGB() != 0 && borderColour != juce::Colours::transparentWhite)
        textLabel->setBounds (2, 2, getWidth() - 4, getHeight() - 4);
    else
        textLabel->setBounds (0, 0, getWidth(), getHeight());
}

void XGUIDrawingLabelComponent::xeditMouseDoubleClick (const juce::MouseEvent&)
{
    textLabel->showEditor();
    // Brought to the front so the editor lies above the editing thumb, which normally covers the
    // label.
    textLabel->toFront (true);
}

void XGUIDrawingLabelComponent::labelTextChanged (juce::Label* label)
{
    // Ignored unless the model is a drawing label; the new text is handed to the model as a var.
    if (label == nullptr || dynamic_cast<XDrawingLabelComponent*> (model) == nullptr)
        return;
    juce::var text (label->getText());
    model->XupdatePropertyAttributes ((VelmarPropertyID) XDrawingLabelComponent::C_labelTextProperty, text);
}

void XGUIDrawingLabelComponent::editorHidden (juce::Label*, juce::TextEditor&)
{
    // Sent back behind the thumbs, so that clicks reach the object again once editing ends.
    textLabel->toBack();
}
