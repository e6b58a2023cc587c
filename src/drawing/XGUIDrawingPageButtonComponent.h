#pragma once
#include "drawing/XGUIDrawingComponent.h"
#include "gui/surface/XGUIDrawingPageButtonListener.h"

// Shows a page button: a rounded box with its caption (type 1) or its picture stretched over
// the box (type 2). In control mode a press covers it in translucent pink; the release tells
// the page-button listeners (the page display) the page name, wherever the pointer is then.
class XGUIDrawingPageButtonComponent : public XGUIDrawingComponent,
                                       public XGUIDrawingPageButtonSource
{
public:
    explicit XGUIDrawingPageButtonComponent (XComponent* modelObject);

    void XobjectInitialize() override;
    void XobtainDataFromModel() override;
    void paint (juce::Graphics& g) override;
    void xcontrolMouseDown (const juce::MouseEvent& e) override;
    void xcontrolMouseUp (const juce::MouseEvent& e) override;
    // The image-data resolution on this button's picture.
    void xprepareImageCache();

    // A listener is added once; none is owned.
    void XaddPageButtonListener (XGUIDrawingPageButtonListener* listener) override;
    void XremovePageButtonListener (XGUIDrawingPageButtonListener* listener) override;

    juce::ListenerList<XGUIDrawingPageButtonListener> pageButtonListeners;
    juce::int32 buttonType = 0;
    bool pressed = false;
};
