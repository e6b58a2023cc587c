#include "model/XModuleConnectivityComponent.h"
#include "model/XIOKinds.h"
#include "definitions/XConnectivityObjectDefinition.h"
#include "foundation/XLogger.h"
#include "foundation/XXMLUtility.h"

const juce::int32 XModuleConnectivityComponent::C_userPointTypes[6] = { 0, 1, 6, 17, 18, 19 };
const juce::String XModuleConnectivityComponent::C_numInGroupTag (" NUM_IN=\"");
const juce::String XModuleConnectivityComponent::C_numOutGroupTag (" NUM_OUT=\"");
const juce::String XModuleConnectivityComponent::C_numUserInTag (" U_IN_");
const juce::String XModuleConnectivityComponent::C_numUserOutTag (" U_OUT_");

void XModuleConnectivityComponent::XobjectInitialize()
{
    for (int t = 0; t < XIO::C_numIOTypes; ++t)
        userInputCounts[t] = userOutputCounts[t] = 0;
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
    numInputGroups = XreadDecimalAttribute (*element, "NUM_IN", 0);
    numOutputGroups = XreadDecimalAttribute (*element, "NUM_OUT", 0);
    if (userPointMode)
        for (auto t : C_userPointTypes)
        {
            userInputCounts[t] = XreadDecimalAttribute (*element, ("U_IN_" + juce::String (t)).toRawUTF8(), 0);
            userOutputCounts[t] = XreadDecimalAttribute (*element, ("U_OUT_" + juce::String (t)).toRawUTF8(), 0);
        }
    return true;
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
    if (XNamedComponent::XupdatePropertyAttributes (property, value))
        return true;
    if ((int) property == VELMAR_PROP_NUM_OF_OUTPUT)
        numOutputGroups = (int) value;
    else if ((int) property == VELMAR_PROP_NUM_OF_INPUT)
        numInputGroups = (int) value;
    else
        return false;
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

    auto* object = XBaseObject::XcreateObject (XIO::C_IOTypeToObjectID[type], this, nullptr);
    auto* point = dynamic_cast<XIO*> (object);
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

    Placement placement;
    placement.oldInputs = numInputs;
    placement.oldOutputs = numOutputs;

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
                            if (repeat != 1)
                                text << " " << (c + 1);
                            xplacePoint (placement, d != VELMAR_IO_OUTPUT, t, d, text, g, c);
                        }
                    }
                }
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
    numInputs = placement.inputPosition;
    numOutputs = placement.outputPosition;
    xrenumberDanteChannels();
    return true;
}
