/*
 * Draws one row of the Dante overview and lets rows be reordered by dragging one onto another.
 * paint shows the device name, one column per network interface (link image and speed, address,
 * clock state) and a clock status line. XgetInterfaceColumns and XgetClockStatus derive these
 * values from the mapped physical device on each paint. The row listens to its detail device and
 * repaints on each update. A drop is turned into a target display order, and XmoveToDisplayOrder
 * renumbers every row of the parent display around it.
 */
#include "gui/danteview/XDVDanteOverviewGUIComponent.h"
#include "gui/XDialogOpeners.h"
#include "gui/surface/XDragAndDropData.h"
#include "gui/look/XGUIConstant.h"
#include "gui/look/XLookAndFeel.h"
#include "gui/surface/XSelectableDisplay.h"
#include "devices/XDanteConnectionDetailDevice.h"
#include "foundation/XLogger.h"
#include "foundation/XUtility.h"
#include "localisation/XTextTables.h"


namespace
{
    // Rows of the label text table used for captions and the setup entry.
    constexpr int C_linkRow = 171, C_ipRow = 22, C_clockRow = 350, C_primaryRow = 348, C_secondaryRow = 349;
    constexpr int C_preferredMasterRow = 361, C_setupRow = 185;
    // Raw clock and servo state values that XgetClockStatus compares against.
    constexpr int C_clockSynchronised = 6, C_servoGood = 3;
    // Interface columns start at x 68, and the captions' width is left out of the width shared
    // among them.
    constexpr int C_firstColumnX = 68, C_captionsWidth = 71, C_speedOffset = 30;
    constexpr int C_detailTop = 34, C_lineHeight = 15;

    // A colour counts as set unless it is all zero or transparent white.
    bool xisRowColourSet (juce::Colour colour)
    {
        return colour.getARGB() != 0 && colour != juce::Colours::transparentWhite;
    }

    // Only interfaces 0 and 1 exist; any other number is logged and has no value.
    bool xisKnownInterface (int n, const char* operation)
    {
        if (n == 0 || n == 1)
            return true;
        XLogger::Xlog (XLOG_ERROR, juce::String ("XBaseDevice->") + operation + ": Invalid interface Number " + juce::String (n));
        return false;
    }

    void xdrawRowImage (juce::Graphics& g, const juce::Image& image, int x, int y, int width, int height)
    {
        // An invalid image is skipped; a valid one is scaled to fill the given box.
        if (image.isValid())
            g.drawImage (image, x, y, width, height, 0, 0, image.getWidth(), image.getHeight());
    }
}

XDVDanteOverviewGUIComponent::XDVDanteOverviewGUIComponent (XComponent* modelObject)
    : XDanteConnectionDetailDeviceGUIComponent (modelObject)
{
    JUCE_ASSERT_MESSAGE_THREAD
    inputPlacement = 0;
    outputPlacement = 0;
    // Registered for the model held at construction; the destructor removes the same registration.
    if (auto* detail = xdetailDevice())
        detail->XaddDanteDetailListener (this);
}

XDVDanteOverviewGUIComponent::~XDVDanteOverviewGUIComponent()
{
    if (auto* detail = xdetailDevice())
        detail->XremoveDanteDetailListener (this);
}

XDanteConnectionDetailDevice* XDVDanteOverviewGUIComponent::xdetailDevice() const
{
    return dynamic_cast<XDanteConnectionDetailDevice*> (model);
}

void XDVDanteOverviewGUIComponent::XobjectInitialize()
{
    XDanteConnectionDetailDeviceGUIComponent::XobjectInitialize();
    positionFromModel = false;
    sizeFromModel = false;
    bodyColour = XGUIConstant::C_danteOverviewDeviceColour;
}

bool XDVDanteOverviewGUIComponent::XpreparePopup (juce::PopupMenu* menu)
{
    // The menu holds only the setup entry; the base class's entries are not added. True is
    // returned even for a null menu.
    if (menu != nullptr)
        menu->addItem (C_setupItem, XLabelText::get (C_setupRow), true, false);
    return true;
}

void XDVDanteOverviewGUIComponent::XperformPopupAction (int itemID)
{
    JUCE_ASSERT_MESSAGE_THREAD
    if (itemID != C_setupItem)
        return;
    auto* detail = xdetailDevice();
    if (detail == nullptr)
        return;
    // The dialog opens only when content could be prepared for this device.
    if (auto* content = XDialogOpeners::XgetInstance()->XprepareDanteSetupDialog (detail))
        XModalDialog::XdisplayModalDialog (content, XLabelText::get (C_setupRow), true, false, 0);
}

void XDVDanteOverviewGUIComponent::paint (juce::Graphics& g)
{
    const int w = getWidth(), h = getHeight();
    if (xisRowColourSet (bodyColour))
    {
        g.setColour (bodyColour);
        // With a gradient, the body is filled radially from bodyColour at the centre to
        // gradientSideColour.
        if (gradient)
            g.setGradientFill (juce::ColourGradient (bodyColour, (float) w / 2.0f, (float) h / 2.0f,
                                                     gradientSideColour, 0.0f, (float) h, true));
    }
    auto* detail = xdetailDevice();
    if (detail == nullptr)
        return;

    g.fillRoundedRectangle (0.0f, 0.0f, (float) w, (float) h, 5.0f);
    if (xisRowColourSet (borderColour))
    {
        g.setColour (borderColour);
        g.drawRoundedRectangle (1.0f, 1.0f, (float) (w - 1), (float) (h - 1), 5.0f, 1.0f);
    }

    // Name bar.
    g.setColour (XGUIConstant::C_danteOverviewNameBackgroundColour);
    g.fillRoundedRectangle (3.0f, 2.0f, (float) (w - 6), 30.0f, 5.0f);
    g.setColour (juce::Colours::grey);
    g.drawRoundedRectangle (3.0f, 2.0f, (float) (w - 6), 30.0f, 5.0f, 1.0f);
    g.setColour (XGUIConstant::C_danteNameTextColour);
    g.setFont (XLookAndFeel::C_fontSizeMedium);
    g.drawFittedText (XgetViewName(), 3, 4, w - 6, 30, juce::Justification::centredTop, 2, 0.0f);

    // Captions.
    const int top = C_detailTop;
    g.setColour (juce::Colours::lightgrey);
    g.setFont (XLookAndFeel::C_fontSizeLarge);
    g.drawText (XLabelText::get (C_linkRow), 3, top + 15, 60, C_lineHeight, juce::Justification::centredRight);
    g.drawText (XLabelText::get (C_ipRow), 3, top + 30, 60, C_lineHeight, juce::Justification::centredRight);
    g.drawText (XLabelText::get (C_clockRow), 3, top + 45, 60, C_lineHeight, juce::Justification::centredRight);

    for (const auto& column : XgetInterfaceColumns())
    {
        g.setColour (juce::Colours::grey);
        g.drawText (column.caption, column.x, top - 2, column.width, C_lineHeight, juce::Justification::centredLeft);
        g.setColour (juce::Colours::white);
        xdrawRowImage (g, column.online ? XGUIConstant::C_interfaceOnImageData : XGUIConstant::C_interfaceOffImageData,
                    column.x, top + 15, XGUIConstant::C_interfaceImageWidth, XGUIConstant::C_interfaceImageHeight);
        if (column.online)
            g.drawText (column.speed, column.x + C_speedOffset, top + 15, column.width, C_lineHeight,
                        juce::Justification::centredLeft);
        g.drawText (column.address, column.x, top + 30, column.width, C_lineHeight, juce::Justification::centredLeft);
        g.drawText (column.clockState, column.x, top + 45, column.width, C_lineHeight, juce::Justification::centredLeft);
    }

    // Clock status.
    const int statusTop = top + 60;
    const auto status = XgetClockStatus();
    g.setColour (juce::Colours::white);
    g.drawText (status.text, 83, statusTop, 55, C_lineHeight, juce::Justification::centredLeft);
    if (status.preferredMaster)
    {
        xdrawRowImage (g, XGUIConstant::C_readyIconImageData, 138, statusTop, XGUIConstant::C_readyIconImageWidth,
                    XGUIConstant::C_readyIconImageHeight);
        g.drawText (XLabelText::get (C_preferredMasterRow), XGUIConstant::C_readyIconImageWidth + 143, statusTop, 100,
                    C_lineHeight, juce::Justification::centredLeft);
    }
    // The status dot is lime when the clock is synchronised or the servo is good, otherwise
    // yellow.
    g.setColour (status.dot);
    g.fillRoundedRectangle ((float) C_firstColumnX, (float) (top + 62), 12.0f, 12.0f, 5.0f);

    if (selected)
    {
        g.setColour (juce::Colours::red);
        g.drawRoundedRectangle (0.0f, 0.0f, (float) w, (float) h, 5.0f, 4.0f);
    }
    if (XGUIConstant::C_danteOverviewIOPath != nullptr)
    {
        g.setColour (XGUIConstant::C_danteOverviewIOColour);
        g.fillPath (*XGUIConstant::C_danteOverviewIOPath);
    }
    if (insertAbove || insertBelow)
    {
        g.setColour (juce::Colours::red);
        // The insertion mark is a 10-high red bar at the top or the bottom edge.
        g.fillRoundedRectangle (2.0f, insertAbove ? 2.0f : (float) (h - 12), (float) (w - 4), 10.0f, 5.0f);
    }
}

juce::Array<XDVDanteOverviewGUIComponent::XInterfaceColumn> XDVDanteOverviewGUIComponent::XgetInterfaceColumns() const
{
    juce::Array<XInterfaceColumn> columns;
    auto* detail = xdetailDevice();
    auto* physical = detail != nullptr ? detail->XgetMappedPhysicalDevice() : nullptr;
    const int interfaces = physical != nullptr ? juce::jmax (0, physical->XgetDanteNumOfInterface()) : 0;
    // The width left of the captions is shared evenly, so a 271-wide row with 2 interfaces gives
    // 100-wide columns at x 68 and 168. No interfaces gives no columns.
    const int columnWidth = (getWidth() - C_captionsWidth) / juce::jmax (1, interfaces);
    for (int i = 0; i < interfaces; ++i)
    {
        XInterfaceColumn column;
        column.x = i * columnWidth + C_firstColumnX;
        column.width = columnWidth;
        column.caption = XLabelText::get (i == 0 ? C_primaryRow : C_secondaryRow);
        // Only interfaces 0 and 1 are read; a higher index logs an error and shows offline with
        // speed 0.
        column.online = xisKnownInterface (i, "XgetDanteInterfaceOnline") && physical->XgetDanteInterfaceOnline (i);
        const int speed = xisKnownInterface (i, "XgetDanteInterfaceSpeed") ? physical->XgetDanteInterfaceSpeed (i) : 0;
        column.speed = juce::String ((juce::uint32) speed) + "Mbps";
        const auto address = XBaseDevice::XgetDanteDeviceIp (physical, i);
        // Without an address for the interface, the address text is empty.
        column.address = address ? XUtility::XconvertIpAddressToString (address->data()) : juce::String();
        column.clockState = physical->XgetDanteDeviceClockStateName (i);
        columns.add (column);
    }
    return columns;
}

XDVDanteOverviewGUIComponent::XClockStatus XDVDanteOverviewGUIComponent::XgetClockStatus() const
{
    auto* detail = xdetailDevice();
    auto* physical = detail != nullptr ? detail->XgetMappedPhysicalDevice() : nullptr;
    if (physical == nullptr)
        return { {}, false, juce::Colours::yellow };
    const int interfaces = juce::jmax (0, physical->XgetDanteNumOfInterface());
    bool synchronised = false;
    // Synchronised as soon as any interface's clock state matches; the search stops at the first
    // match.
    for (int j = 0; j < interfaces && ! synchronised; ++j)
        synchronised = physical->XgetDanteDeviceClockState (j) == C_clockSynchronised;
    const bool good = synchronised || physical->XgetDanteDeviceClockServoState() == C_servoGood;
    // The text is "SYNC" when synchronised, otherwise the servo state's name.
    return { synchronised ? juce::String ("SYNC") : physical->XgetDanteDeviceClockServoStateName(),
             physical->XgetDanteDeviceClockPreferredMaster(), good ? juce::Colours::lime : juce::Colours::yellow };
}

void XDVDanteOverviewGUIComponent::mouseDrag (const juce::MouseEvent& e)
{
    if (! e.mods.isLeftButtonDown())
        return;
    // The drag carries a pointer to this row under C_dragType; xrowOf reads it back from that type
    // only.
    juce::var description (new XDragAndDropData (C_dragType, static_cast<void*> (this)));
    startDragging (description, this, juce::ScaledImage(), false);
}

void XDVDanteOverviewGUIComponent::XdanteDeviceDetailUpdatedHandler()
{
    repaint();
}

XDVDanteOverviewGUIComponent* XDVDanteOverviewGUIComponent::xrowOf (const SourceDetails& details)
{
    auto* data = XDragAndDropData::XfromDescription (details.description);
    if (data == nullptr || data->type != C_dragType)
        return nullptr;
    return static_cast<XDVDanteOverviewGUIComponent*> (data->data);
}

bool XDVDanteOverviewGUIComponent::isInterestedInDragSource (const SourceDetails& details)
{
    auto* source = xrowOf (details);
    if (source == nullptr || source == this)
        return false;
    // The mark follows the half the pointer is in when the check is made: the upper half marks
    // above, the lower half below.
    insertAbove = details.localPosition.y < getHeight() / 2;
    insertBelow = ! insertAbove;
    repaint();
    return true;
}

void XDVDanteOverviewGUIComponent::xclearMarks()
{
    insertAbove = false;
    insertBelow = false;
    repaint();
}

void XDVDanteOverviewGUIComponent::itemDragExit (const SourceDetails&)
{
    xclearMarks();
}

void XDVDanteOverviewGUIComponent::itemDropped (const SourceDetails& details)
{
    auto* source = xrowOf (details);
    auto* display = dynamic_cast<XSelectableDisplay*> (const_cast<XBaseObject*> (parent));
    xclearMarks();
    if (source == nullptr || source == this || display == nullptr)
        return;
    // The orders compared below are the models', so the target is taken from this row's model.
    const int own = model != nullptr ? model->displayOrder : displayOrder;
    // A drop in the lower half places the dragged row after this one. With rows A, B, C, D at
    // orders 0 to 3, dropping A on C's lower half gives target 3. D moves to 4 and A to 3, and
    // compaction then gives B 0, C 1, A 2, D 3.
    const int target = own + (details.localPosition.y >= getHeight() / 2 ? 1 : 0);
    if (! XmoveToDisplayOrder (*display, *source, target))
        return;
    // Only a successful move repaints the container.
    xrequestContainerRepaint();
}

bool XDVDanteOverviewGUIComponent::XmoveToDisplayOrder (XSelectableDisplay& display, XGUIComponent& dragged, int target)
{
    juce::Array<XGUIComponent*> objects;
    // Only children with a model take part; a dragged row that is not among them is refused.
    for (auto* child : display.XgetChildrenSnapshot())
        if (auto* object = dynamic_cast<XGUIComponent*> (child); object != nullptr && object->model != nullptr)
            objects.add (object);
    if (dragged.model == nullptr || ! objects.contains (&dragged))
        return false;

    auto setOrder = [] (XGUIComponent& object, int order)
    {
        object.model->displayOrder = order;
        object.displayOrder = order;
    };
    // Every other row at or after the target moves up by one to make room; this can leave gaps.
    for (auto* object : objects)
        if (object != &dragged && object->model->displayOrder >= target)
            setOrder (*object, object->model->displayOrder + 1);
    setOrder (dragged, target);

    // Compaction to 0 ... n-1 keeping the relative order; the first in child order wins a tie.
    const int count = objects.size();
    int highest = 0;
    for (auto* object : objects)
        highest = juce::jmax (highest, object->model->displayOrder);
    // Adding count puts every order at count or more, so an order below count marks a row already
    // renumbered.
    for (auto* object : objects)
        setOrder (*object, object->model->displayOrder + count);
    for (int k = 0; k < count; ++k)
    {
        XGUIComponent* smallest = nullptr;
        // best starts above the highest shifted order (highest + count), so the smallest remaining
        // order is always found.
        int best = count + highest + 1;
        for (auto* object : objects)
            if (object->displayOrder >= count && object->displayOrder < best)
            {
                best = object->displayOrder;
                smallest = object;
            }
        if (smallest != nullptr)
            setOrder (*smallest, k);
    }
    // After compaction the orders run 0 to count - 1.
    display.highestDisplayOrder = count - 1;
    return true;
}
