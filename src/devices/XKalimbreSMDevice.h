#pragma once
#include "model/XCardConnectivityComponent.h"
#include "model/XSizableComponent.h"
#include "devices/XBaseDevice.h"

// The older family's site master of a design: it runs the project's scheduler, so a project
// holding one gives the scheduler role to no newer-family DSP device.
class XKalimbreSMDevice : public XCardConnectivityComponent, public XBaseDevice
{
public:
    VelmarProjectDeviceKind XgetProjectDeviceKind() const override { return VELMAR_PROJECT_DEVICE_KALIMBRE_SM; }
    // The "KALIMBRE_SITE_MASTER_DEVICE" element with the component part's attributes, children and points.
    bool XupdateXML (juce::FileOutputStream* stream, bool first, bool second, bool third) override;

    // ---- configuration files of the unit (application data folder) ----
    // "scheduler.conf" from the project's schedule entries, replacing an older file. False,
    // logged, when the file cannot be made or a write fails (what was written stays); entries
    // that are no schedule entry, or whose recurrence is not 0-4, are skipped (the latter
    // logged). Status and message are not touched.
    static bool XgenericCompileScheduler (const juce::Array<XBaseObject*>& schedules, VelmarResultStatus& status,
                                          juce::String& message);
    // "translator.conf" from the project's 3rd-party control entries: each entry's parameter
    // gets the physical device ID the map gives for its device. An entry that is not a control
    // entry or whose device the map lacks ends the file there with status 2 and a message.
    static bool XgenericCompile3rdPartyControl (const juce::Array<XBaseObject*>& controls, XDeviceIDMap& deviceMap,
                                                VelmarResultStatus& status, juce::String& message);
    // Deletes every inner map of the web control map and empties it.
    static void xcleanupControlHash (XWebControlHash& controlHash);

    static const juce::String C_elementName;
    static const juce::String C_schedulerFileName;
    static const juce::String C_translatorFileName;
    // Characters a control name is padded to.
    static constexpr int C_controlIDWidth = 32;
};
