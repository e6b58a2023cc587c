/*
 * GUI block for a system component. It sizes itself within fixed limits and takes an icon from the
 * embedded resources named by the model's definition. It colours its body with the system module
 * base colour. Its context menu offers copy, delete, move-to-top and move-to-back when drag and
 * drop is on and the view is not in control mode.
 */
#include "systemview/XGUISystemComponent.h"
#include "systemview/XSystemComponent.h"
#include "definitions/XSimpleDefinitions.h"
#include "gui/look/XGUIConstant.h"
#include "localisation/XTextTables.h"
#include "BinaryData.h"

namespace
{
    // Rows of the label table.
    enum { C_copyLabel = 87, C_deleteLabel = 89, C_moveToTopLabel = 438, C_moveToBackLabel = 439 };
}

XGUISystemComponent::XGUISystemComponent (XComponent* modelObject)
    : XGUIModuleConnectivityComponent (modelObject)
{
    XsetSizeLimits (C_minimumWidth, C_minimumHeight, C_maximumWidth, C_maximumHeight);
}

XGUISystemComponent::~XGUISystemComponent() = default;

juce::String XGUISystemComponent::XgetImageName() const
{
    auto* block = dynamic_cast<XSystemComponent*> (model);
    auto* definition = block != nullptr ? dynamic_cast<XSystemComponentDefinition*> (block->definition) : nullptr;
    // Empty when the model is not a system component or its definition is not a system component
    // definition.
    return definition != nullptr ? definition->image : juce::String();
}

void XGUISystemComponent::xloadImage()
{
    if (! iconEnabled || dynamic_cast<XSystemComponent*> (model) == nullptr)
        return;
    const auto name = XgetImageName();
    int size = 0;
    // An empty name skips the resource lookup; a missing resource or a zero size leaves the icon
    // as it was.
    const char* data = name.isEmpty() ? nullptr : BinaryData::getNamedResource (name.toRawUTF8(), size);
    if (data == nullptr || size <= 0)
        return;
    icon = juce::ImageCache::getFromMemory (data, size);
    // The icon size is taken only from an image that decoded.
    if (icon.isValid())
    {
        iconWidth = icon.getWidth();
        iconHeight = icon.getHeight();
    }
}

void XGUISystemComponent::XobjectInitialize()
{
    XGUIModuleConnectivityComponent::XobjectInitialize();
    xloadImage();
    borderColour = juce::Colours::black;
    baseColour = XGUIConstant::C_systemModuleDefualtBaseColour;
    bodyColour = baseColour;
}

void XGUISystemComponent::XobtainDataFromModel()
{
    XGUIModuleConnectivityComponent::XobtainDataFromModel();
    // Before the initialisation has set it, the base colour is still transparent.
    if (! baseColour.isTransparent())
        bodyColour = baseColour;
}

bool XGUISystemComponent::XpreparePopup (juce::PopupMenu* menu)
{
    // Returns true in every case; with no menu, in control mode, or without drag and drop, nothing
    // is added.
    if (menu == nullptr || operatingMode == VELMAR_GUI_CONTROL_MODE || ! supportDragAndDrop)
        return true;
    // addSeparator leaves out a separator at the top.
    juce::PopupMenu::Item separator;
    separator.isSeparator = true;
    menu->addItem (std::move (separator));
    menu->addItem (C_itemCopy, XLabelText::get (C_copyLabel));
    menu->addItem (C_itemDelete, XLabelText::get (C_deleteLabel));
    menu->addSeparator();
    menu->addItem (C_itemMoveToTop, XLabelText::get (C_moveToTopLabel));
    menu->addItem (C_itemMoveToBack, XLabelText::get (C_moveToBackLabel));
    return true;
}

void XGUISystemComponent::XperformPopupAction (int itemID)
{
    // Copy and delete are handled first by xperformDeleteOrCopy; IDs it does not take fall through
    // to the move requests and then to the base class.
    if (xperformDeleteOrCopy (itemID))
        return;
    if (itemID == C_itemMoveToTop)
        xcallListeners ([] (XGUIComponentListener& l) { l.XguiComponentMoveToTopRequestHandler(); });
    else if (itemID == C_itemMoveToBack)
        xcallListeners ([] (XGUIComponentListener& l) { l.XguiComponentMoveToBackRequestHandler(); });
    else
        XGUIComponent::XperformPopupAction (itemID);
}
