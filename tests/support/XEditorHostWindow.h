#pragma once
#include "foundation/XJuceHeaders.h"

class XSelectableDisplay;
class XProjectPresetContainer;
class XComponentSelectionPanel;
class XObjectPropertyPanel;

// What a design tool's editor window does, for tests: the object library panel on the left,
// the editor (scrolled in a viewport) in the middle and the property panel on the right. It
// takes the two process-wide side panels as its children, keeps the widths the user drags
// them to, narrows a minimised panel to its 20-unit strip, and refreshes the panels for the
// editor it is given. It owns neither the editor nor the panels; it gives the panels back
// (without a parent) when it goes.
class XEditorHostWindow : public juce::Component,
                          private juce::ComponentListener
{
public:
    XEditorHostWindow();
    ~XEditorHostWindow() override;

    // Shows an editor (null: none); with refresh set, the side panels are made when missing
    // and brought in line with it (its editing state as given).
    void XsetEditor (XSelectableDisplay* editor, bool editing = true, bool refresh = true);
    // The library lists the presets of this list (null: none).
    void XsetPresetList (XProjectPresetContainer* presetList);
    // Takes the side panels as children (made when missing) and lays everything out.
    void XadoptPanels();

    void resized() override;
    void paint (juce::Graphics& g) override;

    juce::Viewport editorViewport;
    XSelectableDisplay* editor = nullptr;
    int libraryWidth = 200;
    int propertyWidth = 220;

    static constexpr int C_minimisedWidth = 20;

private:
    void componentMovedOrResized (juce::Component& component, bool moved, bool resized) override;
    void componentVisibilityChanged (juce::Component& component) override;
    void componentBeingDeleted (juce::Component& component) override;
    void xwatch (bool watch);

    bool layingOut = false;
    XComponentSelectionPanel* watchedLibrary = nullptr;
    XObjectPropertyPanel* watchedProperty = nullptr;
};
