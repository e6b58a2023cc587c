#pragma once
#include "gui/surface/XGUIModuleConnectivityComponent.h"

// The block of one piece of equipment in the system view: a module block showing the picture
// its definition names, drawn with a black border and a grey body whatever body colour the
// model names, with a popup of Copy, Delete, Move to Top and Move to Back that asks the
// display to act on its selection.
class XGUISystemComponent : public XGUIModuleConnectivityComponent
{
public:
    explicit XGUISystemComponent (XComponent* modelObject);
    ~XGUISystemComponent() override;

    void XobjectInitialize() override;
    // The model's data; the body keeps the system block's base colour.
    void XobtainDataFromModel() override;
    // Nothing in control mode or with editing off; else the four items.
    bool XpreparePopup (juce::PopupMenu* menu) override;
    // Items 40 to 43 ask every listener, last registered first; others go to the base.
    void XperformPopupAction (int itemID) override;

    // The name of the picture the model's definition names (empty without one).
    juce::String XgetImageName() const;

    // The body colour painted instead of the model's.
    juce::Colour baseColour;

    // Popup items.
    enum { C_itemDelete = 40, C_itemCopy = 41, C_itemMoveToTop = 42, C_itemMoveToBack = 43 };
    // Size limits set at construction.
    static constexpr int C_minimumWidth = 80, C_minimumHeight = 60, C_maximumWidth = 300, C_maximumHeight = 500;

protected:
    // Takes the picture from the embedded resources when one has the image name.
    void xloadImage();

    JUCE_DECLARE_NON_COPYABLE (XGUISystemComponent)
};
