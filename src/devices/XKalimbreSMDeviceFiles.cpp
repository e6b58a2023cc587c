/*
 * Writes the site master's two configuration files in the data folder: "scheduler.conf" from
 * schedule entries and "translator.conf" from 3rd-party control entries. Each file is first
 * recreated empty by xcreateConfigFile, then filled with XML text through XappendText. xfinish
 * closes it off by comparing the size on disk with the stream position. Schedule times in
 * milliseconds become local calendar fields. Each control entry gets its resolved physical device
 * ID written back into its parameter ID before its line is written. xcleanupControlHash frees the
 * nested web control map.
 */
#include "devices/XKalimbreSMDevice.h"
#include "containers/XProjectScheduleComponent.h"
#include "containers/XProjectThirdPartyControlComponent.h"
#include "foundation/XLogger.h"
#include "foundation/XSystemSetting.h"
#include "foundation/XXMLUtility.h"
#include <ctime>

const juce::String XKalimbreSMDevice::C_schedulerFileName ("scheduler.conf");
const juce::String XKalimbreSMDevice::C_translatorFileName ("translator.conf");

namespace
{
    constexpr int C_streamBufferSize = 0x8000;
    const juce::String C_declaration ("<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n");

    // A configuration file of the data folder, emptied: an older file is deleted first.
    std::unique_ptr<juce::FileOutputStream> xcreateConfigFile (const juce::String& fileName, juce::File& file)
    {
        // Settings must be initialized before the data folder path is read.
        XSystemSetting::XguardInitialized();
        file = juce::File (XSystemSetting::C_Singleton.dataFolder + "/" + fileName);
        // Deleting first makes the later create give an empty file rather than keep old content.
        if (file.existsAsFile())
            file.deleteFile();
        file.create();
        // Null when the file cannot be created or opened; the callers log and return false.
        if (! file.existsAsFile())
            return nullptr;
        auto stream = std::make_unique<juce::FileOutputStream> (file, C_streamBufferSize);
        if (! stream->openedOk())
            return nullptr;
        return stream;
    }

    // Flushes and checks that every byte reached the file: a buffered write that fails only
    // shows in the size on disk.
    bool xfinish (juce::FileOutputStream& stream, const juce::File& file)
    {
        stream.flush();
        // Checks the stream status and also the size on disk; for example, if only 100 of 300
        // written bytes reach the disk, the size is 100 against a position of 300, and this
        // returns false.
        return stream.getStatus().wasOk() && file.getSize() == stream.getPosition();
    }

    // The local calendar time of milliseconds since 1970 (seconds rounded toward zero); all
    // fields 0 when the conversion fails.
    std::tm xlocalTime (juce::int64 milliseconds)
    {
        std::tm fields {};
        // Integer division truncates toward zero, so -1500 ms becomes -1 s.
        const auto seconds = (std::time_t) (milliseconds / 1000);
        if (localtime_r (&seconds, &fields) == nullptr)
            fields = std::tm {};
        return fields;
    }

    juce::String xdate (const std::tm& t)
    {
        // tm_year counts from 1900 and tm_mon from 0, hence the offsets.
        return juce::String::formatted ("%04d-%02d-%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday);
    }

    juce::String xattribute (const char* name, const juce::String& value)
    {
        // The value goes in as given; callers pass text through xescaped where it may hold quotes
        // or markup.
        return juce::String (" ") + name + "=\"" + value + "\"";
    }

    // An attribute value for any text: the five XML characters as entities, and line breaks
    // and tabs as character references so that a reader gets them back unchanged.
    juce::String xescaped (const juce::String& text)
    {
        // A name such as "a\tb" comes out as "a&#9;b", so the tab survives attribute-value
        // normalization when the file is read back.
        return XXMLUtility::XconvertTextForXML (text).replace ("\t", "&#9;").replace ("\n", "&#10;").replace ("\r", "&#13;");
    }

    juce::String xscheduleLine (const XProjectScheduleComponent& entry)
    {
        const auto start = xlocalTime (entry.dateTime);
        // Recurrence 0 ignores endDate and uses the start as the end date.
        const auto end = entry.recurrence == 0 ? start : xlocalTime (entry.endDate);
        return "<SCHEDULE"
             + xattribute ("TYPE", XProjectScheduleComponent::C_recurringName[entry.recurrence])
             + xattribute ("PRESET", juce::String ((int) entry.presetID))
             + xattribute ("START_DATE", xdate (start))
             + xattribute ("END_DATE", xdate (end))
             + xattribute ("TIME", juce::String::formatted ("%02d:%02d", start.tm_hour, start.tm_min))
             + xattribute ("MONTH", juce::String (start.tm_mon + 1))
             + xattribute ("DAY", juce::String (start.tm_mday))
             + xattribute ("DAY_OF_WEEK", juce::String (start.tm_wday))
             + "></SCHEDULE>\n";
    }

    juce::String xcontrolLine (const XProjectThirdPartyControlComponent& entry)
    {
        const auto& id = entry.parameterID;
        // Names shorter than 32 characters are padded with spaces (a 5-character name gets 27);
        // longer names are kept whole.
        auto controlID = entry.name;
        const int length = controlID.length();
        if (length < XKalimbreSMDevice::C_controlIDWidth)
            controlID << juce::String::repeatedString (" ", XKalimbreSMDevice::C_controlIDWidth - length);
        return "<DSP"
             + xattribute ("CONTROL_ID", xescaped (controlID))
             + xattribute ("DEV", "0x" + juce::String::formatted ("%012llX", (unsigned long long) id.XgetDevicePhysicalID()))
             + xattribute ("NAME", xescaped (id.XgetModuleDefinitionName()))
             + xattribute ("MT", juce::String ((int) id.XgetDSPModType()))
             + xattribute ("MOD", juce::String ((int) id.XgetModulePermID()))
             + xattribute ("CH", juce::String ((int) id.XgetDSPChannelID()))
             + xattribute ("AUX", juce::String ((int) id.XgetDSPAuxID()))
             + xattribute ("PARAM", juce::String ((int) id.XgetDSPParamID()))
             + xattribute ("PRECISION", juce::String (entry.precision))
             + "></DSP>\n";
    }
}

bool XKalimbreSMDevice::XgenericCompileScheduler (const juce::Array<XBaseObject*>& schedules, VelmarResultStatus&,
                                                  juce::String&)
{
    juce::File file;
    auto stream = xcreateConfigFile (C_schedulerFileName, file);
    if (stream == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XKalimbreSMDevice::XgenericCompileScheduler: Cannot create config files. Scheduler NOT saved!");
        return false;
    }

    // The zone is read again, so a changed TZ counts.
    tzset();
    auto write = [&] (const juce::String& text) { return XXMLUtility::XappendText (stream.get(), text); };
    bool ok = write (C_declaration) && write ("<VELMAR>\n<SCHEDULE_LIST>\n");
    // The loop stops at the first failed write; skipped entries do not affect ok.
    for (int i = 0; ok && i < schedules.size(); ++i)
    {
        auto* entry = dynamic_cast<const XProjectScheduleComponent*> (schedules.getUnchecked (i));
        if (entry == nullptr)
            continue;
        // The range check protects the name lookup in xscheduleLine; the entry is logged and
        // skipped, and the file continues.
        if (entry->recurrence < 0 || entry->recurrence >= (int) std::size (XProjectScheduleComponent::C_recurringName))
        {
            XLogger::Xlog (XLOG_ERROR, "XKalimbreSMDevice::XgenericCompileScheduler: Unknown recurrence type "
                                           + juce::String (entry->recurrence) + " of preset " + juce::String ((int) entry->presetID)
                                           + ". Entry skipped");
            continue;
        }
        ok = write (xscheduleLine (*entry));
    }
    // The closing tags and the size check run only when every earlier write succeeded.
    ok = ok && write ("</SCHEDULE_LIST>\n</VELMAR>") && xfinish (*stream, file);
    if (! ok)
        XLogger::Xlog (XLOG_ERROR, "XKalimbreSMDevice::XgenericCompileScheduler: Cannot schedule config files. Web Data NOT saved!");
    return ok;
}

bool XKalimbreSMDevice::XgenericCompile3rdPartyControl (const juce::Array<XBaseObject*>& controls, XDeviceIDMap& deviceMap,
                                                        VelmarResultStatus& status, juce::String& message)
{
    juce::File file;
    auto stream = xcreateConfigFile (C_translatorFileName, file);
    if (stream == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XKalimbreSMDevice::XgenericCompile3rdPartyControl: Cannot create config files. translation XML NOT saved!");
        return false;
    }

    auto write = [&] (const juce::String& text) { return XXMLUtility::XappendText (stream.get(), text); };
    bool ok = write (C_declaration) && write ("<VELMAR>\n<TRANSLATOR_TABLE>\n");
    for (int i = 0; ok && i < controls.size(); ++i)
    {
        auto* entry = dynamic_cast<XProjectThirdPartyControlComponent*> (controls.getUnchecked (i));
        // The project permanent ID is narrowed to int16, and 0 counts as no device.
        const auto device = entry != nullptr ? (juce::int16) entry->parameterID.XgetDeviceProjectPermID() : (juce::int16) 0;
        if (entry == nullptr || device == 0 || ! deviceMap.contains (device))
        {
            status = VELMAR_RESULT_ERROR;
            message << "\nError generating config file!";
            // What was written so far stays in the file.
            xfinish (*stream, file);
            return false;
        }
        // Writes the mapped physical ID into the project's own entry, so it persists after the
        // compile.
        entry->parameterID.XsetDevicePhysicalID ((juce::uint64) deviceMap[device]);
        ok = write (xcontrolLine (*entry));
    }
    ok = ok && write ("</TRANSLATOR_TABLE>\n</VELMAR>") && xfinish (*stream, file);
    if (! ok)
        XLogger::Xlog (XLOG_ERROR, "XKalimbreSMDevice::XgenericCompileScheduler: Cannot translation config files. Web Data NOT saved!");
    return ok;
}

void XKalimbreSMDevice::xcleanupControlHash (XWebControlHash& controlHash)
{
    // Each inner map is cleared and deleted before the outer map is emptied, so no inner map is
    // left without an owner.
    for (XWebControlHash::Iterator it (controlHash); it.next();)
        if (auto* inner = it.getValue())
        {
            inner->clear();
            delete inner;
        }
    controlHash.clear();
}
