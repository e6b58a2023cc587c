#pragma once
#include "foundation/XJuceHeaders.h"
#include "gui/widgets/XBaseDialog.h"
#include "gui/widgets/XWindows.h"

class XControlScreenSelectDialog;

// A press area over one page picture; a left press starts action 0 with its page index.
class XScreenSelectHandle : public juce::Component
{
public:
    XScreenSelectHandle (XControlScreenSelectDialog& owner, int pageIndex, juce::Colour colour);
    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& e) override;

    int index;

private:
    XControlScreenSelectDialog& dialog;
    juce::Colour fillColour;
};

// Small pictures of every page with their names.
class XControlScreenSelectScreen : public XWorkAreaWindow
{
public:
    ~XControlScreenSelectScreen() override;
    void xlayoutSelection();
    void xclear();

    juce::OwnedArray<juce::ImageComponent> pictures;
    juce::OwnedArray<juce::Label> labels;
    juce::OwnedArray<XScreenSelectHandle> handles;
    int pictureWidth = 0, pictureHeight = 0;
    int screenWidth = 0;
    juce::Colour handleColour { juce::Colours::grey.withAlpha ((juce::uint8) 0x33) };
};

// Lets the operator jump to a page by pressing its picture: reports the page index + 1, or 0
// for Cancel.
class XControlScreenSelectDialog : public XBaseDialog, public juce::Component, public juce::Button::Listener
{
public:
    static XControlScreenSelectDialog* XgetInstance();
    static void XdeleteInstance();
    ~XControlScreenSelectDialog() override;

    // Pages and their names in page order (a null page is skipped).
    void XsetScreensSelection (const juce::Array<juce::Component*>& pages, const juce::StringArray& names,
                               int width, int height);
    void XperformThumbAction (int thumbKind, int action, int x, int y, int index);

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
