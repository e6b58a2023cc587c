#pragma once
#include "live/XOrvaneDeviceProxy.h"
#include "live/XPeriodicReRead.h"
#include "live/XDSPProxy.h"
#include "ids/XDSPOrvaneNetlist.h"
#include "ids/XDSPVelmarSchematic.h"
#include "ids/XDSPOrvanePreset.h"
#include "ids/XDSPVelmar3rdPartyControlConfig.h"

class XDSPVelmarNetlist;
class XDSPVelmarPreset;

// The proxy of one newer-family DSP processor: a mirror of the design on the device (netlist,
// schematic, presets, 3rd-party configuration) with its cache files, checked against the sizes
// and hashes in the identity; the online check that downloads only what differs and then reads
// the current values into the parameter proxies; the periodic re-read; resource information,
// preset recall, sampling rate, device file downloads and the project push with read-back.
//
// Sizes the device reports are checked before anything is allocated for them: a netlist
// within the netlist image's capacity, a schematic or file up to the schematic limit, a
// preset up to 1 MiB. The netlist, presets and 3rd-party configuration are read into their
// whole buffers (a device may send more than it reported), the schematic and files for the
// reported size. The mirror changes only under the image lock; readers get copies.
class XOrvaneDSPDeviceProxy : public XOrvaneDeviceProxy
{
public:
    using Ptr = juce::ReferenceCountedObjectPtr<XOrvaneDSPDeviceProxy>;

    explicit XOrvaneDSPDeviceProxy (XDeviceID* identity);
    ~XOrvaneDSPDeviceProxy() override;

    bool XperformRemoteCommand (XProxyCommandType command) override;
    bool XperformRemoteCommand (XProxyCommandType command, juce::var a1) override;
    bool XperformRemoteCommand (XProxyCommandType command, juce::var a1, juce::var a2, juce::var a3, juce::var a4,
                                juce::var a5, juce::var a6, juce::var a7) override;
    using XOrvaneDeviceProxy::XperformRemoteCommand;

    bool XsetDeviceIDStatusFlag (unsigned int flags) override;
    void XtimerCallback() override;
    void XupdateDeviceFirmwareStatus() override;
    void XsetDeviceDefinitionCache (const XOrvaneDeviceDefinition* definition) override;
    void XwaitUntilUpdateAllowed() override;
    bool XusesDanteCardByMac() const override { return true; }

protected:
    bool xperformClearAllUserData() override;

public:

    // Reads the current values into the parameter proxies (whole block or the ones in use).
    bool XupdateAllDSPValueFromNetwork();

    bool xcheckDSPDeviceOnlineAction (bool force, bool readValues, bool writeCaches);
    bool xcheckDSPDeviceOnlineParticalReadAction();
    // Sets changed when the identity's touch-panel record changed; never clears it.
    void xcheckDSPDeviceConfigFileStatus (bool& changed);
    bool xloadDeviceNetlistPresetSchematic (XDSPVelmarNetlist* netlist, XDSPVelmarPreset* presets, XDSPVelmarSchematic* schematic,
                                            XDSPVelmar3rdPartyControlConfig* config, bool touchPanelConfig,
                                            const juce::String& deviceName, const juce::String& projectPath, bool force);
    bool xreadDeviceFileToLocalFile (const juce::String& deviceFile, const juce::String& localPath, bool unzip);

    // ---- Copies of the mirror and flags ----
    juce::String XgetNetlistHash() const;
    juce::String XgetSchematicHash() const;
    juce::String XgetPresetHash (int n) const;
    juce::MemoryBlock XcopySchematic() const;
    // A copy of the preset images.
    XDSPOrvanePreset::Ptr XcopyPresets() const;
    int XgetNumHeldParameterProxies() const;
    int XgetPeriodicReadCounter() const { return periodicReRead.XgetCounter(); }
    bool XhasDiagnosticReport() const { return diagnosticReportPresent.load(); }
    bool XhasProjectBackup() const { return projectBackupPresent.load(); }
    bool XhasTouchPanelConfig() const { return touchPanelConfigPresent.load(); }

    // 0 full read, 1 partial read (the values in use).
    static std::atomic<int> C_proxyBehaviour;
    static const juce::String C_diagnosticFileName, C_projectBackupFileName, C_glintaConfigFileName;
    static const juce::Array<int> C_emptySamplingRateList;
    // Pause between two tries of the online check, and before the sampling rate, in milliseconds.
    static constexpr int C_retryPauseMs = 5000;
    static constexpr int C_samplingRatePauseMs = 3000;
    static constexpr juce::uint32 C_valueBlockSize = 0x100000;
    static constexpr int C_maxGroupIDs = 256;
    static constexpr int C_numPresets = XDSPVelmarPreset::C_maxNumOfPreset;

private:
    bool xgoOnline();
    bool xreadAllValues();
    void xfinishRead();
    bool xpushDesign (XDSPVelmarNetlist& netlist, XDSPVelmarPreset& presets, XDSPVelmarSchematic& schematic,
                      XDSPVelmar3rdPartyControlConfig& config, bool touchPanelConfig, const juce::String& deviceName,
                      const juce::String& projectPath, bool force);
    bool xuploadLocalFile (const juce::File& file, const juce::String& deviceFile);

    mutable juce::CriticalSection imageLock;
    XDSPOrvaneNetlist netlist;
    XDSPVelmarSchematic schematic;
    XDSPOrvane3rdPartyControlConfig thirdPartyConfig;
    XDSPOrvanePreset presets;

    XPeriodicReRead periodicReRead;
    std::atomic<bool> valueReadInProgress { false };
    std::atomic<bool> diagnosticReportPresent { false };
    std::atomic<bool> projectBackupPresent { false };
    std::atomic<bool> touchPanelConfigPresent { false };

    juce::CriticalSection heldLock;
    juce::Array<XDSPProxy::Ptr> heldProxies;
    juce::CriticalSection valueReadLock;

    JUCE_DECLARE_NON_COPYABLE (XOrvaneDSPDeviceProxy)
};
