/*
 * Gives whole documents their shared behaviour. Every successful add or removal refits the drawing
 * area to the children. The title, number and date travel through the XML attributes and the
 * property list. DXF output draws the frame, a title block in the lower right corner and then the
 * children. The title block's company, address and author come from the nearest
 * XDocumentTitleBlockSource, found by walking up the parent chain.
 */
#include "containers/XDocumentContainer.h"
#include "export/XDxfDocWriter.h"
#include "foundation/XXMLUtility.h"
#include "localisation/XTextTables.h"

const juce::String XDocumentContainer::C_docTitleTag (" DOC_TITLE=\"");
const juce::String XDocumentContainer::C_docNumberTag (" DOC_NUMBER=\"");
const juce::String XDocumentContainer::C_docDateTag (" DOC_DATE=\"");

namespace
{
    constexpr juce::uint32 C_black = 0xFF000000u;
    constexpr int C_rightMargin = 300;
    constexpr int C_bottomMargin = 200;
}

bool XDocumentContainer::XaddChild (XBaseObject* child)
{
    const bool added = XUndoableContainer::XaddChild (child);
    // The area is refitted only when the child was really added.
    if (added)
        XresizeDocumentContainerBasedOnChild();
    return added;
}

void XDocumentContainer::XremoveChild (XBaseObject* child)
{
    // Asked before removing, since afterwards the child would no longer be found.
    const bool present = XisChild (child);
    XUndoableContainer::XremoveChild (child);
    if (present)
        XresizeDocumentContainerBasedOnChild();
}

void XDocumentContainer::XresizeDocumentContainerBasedOnChild()
{
    // In 64 bits: positions and sizes come from files.
    juce::int64 right = 0, bottom = 0;
    // Only sizable children count; with none, right and bottom stay 0 and the minimum size wins.
    for (auto* child : children)
    {
        if (auto* sizable = dynamic_cast<XSizableComponent*> (child))
        {
            right = juce::jmax (right, (juce::int64) sizable->x + sizable->width);
            bottom = juce::jmax (bottom, (juce::int64) sizable->y + sizable->height);
        }
    }
    constexpr auto largest = (juce::int64) std::numeric_limits<juce::int32>::max();
    // A child at x 500 with width 100 gives right 600 and a width of 900. One ending at 200 gives
    // 500, which is raised to the 700 minimum. Sums too large for 32 bits are capped at the int32
    // maximum.
    const auto newWidth = juce::jlimit ((juce::int64) minimumWidth, largest, right + C_rightMargin);
    const auto newHeight = juce::jlimit ((juce::int64) minimumHeight, largest, bottom + C_bottomMargin);
    XsetContainerSize ((juce::int32) newWidth, (juce::int32) newHeight);
}

bool XDocumentContainer::XloadXMLAttribute (juce::XmlElement* element)
{
    if (element == nullptr)
        return false;
    // The base's result is ignored. Absent document attributes load as empty strings.
    XNamedComponent::XloadXMLAttribute (element);
    title = element->getStringAttribute ("DOC_TITLE");
    number = element->getStringAttribute ("DOC_NUMBER");
    date = element->getStringAttribute ("DOC_DATE");
    return true;
}

bool XDocumentContainer::XupdateXMLAttribute (juce::FileOutputStream* stream, bool second, bool third)
{
    if (! XNamedComponent::XupdateXMLAttribute (stream, second, third))
        return false;
    const std::pair<const juce::String*, const juce::String*> texts[] = {
        { &C_docTitleTag, &title }, { &C_docNumberTag, &number }, { &C_docDateTag, &date } };
    for (const auto& text : texts)
        if (text.second->isNotEmpty()
            && ! XXMLUtility::XappendText (stream, *text.first + XXMLUtility::XconvertTextForXML (*text.second) + C_endQuote))
            return false;
    return true;
}

bool XDocumentContainer::XloadPropertyAttributes (XPropertyDataList& list, bool first, bool second)
{
    XSizableComponent::XloadPropertyAttributes (list, first, second);
    // The base properties with these IDs are reset before the three document texts are added.
    for (int property : { 0, 1, 3, 4, 5, 6, 7, 8, 9, 22 })
        list.XresetPropertyData ((VelmarPropertyID) property);
    // The three texts are editable only when first is true.
    const bool readOnly = ! first;
    list.XaddPropertyData (VELMAR_PROP_TITLE, readOnly, juce::var (title));
    list.XaddPropertyData (VELMAR_PROP_NUMBER, readOnly, juce::var (number));
    list.XaddPropertyData (VELMAR_PROP_DATE, readOnly, juce::var (date));
    return true;
}

bool XDocumentContainer::XupdatePropertyAttributes (VelmarPropertyID property, juce::var& value)
{
    // The base handles its own properties first; only the ones it refuses reach the document
    // texts.
    if (XNamedComponent::XupdatePropertyAttributes (property, value))
        return true;
    juce::String* field = (int) property == VELMAR_PROP_TITLE ? &title
                        : (int) property == VELMAR_PROP_NUMBER ? &number
                        : (int) property == VELMAR_PROP_DATE ? &date
                                                      : nullptr;
    if (field == nullptr)
        return false;
    *field = value.toString();
    // An edited text marks the document and its parents modified.
    XpropagateParentModifiedState (true);
    return true;
}

bool XDocumentContainer::XprintDXF (juce::FileOutputStream* stream, juce::Point<int>* origin,
                                    juce::Point<int>* second, juce::uint32& handle)
{
    if (! XprintDXFAttribute (stream, origin, second, handle, C_black))
        return false;
    // The frame comes first; the children are drawn only when childrenDrawn is set.
    if (childrenDrawn && ! XprintContainerDXF (stream, origin, second, handle))
        return false;
    return true;
}

bool XDocumentContainer::XprintDXFAttribute (juce::FileOutputStream* stream, juce::Point<int>* origin,
                                             juce::Point<int>* second, juce::uint32& handle, juce::uint32)
{
    // The colour passed in is not used; everything here is drawn in black.
    if (! XNamedComponent::XprintDXFAttribute (stream, origin, second, handle, C_black))
        return false;

    const int w = containerWidth;
    const int h = containerHeight;
    const int y0 = origin->y;
    // The caller's origin moves up by the document height, and the caller keeps that change.
    origin->y += h;
    const int right = origin->x + w;

    // With origin (0, 0) and a 1000 x 700 document, the frame is anchored at (0, 700) and the
    // title block box at (700, 200), with its four rules running from x 700 to 1000.
    XDxfDocWriter::XwriteRectangle (stream, handle, { origin->x, y0 + h }, w, h, 0, C_black);
    XDxfDocWriter::XwriteRectangle (stream, handle, { right - 300, y0 + 200 }, 300, 200, 0, C_black);
    for (int rowY : { 80, 60, 40, 20 })
        XDxfDocWriter::XwriteLine (stream, handle, { right - 300, y0 + rowY }, { right, y0 + rowY }, C_black);

    const std::pair<int, int> labels[] = { { 396, 80 }, { 397, 60 }, { 401, 40 }, { 398, 20 } };
    for (const auto& label : labels)
        XDxfDocWriter::XwriteString (stream, handle, XLabelText::get (label.first), { right - 295, y0 + label.second },
                                     50, 20, 7.0f, VELMAR_DXF_MIDDLE_LEFT, C_black);

    // The project: this document or the nearest ancestor that is one, while the chain is made
    // of components.
    const XDocumentTitleBlockSource* project = nullptr;
    // The walk stops at the first source, or at the first object that is not a component, so a
    // source above a non-component is never reached.
    for (const XBaseObject* object = this; object != nullptr; object = object->parent)
    {
        project = dynamic_cast<const XDocumentTitleBlockSource*> (object);
        if (project != nullptr || dynamic_cast<const XComponent*> (object) == nullptr)
            break;
    }
    // Without a source, only the frame, the rules and the labels are drawn.
    if (project == nullptr)
        return true;

    const auto company = project->XgetTitleBlockCompanyName();
    // An empty company name falls back to the project name.
    XDxfDocWriter::XwriteString (stream, handle, company.isNotEmpty() ? company : project->XgetTitleBlockProjectName(),
                                 { right - 295, y0 + 200 }, 290, 30, 10.0f, VELMAR_DXF_MIDDLE_CENTER, C_black);
    XDxfDocWriter::XwriteString (stream, handle, project->XgetTitleBlockCompanyAddress(), { right - 295, y0 + 170 },
                                 290, 90, 8.0f, VELMAR_DXF_MIDDLE_CENTER, C_black);
    const std::pair<juce::String, int> values[] = {
        { title, 80 }, { number, 60 }, { project->XgetTitleBlockAuthor(), 40 }, { date, 20 } };
    // Each value sits on its label's row, 55 units further right.
    for (const auto& value : values)
        XDxfDocWriter::XwriteString (stream, handle, value.first, { right - 240, y0 + value.second }, 235, 20, 8.0f,
                                     VELMAR_DXF_MIDDLE_LEFT, C_black);
    return true;
}
