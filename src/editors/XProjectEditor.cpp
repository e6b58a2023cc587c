/*
 * Places objects from the object library into a project. A drop is checked by drag type and
 * definition, creates the object under the project's container object, snaps it to a 10-unit grid
 * and passes it through XdropOrPasteComponentToContainer. That call builds the object's points,
 * fits it into the container's area and adds it. The property side panel is refreshed after every
 * drop, and a configurable device then opens the card option dialog, whose result callback
 * refreshes the panels again.
 */
#include "editors/XProjectEditor.h"
#include "containers/XProjectContainer.h"
#include "definitions/XOrvaneDeviceDefinition.h"
#include "definitions/XSimpleDefinitions.h"
#include "devices/XOrvaneBaseDevice.h"
#include "devices/XOrvaneDevice.h"
#include "dialogs/XDeviceCardConfigDialog.h"
#include "foundation/XLogger.h"
#include "foundation/XUserPrompt.h"
#include "gui/surface/XDragAndDropData.h"
#include "localisation/XTextTables.h"
#include "model/XNamedComponent.h"
#include "model/XSizableComponent.h"
#include "systemview/XSystemComponent.h"

namespace
{
    // Indices into the text tables used for the message shown after the card option dialog.
    constexpr int C_informationTitleRow = 83;
    constexpr int C_deviceCreatedMessage = 419;

    // Integer division truncates toward zero, so 57 becomes 50 and -13 becomes -10.
    juce::int64 xsnap (juce::int64 v) { return (v / 10) * 10; }

    // A fitted position outside the 32-bit range is pinned to its nearest limit, for example
    // 3000000000 becomes 2147483647.
    juce::int32 xclamp32 (juce::int64 v)
    {
        return (juce::int32) juce::jlimit ((juce::int64) std::numeric_limits<juce::int32>::min(),
                                           (juce::int64) std::numeric_limits<juce::int32>::max(), v);
    }
}

XProjectEditor::XProjectEditor (XBaseContainer* edited)
    : XDocumentEditor (edited)
{
    JUCE_ASSERT_MESSAGE_THREAD
    titleBlock = true;
    // The listener is registered only when the container is a project, and the destructor removes
    // it under the same test.
    if (auto* project = dynamic_cast<XProjectContainer*> (dataContainer))
        project->addChangeListener (this);
}

XProjectEditor::~XProjectEditor()
{
    if (auto* project = dynamic_cast<XProjectContainer*> (dataContainer))
        project->removeChangeListener (this);
}

juce::Point<juce::int64> XProjectEditor::XfitIntoArea (juce::int64 x, juce::int64 y, juce::int64 w, juce::int64 h,
                                                      juce::int64 areaWidth, juce::int64 areaHeight)
{
    // Example in a 100 by 60 area: x 95, y 40, w 20, h 30 sticks out below (70 > 60) and right
    // (115 > 100), so it moves to (80, 30). An object that only sticks out right keeps its row but
    // has that row snapped too.
    if (y + h > areaHeight)
        return { xsnap (x + w > areaWidth ? areaWidth - w : x), xsnap (areaHeight - h) };
    if (x + w > areaWidth)
        return { xsnap (areaWidth - w), xsnap (y) };
    return { x, y };
}

bool XProjectEditor::XdropOrPasteComponentToContainer (XSizableComponent* component)
{
    JUCE_ASSERT_MESSAGE_THREAD
    if (component == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XProjectEditor::XdropOrPasteComponentToContainer: Null object or container");
        return false;
    }
    // The points are built before the container check, so they are built even when the call then
    // returns false.
    if (auto* device = dynamic_cast<XOrvaneBaseDevice*> (component))
    {
        device->XreConstructIOPointsFromDefinition();
        // Only a device without children gets the default contents, so a pasted device keeps the
        // children it already has.
        if (device->children.isEmpty())
            device->XcreateDefaultChild();
    }
    else if (auto* block = dynamic_cast<XSystemComponent*> (component))
    {
        block->XreConstructIOPointsFromDefinition();
    }
    if (dataContainer == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XProjectEditor::XdropOrPasteComponentToContainer: Null object or container");
        return false;
    }
    // An object wider than the area gets a negative position; for example, w 150 in a 100-wide
    // area gives x -50.
    const auto place = XfitIntoArea (component->x, component->y, component->width, component->height,
                                     dataContainer->containerWidth, dataContainer->containerHeight);
    component->x = xclamp32 (place.x);
    component->y = xclamp32 (place.y);
    return dataContainer->XaddChild (component);
}

bool XProjectEditor::isInterestedInDragSource (const SourceDetails& details)
{
    auto* drag = XDragAndDropData::XfromDescription (details.description);
    if (! editingState || ! supportDragAndDrop || drag == nullptr)
        return false;
    return drag->type == C_deviceDragType || drag->type == C_systemComponentDragType || drag->type == C_pinDragType;
}

void XProjectEditor::itemDropped (const SourceDetails& details)
{
    auto* drag = XDragAndDropData::XfromDescription (details.description);
    if (! editingState || ! supportDragAndDrop || drag == nullptr || drag->data == nullptr)
        return;
    // The drag data is taken as a definition here, and each accepted type then checks its own
    // definition class with dynamic_cast.
    auto* dropped = static_cast<XObjectDefinition*> (drag->data);
    auto* parentObject = dataContainer != nullptr ? dataContainer->XgetContainerObject() : nullptr;

    bool optionDialogWanted = false;
    if (drag->type == C_deviceDragType)
    {
        auto* device = dynamic_cast<XOrvaneDeviceDefinition*> (dropped);
        if (device == nullptr)
            return;
        optionDialogWanted = device->ioCardConfigurable;
    }
    else if (drag->type == C_systemComponentDragType)
    {
        if (dynamic_cast<XSystemComponentDefinition*> (dropped) == nullptr)
            return;
    }
    else
    {
        // Pin drags are accepted by isInterestedInDragSource but reach this branch, so they create
        // nothing.
        return;
    }

    // The new object is created under the project's container object, or with no parent when there
    // is no container.
    auto* object = XBaseObject::XcreateObject ((VelmarObjectID) dropped->definitionID, parentObject, nullptr);
    if (object == nullptr)
        return;
    auto* placed = dynamic_cast<XSizableComponent*> (object);
    if (placed == nullptr)
    {
        // Nothing here can take it.
        delete object;
        return;
    }

    // The current selection is reported and cleared before the add, and autoSelectNewObjects is
    // raised only around that add.
    xtellSelected();
    xdeSelectAll();
    autoSelectNewObjects = true;
    if (auto* named = dynamic_cast<XNamedComponent*> (object))
        named->name = dropped->description;
    // The drop point is snapped to the grid; for example, (57, 123) becomes (50, 120).
    placed->x = (juce::int32) xsnap (details.localPosition.x);
    placed->y = (juce::int32) xsnap (details.localPosition.y);
    const bool added = XdropOrPasteComponentToContainer (placed);
    if (! added)
        delete object;

    autoSelectNewObjects = false;
    xupdatePropertyEditor (editingState);
    if (isShowing())
        grabKeyboardFocus();

    // The dialog opens only for an added object that is an XOrvaneDevice and whose definition
    // marks its cards as configurable.
    if (added && optionDialogWanted)
        if (auto* device = dynamic_cast<XOrvaneDevice*> (object))
            XDeviceCardConfigDialog::XopenDialog (device, this);
}

void XProjectEditor::XmodalDialogResultCallback (int dialogID, int result)
{
    // Other dialog ids are left to the base editor.
    if (dialogID != C_cardOptionDialogID && dialogID != C_deviceDialogID)
    {
        XDocumentEditor::XmodalDialogResultCallback (dialogID, result);
        return;
    }
    XModalDialog::XremoveDialogResultListener (this);
    xupdatePropertyEditor (editingState);
    if (dialogID == C_cardOptionDialogID)
        XUserPrompt::XgetInstance().XshowMessage (XUserPrompt::XICON_INFO, XLabelText::get (C_informationTitleRow),
                                                  XLiteral::get (C_deviceCreatedMessage));
}
