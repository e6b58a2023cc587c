/*
 * Implements the base shared by the logic modules: XML load and save of the compiled ID and of at
 * most one parameter binding, cloning, editing attributes, and the default process-control hooks.
 * Process control runs on the processRequest flag, guarded by moduleLock: initialization and
 * network updates raise it, and a processing pass clears it. Listeners are notified separately
 * through xrequestProcessing. Derived modules use the helpers at the end to build report targets,
 * read stored or default values, write output slots and queue reports.
 */
#include "modules/logic/XCTLModuleComponent.h"
#include "definitions/XDSPModuleDefinition.h"
#include "definitions/XDefinitionLibraryManager.h"
#include "definitions/XGenericProtocolDefinition.h"
#include "ids/XDSP3rdPartyParameterID.h"
#include "ids/XDSPGenericParameterID.h"
#include "ids/XDSPVelmarParameterID.h"
#include "foundation/XLogger.h"
#include "foundation/XXMLUtility.h"

juce::CriticalSection XCTLModuleComponent::C_updatePendingLock;
const juce::String XCTLModuleComponent::C_compileModIDTag (" COMPILED_ID=\"");
const juce::MemoryBlock XCTLModuleComponent::C_emptyMemoryBlock;

namespace
{
    constexpr VelmarObjectID C_editingAttributesID = 231000;
    // Bit of the paste-kind mask that the logic schematic accepts.
    constexpr juce::uint32 C_logicSchematicPasteBit = 256;

    // An address of the kind loaded from its element; null when the element does not load.
    template <class Kind>
    std::unique_ptr<XDSPParameterID> xloadAddress (juce::XmlElement& element)
    {
        auto address = std::make_unique<Kind>();
        if (! address->XloadDSPParamXML (&element))
            return nullptr;
        return address;
    }

    // The same for a generic address, which also takes the value table of its protocol's
    // messages when the protocol is known.
    std::unique_ptr<XDSPParameterID> xloadGenericAddress (juce::XmlElement& element)
    {
        auto generic = std::make_unique<XDSPGenericParameterID>();
        if (! generic->XloadDSPParamXML (&element))
            return nullptr;
        // The cast yields null both when no definition has the protocol's ID and when the
        // definition is of another kind; in either case the value table stays as the load set it.
        const auto* protocol = dynamic_cast<XGenericProtocolDefinition*> (
            XDefinitionLibraryManager::C_Singleton.XgetDefinition ((juce::uint32) generic->protocolID));
        if (protocol != nullptr)
            generic->valueTable = protocol->XgetLookupTable ((juce::uint32) generic->writeMsgID,
                                                             (juce::uint32) generic->writeReplyMsgID,
                                                             (juce::uint32) generic->readMsgID,
                                                             (juce::uint32) generic->readReplyMsgID);
        return generic;
    }
}

XCTLModuleComponent::XCTLModuleComponent() = default;

XCTLModuleComponent::~XCTLModuleComponent() = default;

//==============================================================================
void XCTLModuleComponent::XobjectInitialize()
{
    // Own fields are reset before the base initialization and the IO masks are set after it, so
    // these values are the ones in place when initialization returns.
    compiledID = 0;
    binding.reset();
    processRequest = false;
    editingAttributes.reset();
    XCompilableComponent::XobjectInitialize();
    allowedInputIO = XIO::C_CTLAllowedInputIO;
    allowedOutputIO = XIO::C_CTLAllowedOutputIO;
    allowedInputOutputIO = XIO::C_CTLAllowedInputOutputIO;
    allowedIOCount = 3;
    // The OR keeps the paste bits set by the base and adds the logic schematic's bit.
    pasteMask |= C_logicSchematicPasteBit;
}

void XCTLModuleComponent::XobjectClone (XBaseObject* target, bool flag)
{
    XCompilableComponent::XobjectClone (target, flag);
    auto* other = dynamic_cast<XCTLModuleComponent*> (target);
    if (other == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XCTLModuleComponent::XobjectClone: Invalid object type!");
        return;
    }
    if (other == this)
        return;
    other->compiledID = compiledID;
    // Without a binding here, the target keeps whatever binding it already had.
    if (binding == nullptr)
        return;
    auto copy = binding->XcreateCopy();
    // The copy gets a new proxy key, so the clone and its source do not share one.
    if (copy != nullptr)
        copy->XregenerateProxyKey();
    // A failed copy leaves the target without a binding.
    other->binding = std::move (copy);
}

bool XCTLModuleComponent::XloadXMLAttribute (juce::XmlElement* element)
{
    if (! XCompilableComponent::XloadXMLAttribute (element))
        return false;
    // The cast keeps only the low 16 bits: a leading 70000 becomes 70000 - 65536 = 4464.
    compiledID = (juce::uint16) XUtility::XparseLeadingInt (element->getStringAttribute ("COMPILED_ID"));
    return true;
}

bool XCTLModuleComponent::XupdateXMLAttribute (juce::FileOutputStream* stream, bool second, bool third)
{
    return XCompilableComponent::XupdateXMLAttribute (stream, second, third)
        && XXMLUtility::XappendText (stream, C_compileModIDTag + juce::String ((int) compiledID) + C_endQuote);
}

bool XCTLModuleComponent::xloadBindings (juce::XmlElement* element)
{
    struct Kind
    {
        const char* tag;
        std::unique_ptr<XDSPParameterID> (*load) (juce::XmlElement&);
        const char* failure;
    };
    const Kind kinds[] = {
        { "DSP_CONTROL", xloadAddress<XDSPVelmarParameterID>,
          "XCTLModuleComponent->XloadXML: Error loading parameter ID from XML. XML read aborted!" },
        { "THIRD_PARTY_CONTROL", xloadAddress<XDSP3rdPartyParameterID>,
          "XCTLModuleComponent->XloadXML: Error loading 3rd party parameter ID from XML. XML read aborted!" },
        { "3RD_PARTY_CONTROL", xloadAddress<XDSP3rdPartyParameterID>,
          "XCTLModuleComponent->XloadXML: Error loading 3rd party parameter ID from XML. XML read aborted!" },
        { "GENERIC_CONTROL", xloadGenericAddress,
          "XCTLModuleComponent->XloadXML: Error loading generic parameter ID from XML. XML read aborted!" },
    };

    // Kinds form the outer loop, so each matching child overwrites binding in table order, not
    // document order. With both a DSP_CONTROL and a GENERIC_CONTROL child, the generic one is
    // kept. Tags match without regard to case, and both spellings of the third-party tag load the
    // same kind.
    for (const auto& kind : kinds)
        for (auto* child : element->getChildIterator())
        {
            if (! child->getTagName().equalsIgnoreCase (kind.tag))
                continue;
            auto address = kind.load (*child);
            if (address == nullptr)
            {
                XLogger::Xlog (XLOG_ERROR, kind.failure);
                // One child that fails to load fails the whole load, even if an earlier child has
                // already replaced binding.
                return false;
            }
            binding = std::move (address);
        }
    return true;
}

bool XCTLModuleComponent::XloadXML (juce::XmlElement* element)
{
    if (element == nullptr || ! XCompilableComponent::XloadXML (element))
        return false;
    return xloadBindings (element);
}

bool XCTLModuleComponent::XupdateXML (juce::FileOutputStream* stream, bool full, bool second, bool third)
{
    if (! XXMLUtility::XappendText (stream, "\n<COMPONENT") || ! XCompilableComponent::XupdateXML (stream, full, second, third))
        return false;
    if (binding != nullptr && ! binding->XupdateDSPParamXML (stream))
        return false;
    return XXMLUtility::XappendText (stream, "\n</COMPONENT>");
}

bool XCTLModuleComponent::XloadPropertyAttributes (XPropertyDataList& list, bool first, bool second)
{
    // The connectivity level is called directly and its result is dropped, so this level reports
    // success whatever that call returns.
    XModuleConnectivityComponent::XloadPropertyAttributes (list, first, second);
    return true;
}

bool XCTLModuleComponent::XupdatePropertyAttributes (VelmarPropertyID property, juce::var& value)
{
    return XModuleConnectivityComponent::XupdatePropertyAttributes (property, value);
}

juce::String XCTLModuleComponent::XgetModuleDefinitionName()
{
    if (auto* module = XgetDSPModuleDefinition())
        return module->name;
    return XUtility::C_stringEmpty;
}

XOrvaneProcessType XCTLModuleComponent::XdetermineOrvaneProcessType (VelmarValueDataType)
{
    return ORVANE_PROCESS_CTL;
}

XComponentEditingAttributes* XCTLModuleComponent::XcreateEditingAttributes()
{
    // The attributes are created once on first use and then kept. If the created object has
    // another type, it is deleted and null is returned, and the next call tries again.
    if (editingAttributes == nullptr)
    {
        auto* object = XBaseObject::XcreateObject (C_editingAttributesID, this, nullptr);
        if (auto* attributes = dynamic_cast<XComponentEditingAttributes*> (object))
            editingAttributes.reset (attributes);
        else
            delete object;
    }
    return editingAttributes.get();
}

//==============================================================================
void XCTLModuleComponent::XinitializeProcessControl()
{
    // These are the defaults for modules without processing: initialization and any network update
    // raise the request, a pass clears it, and no pass is asked for on the module's own account.
    xsetProcessRequest (true);
}

void XCTLModuleComponent::XcleanupProcessControl() {}

bool XCTLModuleComponent::XneedToProcessModule (const bool*)
{
    return false;
}

void XCTLModuleComponent::XprocessControlModule (juce::var**, bool*, bool*, int, juce::Array<juce::String*>&, juce::StringArray&)
{
    xsetProcessRequest (false);
}

void XCTLModuleComponent::XupdateModuleParamFromNetwork (juce::uint8, juce::uint8, juce::uint8, const juce::String&)
{
    xsetProcessRequest (true);
}

void XCTLModuleComponent::XaddProcessRequestListener (XCTLProcessRequestListener* listener)
{
    processRequestListeners.Xadd (listener);
}

void XCTLModuleComponent::XremoveProcessRequestListener (XCTLProcessRequestListener* listener)
{
    processRequestListeners.Xremove (listener);
}

int XCTLModuleComponent::XgetNumProcessRequestListeners() const
{
    return processRequestListeners.Xsize();
}

void XCTLModuleComponent::xrequestProcessing()
{
    // Listeners are called last-added first; the processRequest flag is not touched here.
    processRequestListeners.XcallReverse ([] (XCTLProcessRequestListener& listener) { listener.XprocessRequestHandler(); });
}

void XCTLModuleComponent::xsetProcessRequest (bool requested)
{
    // Derived modules call this while already holding moduleLock, which a juce::CriticalSection
    // allows because it is re-entrant.
    const juce::ScopedLock sl (moduleLock);
    processRequest = requested;
}

//==============================================================================
juce::String XCTLModuleComponent::xbuildTarget (juce::uint8 moduleType, juce::uint8 channel, juce::uint8 aux, juce::uint8 parameter)
{
    return XDSPVelmarParameterID::XgenerateProtocolTargetString (ORVANE_PROCESS_CTL, XgetModuleDefinitionName(), componentID,
                                                                 moduleType, channel, aux, parameter);
}

juce::var XCTLModuleComponent::xreadCurrentValue (juce::uint8 moduleType, juce::uint8 channel, juce::uint8 aux,
                                                  juce::uint8 parameter) const
{
    // Without a value store nothing is read, not even the definition's default. The result is a
    // void var, which the callers' bool and int casts turn into false and 0.
    if (currentValues == nullptr)
        return {};
    juce::var value;
    if (currentValues->XgetValue (moduleType, channel, aux, parameter, value))
        return value;
    // The fallback default is looked up by parameter number alone; module type, channel and aux
    // play no part in choosing it.
    if (auto* module = XgetDSPModuleDefinition())
        if (auto* paramDef = module->XgetParameterDefinition (parameter))
            return paramDef->defaultValue;
    return {};
}

const juce::String& XCTLModuleComponent::XlogicText (bool state)
{
    return state ? XUtility::C_string1 : XUtility::C_string0;
}

juce::String XCTLModuleComponent::XbytesText (const juce::var& value)
{
    return XUtility::XconvertVarDataValueToString (value, VELMAR_VALUE_BINARY);
}

void XCTLModuleComponent::xwriteOutput (juce::var** values, bool* present, bool* changed, int o, const juce::var& value)
{
    *values[o] = value;
    // The slot is also marked present and changed, the same flags the process methods test before
    // reading an input.
    present[o] = true;
    changed[o] = true;
}

void XCTLModuleComponent::xreport (juce::Array<juce::String*>& targets, juce::StringArray& texts, juce::String& target,
                                   const juce::String& text)
{
    // The array holds a pointer to the caller's string, not a copy, so the entry is usable only
    // while that member lives; the target vectors cleared in cleanup take their strings with them.
    targets.add (&target);
    texts.add (text);
}
