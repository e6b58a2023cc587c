/*
 * Adds wire tags to the link view. XpreparePopup fills the popup menu, and XpopupMenuCallback
 * sends the chosen item to XperformPopupAction. That method switches the link model between wire
 * and tag by setting isTag and tagName and then sending the model's change message.
 * XupdatePropertyAttributes handles a rename from the property path: it writes the new name to
 * every tagged link of the same output. xupdateTagLabels creates the two stubs on the canvas
 * overlay, and getTooltip shows a stub's tag name when the pointer is over it.
 */
#include "gui/surface/XGUILink.h"
#include "gui/surface/XGUIDeleteRequest.h"
#include "gui/surface/XCanvasHost.h"
#include "foundation/XUserPrompt.h"
#include "localisation/XTextTables.h"
#include "foundation/XLogger.h"

// Wire tags: a link from an output to an input drawn as two labelled stubs, one at each pin.
// All tagged links leaving one output point share one name; different output points never
// share a name. The tag fields change only in the model, whose change message redraws the link.

namespace
{
    // Ignores a null link, so each edit path can send the notice with one call.
    void xsendChange (XLink* link)
    {
        if (link != nullptr)
            link->sendChangeMessage();
    }
}

// Gives null when the view has no link model or the model has no source point, so every caller
// tests the result before reading ioBehavior.
XIO* XGUILink::xgetModelSourcePoint() const
{
    auto* link = XgetLinkModel();
    return link != nullptr ? link->XgetSourcePoint() : nullptr;
}

// Destroying a JUCE component removes it from its parent, so resetting both pointers also takes
// the stubs off the overlay. The next xupdateTagLabels then builds fresh ones.
void XGUILink::xremoveLabels()
{
    startLabel.reset();
    endLabel.reset();
}

void XGUILink::xupdateTagLabels (XCanvasHost& host)
{
    // Creates a label only when its slot is empty. Repeated calls keep the existing labels and
    // their first text, so a new tag name shows only after xremoveLabels.
    auto make = [this, &host] (std::unique_ptr<juce::Label>& label)
    {
        if (label != nullptr)
            return;
        label = std::make_unique<juce::Label>();
        label->setColour (juce::Label::backgroundColourId, juce::Colours::red);
        label->setColour (juce::Label::textColourId, juce::Colours::white);
        label->setText (tagName, juce::dontSendNotification);
        label->setTooltip (tagName);
        label->setJustificationType (juce::Justification::centred);
        // A press on the label belongs to the link under it (its hit test covers the labels);
        // the link shows the label's tooltip (getTooltip).
        label->setInterceptsMouseClicks (false, false);
        label->setVisible (true);
        // The labels are children of the overlay, not of the link, so the bounds below use the
        // same coordinates as startX/startY and endX/endY.
        host.XgetOverlayComponent().addAndMakeVisible (label.get());
    };
    make (startLabel);
    // The start stub is 50 by 10, placed 10 pixels past the start point and centred on it
    // vertically. A start at (100, 40) gives bounds (110, 35, 50, 10).
    startLabel->setBounds (startX + 10, startY - 5, 50, 10);
    make (endLabel);
    // The end stub stops 10 pixels before the end point. An end at (300, 80) gives bounds (240,
    // 75, 50, 10).
    endLabel->setBounds (endX - 60, endY - 5, 50, 10);
}

juce::String XGUILink::getTooltip()
{
    if (! tagMode)
        return {};
    // The pointer is taken relative to the link and then mapped into each label's own space. The
    // start label is tested first, and the first visible label that contains the point gives its
    // tooltip.
    const auto pointer = getMouseXYRelative();
    for (auto* label : { startLabel.get(), endLabel.get() })
        if (label != nullptr && label->isVisible() && label->getLocalBounds().contains (label->getLocalPoint (this, pointer)))
            return label->getTooltip();
    return {};
}

bool XGUILink::XpreparePopup (juce::PopupMenu* menu)
{
    // In control mode, with drag and drop off, or with no menu, nothing is added but the answer is
    // still true.
    if (menu == nullptr || operatingMode == VELMAR_GUI_CONTROL_MODE || ! supportDragAndDrop)
        return true;
    auto* link = XgetLinkModel();
    // The tag items appear only when exactly one link is selected and it runs from an output to an
    // input. In every other case the menu holds only Delete.
    if (xgetNumSelectedLinksOnEditor() == 1 && link != nullptr)
    {
        auto* source = xgetModelSourcePoint();
        auto* destination = link->XgetDestinationPoint();
        if (source != nullptr && destination != nullptr && source->ioBehavior == VELMAR_IO_OUTPUT
            && destination->ioBehavior == VELMAR_IO_INPUT)
        {
            // The item offered is the opposite of the current mode: resume for a tagged link,
            // break into tag for a wire.
            if (tagMode)
                menu->addItem (C_popupResumeWire, XLabelText::get (888));
            else
                menu->addItem (C_popupBreakIntoTag, XLabelText::get (887));
            menu->addSeparator();
        }
    }
    menu->addItem (C_popupDelete, XLabelText::get (89));
    return true;
}

void XGUILink::xshowNameWarning (const juce::String& name)
{
    // The prompt's result is discarded here, so either button only closes the notice.
    XUserPrompt::XgetInstance().XshowOkCancelNotice (XUserPrompt::XICON_WARNING, XLabelText::get (341),
                                                     "\"" + name + "\"" + XLiteral::get (432), XLabelText::get (79),
                                                     XLabelText::get (80));
}

void XGUILink::XperformPopupAction (int itemID)
{
    auto* link = XgetLinkModel();
    switch (itemID)
    {
        case C_popupResumeWire:
            if (link != nullptr)
            {
                // Clearing both fields makes the link a plain wire. The name is emptied so that a
                // later break inherits a name or asks for one again.
                link->isTag = false;
                link->tagName = {};
                xsendChange (link);
            }
            return;

        case C_popupBreakIntoTag:
        {
            if (link == nullptr)
                return;
            // If another link of the same output is already tagged, its name is reused and no
            // prompt is shown. This keeps one shared name per output point.
            auto* source = xgetModelSourcePoint();
            if (source != nullptr && source->ioBehavior == VELMAR_IO_OUTPUT)
            {
                // The first tagged link found in outputLinks order supplies the name, and the
                // method returns at once.
                for (auto* other : source->outputLinks)
                    if (other != nullptr && other->isTag)
                    {
                        link->isTag = true;
                        link->tagName = other->tagName;
                        xsendChange (link);
                        return;
                    }
            }
            else if (source != nullptr)
            {
                // Reached when the source exists but is not an output. The error is logged and the
                // name prompt still follows.
                XLogger::Xlog (XLOG_ERROR, "XIO::XhasLinkTag: Trying to check name tag for an input point");
            }
            juce::String name;
            // Cancelling the text prompt leaves the link as it was.
            if (! XUserPrompt::XgetInstance().XaskText (XLiteral::get (430), XLiteral::get (431), name, false))
                return;
            // A name that XcheckLinkTagName rejects is not applied; the user sees the warning with
            // the name in quotes instead.
            if (link->XcheckLinkTagName (name))
            {
                link->isTag = true;
                link->tagName = name;
                xsendChange (link);
            }
            else
            {
                xshowNameWarning (name);
            }
            return;
        }

        case C_popupDelete:
        {
            // Deletion goes through the selection-wide request, as the module blocks' Delete item
            // does, not through this link alone.
            XrequestSelectionDelete (*this, listeners);
            return;
        }

        default:
            // Any other item ID goes to the base view's handling.
            XGUIComponent::XperformPopupAction (itemID);
            return;
    }
}

bool XGUILink::XupdatePropertyAttributes (VelmarPropertyID property, juce::var& value)
{
    auto* link = XgetLinkModel();
    // Properties other than the tag name go straight to the link model; the result is false when
    // there is no model.
    if ((int) property != C_tagNameProperty)
        return link != nullptr && link->XupdatePropertyAttributes (property, value);
    if (link == nullptr)
        return false;

    auto name = value.toString();
    auto* source = xgetModelSourcePoint();
    // A missing source point is treated like a rejected name: the warning is shown and nothing
    // changes. The tag-name path answers true even then.
    if (source != nullptr && link->XcheckLinkTagName (name))
    {
        if (source->ioBehavior != VELMAR_IO_OUTPUT)
        {
            XLogger::Xlog (XLOG_ERROR, "XIO::XapplyLinkTagName: Trying to modify name tag for an input point");
            xshowNameWarning (name);
            return true;
        }
        // Renames every tagged link of the output, this one too when it is tagged, so the
        // shared-name rule holds. Untagged siblings keep their fields.
        for (auto* other : source->outputLinks)
            if (other != nullptr && other->isTag)
            {
                other->tagName = name;
                xsendChange (other);
            }
        // Propagated once after the whole batch of renames, not once per link.
        link->XpropagateParentModifiedState (true);
        return true;
    }
    xshowNameWarning (name);
    return true;
}

// A static entry point for the asynchronous menu. A null link drops the result.
void XGUILink::XpopupMenuCallback (int result, XGUILink* link)
{
    if (link != nullptr)
        link->XperformPopupAction (result);
}
