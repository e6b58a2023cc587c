#pragma once
#include "drawing/XGUIDrawingComponent.h"

// Shows a drawing image: its picture stretched over the whole box, rendered through a cached
// component image. The picture comes from the model's bytes, filled in from the named file or
// embedded picture when needed, else the blank picture.
class XGUIDrawingImageComponent : public XGUIDrawingInactiveComponent
{
public:
    explicit XGUIDrawingImageComponent (XComponent* modelObject);

    // The first picture, from the named file in the data folder, an embedded picture of
    // exactly that name, or the blank picture.
    void XobjectInitialize() override;
    void XobtainDataFromModel() override;
    void paint (juce::Graphics& g) override;
};
