/*
 * Hosts an editor in a scrolling viewport between the shared library panel on the left and the
 * property panel on the right, both taken from their singletons. XsetEditor shows the editor,
 * optionally refreshes the panels for it, then adopts them. xwatch listens to each panel and its
 * expand or restore button, so width drags, minimising and deletion feed back into the layout. The
 * layingOut flag keeps those callbacks from acting while resized moves the panels itself.
 */
#include "support/XEditorHostWindow.h"
#include "editors/XComponentSelectionDisplay.h"
#include "editors/XComponentSelectionPanel.h"
#include "editors/XEditorSidePanels.h"
#include "editors/XObjectPropertyPanel.h"
#include "gui/look/XGUIConstant.h"
#include "gui/surface/XSelectableDisplay.h"

XEditorHostWindow::XEditorHostWindow()
{
    editorViewport.setScrollBarsShown (true, true);
    addAndMakeVisible (editorViewport);
    setSize (1000, 700);
}

XEditorHostWindow::~XEditorHostWindow()
{
    // Listeners go first, so removing the panels below cannot call back into a half-destroyed
    // window.
    xwatch (false);
    // false: the viewport must not delete the editor, which this window does not own.
    editorViewport.setViewedComponent (nullptr, false);
    // A panel now parented elsewhere is left where it is.
    if (auto* library = XComponentSelectionPanel::C_Singleton; library != nullptr && library->getParentComponent() == this)
        removeChildComponent (library);
    if (auto* property = XObjectPropertyPanel::C_Singleton; property != nullptr && property->getParentComponent() == this)
        removeChildComponent (property);
}

void XEditorHostWindow::xwatch (bool watch)
{
    // Old registrations are always removed before new ones, so repeated calls never register
    // twice.
    if (watchedLibrary != nullptr)
    {
        watchedLibrary->removeComponentListener (this);
        watchedLibrary->expandButton.removeComponentListener (this);
    }
    if (watchedProperty != nullptr)
    {
        watchedProperty->removeComponentListener (this);
        watchedProperty->restoreButton.removeComponentListener (this);
    }
    watchedLibrary = nullptr;
    watchedProperty = nullptr;
    if (! watch)
        return;
    if (auto* library = XComponentSelectionPanel::C_Singleton)
    {
        watchedLibrary = library;
        library->addComponentListener (this);
        library->expandButton.addComponentListener (this);
    }
    if (auto* property = XObjectPropertyPanel::C_Singleton)
    {
        watchedProperty = property;
        property->addComponentListener (this);
        property->restoreButton.addComponentListener (this);
    }
}

void XEditorHostWindow::XadoptPanels()
{
    // Makes sure both singletons exist before they are reparented here.
    XEditorSidePanels::XcreatePanels();
    // Listening stops while the panels are reparented, then resumes on the panels now in place.
    xwatch (false);
    addAndMakeVisible (XComponentSelectionPanel::C_Singleton);
    addAndMakeVisible (XObjectPropertyPanel::C_Singleton);
    xwatch (true);
    resized();
}

void XEditorHostWindow::XsetEditor (XSelectableDisplay* newEditor, bool editing, bool refresh)
{
    editor = newEditor;
    // The viewport gets the editor, even null, before the panels are refreshed and adopted.
    editorViewport.setViewedComponent (editor, false);
    if (refresh && editor != nullptr)
        XEditorSidePanels::XupdateForEditor (*editor, editing);
    XadoptPanels();
}

void XEditorHostWindow::XsetPresetList (XProjectPresetContainer* presetList)
{
    XEditorSidePanels::XcreatePanels();
    XComponentSelectionPanel::C_Singleton->libraryTree->XsetPresetContainer (presetList);
}

void XEditorHostWindow::resized()
{
    // Set for the whole layout, so resize notices from the panels' own setBounds are ignored.
    const juce::ScopedValueSetter<bool> guard (layingOut, true);
    int left = 0, right = getWidth();
    if (auto* library = XComponentSelectionPanel::C_Singleton; library != nullptr && library->getParentComponent() == this)
    {
        // A minimised panel takes C_minimisedWidth; otherwise it takes the last width the user
        // dragged to.
        const int w = library->minimised ? C_minimisedWidth : libraryWidth;
        library->setBounds (0, 0, w, getHeight());
        left = w;
    }
    if (auto* property = XObjectPropertyPanel::C_Singleton; property != nullptr && property->getParentComponent() == this)
    {
        const int w = property->minimised ? C_minimisedWidth : propertyWidth;
        property->setBounds (getWidth() - w, 0, w, getHeight());
        right = getWidth() - w;
    }
    // jmax keeps the width at zero or more: with a width of 1000, panels of 600 and 500 give left
    // 600 and right 500, so the viewport gets 0.
    editorViewport.setBounds (left, 0, juce::jmax (0, right - left), getHeight());
}

void XEditorHostWindow::paint (juce::Graphics& g)
{
    g.fillAll (XGUIConstant::C_editorColour);
}

void XEditorHostWindow::componentMovedOrResized (juce::Component& component, bool, bool wasResized)
{
    if (layingOut || ! wasResized)
        return;
    // The user dragged a panel's border: keep its new width (not while it is a strip).
    if (&component == static_cast<juce::Component*> (watchedLibrary) && ! watchedLibrary->minimised)
        libraryWidth = component.getWidth();
    else if (&component == static_cast<juce::Component*> (watchedProperty) && ! watchedProperty->minimised)
        propertyWidth = component.getWidth();
    else
        return;
    // Lays the panels out again at the width just kept.
    resized();
}

void XEditorHostWindow::componentVisibilityChanged (juce::Component&)
{
    // A panel was minimised or expanded.
    if (! layingOut)
        resized();
}

void XEditorHostWindow::componentBeingDeleted (juce::Component& component)
{
    // A panel deleted while shown here: its buttons go with it.
    if (&component == static_cast<juce::Component*> (watchedLibrary))
        watchedLibrary = nullptr;
    else if (&component == static_cast<juce::Component*> (watchedProperty))
        watchedProperty = nullptr;
}
