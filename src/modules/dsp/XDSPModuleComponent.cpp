/*
 * Implements the generic DSP module: its band count and validity flag, an optional list of
 * third-party controls, the XML and property-sheet round trips for these, and the IO buffer
 * numbering used while compiling. XsetBandCount sets both band-count fields together. Property
 * changes to point or band counts rebuild the points or the current values, notify listeners and
 * mark the parent modified. Buffer requests choose a shared numbering by point type, audio for
 * type 0 and logic for types 1 and 6, and raise the caller's high-water mark for that numbering.
 */
#include "modules/dsp/XDSPModuleComponent.h"
#include "foundation/XListenerList.h"
#include "definitions/XDSPModuleDefinition.h"
#include "modules/family/XDSPFamily.h"
#include "foundation/XLogger.h"
#include "foundation/XXMLUtility.h"
#include "localisation/XTextTables.h"

const juce::String XDSPModuleComponent::C_numFrequencyTag (" NUM_FRQ=\"");
const juce::String XDSPModuleComponent::C_invalidModuleTag (" INVALID=\"");
const int XDSPModuleComponent::C_firTapTable[12] = { 127, 255, 383, 511, 639, 767, 1023, 2047, 3071, 4095, 4095, 4095 };

namespace
{
    constexpr int C_propInputs = VELMAR_PROP_NUM_OF_INPUT;
    constexpr int C_propOutputs = VELMAR_PROP_NUM_OF_OUTPUT;
    constexpr int C_propBands = VELMAR_PROP_NUM_OF_BANDS;
    constexpr int C_propGroups = VELMAR_PROP_NUM_OF_GROUPS;
    constexpr int C_propTaps = VELMAR_PROP_NUMBER_OF_TAPS;
    constexpr int C_propLoadCoefficients = VELMAR_PROP_LOAD_COEFFICIENTS;
    constexpr int C_propCoefficientTaps = VELMAR_PROP_NUM_OF_TAPS_IN_COEF_DATA;
    constexpr int C_loadCoefficientsLabel = 846;
    constexpr VelmarObjectID C_dspEditingAttributesID = 231002;

    // Indexed by the request that failed: next, release, empty input, empty output.
    const char* const C_invalidType[4] = {
        "XDSPModuleComponent::XgetNextIOBuffer: Invalid point type!",
        "XDSPModuleComponent::XreleaseIOBuffer: Invalid point type!",
        "XDSPModuleComponent::XgetEmptyInputIOBuffer: Invalid point type!",
        "XDSPModuleComponent::XgetEmptyOutputIOBuffer: Invalid point type!" };

    // The numbering of a point type: audio, logic (logic and control), or none.
    XIOBufferIDPool* xnumberingFor (VelmarIOType type, bool& audio)
    {
        // Sets audio only for type 0; an unknown type gives null, which the callers already rule
        // out with xisKnownType.
        audio = type == 0;
        if (type == 0)
            return XCompilableComponent::C_audioIOBufferSequencePtr;
        if (type == 1 || type == 6)
            return XCompilableComponent::C_logicIOBufferSequencePtr;
        return nullptr;
    }

    bool xisKnownType (VelmarIOType type)
    {
        return type == 0 || type == 1 || type == 6;
    }
}

XDSPModuleComponent::XDSPModuleComponent() = default;

XDSPModuleComponent::~XDSPModuleComponent()
{
    resourceChangedListeners.clear();
}

void XDSPModuleComponent::XsetBandCount (juce::int32 count)
{
    bandCount = count;
    // Both fields must agree, and every band-count change in this file goes through here.
    numFrequencyBands = count;
}

void XDSPModuleComponent::XobjectInitialize()
{
    // State is reset before the base initialization, while the allowed IO, paste mask and band
    // count are set after it and take precedence over anything it leaves.
    moduleValid = true;
    bandCount = 0;
    thirdPartyList.reset();
    hardwareMicPreChannels = hardwareLogicOutChannels = firstPhysicalIOBuffer = 0;
    XCompilableComponent::XobjectInitialize();
    allowedInputIO = XIO::C_DSPAllowedInputIO;
    allowedOutputIO = XIO::C_DSPAllowedOutputIO;
    allowedInputOutputIO = XIO::C_DSPAllowedInputOutputIO;
    allowedIOCount = 9;
    pasteMask |= 2;
    auto* module = XgetDSPModuleDefinition();
    // A multi-frequency definition starts at its first listed band count; any other module, or a
    // missing definition, starts at zero bands.
    XsetBandCount ((module != nullptr && module->isMultiFrequency && ! module->bandCounts.isEmpty())
                       ? module->bandCounts.getFirst() : 0);
}

std::unique_ptr<XDSP3rdPartyControlList> XDSPModuleComponent::xmakeThirdPartyList (XDSPModuleComponent& owner)
{
    // Made through the object factory with the module as owner; a result of another type is
    // deleted and null is returned.
    auto* object = XBaseObject::XcreateObject (XDSP3rdPartyControlList::C_listObjectID, &owner, nullptr);
    auto* list = dynamic_cast<XDSP3rdPartyControlList*> (object);
    if (list == nullptr)
    {
        delete object;
        return nullptr;
    }
    // The list's capacity comes from the family's third-party control limit.
    list->maximum = owner.XgetFamily().XgetThirdPartyControlLimit();
    return std::unique_ptr<XDSP3rdPartyControlList> (list);
}

void XDSPModuleComponent::XobjectClone (XBaseObject* target, bool flag)
{
    XCompilableComponent::XobjectClone (target, flag);
    auto* other = dynamic_cast<XDSPModuleComponent*> (target);
    if (other == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XDSPModuleComponent::XobjectClone: Invalid object type!");
        return;
    }
    // Cloning into itself would reset its own list below before copying from it, so it stops after
    // the base copy.
    if (other == this)
        return;
    other->moduleValid = moduleValid;
    other->XsetBandCount (bandCount);
    // The target's old list is discarded; it gets a fresh copy only when this module has a list,
    // and stays without one if creation fails.
    other->thirdPartyList.reset();
    if (thirdPartyList != nullptr)
        if ((other->thirdPartyList = xmakeThirdPartyList (*other)) != nullptr)
            thirdPartyList->XobjectClone (other->thirdPartyList.get(), flag);
}

bool XDSPModuleComponent::XloadXMLAttribute (juce::XmlElement* element)
{
    if (! XCompilableComponent::XloadXMLAttribute (element))
        return false;
    const auto bands = XUtility::XparseLeadingInt (element->getStringAttribute ("NUM_FRQ"));
    // Accepts 0 to C_maxBandCount inclusive; any value outside that range fails the whole load.
    if (bands < 0 || bands > C_maxBandCount)
    {
        XLogger::Xlog (XLOG_ERROR, "XDSPModuleComponent->XloadXML: Band count out of range NUM_FRQ=" + juce::String (bands));
        return false;
    }
    XsetBandCount (bands);
    // Only the exact text TRUE marks the module invalid; an absent attribute leaves it valid.
    moduleValid = element->getStringAttribute ("INVALID") != "TRUE";
    return true;
}

bool XDSPModuleComponent::XloadXML (juce::XmlElement* element)
{
    if (! XCompilableComponent::XloadXML (element))
        return false;
    juce::XmlElement* listElement = nullptr;
    // Only the first child whose tag matches the list element, ignoring case, is loaded.
    for (auto* child : element->getChildIterator())
        if (child->getTagName().equalsIgnoreCase (XDSP3rdPartyControlList::C_listElement))
        {
            listElement = child;
            break;
        }
    if (listElement == nullptr)
        return true;

    thirdPartyList = xmakeThirdPartyList (*this);
    // A list that fails to load is dropped and the load fails, so the module never keeps a
    // half-read list.
    if (thirdPartyList == nullptr || ! thirdPartyList->XloadXML (listElement))
    {
        XLogger::Xlog (XLOG_ERROR, "XDSPModuleComponent->XloadXML: Error loading 3rd Party Config data!");
        thirdPartyList.reset();
        return false;
    }
    return true;
}

bool XDSPModuleComponent::XupdateXMLAttribute (juce::FileOutputStream* stream, bool second, bool third)
{
    if (! XCompilableComponent::XupdateXMLAttribute (stream, second, third)
        || ! XXMLUtility::XappendText (stream, C_numFrequencyTag + juce::String (bandCount) + C_endQuote))
        return false;
    // The invalid tag is written only for an invalid module, which fits the loader treating its
    // absence as valid.
    return moduleValid || XXMLUtility::XappendText (stream, C_invalidModuleTag + "TRUE" + C_endQuote);
}

bool XDSPModuleComponent::XupdateXML (juce::FileOutputStream* stream, bool first, bool second, bool third)
{
    // The component's own data goes between the opening and closing tags, with the third-party
    // list, if any, nested inside as the child XloadXML looks for.
    if (! XXMLUtility::XappendText (stream, "\n<COMPONENT") || ! XCompilableComponent::XupdateXML (stream, first, second, third))
        return false;
    if (thirdPartyList != nullptr && ! thirdPartyList->XupdateXML (stream, first, second, third))
        return false;
    return XXMLUtility::XappendText (stream, "\n</COMPONENT>");
}

bool XDSPModuleComponent::XloadPropertyAttributes (XPropertyDataList& list, bool first, bool second)
{
    // Base properties come first; band properties are added only for a multi-frequency definition
    // with a non-zero ID.
    XModuleConnectivityComponent::XloadPropertyAttributes (list, first, second);
    auto* module = XgetDSPModuleDefinition();
    if (module == nullptr || module->definitionID == 0 || ! module->isMultiFrequency)
        return true;

    // Editable only when both flags are set and the module is not marked non-editable.
    const bool readOnly = ! (first && second && ! nonEditable);
    const auto id = (VelmarObjectID) module->definitionID;
    // FIR filters show their band count as a tap count instead of a choice list.
    if (id == C_firFilterID || id == C_customFirFilterID)
    {
        list.XaddPropertyData ((VelmarPropertyID) C_propTaps, readOnly, juce::var ((int) bandCount));
        if (id == C_customFirFilterID)
        {
            list.XaddPropertyData ((VelmarPropertyID) C_propLoadCoefficients, readOnly,
                                   juce::var (XLabelText::get (C_loadCoefficientsLabel)));
            int words = 0;
            juce::var coefficients;
            // The coefficient count is the stored binary size in bytes divided by 4, so 2048 bytes
            // give 512; without a stored value it shows 0.
            if (currentValues != nullptr && currentValues->XgetValue (0, 255, 0, 6, coefficients))
                if (const auto* block = coefficients.getBinaryData())
                    words = (int) (block->getSize() / 4);
            list.XaddPropertyData ((VelmarPropertyID) C_propCoefficientTaps, true, juce::var (words));
        }
        return true;
    }
    // A room combiner labels the count as groups and every other multi-frequency module as bands,
    // both with the definition's choices.
    const int property = id == C_roomCombinerID ? C_propGroups : C_propBands;
    list.XsetPropertyOptions ((VelmarPropertyID) property, module->bandTexts, module->bandCounts);
    list.XaddPropertyData ((VelmarPropertyID) property, readOnly, juce::var ((int) bandCount));
    return true;
}

bool XDSPModuleComponent::XupdatePropertyAttributes (VelmarPropertyID property, juce::var& value)
{
    // Properties the named base handles end there, before any of the counts below.
    if (XNamedComponent::XupdatePropertyAttributes (property, value))
        return true;
    const int number = (int) value;
    switch ((int) property)
    {
        case C_propInputs:
        case C_propOutputs:
        {
            const bool inputs = (int) property == C_propInputs;
            // Only the changed side takes the new number while the other keeps its current group
            // count, and the pair is checked before anything changes.
            if (! XcheckPointCounts (inputs ? number : numInputGroups, inputs ? numOutputGroups : number))
            {
                XLogger::Xlog (XLOG_ERROR, "XDSPModuleComponent::XupdatePropertyAttributes: Point count out of range " + juce::String (number));
                return false;
            }
            (inputs ? numInputGroups : numOutputGroups) = number;
            // The points are rebuilt from the definition with the new group counts.
            XreConstructIOPointsFromDefinition();
            break;
        }
        case C_propBands:
        case C_propGroups:
        case C_propTaps:
            // Same range as in XloadXMLAttribute, so any value the sheet accepts also loads back.
            if (number < 0 || number > C_maxBandCount)
            {
                XLogger::Xlog (XLOG_ERROR, "XDSPModuleComponent::XupdatePropertyAttributes: Band count out of range " + juce::String (number));
                return false;
            }
            XsetBandCount (number);
            // The current values are regenerated for the new count before the resource listeners
            // are told.
            xreGenerateCurrentValueList (false, false, 0);
            xnotifyResourceChanged();
            // Only a tap change also notifies the value listeners of the new count.
            if ((int) property == C_propTaps)
                valueChangedListeners.call ([this] (XModuleComponentListener& l)
                                            { l.XnumOfFrequencyBandUpdatedHandler ((juce::uint32) bandCount); });
            break;
        // Unknown properties return false without marking the parent modified.
        default:
            return false;
    }
    // Reached only after a successful change.
    XpropagateParentModifiedState (true);
    return true;
}

juce::String XDSPModuleComponent::XgetModuleDefinitionName()
{
    if (auto* module = XgetDSPModuleDefinition())
        return module->name;
    return {};
}

juce::uint16 XDSPModuleComponent::XgetNextIOBuffer (VelmarIOType type, juce::uint16& audioHigh, juce::uint16& logicHigh)
{
    if (! xisKnownType (type))
    {
        XLogger::Xlog (XLOG_ERROR, C_invalidType[0]);
        return 0;
    }
    bool audio = false;
    auto* numbering = xnumberingFor (type, audio);
    // The ID is passed through XcheckIOBuffer before it is returned or raises the high-water mark.
    const auto number = XcheckIOBuffer (numbering != nullptr ? numbering->XgetNextIOBufferID() : XIOBufferIDPool::C_invalidID);
    auto& high = audio ? audioHigh : logicHigh;
    // The mark only grows: at 12, a new number 9 leaves it at 12 and a new number 15 raises it to
    // 15.
    high = juce::jmax (high, number);
    return number;
}

void XDSPModuleComponent::XreleaseIOBuffer (VelmarIOType type, juce::uint16 buffer)
{
    if (! xisKnownType (type))
    {
        XLogger::Xlog (XLOG_ERROR, C_invalidType[1]);
        return;
    }
    bool audio = false;
    // The buffer goes back to the numbering chosen by the same type rule that gave it out.
    if (auto* numbering = xnumberingFor (type, audio))
        numbering->XreleaseIOBufferID (buffer);
}

juce::uint16 XDSPModuleComponent::XgetEmptyInputIOBuffer (VelmarIOType type, juce::uint16& audioHigh, juce::uint16& logicHigh)
{
    if (! xisKnownType (type))
    {
        XLogger::Xlog (XLOG_ERROR, C_invalidType[2]);
        return 0;
    }
    bool audio = false;
    auto* numbering = xnumberingFor (type, audio);
    // Same as XgetNextIOBuffer but takes the numbering's empty-input ID.
    const auto number = XcheckIOBuffer (numbering != nullptr ? numbering->XgetEmptyInputID() : XIOBufferIDPool::C_invalidID);
    auto& high = audio ? audioHigh : logicHigh;
    high = juce::jmax (high, number);
    return number;
}

juce::uint16 XDSPModuleComponent::XgetEmptyOutputIOBuffer (VelmarIOType type, juce::uint16& audioHigh, juce::uint16& logicHigh)
{
    if (! xisKnownType (type))
    {
        XLogger::Xlog (XLOG_ERROR, C_invalidType[3]);
        return 0;
    }
    bool audio = false;
    auto* numbering = xnumberingFor (type, audio);
    // Same as XgetNextIOBuffer but takes the numbering's empty-output ID.
    const auto number = XcheckIOBuffer (numbering != nullptr ? numbering->XgetEmptyOutputID() : XIOBufferIDPool::C_invalidID);
    auto& high = audio ? audioHigh : logicHigh;
    high = juce::jmax (high, number);
    return number;
}

XOrvaneProcessType XDSPModuleComponent::XdetermineOrvaneProcessType (VelmarValueDataType type)
{
    // Binary values are processed as DSP binary and every other type as plain DSP.
    return type == VELMAR_VALUE_BINARY ? ORVANE_PROCESS_DSP_BINARY : ORVANE_PROCESS_DSP;
}

XSizableComponent::XDXFBox XDSPModuleComponent::XgetDXFBox()
{
    XDXFBox box;
    // An invalid module is filled in a different colour from a valid one.
    box.fill = moduleValid ? 0x555555u : 0x5A0A0Au;
    return box;
}

XComponentEditingAttributes* XDSPModuleComponent::XcreateEditingAttributes()
{
    // Created on first request and then kept; a factory result of the wrong type is deleted, null
    // is returned, and the next call tries again.
    if (editingAttributes == nullptr)
    {
        auto* object = XBaseObject::XcreateObject (C_dspEditingAttributesID, this, nullptr);
        if (auto* attributes = dynamic_cast<XComponentEditingAttributes*> (object))
            editingAttributes.reset (attributes);
        else
            delete object;
    }
    return editingAttributes.get();
}

void XDSPModuleComponent::XaddResourceChangedListener (XModuleComponentListener* listener)
{
    XListenerList::Xadd (resourceChangedListeners, listener);
}

void XDSPModuleComponent::XremoveResourceChangedListener (XModuleComponentListener* listener)
{
    XListenerList::Xremove (resourceChangedListeners, listener);
}

void XDSPModuleComponent::xnotifyResourceChanged()
{
    // Each resource listener is passed this module as the one whose resources changed.
    resourceChangedListeners.call ([this] (XModuleComponentListener& l) { l.XmoduleResourceUpdateRequestHandler (this); });
}
