/*
 * Compiles the mini page's controls into the fixed-size buffer of a XKalimbreMiniPanelConfig. Each
 * bound parameter becomes one C_recordSize record, and an unbound control still takes an empty
 * slot. The buffer is reset to 0xFF before every compile, and the write position and used size
 * advance together, one record at a time, until the controls run out or the buffer is full.
 */
#include "containers/XControlPanelMiniContainer.h"
#include "definitions/XParameterDefinition.h"
#include "ids/XKalimbreMiniPanelConfig.h"
#include "localisation/XTextTables.h"
#include <cstring>

const juce::String XControlPanelMiniContainer::C_allowedXMLNode[1] = { "COMPONENT" };

namespace
{
    constexpr int LITERAL_INTERNAL_ERROR = 71;

    // Stores the lowest `bytes` bytes of value, most significant first, and drops any higher
    // bytes. For example, 0x1234 with bytes 2 gives at[0] = 0x12 and at[1] = 0x34.
    void xputBigEndian (juce::uint8* at, juce::uint64 value, int bytes)
    {
        for (int i = bytes; --i >= 0;)
        {
            at[i] = (juce::uint8) (value & 0xFF);
            value >>= 8;
        }
    }

    // One record of a bound parameter; the last 24 bytes stay 0xFF.
    void xwriteRecord (juce::uint8* record, const XPanelMiniControl& control, const XDSPParameterID& address,
                       juce::uint64 deviceID)
    {
        xputBigEndian (record, deviceID, 8);
        xputBigEndian (record + 8, address.XgetModulePermID(), 2);
        record[10] = address.XgetDSPModType();
        const auto& name = address.XgetModuleDefinitionName();
        // The module name fills 8 bytes: it is cut to 8 UTF-8 bytes or zero-padded up to 8, with
        // no terminator when it fills all 8.
        const auto nameBytes = juce::jmin ((size_t) 8, name.getNumBytesAsUTF8());
        std::memset (record + 11, 0, 8);
        std::memcpy (record + 11, name.toRawUTF8(), nameBytes);
        record[19] = address.XgetDSPChannelID();
        record[20] = address.XgetDSPAuxID();
        record[21] = address.XgetDSPParamID();

        auto maximum = control.XgetMaxValue();
        auto minimum = control.XgetMinValue();
        auto step = control.XgetStepValue();
        // A cached definition narrows the range. For a control max of 100 and a definition max of
        // 80, the record gets 80. An unset step takes the definition's step, and a set step takes
        // the larger of the two.
        if (const auto* definition = control.XgetCachedParameterDefinition())
        {
            maximum = juce::jmin (maximum, (juce::int32) definition->dataMax);
            minimum = juce::jmax (minimum, (juce::int32) definition->dataMin);
            step = step == XParameterDefinition::C_unsetStep ? (juce::int32) definition->dataStep : juce::jmax (step, (juce::int32) definition->dataStep);
        }
        // The signed values are written as 32-bit patterns, so a minimum of -1 becomes FF FF FF
        // FF.
        xputBigEndian (record + 22, (juce::uint32) maximum, 4);
        xputBigEndian (record + 26, (juce::uint32) minimum, 4);
        xputBigEndian (record + 30, (juce::uint32) step, 4);
        xputBigEndian (record + 34, (juce::uint32) control.XgetValue(), 4);
        record[38] = control.XgetControllerID();
        record[39] = control.XgetReverse();
    }
}

XControlPanelMiniContainer::XControlPanelMiniContainer()
{
    allowedXMLNode = C_allowedXMLNode;
    allowedXMLNodeCount = 1;
}

bool XControlPanelMiniContainer::XupdateXML (juce::FileOutputStream* stream, bool first, bool second, bool third)
{
    return xupdateContainerElement (stream, "MINI_PANEL", first, second, third);
}

bool XControlPanelMiniContainer::XloadContainerXMLFromResource (const char* resourceName)
{
    return xloadPageFromResource (resourceName, "MINI_PANEL", "XControlPanelMiniContainer");
}

bool XControlPanelMiniContainer::XallowComponentPaste (juce::uint32 mask)
{
    return (mask & 0x20u) != 0;
}

bool XControlPanelMiniContainer::XloadPropertyAttributes (XPropertyDataList& list, bool first, bool second)
{
    XControlPanelContainer::XloadPropertyAttributes (list, first, second);
    list.XresetPropertyData (VELMAR_PROP_PASSWORD);
    return true;
}

bool XControlPanelMiniContainer::XcompileMiniPanel (XDeviceIDMap& deviceMap, XDeviceIDMap& secondDeviceMap,
                                                    XGenericParameterMap& genericMap, XDSPTypeMap& typeMap,
                                                    XKalimbreMiniPanelConfig* configuration,
                                                    VelmarResultStatus& status, juce::String& message)
{
    // Without a configuration, the call reports an internal error tagged MINI0001 and leaves the
    // buffer untouched.
    if (configuration == nullptr)
    {
        status = VELMAR_RESULT_ERROR;
        message << XLiteral::get (LITERAL_INTERNAL_ERROR) << "MINI0001\n";
        return false;
    }

    juce::Array<juce::uint64> devices;
    // Collects the distinct device IDs in the second map, with repeated values kept once. These
    // are the targets of controls sent to all devices.
    for (XDeviceIDMap::Iterator it (secondDeviceMap); it.next();)
        devices.addIfNotAlreadyThere ((juce::uint64) it.getValue());

    auto* buffer = configuration->XgetBuffer();
    constexpr auto size = XKalimbreMiniPanelConfig::C_bufferSize;
    // Filling with 0xFF and resetting both counters means every compile starts empty, and unused
    // slots read as 0xFF.
    std::memset (buffer, 0xFF, size);
    configuration->writePosition = 0;
    configuration->usedSize = 0;

    auto advance = [configuration]
    {
        configuration->writePosition += C_recordSize;
        configuration->usedSize += C_recordSize;
    };

    // Once the buffer is full, the remaining children are skipped silently and the call still
    // succeeds.
    for (int c = 0; c < children.size() && configuration->writePosition < size; ++c)
    {
        // Children that are not mini controls are ignored and take no slot.
        auto* control = dynamic_cast<XPanelMiniControl*> (children.getUnchecked (c));
        if (control == nullptr)
            continue;
        // Re-binding first makes sure the physical device IDs are current before the records read
        // them.
        control->XupdateDSPParameterPhysicalDeviceID (deviceMap, secondDeviceMap, genericMap, typeMap);

        // A control without a binding still takes its slot.
        if (control->XgetNumParameterIDs() == 0)
        {
            advance();
            continue;
        }
        const bool toAll = control->XisToAllDevices();
        // A control sent to all devices repeats its records once per device. With 3 devices and 2
        // parameters it writes 6 records, and with an empty device list it writes none.
        const int passes = toAll ? devices.size() : 1;
        for (int pass = 0; pass < passes; ++pass)
        {
            for (int i = 0; i < control->XgetNumParameterIDs() && configuration->writePosition < size; ++i)
            {
                const auto* address = control->XgetParameterID (i);
                // A missing parameter address is skipped and takes no slot.
                if (address == nullptr)
                    continue;
                const auto deviceID = toAll ? devices.getUnchecked (pass) : address->XgetDevicePhysicalID();
                xwriteRecord (buffer + configuration->writePosition, *control, *address, deviceID);
                advance();
            }
        }
    }
    // Returns true whenever a configuration was given, and leaves status unchanged.
    return true;
}
