#pragma once
#include "foundation/XJuceHeaders.h"
#include "gui/surface/XGUISizableComponent.h"
#include "gui/surface/XGUIThumb.h"
#include "gui/widgets/XBaseDialog.h"
#include "gui/widgets/XWindows.h"

// Small pictures of every page with their names.
class XControlScreenSelectScreen : public XWorkAreaWindow
{
public:
    ~XControlScreenSelectScreen() override;
    void xlayoutSelection();
    void xclear();

    juce::OwnedArray<juce::ImageComponent> pictures;
    juce::OwnedArray<juce::Label> labels;
    // Press handles over the pictures, each with its page index; the dialog is their owner.
    juce::OwnedArray<XGUIThumb> handles;
    int pictureWidth = 0, pictureHeight = 0;
    int screenWidth = 0;
    juce::Colour handleColour { juce::Colours::grey.withAlpha ((juce::uint8) 0x33) };
};

// Lets the operator jump to a page by pressing its picture: reports the page index + 1, or 0
// for Cancel. A sizable GUI object without a model, so that it owns the pictures' handles.
class XControlScreenSelectDialog : public XBaseDialog, public XGUISizableComponent, public juce::Button::Listener
{
public:
    static XControlScreenSelectDialog* XgetInstance();
    static void XdeleteInstance();
    ~XControlScreenSelectDialog() override;

    // Pages and their names in page order (a null page is skipped).
    void XsetScreensSelection (const juce::Array<juce::Component*>& pages, const juce::StringArray& names,
                               int pagesWidth, int pagesHeight);
    // A handle's action: the start of a press reports the handle's index + 1.
    void XperformThumbAction (VelmarThumbType type, VelmarThumbAction action, double dx, double dy, int index) override;

    // The kind of the pictures' handles (a pointing hand over them).
    static constexpr VelmarThumbType C_pageHandleKind = 17;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void buttonClicked (juce::Button* button) override;

    juce::TextButton cancelButton;

    static XControlScreenSelectDialog* C_Singleton;
    static XControlScreenSelectScreen* C_selectScreen;
    static XScrollWindow* C_generalScroll;

private:
    XControlScreenSelectDialog();
};
