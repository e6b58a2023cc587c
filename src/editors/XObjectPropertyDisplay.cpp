#include "editors/XObjectPropertyDisplay.h"
#include "containers/XUndoableContainer.h"
#include "gui/XGUIComponent.h"
#include "gui/XGUIConstant.h"
#include "gui/XGUIIO.h"
#include "gui/XGUILink.h"
#include "gui/XLookAndFeel.h"

const juce::String XObjectPropertyDisplay::C_multipleValueMarker ("<-->");

XObjectPropertyDisplay::XObjectPropertyDisplay()
{
    XinitialiseCatalogue();
}

XObjectPropertyDisplay::~XObjectPropertyDisplay() = default;

void XObjectPropertyDisplay::XsetEditorState (XUndoableContainer* undo, const juce::Array<XGUIComponent*>& components,
                                              const juce::Array<XGUILink*>& links, const juce::Array<XGUIIO*>& ioPoints,
                                              XBaseObject* ownProperties, bool editing, bool dragAndDrop)
{
    undoContainer = undo;
    selectedComponents.clear();
    selectedLinks.clear();
    selectedIOPoints.clear();
    ownPropertiesObject = nullptr;
    if (! components.isEmpty())
        selectedComponents = components;
    else if (! links.isEmpty())
        selectedLinks = links;
    else if (! ioPoints.isEmpty())
        selectedIOPoints = ioPoints;
    else
        ownPropertiesObject = ownProperties;
    editingState = editing;
    supportDragAndDrop = dragAndDrop;

    propertyList.XclearPropertyData();
    auto load = [this] (XBaseObject* object)
    {
        if (object != nullptr)
            object->XloadPropertyAttributes (propertyList, editingState, supportDragAndDrop);
    };
    for (auto* object : selectedComponents) load (object);
    for (auto* object : selectedLinks) load (object);
    for (auto* object : selectedIOPoints) load (object);
    load (ownPropertiesObject);
    xupdatePropertyDisplay();
}

juce::String XObjectPropertyDisplay::XgetShownText (const XPropertyData& slot)
{
    if (slot.multiple && ! slot.sameValue)
        return C_multipleValueMarker;
    return slot.value.toString();
}

void XObjectPropertyDisplay::xupdatePropertyDisplay()
{
    shownProperties.clearQuick();
    for (int p = 0; p < VELMAR_PROPERTY_ID_COUNT; ++p)
        if (propertyList.slots[p].present)
            shownProperties.add (p);
    xrepositionAttributes();
    repaint();
}

void XObjectPropertyDisplay::xrepositionAttributes()
{
    setSize (sheetWidth, juce::jmax (sheetHeight, shownProperties.size() * C_rowHeight));
}

void XObjectPropertyDisplay::paint (juce::Graphics& g)
{
    g.fillAll (XGUIConstant::C_propertyPanelBackgroundColour);
    g.setFont (XLookAndFeel::C_fontSizeMedium);
    const int w = getWidth();
    int y = 0;
    for (int p : shownProperties)
    {
        const auto& slot = propertyList.slots[p];
        g.setColour (XGUIConstant::C_propertyPanelGroupBoxColour);
        g.fillRect (0, y, w, C_rowHeight - 1);
        g.setColour (XGUIConstant::C_propertyPanelTextColour);
        g.drawText (juce::String (p), 4, y, 40, C_rowHeight, juce::Justification::centredLeft, true);
        g.setColour (slot.readOnly ? juce::Colours::grey : juce::Colours::black);
        g.drawText (XgetShownText (slot), 48, y, w - 52, C_rowHeight, juce::Justification::centredLeft, true);
        y += C_rowHeight;
    }
}
