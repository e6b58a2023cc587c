/*
 * Keeps a module's IO points in step with its group counts. The counts come from the definition on
 * initialize, from NUM_IN, NUM_OUT and the U_IN_/U_OUT_ attributes on load, or from the property
 * editor. Load and editor both check them with XcheckPointCounts before they take effect, and only
 * the editor path then rebuilds the points. The rebuild walks the layout in a fixed order, hands
 * each point to xplacePoint, which reuses the point already at that position when it still fits,
 * and finally trims whatever lies beyond the new layout.
 */
#include "model/XModuleConnectivityComponent.h"
#include "model/XIOKinds.h"
#include "definitions/XConnectivityObjectDefinition.h"
#include "foundation/XLogger.h"
#include "foundation/XXMLUtility.h"

// The only IO types that user-point mode counts, writes and lays out; the entries of the user
// count arrays for any other type are ignored in that mode.
const juce::int32 XModuleConnectivityComponent::C_userPointTypes[6] = { 0, 1, 6, 17, 18, 19 };
const juce::String XModuleConnectivityComponent::C_numInGroupTag (" NUM_IN=\"");
const juce::String XModuleConnectivityComponent::C_numOutGroupTag (" NUM_OUT=\"");
const juce::String XModuleConnectivityComponent::C_numUserInTag (" U_IN_");
const juce::String XModuleConnectivityComponent::C_numUserOutTag (" U_OUT_");

void XModuleConnectivityComponent::XobjectInitialize()
{
    for (int t = 0; t < XIO::C_numIOTypes; ++t)
        userInputCounts[t] = userOutputCounts[t] = 0;
    // User counts and the mode are cleared before the base initializes; the group counts then take
    // the first option the definition lists, or 0 when it lists none or is not a connectivity
    // definition.
    userPointMode = false;
    XConnectivityComponent::XobjectInitialize();
    numInputGroups = 0;
    numOutputGroups = 0;
    if (auto* connectivity = dynamic_cast<XConnectivityObjectDefinition*> (definition))
    {
        numInputGroups = connectivity->inputGroupCounts.isEmpty() ? 0 : connectivity->inputGroupCounts.getFirst();
        numOutputGroups = connectivity->outputGroupCounts.isEmpty() ? 0 : connectivity->outputGroupCounts.getFirst();
    }
}

void XModuleConnectivityComponent::XobjectClone (XBaseObject* target, bool flag)
{
    if (auto* other = dynamic_cast<XModuleConnectivityComponent*> (target))
    {
        other->numInputGroups = numInputGroups;
        other->numOutputGroups = numOutputGroups;
        // Only the user types' counts are copied, and only in user-point mode; the target's other
        // entries stay as they were.
        if (userPointMode)
            for (auto t : C_userPointTypes)
            {
                other->userInputCounts[t] = userInputCounts[t];
                other->userOutputCounts[t] = userOutputCounts[t];
            }
        other->userPointMode = userPointMode;
    }
    else
    {
        XLogger::Xlog (XLOG_ERROR, "XModuleConnectivityComponent::XobjectClone: Invalid object type!");
    }
    XConnectivityComponent::XobjectClone (target, flag);
}

bool XModuleConnectivityComponent::XloadXMLAttribute (juce::XmlElement* element)
{
    if (element == nullptr)
        return false;
    XConnectivityComponent::XloadXMLAttribute (element);
    // Snapshot taken after the base has loaded, so a refusal puts back exactly the counts held
    // before this element was read.
    const auto previous = xgetGroupCounts();
    numInputGroups = XreadDecimalAttribute (*element, "NUM_IN", 0);
    numOutputGroups = XreadDecimalAttribute (*element, "NUM_OUT", 0);
    // The mode is not read from the file, so user counts load only when the flag was set before
    // this call.
    if (userPointMode)
        for (auto t : C_userPointTypes)
        {
            userInputCounts[t] = XreadDecimalAttribute (*element, ("U_IN_" + juce::String (t)).toRawUTF8(), 0);
            userOutputCounts[t] = XreadDecimalAttribute (*element, ("U_OUT_" + juce::String (t)).toRawUTF8(), 0);
        }
    if (! XcheckPointCounts (numInputGroups, numOutputGroups))
        return xrefuseGroupCounts (previous);
    return true;
}

XModuleConnectivityComponent::GroupCounts XModuleConnectivityComponent::xgetGroupCounts() const
{
    GroupCounts counts;
    counts.inputGroups = numInputGroups;
    counts.outputGroups = numOutputGroups;
    std::copy (std::begin (userInputCounts), std::end (userInputCounts), std::begin (counts.userInputs));
    std::copy (std::begin (userOutputCounts), std::end (userOutputCounts), std::begin (counts.userOutputs));
    return counts;
}

void XModuleConnectivityComponent::xsetGroupCounts (const GroupCounts& counts)
{
    numInputGroups = counts.inputGroups;
    numOutputGroups = counts.outputGroups;
    std::copy (std::begin (counts.userInputs), std::end (counts.userInputs), std::begin (userInputCounts));
    std::copy (std::begin (counts.userOutputs), std::end (counts.userOutputs), std::begin (userOutputCounts));
}

bool XModuleConnectivityComponent::xrefuseGroupCounts (const GroupCounts& previous)
{
    XLogger::Xlog (XLOG_ERROR, "XModuleConnectivityComponent::XloadXMLAttribute: Point counts out of range NUM_IN="
                                   + juce::String (numInputGroups) + " NUM_OUT=" + juce::String (numOutputGroups)
                                   + ", the counts held before kept");
    // Load still reports success: the element is accepted and only its counts are replaced by the
    // previous ones.
    xsetGroupCounts (previous);
    return true;
}

bool XModuleConnectivityComponent::XcheckPointCounts (juce::int32 inputGroups, juce::int32 outputGroups) const
{
    // Each count alone is capped first; negative counts pass here and are treated as 0 below.
    if (inputGroups > C_maxGroupCount || outputGroups > C_maxGroupCount)
        return false;
    // Summed in 64 bits so that a large repeat times many points per instance cannot wrap before
    // the comparison.
    juce::int64 inputs = 0, outputs = 0;
    // In user-point mode the group arguments only meet the cap above; the totals come from the
    // user counts alone.
    if (userPointMode)
    {
        for (auto t : C_userPointTypes)
        {
            inputs += juce::jmax (0, userInputCounts[t]);
            outputs += juce::jmax (0, userOutputCounts[t]);
        }
    }
    else if (auto* connectivity = dynamic_cast<XConnectivityObjectDefinition*> (definition))
    {
        for (int g = 0; g < XConnectivityObjectDefinition::C_numGroups; ++g)
        {
            // Group 1 is laid out once per input group, group 2 once per output group, every other
            // group once. For example, NUM_IN=4 with group 1 holding 2 input and 1 inout point of
            // some type adds 4 × 3 = 12 inputs; inout points count toward the input list, as in
            // the rebuild.
            const juce::int64 repeat = g == 1 ? juce::jmax (0, inputGroups) : g == 2 ? juce::jmax (0, outputGroups) : 1;
            for (int t = 0; t < XConnectivityObjectDefinition::C_numIOTypes; ++t)
            {
                inputs += repeat * (juce::jmax (0, connectivity->XgetPointCount (g, t, VELMAR_IO_INPUT))
                                    + juce::jmax (0, connectivity->XgetPointCount (g, t, VELMAR_IO_INOUT)));
                outputs += repeat * juce::jmax (0, connectivity->XgetPointCount (g, t, VELMAR_IO_OUTPUT));
            }
        }
    }
    return inputs <= XIO::C_maxPointsPerList && outputs <= XIO::C_maxPointsPerList;
}

bool XModuleConnectivityComponent::XupdateXMLAttribute (juce::FileOutputStream* stream, bool second, bool third)
{
    if (! XConnectivityComponent::XupdateXMLAttribute (stream, second, third))
        return false;
    if (numInputGroups != 0
        && ! XXMLUtility::XappendText (stream, C_numInGroupTag + juce::String (numInputGroups) + C_endQuote))
        return false;
    if (numOutputGroups != 0
        && ! XXMLUtility::XappendText (stream, C_numOutGroupTag + juce::String (numOutputGroups) + C_endQuote))
        return false;
    if (userPointMode)
        for (auto t : C_userPointTypes)
        {
            // Written as, for example, U_IN_6="3" for three user inputs of type 6; only positive
            // counts are written.
            if (userInputCounts[t] > 0
                && ! XXMLUtility::XappendText (stream, C_numUserInTag + juce::String (t) + "=\""
                                                           + juce::String (userInputCounts[t]) + C_endQuote))
                return false;
            if (userOutputCounts[t] > 0
                && ! XXMLUtility::XappendText (stream, C_numUserOutTag + juce::String (t) + "=\""
                                                           + juce::String (userOutputCounts[t]) + C_endQuote))
                return false;
        }
    return true;
}

bool XModuleConnectivityComponent::XloadPropertyAttributes (XPropertyDataList& list, bool first, bool second)
{
    XNamedComponent::XloadPropertyAttributes (list, first, second);
    // In user-point mode the group-count properties are not offered at all.
    if (userPointMode)
        return true;
    const bool readOnly = ! (first && second && ! nonEditable);
    if (auto* connectivity = dynamic_cast<XConnectivityObjectDefinition*> (definition))
    {
        list.XsetPropertyOptions (VELMAR_PROP_NUM_OF_INPUT, connectivity->inputGroupCountTexts,
                                  connectivity->inputGroupCounts);
        list.XsetPropertyOptions (VELMAR_PROP_NUM_OF_OUTPUT, connectivity->outputGroupCountTexts,
                                  connectivity->outputGroupCounts);
    }
    list.XaddPropertyData (VELMAR_PROP_NUM_OF_INPUT, readOnly, juce::var ((int) numInputGroups));
    list.XaddPropertyData (VELMAR_PROP_NUM_OF_OUTPUT, readOnly, juce::var ((int) numOutputGroups));
    return true;
}

bool XModuleConnectivityComponent::XupdatePropertyAttributes (VelmarPropertyID property, juce::var& value)
{
    // A property the base class handles ends there; only the two group counts are handled below,
    // anything else returns false.
    if (XNamedComponent::XupdatePropertyAttributes (property, value))
        return true;
    const bool outputs = (int) property == VELMAR_PROP_NUM_OF_OUTPUT;
    if (! outputs && (int) property != VELMAR_PROP_NUM_OF_INPUT)
        return false;
    const int count = (int) value;
    // The new count is checked together with the other, unchanged count; a refused value leaves
    // both counts and the points as they were.
    if (! XcheckPointCounts (outputs ? numInputGroups : count, outputs ? count : numOutputGroups))
    {
        XLogger::Xlog (XLOG_ERROR, "XModuleConnectivityComponent::XupdatePropertyAttributes: Point count out of range " + juce::String (count));
        return false;
    }
    (outputs ? numOutputGroups : numInputGroups) = count;
    // The points are rebuilt at once so the lists match the new count, and then the parent is
    // marked modified.
    XreConstructIOPointsFromDefinition();
    XpropagateParentModifiedState (true);
    return true;
}

// The running state of one rebuild: positions and the counts before it.
struct XModuleConnectivityComponent::Placement
{
    int inputPosition = 0;
    int outputPosition = 0;
    int oldInputs = 0;
    int oldOutputs = 0;
};

// Puts one point at the next position of its list. A slot below the old count holding a point of
// the same type and behaviour is kept with its links and only relabelled; a mismatching point
// there is disconnected and deleted and a new one is created in its place.
void XModuleConnectivityComponent::xplacePoint (Placement& placement, bool inputList, VelmarIOType type,
                                                VelmarIOBehavior behaviour, const juce::String& baseLabelText,
                                                int group, int instance)
{
    auto& list = inputList ? inputPoints : outputPoints;
    int& position = inputList ? placement.inputPosition : placement.outputPosition;
    const int oldCount = inputList ? placement.oldInputs : placement.oldOutputs;

    if (position < oldCount && position < list.size())
    {
        if (auto* existing = list.getUnchecked (position))
        {
            if (existing->pointType == type && existing->ioBehavior == behaviour)
            {
                existing->baseLabel = baseLabelText;
                ++position;
                return;
            }
            existing->XdisconnectComponent();
            delete existing;
            list.set (position, nullptr);
        }
    }

    // An entry beyond the old count is not reused; it must not stay behind either.
    if (position < list.size())
        if (auto* stale = list.getUnchecked (position))
        {
            stale->XdisconnectComponent();
            delete stale;
            list.set (position, nullptr);
        }

    // Created through the object factory from the object ID mapped to this IO type.
    auto* object = XBaseObject::XcreateObject (XIO::C_IOTypeToObjectID[type], this, nullptr);
    auto* point = dynamic_cast<XIO*> (object);
    // A slot emptied by a deleted point stays null until a later point fills it or the final trim
    // removes it.
    if (point == nullptr)
    {
        delete object;
        return;   // the next point takes this position
    }
    point->ioBehavior = behaviour;
    point->baseLabel = baseLabelText;
    point->XsetPointIndex (position);
    point->groupType = group;
    point->groupIndex = instance;
    // The position grows by one per placed point and never passes the list's size, so an append
    // always lands exactly at this position.
    if (position < list.size())
        list.set (position, point);
    else
        list.add (point);
    ++position;
}

bool XModuleConnectivityComponent::XreConstructIOPointsFromDefinition()
{
    auto* connectivity = dynamic_cast<XConnectivityObjectDefinition*> (definition);
    if (connectivity == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XModuleConnectivityComponent::XreConstructIOPointsFromDefinition: no defintion found!");
        return false;
    }
    // The counts are checked before anything is touched, so a refusal leaves every point in place.
    if (! XcheckPointCounts (numInputGroups, numOutputGroups))
    {
        XLogger::Xlog (XLOG_ERROR, "XModuleConnectivityComponent::XreConstructIOPointsFromDefinition: Point counts out of range NUM_IN="
                                       + juce::String (numInputGroups) + " NUM_OUT=" + juce::String (numOutputGroups));
        return false;
    }

    Placement placement;
    placement.oldInputs = numInputs;
    placement.oldOutputs = numOutputs;

    // User points are laid out per user type in the listed order, each type's inputs before its
    // outputs, unlabelled and with group and instance 0.
    if (userPointMode)
    {
        for (auto t : C_userPointTypes)
        {
            for (int i = 0; i < userInputCounts[t]; ++i)
                xplacePoint (placement, true, t, VELMAR_IO_INPUT, {}, 0, 0);
            for (int i = 0; i < userOutputCounts[t]; ++i)
                xplacePoint (placement, false, t, VELMAR_IO_OUTPUT, {}, 0, 0);
        }
    }
    else
    {
        for (int g = 0; g < XConnectivityObjectDefinition::C_numGroups; ++g)
        {
            // Layout order is group, then instance, then IO type, then input, inout and output
            // behaviour; inout points go to the input list.
            const int repeat = (g == 1) ? numInputGroups : (g == 2) ? numOutputGroups : 1;
            for (int c = 0; c < repeat; ++c)
                for (int t = 0; t < XIO::C_numIOTypes; ++t)
                {
                    const VelmarIOBehavior order[] = { VELMAR_IO_INPUT, VELMAR_IO_INOUT, VELMAR_IO_OUTPUT };
                    for (auto d : order)
                    {
                        const int dimension = XConnectivityObjectDefinition::XgetDimensionIndex (g, t, d);
                        const int n = connectivity->XgetPointCount (dimension);
                        for (int i = 0; i < n; ++i)
                        {
                            auto text = connectivity->XgetPointLabel (dimension, i);
                            // Only repeated groups number their labels, from 1: with NUM_IN=2 a
                            // group 1 label "Ch" becomes "Ch 1" and "Ch 2"; a group with repeat 1
                            // keeps the bare label, and with repeat 0 it places nothing.
                            if (repeat != 1)
                                text << " " << (c + 1);
                            xplacePoint (placement, d != VELMAR_IO_OUTPUT, t, d, text, g, c);
                        }
                    }
                }
            // The offsets record how many inputs and outputs group 0 placed, which is where the
            // repeated groups start; user-point mode does not set them.
            if (g == 0)
            {
                inOffset = placement.inputPosition;
                outOffset = placement.outputPosition;
                chOffsetDone = true;
            }
        }
    }

    // Points beyond the new layout go, from the end, with their links.
    for (auto* list : { &inputPoints, &outputPoints })
    {
        const int placed = list == &inputPoints ? placement.inputPosition : placement.outputPosition;
        // Walking down from the end keeps the lower indices valid while entries are removed.
        for (int i = list->size(); --i >= placed;)
        {
            if (auto* point = list->getUnchecked (i))
            {
                point->XdisconnectComponent();
                delete point;
            }
            list->remove (i);
        }
    }
    // The new counts are the positions reached, which fall below the layout's size when a point
    // could not be created.
    numInputs = placement.inputPosition;
    numOutputs = placement.outputPosition;
    xrenumberDanteChannels();
    return true;
}
