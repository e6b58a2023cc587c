/*
 * Manages a device component's IO cards and rebuilds its input and output point lists from them.
 * The cards are a master card, a Dante option card, network logic and network control option
 * cards, and a fixed number of card slots. Cards are made from board definitions looked up by
 * name. xreGenerateIOOptionCardObject creates any card whose name is set but whose object is
 * missing, and XreConstructIOPointsFromDefinition turns the current cards into points, reusing
 * matching old points. Card names and option point counts are saved to and read from XML
 * attributes and exposed as properties; each accepted change rebuilds the points and marks the
 * parent modified.
 */
#include "model/XCardConnectivityComponent.h"
#include "model/XIOKinds.h"
#include "model/XNetworkAudioPoint.h"
#include "foundation/XUserPrompt.h"
#include "definitions/XDefinitionLibraryManager.h"
#include "definitions/XIOBoardDefinition.h"
#include "definitions/XOrvaneDeviceDefinition.h"
#include "export/XDxfDocWriter.h"
#include "foundation/XLogger.h"
#include "foundation/XXMLUtility.h"
#include "localisation/XTextTables.h"

namespace
{
    // Master card count properties 96-107: card kind and direction.
    struct MasterProperty { int property, kind, direction; };
    // Each row maps a property ID to the card kind and direction passed to the master card's point
    // count calls. XloadPropertyAttributes lists the properties in this row order.
    const MasterProperty C_masterProperties[] = {
        { 96, 6, 2 }, { 97, 7, 2 }, { 98, 8, 2 }, { 99, 9, 2 }, { 100, 0, 0 }, { 102, 2, 0 }, { 104, 4, 0 },
        { 101, 0, 1 }, { 103, 2, 1 }, { 105, 4, 1 }, { 106, 1, 0 }, { 107, 1, 1 } };

    // Linear search that returns null for any property not in the table; XupdatePropertyAttributes
    // relies on that null to decide whether a property is a master count.
    const MasterProperty* xmasterProperty (int property)
    {
        for (const auto& row : C_masterProperties)
            if (row.property == property)
                return &row;
        return nullptr;
    }

    // Returns null for an empty name without asking the library, and also when the named
    // definition exists but is not an IO board definition.
    const XIOBoardDefinition* xboardByName (const juce::String& name)
    {
        if (name.isEmpty())
            return nullptr;
        return dynamic_cast<const XIOBoardDefinition*> (XDefinitionLibraryManager::C_Singleton.XgetDefinition (name));
    }

    void xlog (const juce::String& text)
    {
        XLogger::Xlog (XLOG_ERROR, text);
    }

    juce::String xliteral (int row)
    {
        return XLiteral::get (row);
    }
}

XCardConnectivityComponent::~XCardConnectivityComponent()
{
    // Slot cards are released first, from the last slot down, then the option cards and finally
    // the master card.
    for (int n = C_numSlots; --n >= 0;)
        slotCards[n].reset();
    netControlCard.reset();
    netLogicCard.reset();
    danteCard.reset();
    masterCard.reset();
}

XOrvaneDeviceDefinition* XCardConnectivityComponent::XgetDeviceDefinition() const
{
    return dynamic_cast<XOrvaneDeviceDefinition*> (definition);
}

// Clamps the component sampling rate to 0..2 so it can index the per-rate arrays of the device
// definition, such as danteDefaultCard and slotCardOptions; any other value, e.g. 5 or -1, falls
// back to index 0.
int XCardConnectivityComponent::XgetRateIndex()
{
    const auto rate = XgetComponentSamplingRate();
    return (rate >= 0 && rate <= 2) ? rate : 0;
}

std::unique_ptr<XDeviceIOCard> XCardConnectivityComponent::xmakeCard (const XIOBoardDefinition* cardDefinition)
{
    if (cardDefinition == nullptr)
        return nullptr;
    // The board's definitionID also serves as the object ID for the factory. An object that is not
    // an XDeviceIOCard is deleted here and null is returned.
    auto* object = XBaseObject::XcreateObject ((VelmarObjectID) cardDefinition->definitionID, this, cardDefinition);
    auto* card = dynamic_cast<XDeviceIOCard*> (object);
    if (card == nullptr)
        delete object;
    return std::unique_ptr<XDeviceIOCard> (card);
}

// found receives the looked-up board even when card creation fails, so callers can tell an unknown
// name (board null) from a board that yielded no card.
std::unique_ptr<XDeviceIOCard> XCardConnectivityComponent::xmakeCard (const juce::String& cardName,
                                                                      const XIOBoardDefinition** found)
{
    const auto* board = xboardByName (cardName);
    if (found != nullptr)
        *found = board;
    return xmakeCard (board);
}

void XCardConnectivityComponent::XobjectInitialize()
{
    // Every card, name, count and range is cleared before the base initialisation, so a
    // re-initialised component starts empty before cards are rebuilt from the device definition.
    masterCard.reset();
    danteNode = false;
    for (int n = 0; n < C_numSlots; ++n)
    {
        slotCardNames[n] = juce::String();
        slotCards[n].reset();
    }
    danteCard.reset();
    danteCardName = juce::String();
    danteNumPoints = 0;
    netLogicCard.reset();
    netLogicCardName = juce::String();
    netLogicNumPoints = 0;
    netControlCard.reset();
    netControlCardName = juce::String();
    netControlNumPoints = 0;
    for (auto& count : builtPointCounts)
        count = 0;
    for (auto& range : optionRanges)
        range[0] = range[1] = 0;

    XConnectivityComponent::XobjectInitialize();

    if (auto* device = XgetDeviceDefinition())
    {
        if (device->masterIOCard.isNotEmpty())
        {
            masterCard = xmakeCard (device->masterIOCard);
            if (masterCard == nullptr)
                xlog ("XCardConnectivityComponent::XobjectInitialize: Unknown master card definition :" + device->masterIOCard);
        }
        // When the device offers a Dante option, the name stays empty until it is chosen through
        // properties or XML; otherwise the default card for the current rate is used. The card
        // object itself is created later by xreGenerateIOOptionCardObject.
        danteCardName = device->danteOptionAvailable ? juce::String() : device->danteDefaultCard[XgetRateIndex()];
        if (device->networkGPIOAvailable)
        {
            netLogicCardName = device->networkLogicCard;
            netLogicCard = xmakeCard (netLogicCardName);
            netControlCardName = device->networkVoltageCard;
            netControlCard = xmakeCard (netControlCardName);
        }
        if (device->ioCardConfigurable)
            for (int n = 0; n < juce::jmin (device->ioCardMax, (int) C_numSlots); ++n)
            {
                // Only slots below both ioCardMax and C_numSlots get a fixed card; an empty
                // fixedIOCard entry leaves the slot empty.
                if (device->fixedIOCard[n].isEmpty())
                    continue;
                slotCardNames[n] = device->fixedIOCard[n];
                slotCards[n] = xmakeCard (slotCardNames[n]);
                if (slotCards[n] == nullptr)
                    xlog ("XCardConnectivityComponent::XobjectInitialize: Unknown IO card definition :" + slotCardNames[n]
                          + " for IO Slot #:" + juce::String (n));
            }
    }
    else
    {
        xlog ("XCardConnectivityComponent::XobjectInitialize: Cannot obtain Device Definition for ID :"
              + juce::String (objectID));
    }
    // Creates the Dante card from the name set above and records its point range; cards already
    // created above are left as they are.
    xreGenerateIOOptionCardObject();
}

// Only fills gaps: a card is created only where its name is set and its object is missing, so
// calling this after names change never replaces an existing card. optionRanges are zeroed first
// and refilled only for the option cards created in this call.
void XCardConnectivityComponent::xreGenerateIOOptionCardObject()
{
    for (auto& range : optionRanges)
        range[0] = range[1] = 0;

    struct Option { juce::String* name; std::unique_ptr<XDeviceIOCard>* card; int range; const char* message; };
    const Option options[] = {
        { &danteCardName, &danteCard, 0, "XCardConnectivityComponent::xreGenerateIOOptionCardObject: Unknown dante option card definition :" },
        { &netLogicCardName, &netLogicCard, 1, "XCardConnectivityComponent::xreGenerateIOOptionCardObject: Unknown network logic option card definition :" },
        { &netControlCardName, &netControlCard, 2, "XCardConnectivityComponent::xreGenerateIOOptionCardObject: Unknown network control option card definition :" } };
    for (const auto& option : options)
    {
        if (option.name->isEmpty() || *option.card != nullptr)
            continue;
        const XIOBoardDefinition* board = nullptr;
        *option.card = xmakeCard (*option.name, &board);
        if (*option.card != nullptr && board != nullptr)
        {
            // Range index 0 is Dante, 1 network logic and 2 network control. The min and max
            // stored here become the defaults when XloadXMLAttribute reads the option point
            // counts.
            optionRanges[option.range][0] = board->minNumPoints;
            optionRanges[option.range][1] = board->numPoints;
        }
        else
        {
            xlog (option.message + *option.name);
        }
    }
    for (int n = 0; n < C_numSlots; ++n)
    {
        if (slotCardNames[n].isEmpty() || slotCards[n] != nullptr)
            continue;
        slotCards[n] = xmakeCard (slotCardNames[n]);
        if (slotCards[n] == nullptr)
            xlog ("XCardConnectivityComponent::xreGenerateIOOptionCardObject: Unknown IO card definition :"
                  + slotCardNames[n] + " for IO Slot #:" + juce::String (n));
    }
}

// Forces count into the card board's [minNumPoints, numPoints] range and writes it back through
// the reference. With no card or board both bounds are 0, so the count becomes 0. Example: with
// min 2 and max 8, 10 becomes 8, 0 becomes 2 and 5 stays.
void XCardConnectivityComponent::xclampOptionCount (juce::uint32& count, const XDeviceIOCard* card)
{
    const auto* board = card != nullptr ? card->cardDefinition : nullptr;
    const auto low = (juce::uint32) (board != nullptr ? board->minNumPoints : 0);
    const auto high = (juce::uint32) (board != nullptr ? board->numPoints : 0);
    if (count < low)
        count = low;
    else if (count > high)
        count = high;
}

// Appends the points that one card provides for one kind and direction to newList, continuing from
// cursor in oldList. A limit of 0 imposes no cap. builtPointCounts is indexed by type*3+direction,
// so type 2 with direction 1 lands in entry 7.
bool XCardConnectivityComponent::xconstructCardPoints (XDeviceIOCard* card, juce::uint32 limit, int slotNumber,
                                                       int kind, VelmarIOType type, VelmarIOBehavior direction,
                                                       juce::Array<XIO*>& oldList, juce::Array<XIO*>& newList,
                                                       int& cursor, int& count)
{
    // An unknown type or a missing card adds nothing and still counts as success.
    if (card == nullptr || type < 0 || type >= XIO::C_numIOTypes)
        return true;
    juce::int32 n = card->XgetPointCount (kind, direction);
    if (limit != 0 && (juce::uint32) n > limit)
        n = (juce::int32) limit;
    builtPointCounts[type * 3 + direction] += n;
    if (n <= 0)
        return true;

    const int oldSize = oldList.size();
    for (int i = 0; i < n; ++i)
    {
        XIO* point = nullptr;
        if (cursor < oldSize)
        {
            auto* old = oldList.getUnchecked (cursor);
            // An old point is reused only when the point at cursor has the same object type and
            // direction. On a mismatch a fresh point is created and cursor stays put, so that old
            // point can still match a later point or be removed afterwards.
            if (old != nullptr && old->objectID == XIO::C_IOTypeToObjectID[type] && old->ioBehavior == direction)
            {
                point = old;
                newList.add (point);
                ++count;
                // Clearing the entry in the copied old list marks the point as taken, so the final
                // sweep in XreConstructIOPointsFromDefinition does not delete it.
                oldList.set (cursor, nullptr);
                ++cursor;
            }
        }
        if (point == nullptr)
        {
            auto* object = XBaseObject::XcreateObject (XIO::C_IOTypeToObjectID[type], this, nullptr);
            point = dynamic_cast<XIO*> (object);
            if (point == nullptr)
            {
                delete object;
                continue;
            }
            point->ioBehavior = direction;
            // This index is provisional; every point is renumbered after the new lists are swapped
            // in.
            point->XsetPointIndex (count);
            newList.add (point);
            ++count;
        }
        auto text = card->XgetPointLabel (type, direction, i);
        // Falls back to the type name plus the 1-based position on this card, so the third point
        // gets the suffix 3.
        if (text.isEmpty())
            text = XIO::C_IOTypeName[type] + " " + juce::String (i + 1);
        point->baseLabel = text;
        // Master and option cards pass -1 and slot cards pass their 1-based slot number; XprintDXF
        // groups points by this value.
        point->cardSlot = slotNumber;
    }
    return true;
}

// Runs after all cards have been visited for one type. Any old points of that type still at cursor
// were not needed, for example because a card now has fewer points. They move to removed, and
// cursor skips past them so matching for the next type starts in the right place. The loop stops
// at the first taken entry or at a point of another type.
void XCardConnectivityComponent::xremoveExcessPointsForType (int& cursor, juce::Array<XIO*>& list, VelmarIOType type,
                                                             juce::Array<XIO*>& removed)
{
    const int size = list.size();
    while (cursor < size)
    {
        auto* point = list.getUnchecked (cursor);
        if (point == nullptr || point->pointType != type)
            break;
        removed.add (point);
        list.set (cursor, nullptr);
        ++cursor;
    }
}

// Rebuilds inputPoints and outputPoints from the current cards. Points are ordered by card kind
// first, then by card in the order master, Dante, network logic, network control and slots. Inputs
// and in-out points share the input list.
bool XCardConnectivityComponent::XreConstructIOPointsFromDefinition()
{
    // Works on copies of the lists; the component's own lists change only once all cards built.
    auto oldInputs = inputPoints;
    auto oldOutputs = outputPoints;
    juce::Array<XIO*> newInputs, newOutputs, removed, created;
    int inCursor = 0, inCount = 0, outCursor = 0, outCount = 0;

    struct Visit { XDeviceIOCard* card; juce::uint32* optionCount; int slotNumber; juce::String failure; };
    juce::Array<Visit> visits;
    // slotNumber -1 marks non-slot cards. Option cards carry a pointer to their stored count,
    // which is clamped and then used as the point limit.
    visits.add ({ masterCard.get(), nullptr, -1, "XCardConnectivityComponent::XreConstructIOPointsFromDefinition: Error constructing Master Card!" });
    visits.add ({ danteCard.get(), &danteNumPoints, -1, "XCardConnectivityComponent::XreConstructIOPointsFromDefinition: Error constructing Dante option card:" });
    visits.add ({ netLogicCard.get(), &netLogicNumPoints, -1, "XCardConnectivityComponent::XreConstructIOPointsFromDefinition: Error constructing Network Logic option card:" });
    visits.add ({ netControlCard.get(), &netControlNumPoints, -1, "XCardConnectivityComponent::XreConstructIOPointsFromDefinition: Error constructing Network Control option card:" });
    for (int n = 0; n < C_numSlots; ++n)
        visits.add ({ slotCards[n].get(), nullptr, n + 1, "XCardConnectivityComponent::XreConstructIOPointsFromDefinition: Error constructing IO Card #:" + juce::String (n) });

    // Deletes only the new points that the component's lists do not already own, and leaves those
    // lists untouched.
    auto fail = [&] (const juce::String& message)
    {
        xlog (message);
        for (auto* point : newInputs)
            if (! inputPoints.contains (point))
                delete point;
        for (auto* point : newOutputs)
            if (! outputPoints.contains (point))
                delete point;
        return false;
    };

    for (int k = 0; k < XDeviceIOCard::C_numCardKinds; ++k)
    {
        const VelmarIOType t = XDeviceIOCard::C_IOTypeMapping[k];
        // This type's counts are reset before its visits add to them, so they describe only the
        // latest rebuild.
        for (int d = 0; d < 3; ++d)
            builtPointCounts[t * 3 + d] = 0;
        for (const auto& visit : visits)
        {
            if (visit.card == nullptr)
                continue;
            // Cards without an option count get an effectively unlimited cap.
            juce::uint32 limit = (juce::uint32) -1;
            if (visit.optionCount != nullptr)
            {
                // The clamp writes back to the stored count, so an out-of-range value set through
                // properties is corrected here.
                xclampOptionCount (*visit.optionCount, visit.card);
                limit = *visit.optionCount;
            }
            if (! xconstructCardPoints (visit.card, limit, visit.slotNumber, k, t, VELMAR_IO_INPUT, oldInputs,
                                        newInputs, inCursor, inCount)
                || ! xconstructCardPoints (visit.card, limit, visit.slotNumber, k, t, VELMAR_IO_INOUT, oldInputs,
                                           newInputs, inCursor, inCount)
                || ! xconstructCardPoints (visit.card, limit, visit.slotNumber, k, t, VELMAR_IO_OUTPUT, oldOutputs,
                                           newOutputs, outCursor, outCount))
                return fail (visit.failure);
        }
        xremoveExcessPointsForType (inCursor, oldInputs, t, removed);
        xremoveExcessPointsForType (outCursor, oldOutputs, t, removed);
    }

    // Whatever old point was not taken goes, with its links.
    for (auto* point : oldInputs)
        if (point != nullptr)
            removed.addIfNotAlreadyThere (point);
    for (auto* point : oldOutputs)
        if (point != nullptr)
            removed.addIfNotAlreadyThere (point);
    // A point can be in removed and also in the new lists only if it was reused; such points are
    // kept. The rest are disconnected before deletion so their links go with them.
    for (auto* point : removed)
        if (! newInputs.contains (point) && ! newOutputs.contains (point))
        {
            point->XdisconnectComponent();
            delete point;
        }

    // The component's own lists change only after the sweep has finished.
    numInputs = inCount;
    numOutputs = outCount;
    inputPoints = newInputs;
    outputPoints = newOutputs;

    // Renumbers each list from 0. typeOrdinal counts positions within a run of equal point types,
    // so types A A B A give 0 1 0 0. Network audio points get consecutive danteIndex values within
    // each list, and other point types do not advance the counter.
    for (auto* list : { &inputPoints, &outputPoints })
    {
        int danteChannel = 0;
        for (int i = 0; i < list->size(); ++i)
        {
            auto* point = list->getUnchecked (i);
            point->XsetPointIndex (i);
            auto* previous = i > 0 ? list->getUnchecked (i - 1) : nullptr;
            point->typeOrdinal = (previous == nullptr || previous->pointType != point->pointType) ? 0
                                                                                               : previous->typeOrdinal + 1;
            if (auto* dante = dynamic_cast<XNetworkAudioPoint*> (point))
                dante->danteIndex = danteChannel++;
        }
    }
    return true;
}

// ---- XML ----

bool XCardConnectivityComponent::XloadXMLAttribute (juce::XmlElement* element)
{
    if (element == nullptr)
        return false;
    XConnectivityComponent::XloadXMLAttribute (element);
    chOffsetDone = true;

    if (auto* device = XgetDeviceDefinition())
    {
        // A name is read for every slot; a missing attribute gives an empty name.
        if (device->ioCardConfigurable)
            for (int n = 0; n < C_numSlots; ++n)
                slotCardNames[n] = element->getStringAttribute ("CARD_NAME_" + juce::String (n));
        danteCardName = device->danteOptionAvailable ? element->getStringAttribute ("DANTE_OPTION_NAME")
                                                     : device->danteDefaultCard[XgetRateIndex()];
        if (device->networkGPIOAvailable)
        {
            // Network card names always come from the device definition, not from the XML.
            netLogicCardName = device->networkLogicCard;
            netControlCardName = device->networkVoltageCard;
        }
    }
    // Must run before the counts are read, because the defaults below come from optionRanges,
    // which this call fills for the option cards it creates.
    xreGenerateIOOptionCardObject();

    // A missing Dante count defaults to the card's maximum and a missing network count to its
    // minimum; if the call above created no such card, the default is 0.
    danteNumPoints = (juce::uint32) XreadDecimalAttribute (*element, "DANTE_NUM_PTS", optionRanges[0][1]);
    netLogicNumPoints = (juce::uint32) XreadDecimalAttribute (*element, "NET_LOGIC_NUM_PTS", optionRanges[1][0]);
    netControlNumPoints = (juce::uint32) XreadDecimalAttribute (*element, "NET_CONTROL_NUM_PTS", optionRanges[2][0]);
    return true;
}

bool XCardConnectivityComponent::XloadXML (juce::XmlElement* element)
{
    if (! XConnectivityComponent::XloadXML (element))
        return false;
    // Only the first DEVICE_IO_CARD child is passed to a configurable master card, and a failed
    // card load fails the whole load.
    if (masterCard != nullptr && masterCard->XisConfigurable())
        for (auto* child : element->getChildIterator())
            if (child->getTagName().equalsIgnoreCase ("DEVICE_IO_CARD"))
            {
                if (! masterCard->XloadXML (child))
                    return false;
                break;
            }
    // Rebuilds the points from the loaded cards; its result is not checked.
    XreConstructIOPointsFromDefinition();
    return true;
}

bool XCardConnectivityComponent::XupdateXMLAttribute (juce::FileOutputStream* stream, bool second, bool third)
{
    if (! XConnectivityComponent::XupdateXMLAttribute (stream, second, third))
        return false;
    // Writes one escaped name="value" attribute and returns false if the append fails.
    auto attribute = [stream] (const juce::String& attributeName, const juce::String& value)
    {
        return XXMLUtility::XappendText (stream, " " + attributeName + "=\"" + XXMLUtility::XconvertTextForXML (value) + "\"");
    };
    if (auto* device = XgetDeviceDefinition())
    {
        if (device->ioCardConfigurable)
            for (int n = 0; n < C_numSlots; ++n)
                if (slotCardNames[n].isNotEmpty() && ! attribute ("CARD_NAME_" + juce::String (n), slotCardNames[n]))
                    return false;
        if (device->danteOptionAvailable && danteCardName.isNotEmpty() && ! attribute ("DANTE_OPTION_NAME", danteCardName))
            return false;
    }
    // Zero counts are not written, so on reload the count falls back to the range default in
    // XloadXMLAttribute rather than to 0.
    const std::pair<const char*, juce::uint32> counts[] = {
        { "DANTE_NUM_PTS", danteNumPoints }, { "NET_LOGIC_NUM_PTS", netLogicNumPoints },
        { "NET_CONTROL_NUM_PTS", netControlNumPoints } };
    for (const auto& count : counts)
        if (count.second != 0 && ! attribute (count.first, juce::String (count.second)))
            return false;
    return true;
}

bool XCardConnectivityComponent::XupdateXML (juce::FileOutputStream* stream, bool first, bool second, bool third)
{
    if (! XConnectivityComponent::XupdateXML (stream, first, second, third))
        return false;
    // Only a configurable master card writes its own element, which XloadXML reads back as the
    // DEVICE_IO_CARD child.
    if (masterCard != nullptr && masterCard->XisConfigurable())
        return masterCard->XupdateXML (stream, first, second, third);
    return true;
}

// ---- cloning ----

std::unique_ptr<XDeviceIOCard> XCardConnectivityComponent::xcloneCard (const XDeviceIOCard* card, bool flag)
{
    if (card == nullptr)
        return nullptr;
    // The copy is created without a parent or definition. parent is set to this, which is the
    // receiving component, and the source card's XobjectClone fills in the rest; const_cast is
    // needed because XobjectClone is called on the const source.
    auto* object = XBaseObject::XcreateObject (card->objectID, nullptr, nullptr);
    auto* copy = dynamic_cast<XDeviceIOCard*> (object);
    if (copy == nullptr)
    {
        delete object;
        return nullptr;
    }
    copy->parent = this;
    const_cast<XDeviceIOCard*> (card)->XobjectClone (copy, flag);
    return std::unique_ptr<XDeviceIOCard> (copy);
}

void XCardConnectivityComponent::XobjectClone (XBaseObject* target, bool flag)
{
    // Copies card names, counts, ranges and cards into target before the base clone. Cloning onto
    // itself skips the card copy, and a target of another type is logged but still passed to the
    // base clone.
    auto* other = dynamic_cast<XCardConnectivityComponent*> (target);
    if (other != nullptr && other != this)
    {
        other->danteNode = danteNode;
        if (masterCard != nullptr)
            other->masterCard = other->xcloneCard (masterCard.get(), flag);
        other->danteCardName = danteCardName;
        if (danteCard != nullptr)
            other->danteCard = other->xcloneCard (danteCard.get(), flag);
        other->danteNumPoints = danteNumPoints;
        other->netLogicCardName = netLogicCardName;
        if (netLogicCard != nullptr)
            other->netLogicCard = other->xcloneCard (netLogicCard.get(), flag);
        other->netLogicNumPoints = netLogicNumPoints;
        other->netControlCardName = netControlCardName;
        if (netControlCard != nullptr)
            other->netControlCard = other->xcloneCard (netControlCard.get(), flag);
        other->netControlNumPoints = netControlNumPoints;
        for (int n = 0; n < C_numSlots; ++n)
        {
            other->slotCardNames[n] = slotCardNames[n];
            // Slot cards are cloned unconditionally; xcloneCard returns null for an empty slot,
            // which clears the target's slot.
            other->slotCards[n] = other->xcloneCard (slotCards[n].get(), flag);
        }
        for (int i = 0; i < XIO::C_numIOTypes * 3; ++i)
            other->builtPointCounts[i] = builtPointCounts[i];
        for (int i = 0; i < 3; ++i)
        {
            other->optionRanges[i][0] = optionRanges[i][0];
            other->optionRanges[i][1] = optionRanges[i][1];
        }
    }
    else if (other == nullptr)
    {
        xlog ("XCardConnectivityComponent::XobjectClone: Invalid object type!");
    }
    XConnectivityComponent::XobjectClone (target, flag);
}

// ---- DXF ----

bool XCardConnectivityComponent::XhasOptionCardDefined()
{
    // True only for a configurable device with at least one slot card; the master and option cards
    // do not count.
    auto* device = XgetDeviceDefinition();
    if (device == nullptr || ! device->ioCardConfigurable)
        return false;
    for (const auto& card : slotCards)
        if (card != nullptr)
            return true;
    return false;
}

bool XCardConnectivityComponent::XprintDXF (juce::FileOutputStream* stream, juce::Point<int>* origin,
                                            juce::Point<int>* size, juce::uint32& handle)
{
    if (! XConnectivityComponent::XprintDXF (stream, origin, size, handle))
        return false;
    if (! XhasOptionCardDefined())
        return true;

    // Draws a labelled box beside each run of consecutive points that come from the same slot
    // card. The component is split into halves of width h. Inputs get a 28-wide box ending just
    // left of the middle, and outputs get one starting just right of it. Each point takes 10 units
    // downward, so Y(p) is the top of row p.
    const int w = width;
    const int h = w / 2;
    const int X = origin->x + x;
    auto Y = [&] (int p) { return origin->y - y - 37 - 10 * p; };

    for (int side = 0; side < 2; ++side)
    {
        const auto& list = side == 0 ? inputPoints : outputPoints;
        const int count = juce::jmin (side == 0 ? numInputs : numOutputs, list.size());
        const int boxX = side == 0 ? X + h - 29 : X + h + 1;
        const int lineFrom = side == 0 ? X + 1 : X + h + 1;
        const int lineTo = side == 0 ? X + h - 1 : X + 2 * h - 1;
        int p = 0;
        while (p < count)
        {
            auto* first = list.getUnchecked (p);
            if (first == nullptr)
            {
                ++p;
                continue;
            }
            const int slot = first->cardSlot;
            int m = 1;
            // Extends the run while the next point belongs to the same slot; slots 1 1 2 starting
            // at p=0 give m=2.
            while (p + m < count && list.getUnchecked (p + m) != nullptr && list.getUnchecked (p + m)->cardSlot == slot)
                ++m;
            // Points from master and option cards (slot -1) get no box but are still stepped over.
            if (slot != -1)
            {
                const juce::Point<int> at (boxX, Y (p));
                // Height 10*m-1 covers the run, so m=3 gives 29. The two lines below mark its top
                // and bottom edges across the half.
                XDxfDocWriter::XwriteFillRectangle (stream, handle, at, 28, 10 * m - 1, 0, 0x6060FF);
                // The label uses the 1-based slot number stored in cardSlot, so the first slot
                // shows S1.
                XDxfDocWriter::XwriteString (stream, handle, "S" + juce::String (slot), at, 28, 10 * m - 1, 9.0f,
                                             VELMAR_DXF_MIDDLE_CENTER, 0xffffff);
                XDxfDocWriter::XwriteLine (stream, handle, { lineFrom, Y (p) }, { lineTo, Y (p) }, 0x6060FF);
                XDxfDocWriter::XwriteLine (stream, handle, { lineFrom, Y (p) - 10 * m + 1 }, { lineTo, Y (p) - 10 * m + 1 },
                                           0x6060FF);
            }
            p += m;
        }
    }
    return true;
}

// ---- properties ----

bool XCardConnectivityComponent::XloadPropertyAttributes (XPropertyDataList& list, bool first, bool second)
{
    XNamedComponent::XloadPropertyAttributes (list, first, second);
    // Properties are writable only when both flags are set and the component is editable.
    const bool readOnly = ! (first && second && ! nonEditable);
    if (masterCard != nullptr && masterCard->XisConfigurable())
        for (const auto& row : C_masterProperties)
        {
            // These two rows are listed only when danteNode is set.
            if ((row.property == 106 || row.property == 107) && ! danteNode)
                continue;
            // Counts are shown one higher than stored, and xupdateMasterCardCount subtracts 1 on
            // the way back; a stored 4 is shown as 5.
            list.XaddPropertyData ((VelmarPropertyID) row.property, readOnly,
                                   juce::var ((int) masterCard->XgetPointCount (row.kind, row.direction) + 1));
        }
    XloadIOCardConfigPropertyAttributes (list, first, second);
    return true;
}

bool XCardConnectivityComponent::XloadIOCardConfigPropertyAttributes (XPropertyDataList& list, bool first, bool second)
{
    auto* device = XgetDeviceDefinition();
    // Without a device definition nothing is added and false is returned.
    if (device == nullptr)
        return false;
    const bool readOnly = ! (first && second && ! nonEditable);
    const int rate = XgetRateIndex();

    if (device->ioCardConfigurable)
        for (int n = 0; n < C_numSlots && n < device->ioCardMax; ++n)
        {
            // Choices come from the device's per-slot, per-rate option lists; descriptions,
            // optionNumbers and cardNames share the same index.
            const auto& options = device->slotCardOptions[n][rate];
            const auto property = (VelmarPropertyID) (VELMAR_PROP_CARD_SLOT_1 + n);
            list.XsetPropertyOptions (property, options.descriptions, options.optionNumbers);
            const int index = options.cardNames.indexOf (slotCardNames[n]);
            // A slot name not found among the choices shows the first description.
            juce::String value = (index >= 0 && index < options.descriptions.size()) ? options.descriptions[index]
                                                                                      : options.descriptions[0];
            list.XaddPropertyData (property, readOnly, juce::var (value));
        }
    if (device->danteOptionAvailable)
    {
        const auto& options = device->danteCardOptions[rate];
        list.XsetPropertyOptions (VELMAR_PROP_DANTE_OPTION_CARD, options.descriptions, options.optionNumbers);
        const int index = options.cardNames.indexOf (danteCardName);
        // The Dante property shows an empty value when its name is not among the choices.
        list.XaddPropertyData (VELMAR_PROP_DANTE_OPTION_CARD, readOnly,
                               juce::var (index >= 0 ? options.descriptions[index] : juce::String()));
    }
    // Count properties appear only for a card whose board has a range, meaning numPoints differs
    // from minNumPoints.
    auto countProperty = [&] (int property, const XDeviceIOCard* card, juce::uint32 count)
    {
        const auto* board = card != nullptr ? card->cardDefinition : nullptr;
        if (board == nullptr || board->numPoints == board->minNumPoints)
            return;
        list.XsetPropertyOptions ((VelmarPropertyID) property, board->pointCountTexts, board->pointCountChoices);
        list.XaddPropertyData ((VelmarPropertyID) property, readOnly, juce::var ((int) count));
    };
    countProperty (VELMAR_PROP_NUM_OF_DANTE, danteCard.get(), danteNumPoints);
    if (device->networkGPIOAvailable)
    {
        countProperty (VELMAR_PROP_NUM_OF_NETWORK_LOGIC, netLogicCard.get(), netLogicNumPoints);
        countProperty (VELMAR_PROP_NUM_OF_NETWORK_VOLTAGE, netControlCard.get(), netControlNumPoints);
    }
    return true;
}

void XCardConnectivityComponent::xshowPointLimitWarning (bool outputs)
{
    // Picks the message text by direction and appends a fixed number to it; the user's answer is
    // not used.
    XUserPrompt::XgetInstance().XshowOkCancelNotice (XUserPrompt::XICON_WARNING, XLabelText::get (341), xliteral (outputs ? 193 : 192) + "256",
                                                      XLabelText::get (79), XLabelText::get (80));
}

bool XCardConnectivityComponent::xupdateMasterCardCount (int property, int value)
{
    // row is not null-checked; XupdatePropertyAttributes calls this only after xmasterProperty has
    // found the property.
    const auto* row = xmasterProperty (property);
    const int n = value - 1;
    // In-out counts are treated as inputs here, as they are in
    // XvalidatePointSizeChangedForComponent.
    const bool outputs = row->direction == VELMAR_IO_OUTPUT;
    const juce::String operation = row->direction == VELMAR_IO_INOUT ? "XDeviceIOCard::XsetCustomInputOutputPointsForType"
                                 : outputs ? "XDeviceIOCard::XsetCustomOutputPointsForType"
                                           : "XDeviceIOCard::XsetCustomInputPointsForType";
    // First checks the whole component across all cards, then the master card's own total for this
    // direction.
    if (! XvalidatePointSizeChangedForComponent (row->kind, row->direction, n))
    {
        xshowPointLimitWarning (outputs);
        return false;
    }
    if (masterCard == nullptr || ! masterCard->XisConfigurable())
    {
        xlog (operation + ": Card NON-Configurable");
        xshowPointLimitWarning (outputs);
        return false;
    }
    auto& total = outputs ? masterCard->totalOutputs : masterCard->totalInputs;
    // Replaces this kind's old count in the card total with the new one. With total 20, a kind
    // count of 4 and value 7, n is 6 and newTotal is 22.
    const juce::int32 newTotal = (outputs ? masterCard->XgetAllOutputCount() : masterCard->XgetAllInputCount())
                               - masterCard->XgetPointCount (row->kind, row->direction) + n;
    // n is negative when the shown value is 0 or less.
    if (newTotal > C_maxPoints || n < 0)
    {
        xlog (operation + (outputs ? ": Exceed max number of Output points" : ": Exceed max number of Input points"));
        xshowPointLimitWarning (outputs);
        return false;
    }
    // The card total and the per-kind count are both updated before the rebuild reads them.
    total = newTotal;
    masterCard->XsetPointCount (row->kind, row->direction, n);
    XreConstructIOPointsFromDefinition();
    XpropagateParentModifiedState (true);
    return true;
}

bool XCardConnectivityComponent::XupdatePropertyAttributes (VelmarPropertyID property, juce::var& value)
{
    // Base class properties are tried first, then master counts, then card configuration.
    if (XNamedComponent::XupdatePropertyAttributes (property, value))
        return true;
    if (xmasterProperty ((int) property) != nullptr)
        return xupdateMasterCardCount ((int) property, (int) value);
    if (XupdateIOCardConfigPropertyAttributes (property, value))
    {
        XpropagateParentModifiedState (true);
        return true;
    }
    return false;
}

// Sums inputs and outputs over every present card in 64-bit. It then swaps the master card's
// current count for the proposed one on one side and accepts only if both sides stay within
// C_maxPoints. Without a master card it always rejects.
bool XCardConnectivityComponent::XvalidatePointSizeChangedForComponent (int kind, int direction, juce::int32 count)
{
    if (masterCard == nullptr)
        return false;
    juce::int64 inputs = 0, outputs = 0;
    const XDeviceIOCard* cards[] = { masterCard.get(), danteCard.get(), netLogicCard.get(), netControlCard.get() };
    auto add = [&] (const XDeviceIOCard* card)
    {
        if (card == nullptr)
            return;
        inputs += card->XgetAllInputCount();
        outputs += card->XgetAllOutputCount();
    };
    for (auto* card : cards)
        add (card);
    for (const auto& card : slotCards)
        add (card.get());
    const juce::int64 change = (juce::int64) count - masterCard->XgetPointCount (kind, direction);
    (direction == VELMAR_IO_OUTPUT ? outputs : inputs) += change;
    return inputs <= C_maxPoints && outputs <= C_maxPoints;
}

bool XCardConnectivityComponent::XupdateIOCardConfigPropertyAttributes (VelmarPropertyID property, juce::var& value)
{
    auto* device = XgetDeviceDefinition();
    if (device == nullptr)
        return false;
    const int id = (int) property;
    const int rate = XgetRateIndex();

    // Slot properties are consecutive from VELMAR_PROP_CARD_SLOT_1, so slot n is at offset n.
    if (id >= VELMAR_PROP_CARD_SLOT_1 && id < VELMAR_PROP_CARD_SLOT_1 + C_numSlots)
    {
        const int n = id - VELMAR_PROP_CARD_SLOT_1;
        const auto& options = device->slotCardOptions[n][rate];
        // The value is a description whose index selects the card name; an unknown description
        // changes nothing and returns false.
        const int index = options.descriptions.indexOf (value.toString());
        if (index < 0 || index >= options.cardNames.size())
            return false;
        const auto cardName = options.cardNames[index];
        const XIOBoardDefinition* board = nullptr;
        auto card = xmakeCard (cardName, &board);
        VelmarObjectID moduleID = VELMAR_NO_OBJECT_ID;
        int points = 0;
        // A name that yields no card clears the slot, leaving both the name and the card empty.
        if (card != nullptr && board != nullptr)
        {
            slotCardNames[n] = cardName;
            moduleID = board->cardModuleID;
            points = board->numPoints;
        }
        else
        {
            slotCardNames[n] = juce::String();
        }
        slotCards[n] = std::move (card);
        XreConstructIOPointsFromDefinition();
        // The notification carries the 1-based slot number, the board's module ID and its point
        // count, or no ID and 0 when the slot is cleared.
        xpostCardSlotChangedAction (n + 1, moduleID, points);
        XpropagateParentModifiedState (true);
        return true;
    }

    if (id == VELMAR_PROP_DANTE_OPTION_CARD)
    {
        const auto& options = device->danteCardOptions[rate];
        const int index = options.descriptions.indexOf (value.toString());
        if (index < 0 || index >= options.cardNames.size())
            return false;
        // Unlike a slot name, the Dante name is kept even if no card can be made from it.
        danteCardName = options.cardNames[index];
        const XIOBoardDefinition* board = nullptr;
        auto card = xmakeCard (danteCardName, &board);
        VelmarObjectID moduleID = VELMAR_NO_OBJECT_ID;
        if (card != nullptr && board != nullptr)
        {
            optionRanges[0][0] = board->minNumPoints;
            optionRanges[0][1] = board->numPoints;
            moduleID = board->cardModuleID;
            // The stored count is pulled into the new board's range; 64 with a 2..32 board becomes
            // 32.
            if (danteNumPoints < (juce::uint32) board->minNumPoints)
                danteNumPoints = (juce::uint32) board->minNumPoints;
            else if (danteNumPoints > (juce::uint32) board->numPoints)
                danteNumPoints = (juce::uint32) board->numPoints;
        }
        else
        {
            danteNumPoints = 0;
            optionRanges[0][0] = optionRanges[0][1] = 0;
        }
        danteCard = std::move (card);
        XreConstructIOPointsFromDefinition();
        xpostDanteCardSlotChangedAction (moduleID, (int) danteNumPoints);
        XpropagateParentModifiedState (true);
        return true;
    }

    if (id == VELMAR_PROP_NUM_OF_DANTE || id == VELMAR_PROP_NUM_OF_NETWORK_LOGIC || id == VELMAR_PROP_NUM_OF_NETWORK_VOLTAGE)
    {
        auto& count = id == VELMAR_PROP_NUM_OF_DANTE ? danteNumPoints : id == VELMAR_PROP_NUM_OF_NETWORK_LOGIC ? netLogicNumPoints
                                                                                              : netControlNumPoints;
        auto* card = id == VELMAR_PROP_NUM_OF_DANTE ? danteCard.get() : id == VELMAR_PROP_NUM_OF_NETWORK_LOGIC ? netLogicCard.get()
                                                                                            : netControlCard.get();
        // The value is not range-checked here, because the rebuild clamps it through
        // xclampOptionCount. An unchanged value returns false, so nothing is rebuilt or marked
        // modified.
        const auto n = (juce::uint32) (int) value;
        if (n == count)
            return false;
        count = n;
        // count refers to the same member the rebuild clamps, so the notification below reports
        // the clamped value.
        XreConstructIOPointsFromDefinition();
        if (card != nullptr)
        {
            const VelmarObjectID moduleID = card->cardDefinition != nullptr ? card->cardDefinition->cardModuleID
                                                                            : VELMAR_NO_OBJECT_ID;
            if (id == VELMAR_PROP_NUM_OF_DANTE)
                xpostDanteCardSlotChangedAction (moduleID, (int) count);
            else if (id == VELMAR_PROP_NUM_OF_NETWORK_LOGIC)
                xpostNetworkLogicCardSlotChangedAction (moduleID, (int) count);
            else
                xpostNetworkControlCardSlotChangedAction (moduleID, (int) count);
        }
        XpropagateParentModifiedState (true);
        return true;
    }
    return false;
}

// ---- card operations ----

void XCardConnectivityComponent::XsetCustomMasterCardConfig (const juce::int32* inputs, const juce::int32* inOuts,
                                                             const juce::int32* outputs)
{
    // Looks up definition 600000 and creates a card with the same object ID, replacing any master
    // card.
    const auto* board = dynamic_cast<const XIOBoardDefinition*> (XDefinitionLibraryManager::C_Singleton.XgetDefinition ((juce::uint32) 600000));
    if (board == nullptr)
    {
        xlog ("XCardConnectivityComponent::XsetCustomMasterCardConfig: Cannot obtain custom master card definition");
        return;
    }
    auto* object = XBaseObject::XcreateObject (600000, this, board);
    // If the created object is not a card, masterCard becomes null and the object is deleted here.
    masterCard.reset (dynamic_cast<XDeviceIOCard*> (object));
    if (masterCard == nullptr)
        delete object;
    if (masterCard == nullptr || ! masterCard->XisConfigurable())
    {
        xlog ("XDeviceIOCard->XsetCustomCardConfig: Trying to set custom config to fixed architecture card.");
        xlog ("XCardConnectivityComponent::XsetCustomMasterCardConfig: Error re-constructing IO points");
        return;
    }
    // A null array sets every kind to 0; a non-null array must hold C_numCardKinds entries.
    for (int k = 0; k < XDeviceIOCard::C_numCardKinds; ++k)
    {
        masterCard->inputCounts[k] = inputs != nullptr ? inputs[k] : 0;
        masterCard->inOutCounts[k] = inOuts != nullptr ? inOuts[k] : 0;
        masterCard->outputCounts[k] = outputs != nullptr ? outputs[k] : 0;
    }
    if (! XreConstructIOPointsFromDefinition())
        xlog ("XCardConnectivityComponent::XsetCustomMasterCardConfig: Error re-constructing IO points");
}

// Returns true, allowing the change, whenever the slot, options, choice or board cannot be
// resolved; message is set only when false is returned.
bool XCardConnectivityComponent::XvalidateCardSlotChange (int slot, const juce::String& choice, juce::String& message)
{
    auto* device = XgetDeviceDefinition();
    if (device == nullptr || slot < 0 || slot >= C_numSlots)
        return true;
    const auto& options = device->slotCardOptions[slot][XgetRateIndex()];
    if (options.descriptions.isEmpty())
        return true;
    const int i = options.descriptions.indexOf (choice);
    if (i < 0 || i >= options.cardNames.size() || options.cardNames[i].isEmpty())
        return true;
    const auto* board = xboardByName (options.cardNames[i]);
    if (board == nullptr)
        return true;

    // Adds the new board's count for dimension to the kind-0 counts of every other slot card below
    // ioCardMax and compares the sum with the limit. A limit of 0, no new points or ioCardMax 0
    // disables the check. With limit 16, a new card of 8 and other slots totalling 12, the sum is
    // 20, so the change is refused.
    auto exceeds = [&] (int direction, int limit, int dimension)
    {
        const int newCount = board->XgetPointCount (dimension);
        if (limit == 0 || newCount <= 0 || device->ioCardMax == 0)
            return false;
        juce::int64 total = newCount;
        for (int j = 0; j < device->ioCardMax; ++j)
            if (j != slot && j < C_numSlots && slotCards[j] != nullptr)
                total += slotCards[j]->XgetPointCount (0, direction);
        return total > limit;
    };
    const auto suffix = xliteral (414);
    if (exceeds (VELMAR_IO_INPUT, device->maxAnalogIn, 192))
    {
        message = xliteral (412) + juce::String ((int) device->maxAnalogIn) + suffix;
        return false;
    }
    if (exceeds (VELMAR_IO_OUTPUT, device->maxAnalogOut, 193))
    {
        message = xliteral (413) + juce::String ((int) device->maxAnalogOut) + suffix;
        return false;
    }
    return true;
}

void XCardConnectivityComponent::XremoveReplaceInvalidIOCardConfig (VelmarDSPSamplingRate rate)
{
    auto* device = XgetDeviceDefinition();
    // A card fits when its definition's supportRate equals rate or is 4. A missing card or
    // definition gives 0, which fits only rate 0.
    auto supports = [rate] (const XDeviceIOCard* card)
    {
        const int q = (card != nullptr && card->cardDefinition != nullptr) ? card->cardDefinition->supportRate : 0;
        return q == 4 || q == rate;
    };
    if (device != nullptr)
    {
        // Each unsupported slot is emptied and the points are rebuilt before the notification,
        // once for every removed slot.
        for (int j = 0; j < C_numSlots; ++j)
        {
            if (slotCards[j] == nullptr || supports (slotCards[j].get()))
                continue;
            slotCardNames[j] = juce::String();
            slotCards[j].reset();
            XreConstructIOPointsFromDefinition();
            xpostCardSlotChangedAction (j + 1, VELMAR_NO_OBJECT_ID, 0);
        }

        if (danteCard != nullptr && ! supports (danteCard.get()))
        {
            const XIOBoardDefinition* replacement = nullptr;
            // A replacement is sought only when the Dante card is not user-selectable. It is the
            // default card for the new rate, fetched again by its definition ID.
            if (! device->danteOptionAvailable)
            {
                const int r = (rate >= 0 && rate <= 2) ? rate : 0;
                const auto* named = xboardByName (device->danteDefaultCard[r]);
                if (named != nullptr && named->definitionID > 0 && named->definitionID != (juce::uint32) VELMAR_NO_OBJECT_ID)
                    replacement = dynamic_cast<const XIOBoardDefinition*> (
                        XDefinitionLibraryManager::C_Singleton.XgetDefinition (named->definitionID));
            }
            // With no replacement xmakeCard returns null, and the else branch removes the Dante
            // card.
            auto card = xmakeCard (replacement);
            if (card != nullptr)
            {
                danteCardName = replacement->name;
                danteCard = std::move (card);
                optionRanges[0][0] = replacement->minNumPoints;
                optionRanges[0][1] = replacement->numPoints;
                // The kept count is pulled into the replacement's range.
                if (danteNumPoints < (juce::uint32) optionRanges[0][0])
                    danteNumPoints = (juce::uint32) optionRanges[0][0];
                else if (danteNumPoints > (juce::uint32) optionRanges[0][1])
                    danteNumPoints = (juce::uint32) optionRanges[0][1];
                XreConstructIOPointsFromDefinition();
                xpostDanteCardSlotChangedAction (replacement->cardModuleID, (int) danteNumPoints);
            }
            else
            {
                danteCardName = juce::String();
                danteCard.reset();
                danteNumPoints = 0;
                optionRanges[0][0] = optionRanges[0][1] = 0;
                XreConstructIOPointsFromDefinition();
                xpostDanteCardSlotChangedAction (VELMAR_NO_OBJECT_ID, 0);
            }
        }
    }
    // Marks the parent modified even when nothing changed or the device definition is missing.
    XpropagateParentModifiedState (true);
}
