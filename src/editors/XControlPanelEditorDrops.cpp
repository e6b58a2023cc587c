// What a drop on a control-panel page makes: objects from the object library, a preset
// button for a project preset, and copies of controls dragged off another display.
#include "editors/XControlPanelEditor.h"
#include "editors/XTableScreenLayout.h"
#include "containers/XControlPanelContainer.h"
#include "containers/XProjectPreset.h"
#include "controls/XControlBaseComponent.h"
#include "controls/XControl3rdPartyBinding.h"
#include "controls/XControlGenericBinding.h"
#include "controls/XControlPresetButtonComponent.h"
#include "definitions/XSimpleDefinitions.h"
#include "foundation/XLogger.h"
#include "gui/surface/XDragAndDropData.h"
#include "gui/surface/XGUIDragableComponent.h"
#include "ids/XDSPVelmarParameterID.h"
#include "model/XExpandableComponent.h"

namespace
{
    // Snaps to the 10-pixel grid by truncating toward zero, so 57 gives 50 and -7 gives 0.
    int xsnap (int v) { return v / 10 * 10; }

    // These are the five drag kinds the editor takes. Both isInterestedInDragSource and
    // itemDropped test for them.
    bool xtakenKind (juce::int32 kind)
    {
        return kind == XControlPanelEditor::C_controlDefinitionDrag || kind == XControlPanelEditor::C_draggedComponentsDrag
            || kind == XControlPanelEditor::C_thirdPartyDefinitionDrag || kind == XControlPanelEditor::C_genericDefinitionDrag
            || kind == XControlPanelEditor::C_projectPresetDrag;
    }

    // One line of the refused list: two line breaks, four blanks, a hyphen, a blank and the text.
    juce::String xrefusedLine (const juce::String& description)
    {
        return "\n\n    - " + description;
    }

    // The preset button's binding: the processor module of every device, preset parameter.
    constexpr juce::uint16 C_presetModuleID = 1;
    constexpr juce::uint8 C_presetModuleType = 7;
    constexpr juce::uint8 C_presetChannel = 255;
    const char* const C_presetModuleName = "CPU____0";
}

bool XControlPanelEditor::isInterestedInDragSource (const SourceDetails& details)
{
    auto* drag = XDragAndDropData::XfromDescription (details.description);
    // A drag is accepted only while editing with drag-and-drop support, with a container present,
    // and with a description that decodes to a taken kind.
    return editingState && supportDragAndDrop && dataContainer != nullptr && drag != nullptr && xtakenKind (drag->type);
}

void XControlPanelEditor::itemDropped (const SourceDetails& details)
{
    auto* drag = XDragAndDropData::XfromDescription (details.description);
    // The interest test is repeated here, so a drop never acts outside those same conditions.
    if (! editingState || ! supportDragAndDrop || dataContainer == nullptr || drag == nullptr || ! xtakenKind (drag->type))
        return;
    // A removed preset's drag and an empty drag of objects carry no data; a definition drag
    // without its definition has nothing to make either.
    if (drag->data == nullptr)
    {
        // Only definition kinds log missing data. Dragged objects and presets without data return
        // silently.
        if (drag->type != C_draggedComponentsDrag && drag->type != C_projectPresetDrag)
            XLogger::Xlog (XLOG_ERROR, "XControlPanelEditor::itemDropped: Drag without definition ignored");
        return;
    }

    const int x = details.localPosition.x, y = details.localPosition.y;
    // The selection is reported and cleared before anything is made. autoSelectNewObjects is set
    // around the drop and reset after it.
    xtellSelected();
    xdeSelectAll();
    autoSelectNewObjects = true;

    switch (drag->type)
    {
        case C_controlDefinitionDrag:
        case C_thirdPartyDefinitionDrag:
        case C_genericDefinitionDrag:
            // All three definition kinds share one path, each reading its data as an
            // XObjectDefinition.
            xdropDefinition (*static_cast<const XObjectDefinition*> (drag->data), drag->type, x, y);
            break;
        case C_projectPresetDrag:
            xdropPreset (drag->data, x, y);
            break;
        case C_draggedComponentsDrag:
            // A copy: deselecting a dragged object may change the class-wide array.
            xdropDraggedComponents (juce::Array<XBaseObject*> (*static_cast<const juce::Array<XBaseObject*>*> (drag->data)), x, y);
            break;
        default:
            break;
    }

    autoSelectNewObjects = false;
    // After each handled drop the property editor is refreshed. Keyboard focus is taken only when
    // the editor is on screen.
    xupdatePropertyEditor (editingState);
    if (isShowing())
        grabKeyboardFocus();
}

void XControlPanelEditor::xplaceAndEnter (XBaseObject* object, int x, int y)
{
    // This method takes charge of the new object. It deletes the object when it is not sizable or
    // when the gate refuses it.
    auto* sizable = dynamic_cast<XSizableComponent*> (object);
    if (sizable == nullptr)
    {
        delete object;
        return;
    }
    // Drop coordinates snap down to the grid here. The gate may move them again to fit the page.
    sizable->x = xsnap (x);
    sizable->y = xsnap (y);
    if (! XdropOrPasteComponentToContainer (sizable))
        delete sizable;
}

void XControlPanelEditor::xdropDefinition (const XObjectDefinition& droppedDef, juce::int32 kind, int x, int y)
{
    // Refusal applies only on a page whose device lacks newer-family support.
    const bool refusedHere = XgetPage() != nullptr && ! XdeviceSupportsOrvaneControls();
    auto* control = dynamic_cast<const XControlDefinition*> (&droppedDef);
    // Library controls need a newer-family device only when they say so; 3rd-party and
    // generic controls always do.
    if (refusedHere && (kind != C_controlDefinitionDrag || (control != nullptr && control->orvaneOnly)))
    {
        XTableScreenLayout::XshowWarning (XTableScreenLayout::XmessageText (C_unsupportedTypeText)
                                          + xrefusedLine (droppedDef.description));
        return;
    }

    // The object is made from the definition's id, with the container object as its parent. A null
    // result is logged and nothing is placed.
    auto* object = XBaseObject::XcreateObject ((VelmarObjectID) droppedDef.definitionID, dataContainer->XgetContainerObject(), nullptr);
    if (object == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XControlPanelEditor::itemDropped: No object made for definition "
                                   + juce::String ((int) droppedDef.definitionID));
        return;
    }
    // 3rd-party and generic controls get a fresh binding and one new parameter address. The
    // address is stored under its generated key and cached. Library controls keep whatever
    // creation gave them.
    if (kind != C_controlDefinitionDrag)
    {
        if (auto* made = dynamic_cast<XControlBaseComponent*> (object))
        {
            if (kind == C_thirdPartyDefinitionDrag)
                made->XsetBinding (std::make_unique<XControl3rdPartyBinding> (nullptr));
            else
                made->XsetBinding (std::make_unique<XControlGenericBinding> (nullptr));
            // The address is released from its unique_ptr and added to parameterIds. Its key
            // serves both as the index and as the value in parameterKeySet.
            auto* address = made->XgetBinding().XmakeParameterID().release();
            address->XregenerateProxyKey();
            const auto key = address->XgenerateParamKey();
            made->parameterIds.add (address);
            made->parameterKeySet.set ((int) key, key);
            made->xobtainDSPParameterCache (address);
        }
    }
    xplaceAndEnter (object, x, y);
}

void XControlPanelEditor::xdropPreset (const void* data, int x, int y)
{
    const auto* preset = static_cast<const XProjectPreset*> (data);
    auto* object = XBaseObject::XcreateObject (C_presetButtonID, dataContainer->XgetContainerObject(), nullptr);
    auto* button = dynamic_cast<XControlPresetButtonComponent*> (object);
    // An object that is not a preset button is logged and deleted.
    if (button == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XControlPanelEditor::itemDropped: No preset button made");
        delete object;
        return;
    }
    button->presetId = preset->presetID;
    button->presetName = preset->name;

    // The address is built from the fixed constants above, with device 0, aux 0 and parameter 0.
    auto address = std::make_unique<XDSPVelmarParameterID>();
    address->XsetDeviceProjectPermID (0);
    address->XsetModulePermID (C_presetModuleID);
    address->XsetModuleDefinitionName (C_presetModuleName);
    address->XsetDSPModType (C_presetModuleType);
    address->XsetDSPChannelID (C_presetChannel);
    address->XsetDSPAuxID (0);
    address->XsetDSPParamID (0);
    // The control owns an address it took.
    if (button->XaddDSPParameter (address.get()))
        address.release();
    button->toAllDevices = true;
    // The button goes through the same snap and gate as any other dropped object.
    xplaceAndEnter (button, x, y);
}

void XControlPanelEditor::xdropDraggedComponents (const juce::Array<XBaseObject*>& dragged, int dx, int dy)
{
    // Support is read once for the whole drag.
    const bool orvaneAllowed = XdeviceSupportsOrvaneControls();
    auto modelOf = [] (XBaseObject* object) -> XDragableComponent*
    {
        auto* gui = dynamic_cast<XGUIDragableComponent*> (object);
        return gui != nullptr ? dynamic_cast<XDragableComponent*> (gui->model) : nullptr;
    };

    // If any dragged control is bound to a newer-family processor, the whole drop is cancelled
    // with one warning and nothing is copied.
    if (XgetPage() != nullptr && ! orvaneAllowed)
    {
        for (auto* object : dragged)
        {
            auto* gui = dynamic_cast<XGUIDragableComponent*> (object);
            auto* control = gui != nullptr ? dynamic_cast<XControlBaseComponent*> (gui->model) : nullptr;
            auto* address = control != nullptr ? control->XgetBinding().XgetOwnModuleParameterOf (control->parameterIds.getFirst()) : nullptr;
            if (address != nullptr && address->dspType == VELMAR_DSP_TYPE_ORVANE)
            {
                XTableScreenLayout::XshowWarning (XTableScreenLayout::XmessageText (C_orvaneBoundText));
                return;
            }
        }
    }

    // The bounding box of the dragged models; a smallest value starts at -1 and takes the
    // first value met while it is still negative.
    int left = -1, top = -1, right = -1, bottom = -1;
    for (auto* object : dragged)
        if (auto* model = modelOf (object))
        {
            // Example: models at (30,40) sized 50 by 20 and at (100,10) sized 30 by 30 give left
            // 30, top 10, right 130 and bottom 60, so the box is 100 by 50. With no models the box
            // is 0 by 0.
            left = left < 0 ? model->x : juce::jmin (left, model->x);
            top = top < 0 ? model->y : juce::jmin (top, model->y);
            right = juce::jmax (right, model->x + model->width);
            bottom = juce::jmax (bottom, model->y + model->height);
        }
    const int boxWidth = right - left, boxHeight = bottom - top;
    const int pageWidth = dataContainer->containerWidth, pageHeight = dataContainer->containerHeight;

    int cornerX = xsnap (dx), cornerY = xsnap (dy);
    // The box's corner goes to the snapped drop point. If the box overhangs and still fits, it is
    // pulled back so it ends at the page edge. Example: a drop at x 357 on a 400-wide page with a
    // 100-wide box snaps to 350, then moves to 300. A box wider than the page keeps the snapped
    // corner.
    if (cornerX + boxWidth > pageWidth && pageWidth - boxWidth > 0)
        cornerX = pageWidth - boxWidth;
    if (cornerY + boxHeight > pageHeight && pageHeight - boxHeight > 0)
        cornerY = pageHeight - boxHeight;
    // Each model keeps its place inside the box. A model at x 30, with left 30 and corner 300,
    // lands at 300.
    const int offsetX = cornerX - left, offsetY = cornerY - top;

    juce::String refused;
    for (auto* object : dragged)
    {
        if (auto* model = modelOf (object))
        {
            // Each position is then clamped on its own to zero and to the page's right and bottom
            // edges.
            int x = juce::jmax (0, model->x + offsetX);
            int y = juce::jmax (0, model->y + offsetY);
            if (x + model->width > pageWidth)
                x = pageWidth - model->width;
            if (y + model->height > pageHeight)
                y = pageHeight - model->height;

            auto* control = dynamic_cast<const XControlDefinition*> (model->definition);
            // Without newer-family support, only models whose control definition is not
            // orvane-only are copied. All others go on the refused list.
            if (orvaneAllowed || (control != nullptr && ! control->orvaneOnly))
            {
                // The copy is made from the definition id, or from the model's object id when it
                // has no definition. It is then cloned from the model, with componentID cleared
                // and displayOrder set to -1.
                const auto id = model->definition != nullptr ? (VelmarObjectID) model->definition->definitionID : model->objectID;
                auto* copy = XBaseObject::XcreateObject (id, dataContainer->XgetContainerObject(), nullptr);
                if (auto* sizable = dynamic_cast<XSizableComponent*> (copy))
                {
                    model->XobjectClone (sizable, true);
                    sizable->componentID = 0;
                    sizable->displayOrder = -1;
                }
                xplaceAndEnter (copy, x, y);
            }
            else
            {
                // The unsupported-type header is added once, before the first refused line.
                if (refused.isEmpty())
                    refused = XTableScreenLayout::XmessageText (C_unsupportedTypeText);
                refused << xrefusedLine (model->definition != nullptr ? model->definition->description : juce::String()) << "\n";
            }
        }
        // Every dragged GUI object is deselected in its container, whether it was copied or not.
        if (auto* gui = dynamic_cast<XGUIComponent*> (object))
            gui->XtriggerContainerDeSelect();
    }

    // A single warning lists every refused object and ends with the not-added text.
    if (refused.isNotEmpty())
        XTableScreenLayout::XshowWarning (refused + "\n" + XTableScreenLayout::XmessageText (C_notAddedText));
}
