#pragma once
#include "foundation/XJuceHeaders.h"
#include "protocols/orvane/XOrvaneControlCommandListener.h"

class Control;

// The runtime's answers as a newer-family control device: identify, model and name, network
// settings, reload and the file requests. The handlers run on the service's connection threads
// and touch only the identity (under its lock), Control's requests (atomic) and the files (under
// the file request lock). A gate lets the owner close them, waiting for one under way.
class XControlDeviceCommands : public XOrvaneControlCommandListener
{
public:
    explicit XControlDeviceCommands (Control& owner);

    // From now on every handler does nothing; returns once a handler under way has finished.
    void XcloseHandlers();

    void XProcessTCPCommandTarget (VelmarOrvaneCommandID command, juce::uint8* target, unsigned targetLength,
                                   juce::uint8* value, unsigned valueLength, XOrvaneMessage* reply) override;
    void XProcessFileInfoRequest (juce::uint8* target, unsigned targetLength, XOrvaneMessage* reply) override;
    void XProcessFileUploadRequest (juce::uint8* target, unsigned fileNameLength, juce::uint8* data, unsigned dataLength,
                                    juce::Array<unsigned>& pieceInfo, XOrvaneMessage* reply) override;
    void XProcessFileDownloadRequest (juce::uint8* target, unsigned fileNameLength, juce::uint8* data, unsigned dataLength,
                                      juce::Array<unsigned>& pieceInfo, XOrvaneMessage* reply) override;
    void XProcessFileDeleteRequest (juce::uint8* target, unsigned targetLength, XOrvaneMessage* reply) override;
    void XProcessDeviceReset() override {}
    void XProcessDeviceEthernetSetup (const juce::uint8*, const juce::uint8*, const juce::uint8*, bool, const juce::uint8*) override {}
    void XUpdateTCPConnectionDetected (int) override {}
    void XUpdateTCPConnectionDisconnected (int) override {}
    void XClearAllGroupDeviceRequest() override;
    void XUpdateGroupDeviceRequest (juce::uint64* deviceIDs, unsigned count) override;
    void XProcessUpdateTCPCommandTarget (int connectionID, VelmarOrvaneCommandID command, juce::uint8* target,
                                         unsigned targetLength, juce::uint8* value, unsigned valueLength) override;

    // Status bits of the runtime's identity that the control-device answers own.
    static constexpr juce::uint32 C_statusIdentify = 2;
    static constexpr juce::uint32 C_statusReloadPending = 128;
    static constexpr juce::uint32 C_statusDeviceInfoChanging = 256;
    // Sets or clears bits of the runtime's status word; true when it changed.
    static bool XchangeStatusBits (juce::uint32 bits, bool set);
    static juce::uint32 XgetStatusBits();

    // Result codes of the handlers.
    static constexpr int C_resultDone = 0, C_resultNotSettable = 4, C_resultNotReadable = 5;

private:
    Control& owner;
    // Held shared by the handlers, exclusively by XcloseHandlers.
    juce::ReadWriteLock gate;
    bool open = true;

    JUCE_DECLARE_NON_COPYABLE (XControlDeviceCommands)
};
