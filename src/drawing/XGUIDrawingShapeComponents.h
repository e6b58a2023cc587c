#pragma once
#include "drawing/XGUIDrawingComponent.h"

// The GUI objects of the shapes. Each paints only its shape (no body, border or control
// cover of the base) and takes the mouse, while unselected and unfilled, only near its
// outline, so that clicks elsewhere in its box reach what lies beneath.

class XGUIDrawingEllipseComponent : public XGUIDrawingInactiveComponent
{
public:
    explicit XGUIDrawingEllipseComponent (XComponent* modelObject);
    void XobtainDataFromModel() override;
    void paint (juce::Graphics& g) override;
    bool hitTest (int px, int py) override;

    juce::int32 lineThickness = 1;
    bool fillArea = false;
};

class XGUIDrawingRectangleComponent : public XGUIDrawingInactiveComponent
{
public:
    explicit XGUIDrawingRectangleComponent (XComponent* modelObject);
    void XobtainDataFromModel() override;
    void paint (juce::Graphics& g) override;
    bool hitTest (int px, int py) override;

    juce::int32 lineThickness = 1;
    bool fillArea = false;
};

class XGUIDrawingLineComponent : public XGUIDrawingInactiveComponent
{
public:
    explicit XGUIDrawingLineComponent (XComponent* modelObject);
    void XobtainDataFromModel() override;
    void paint (juce::Graphics& g) override;
    bool hitTest (int px, int py) override;

    // The arrowhead's width and length for a line thickness.
    static juce::Point<float> XgetArrowSize (juce::int32 thickness);

    juce::int32 lineType = 1;
    juce::int32 lineThickness = 1;
};
