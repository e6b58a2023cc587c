/*
 * Declares the newer-family transfer calls to a device, each returning a bool. Loads hand over a
 * byte block of a given size. Reads fill a caller's buffer of a given size, or hand strings and
 * numbers back through reference parameters. The object keeps only references to an exchanger and
 * a shared list of device-service listeners, and it cannot be copied. Private helpers take the
 * device, a target string and a label row. Progress is reported per raw device ID with start and
 * end flags and a fraction.
 */
#pragma once
#include "foundation/XJuceHeaders.h"
#include "foundation/XSharedListenerList.h"
#include "protocols/orvane/XOrvaneDeviceServiceListener.h"
#include "protocols/orvane/XOrvaneExchanger.h"

class XDeviceID;

// Newer-family image and file transfers to and from a device with their progress reports,
// and the reads of what a device holds (presets, configuration, resources, clock).
class XOrvaneTransfers
{
public:
    // Stores both arguments by reference; nothing is copied or taken over.
    XOrvaneTransfers (XOrvaneExchanger& exchanger, XSharedListenerList<XOrvaneDeviceServiceListener>& deviceListeners);

    bool XloadDeviceNetlist (XDeviceID* device, const juce::uint8* data, unsigned size);
    bool XloadDeviceSchematic (XDeviceID* device, const juce::uint8* data, unsigned size);
    bool XloadDeviceGroupID (XDeviceID* device, const juce::uint8* data, unsigned size);
    bool XloadDevice3rdPartyConfig (XDeviceID* device, const juce::uint8* data, unsigned size);
    bool XloadDeviceCardConfigInfo (XDeviceID* device, const juce::uint8* data, unsigned size);
    bool XloadDevicePresetData (XDeviceID* device, juce::uint16 preset, const juce::uint8* data, unsigned size);
    // fileName is a non-const reference, so a temporary String cannot be passed.
    bool XloadDeviceFile (XDeviceID* device, juce::String& fileName, const juce::uint8* data, unsigned size);
    bool XdeleteDeviceFile (XDeviceID* device, juce::String& fileName);
    bool XreadDeviceFileInfo (XDeviceID* device, juce::String& fileName, unsigned& size, juce::String& hash);
    bool XreadDeviceFile (XDeviceID* device, juce::String& fileName, juce::uint8* buffer, unsigned size);
    bool XreadDeviceNetlist (XDeviceID* device, juce::uint8* buffer, unsigned size);
    bool XreadDeviceSchematic (XDeviceID* device, juce::uint8* buffer, unsigned size);
    bool XreadDevice3rdPartyConfig (XDeviceID* device, juce::uint8* buffer, unsigned size);
    bool XreadDevicePresetData (XDeviceID* device, juce::uint16 preset, juce::uint8* buffer, unsigned size);
    // Unlike the other buffer reads, size is a reference here, so the call may change it.
    bool XreadDeviceCurrentDSPValue (XDeviceID* device, juce::uint8* buffer, unsigned& size);
    bool XreadDevicePresetInfo (XDeviceID* device, juce::uint8* flags, int* lengths, juce::String* names, juce::String* hashes,
                                juce::uint16 count);
    bool XreadDeviceConfigInfo (XDeviceID* device, juce::String& projectID, juce::String& netlistHash, unsigned& netlistSize,
                                juce::String& schematicHash, unsigned& schematicSize);
    bool XreadDeviceResourceInfo (XDeviceID* device, int& temperature, int& pmdaUsed1, int& dmdaUsed1, int& extMemUsed1,
                                  int& pmdaUsed2, int& dmdaUsed2, int& extMemUsed2, int& dspErrWrite);
    bool XreadDeviceRTClock (XDeviceID* device, juce::String& clock);
    bool XreadDeviceSchedulerInfo (XDeviceID* device, juce::String& fileName, bool& enabled, juce::String& hash);
    bool XreadDeviceControllerInfo (XDeviceID* device, juce::String& fileName, bool& enabled, juce::String& hash);

private:
    void xreportProgress (juce::uint64 deviceID, bool start, bool end, int labelRow, double fraction);
    bool xloadImage (XDeviceID* device, VelmarOrvaneCommandID command, const juce::String& target, const juce::uint8* data,
                     unsigned size, int labelRow);
    // Takes two C strings beside the target, where xloadImage takes a command ID instead.
    bool xreadImage (XDeviceID* device, const juce::String& target, juce::uint8* buffer, unsigned size, int labelRow,
                     const char* operation, const char* readBackError);
    bool xreadEnableInfo (XDeviceID* device, const juce::String& target, juce::String& fileName, bool& enabled,
                          juce::String& hash, const char* operation);

    // Not owned: the referenced exchanger and listener list must outlive this object.
    XOrvaneExchanger& exchanger;
    XSharedListenerList<XOrvaneDeviceServiceListener>& deviceListeners;

    JUCE_DECLARE_NON_COPYABLE (XOrvaneTransfers)
};
