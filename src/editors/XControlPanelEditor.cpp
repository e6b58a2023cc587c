/*
 * Gives a control-panel page's editor its background, its mode switching and its drop gate. The
 * constructor reads the page's background through XcontainerBackgroundChangedHandler. paint then
 * stretches the decoded image over the editor, or fills the colour in edit mode only, and writes a
 * hint on an empty page. XsetEditingState drives XsetGUIContainerMode, which passes the mode to
 * each GUI child and detaches or re-binds control widgets, building tooltips with
 * XmakeTooltipLabel. XdropOrPasteComponentToContainer refuses newer-family objects when the page's
 * device lacks support and pulls overhanging objects back inside the page before adding them.
 */
#include "editors/XControlPanelEditor.h"
#include "editors/XTableScreenLayout.h"
#include "containers/XControlPanelContainer.h"
#include "containers/XProjectContainer.h"
#include "controls/XControlBaseComponent.h"
#include "definitions/XKalimbreDeviceDefinition.h"
#include "definitions/XOrvaneDeviceDefinition.h"
#include "definitions/XSimpleDefinitions.h"
#include "foundation/XLogger.h"
#include "gui/look/XLookAndFeel.h"
#include "gui/controls/XGUIControlComponent.h"
#include "ids/XDSPVelmarParameterID.h"
#include "model/XExpandableComponent.h"

namespace
{
    // A channel or aux id equal to this value means the address has no such index, and the tooltip
    // leaves that part out.
    constexpr juce::uint8 C_noIndex = 255;

    // An object whose definition newer-family panels only may carry, or that has none.
    bool xorvaneOnlyOrUnknown (const XObjectDefinition* definition)
    {
        // A failed cast counts as unknown and so as refused. This covers a definition that is not
        // a control definition as well as a null one.
        auto* control = dynamic_cast<const XControlDefinition*> (definition);
        return control == nullptr || control->orvaneOnly;
    }

    // The first binding of an own-module control, when it addresses a newer-family processor.
    bool xboundToOrvaneParameter (const XBaseObject* object)
    {
        auto* control = dynamic_cast<const XControlBaseComponent*> (object);
        if (control == nullptr)
            return false;
        // Only the first parameter id is checked, and a null address counts as not bound.
        auto* address = control->XgetBinding().XgetOwnModuleParameterOf (control->parameterIds.getFirst());
        return address != nullptr && address->dspType == VELMAR_DSP_TYPE_ORVANE;
    }

    XProjectContainer* xprojectAbove (const XBaseObject* object)
    {
        // Walks parent links upward, starting with the object itself, and returns the nearest
        // project container. It returns null when there is none.
        for (auto* current = object; current != nullptr; current = current->parent)
            if (auto* project = dynamic_cast<const XProjectContainer*> (current))
                return const_cast<XProjectContainer*> (project);
        return nullptr;
    }
}

XControlPanelEditor::XControlPanelEditor (XBaseContainer* owner)
    : XBaseEditor (owner)
{
    JUCE_ASSERT_MESSAGE_THREAD
    if (auto* page = XgetPage())
    {
        // Copies are passed because the handler takes non-const references. The handler ignores
        // the image name.
        juce::String colourName (page->backgroundColour), imageName (page->backgroundImageName);
        XcontainerBackgroundChangedHandler (colourName, imageName);
    }
}

XControlPanelEditor::~XControlPanelEditor()
{
    backgroundImage = juce::Image();
}

XControlPanelContainer* XControlPanelEditor::XgetPage() const
{
    return dynamic_cast<XControlPanelContainer*> (dataContainer);
}

bool XControlPanelEditor::XdeviceSupportsOrvaneControls() const
{
    auto* page = XgetPage();
    // The device is the parent of the page's container object. The result is false when there is
    // no page, when the parent is another type, or when the device has no definition.
    auto* device = page != nullptr ? dynamic_cast<const XComponent*> (page->XgetContainerObject()->parent) : nullptr;
    if (device == nullptr || device->definition == nullptr)
        return false;
    // Each device family has its own orvaneControl flag. Any other kind of definition counts as
    // not supporting.
    if (auto* older = dynamic_cast<const XKalimbreDeviceDefinition*> (device->definition))
        return older->orvaneControl;
    if (auto* newer = dynamic_cast<const XOrvaneDeviceDefinition*> (device->definition))
        return newer->orvaneControl;
    return false;
}

// ---- display ----

bool XControlPanelEditor::XaddChild (XBaseObject* child)
{
    // A widget gets the editor's current mode only after the base class has accepted it.
    const bool added = XBaseEditor::XaddChild (child);
    if (! added)
        return false;
    if (auto* widget = dynamic_cast<XGUIControlComponent*> (child))
        widget->XsetGUIOperatingMode (operatingMode, supportDragAndDrop);
    // A count of one means the page has just stopped being empty, so the hint text has to be
    // painted over.
    if (dataContainer != nullptr && dataContainer->children.size() == 1)
        repaint();
    return true;
}

void XControlPanelEditor::XremoveChild (XBaseObject* child)
{
    XBaseEditor::XremoveChild (child);
    // A page that has just become empty needs a repaint so the hint shows again.
    if (dataContainer != nullptr && dataContainer->children.isEmpty())
        repaint();
}

void XControlPanelEditor::XsetEditingState (bool editing)
{
    XBaseEditor::XsetEditingState (editing);
    // The editor tile is on only while editing with drag-and-drop support. Leaving edit mode
    // switches every child to control mode.
    editorTiles = editing && supportDragAndDrop;
    XsetGUIContainerMode (editing ? VELMAR_GUI_EDIT_MODE : VELMAR_GUI_CONTROL_MODE);
}

void XControlPanelEditor::XsetGUIContainerMode (VelmarGUIOperatingMode mode)
{
    JUCE_ASSERT_MESSAGE_THREAD
    operatingMode = mode;
    // The count is read again each time: a mode switch may change the display's children.
    for (int i = 0; i < children.size(); ++i)
    {
        // Children that are not GUI components are skipped. For control widgets, the model is
        // switched after the widget itself.
        auto* object = dynamic_cast<XGUIComponent*> (children.getUnchecked (i));
        if (object == nullptr)
            continue;
        object->XsetGUIOperatingMode (mode, supportDragAndDrop);
        auto* widget = dynamic_cast<XGUIControlComponent*> (object);
        auto* control = widget != nullptr ? widget->XgetControlModel() : nullptr;
        if (control != nullptr)
            xswitchControl (*widget, *control, mode);
    }
    repaint();
}

void XControlPanelEditor::xswitchControl (XGUIControlComponent& widget, XControlBaseComponent& control,
                                          VelmarGUIOperatingMode mode)
{
    // Edit mode drops the offline module and every proxy, then sets the control's value to 0.
    if (mode == VELMAR_GUI_EDIT_MODE)
    {
        control.xdetachOfflineDSPModule();
        control.xdetachAllDSPProxy();
        juce::var zero (0);
        control.xupdateObjectDSPValue (zero);
    }
    else if (mode == VELMAR_GUI_CONTROL_MODE)
    {
        // Detaching before remapping means the binding is rebuilt from no proxies. A tooltip is
        // built only if none is set yet. The online status passed on is the online flag, unless
        // onlineDisable is set.
        control.xdetachOfflineDSPModule();
        control.xdetachAllDSPProxy();
        control.xremapAllDSPProxy();
        if (control.tooltipText.isEmpty())
            control.tooltipText = XmakeTooltipLabel (control);
        control.XnotifyOnlineStatusChanged (control.onlineState && ! control.onlineDisable);
        widget.setTooltip (control.tooltipText);
    }
}

juce::String XControlPanelEditor::XmakeTooltipLabel (XControlBaseComponent& control)
{
    // No tooltip is made for a control bound to zero or several parameters, for one without an
    // own-module address, or for one outside a project.
    if (control.parameterIds.size() != 1)
        return {};
    auto* address = control.XgetBinding().XgetOwnModuleParameterOf (control.parameterIds.getFirst());
    auto* project = xprojectAbove (&control);
    if (address == nullptr || project == nullptr)
        return {};

    const auto name = project->XgetProjectDeviceModuleParamName (address->XgetDeviceProjectPermID(),
                                                                 address->XgetModulePermID(),
                                                                 address->XgetDSPParamID());
    const int channel = address->XgetDSPChannelID();
    const int aux = address->XgetDSPAuxID();
    // Indices are shown one-based. Channel 0 and aux 2 with useAux give "In 1 Out 3 name". Channel
    // 0 without useAux gives "Ch 1 name". No channel, aux 2 and perOutput give "Band 3 name".
    // Anything else gives the bare name.
    if (channel != C_noIndex)
    {
        if (aux != C_noIndex && control.useAux)
            return "In " + juce::String (channel + 1) + " Out " + juce::String (aux + 1) + " " + name;
        return "Ch " + juce::String (channel + 1) + " " + name;
    }
    if (aux != C_noIndex && (control.perOutput || control.perFrequency))
        return "Band " + juce::String (aux + 1) + " " + name;
    return name;
}

// ---- background ----

void XControlPanelEditor::XcontainerBackgroundChangedHandler (juce::String& colourName, juce::String&)
{
    // The image is decoded from the page's own data. If decoding fails, the previous image and its
    // size are kept.
    if (auto* page = XgetPage())
    {
        if (page->backgroundImageName.isNotEmpty())
        {
            juce::Image picture;
            if (page->XdecodeBackgroundImage (picture))
            {
                backgroundImage = picture;
                // The stored size is the source rectangle that paint stretches over the whole
                // editor.
                backgroundImageWidth = backgroundImage.isValid() ? backgroundImage.getWidth() : 0;
                backgroundImageHeight = backgroundImage.isValid() ? backgroundImage.getHeight() : 0;
            }
        }
        else
        {
            backgroundImage = juce::Image();
            backgroundImageWidth = backgroundImageHeight = 0;
        }
    }

    const bool hasImage = backgroundImage.isValid();
    // Any valid image means no colour fill. An empty or exactly transparent-black name also means
    // no fill, and dark tiles then follow the image alone.
    if (colourName.isEmpty() || colourName == XComponent::C_transparentBlackName || hasImage)
    {
        hasBackgroundColour = false;
        darkEditorTiles = hasImage;
    }
    else
    {
        hasBackgroundColour = true;
        // Transparent names written in a different case still count as a fill, using the fully
        // transparent colour 0 and light tiles.
        if (colourName.equalsIgnoreCase (XComponent::C_transparentBlackName)
            || colourName.equalsIgnoreCase (XComponent::C_transparentWhiteName)
            || colourName.equalsIgnoreCase (XComponent::C_transparentName))
        {
            backgroundColour = juce::Colour (0u);
            darkEditorTiles = false;
        }
        else
        {
            // An unknown colour name falls back to transparent colour 0 but still sets dark tiles.
            backgroundColour = juce::Colours::findColourForName (colourName, juce::Colour (0u));
            darkEditorTiles = true;
        }
    }
    repaint();
}

void XControlPanelEditor::paint (juce::Graphics& g)
{
    const int w = getWidth(), h = getHeight();
    if (backgroundImage.isValid())
    {
        g.drawImage (backgroundImage, 0, 0, w, h, 0, 0, backgroundImageWidth, backgroundImageHeight);
    }
    else if (hasBackgroundColour && operatingMode == VELMAR_GUI_EDIT_MODE)
    {
        // The colour is filled only in edit mode. In control mode only the base class paints the
        // page.
        g.setColour (backgroundColour);
        g.fillRect (g.getClipBounds());
    }
    XBaseEditor::paint (g);

    // The hint is drawn after the base painting so it lies on top, and only while the page has no
    // children.
    if (dataContainer != nullptr && dataContainer->children.isEmpty())
    {
        g.setColour (juce::Colours::grey);
        g.setFont (XLookAndFeel::C_fontSizeTitle);
        g.drawFittedText (XTableScreenLayout::XmessageText (C_emptyPageHintText), 10, 10, w, h,
                          juce::Justification::topLeft, 10);
    }
}

// ---- the gate ----

bool XControlPanelEditor::XdropOrPasteComponentToContainer (XSizableComponent* component)
{
    // Null input is logged and refused. A refused object stays with the caller.
    if (component == nullptr || dataContainer == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XControlPanelEditor::XdropOrPasteComponentToContainer: Null object or container");
        return false;
    }

    // This applies only on a page whose device lacks newer-family support. It refuses dragable
    // objects whose control definition is orvane-only or missing, and controls whose first binding
    // addresses a newer-family processor.
    if (XgetPage() != nullptr && ! XdeviceSupportsOrvaneControls())
    {
        if (dynamic_cast<XDragableComponent*> (component) != nullptr && xorvaneOnlyOrUnknown (component->definition))
            return false;
        if (xboundToOrvaneParameter (component))
            return false;
    }

    const int pageWidth = dataContainer->containerWidth, pageHeight = dataContainer->containerHeight;
    const bool pastRight = component->x + component->width > pageWidth;
    const bool pastBottom = component->y + component->height > pageHeight;
    // When either edge overhangs, both coordinates are snapped down to 10. Example: on a 400-wide
    // page, a 62-wide object at x 355 moves to 338 and is snapped to 330. An object wider than the
    // page gets a negative x.
    if (pastRight || pastBottom)
    {
        const int x = pastRight ? pageWidth - component->width : component->x;
        const int y = pastBottom ? pageHeight - component->height : component->y;
        component->x = x / 10 * 10;
        component->y = y / 10 * 10;
    }

    // The container's answer is returned unchanged. On false, the object still belongs to the
    // caller.
    return dataContainer->XaddChild (component);
}
