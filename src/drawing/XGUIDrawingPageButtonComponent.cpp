/*
 * Page buttons draw either a caption (text type) or a stretched picture (image type), keep
 * buttonType in step with the model and resolve the picture again on every refresh. In control
 * mode a press sets pressed and repaints with a rounded cover. The release clears it and passes
 * the model's page name to each page-button listener, wherever the pointer is at that moment.
 */
#include "drawing/XGUIDrawingPageButtonComponent.h"
#include "drawing/XDrawingPageButtonComponent.h"
#include "gui/look/XGUIConstant.h"
#include "foundation/XListenerList.h"

XGUIDrawingPageButtonComponent::XGUIDrawingPageButtonComponent (XComponent* modelObject)
    : XGUIDrawingComponent (modelObject)
{
}

void XGUIDrawingPageButtonComponent::XaddPageButtonListener (XGUIDrawingPageButtonListener* listener)
{
    XListenerList::Xadd (pageButtonListeners, listener);
}

void XGUIDrawingPageButtonComponent::XremovePageButtonListener (XGUIDrawingPageButtonListener* listener)
{
    XListenerList::Xremove (pageButtonListeners, listener);
}

void XGUIDrawingPageButtonComponent::XobjectInitialize()
{
    // pressed is cleared before base initialisation. buttonType falls back to 0 for any other
    // model, so neither a caption nor a picture is drawn.
    pressed = false;
    XGUIDrawingComponent::XobjectInitialize();
    buttonType = 0;
    if (auto* button = dynamic_cast<XDrawingPageButtonComponent*> (model))
    {
        buttonType = button->buttonType;
        xprepareImageCache();
    }
}

void XGUIDrawingPageButtonComponent::xprepareImageCache()
{
    if (auto* button = dynamic_cast<XDrawingPageButtonComponent*> (model))
        xresolvePicture (button->picture);
}

void XGUIDrawingPageButtonComponent::XobtainDataFromModel()
{
    XGUISizableComponent::XobtainDataFromModel();
    auto* button = dynamic_cast<XDrawingPageButtonComponent*> (model);
    if (button == nullptr)
        return;
    // When the type is unchanged only the picture is refreshed; a new type also triggers resized
    // and repaint.
    if (button->buttonType == buttonType)
    {
        xprepareImageCache();
        return;
    }
    buttonType = button->buttonType;
    xprepareImageCache();
    resized();
    repaint();
}

void XGUIDrawingPageButtonComponent::paint (juce::Graphics& g)
{
    // Only text buttons fill with the body colour; other types get a fully transparent fill, so
    // the picture or what lies beneath shows.
    fillColour = buttonType == XDrawingPageButtonComponent::C_textButton ? bodyColour : juce::Colour (0u);
    XGUIDrawingComponent::paint (g);
    if (auto* button = dynamic_cast<XDrawingPageButtonComponent*> (model))
    {
        if (buttonType == XDrawingPageButtonComponent::C_imageButton)
        {
            if (icon.isValid())
                g.drawImage (icon, 0, 0, getWidth(), getHeight(), 0, 0, icon.getWidth(), icon.getHeight());
        }
        else if (buttonType == XDrawingPageButtonComponent::C_textButton)
        {
            g.setColour (textColour);
            // The font height is clamped to 1..10000. The caption falls back to the page name when
            // the label is empty, and it is fitted into at most 5 lines.
            g.setFont ((float) juce::jlimit (1, 10000, button->fontSize));
            const auto caption = button->label.isNotEmpty() ? button->label : button->pageName;
            g.drawFittedText (caption, 0, 0, getWidth(), getHeight(), juce::Justification::centred, 5, 0.0f);
        }
    }
    // The pressed cover is drawn last, with rounded corners of radius 5, over the caption or the
    // picture.
    if (pressed)
    {
        g.setColour (XGUIConstant::C_controlButtonPressedCoverColour);
        g.fillRoundedRectangle (getLocalBounds().toFloat(), 5.0f);
    }
}

void XGUIDrawingPageButtonComponent::xcontrolMouseDown (const juce::MouseEvent&)
{
    pressed = true;
    repaint();
}

void XGUIDrawingPageButtonComponent::xcontrolMouseUp (const juce::MouseEvent&)
{
    pressed = false;
    if (auto* button = dynamic_cast<XDrawingPageButtonComponent*> (model))
    {
        // The name is copied before the call, so each listener receives the same text.
        const auto page = button->pageName;
        pageButtonListeners.call ([&page] (XGUIDrawingPageButtonListener& l)
        {
            l.XpageButtonPressedHandler (page);
        });
    }
    repaint();
}
