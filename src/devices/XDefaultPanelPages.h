#pragma once
#include "foundation/XJuceHeaders.h"

class XBaseObject;
class XOrvaneBaseDevice;

// Default control-panel pages of the Dante and generic devices: the panel configuration named
// by the device definition's CHILD text, looked up among the embedded resources (when asked)
// and then in the "ThirdPartyControlScreen" folder of the application data folder. Every
// ORVANE_PANEL child of its root (any case) becomes a page of the device.
class XDefaultPanelPages
{
public:
    struct XOptions
    {
        // Class and operation that begin the log lines ("XDanteDevice::XcreateDefaultChild").
        const char* logPrefix;
        // Whether the embedded resources are tried before the folder.
        bool searchResources;
        // Whether a configuration that is not found is logged.
        bool logWhenMissing;
    };

    // The last page added, or null: no definition or CHILD text, no usable configuration, or
    // a page that could not be made or loaded (pages added before it stay).
    static XBaseObject* XloadPages (XOrvaneBaseDevice& device, const XOptions& options);

    // The file that a CHILD text names inside the folder; false for a name that would leave it.
    static bool XresolveScreenFile (const juce::String& childName, juce::File& file);

    static const juce::String C_folderName;
    static const juce::String C_pageElement;
    static constexpr int C_pageObjectID = 130020;
    // The largest configuration file read.
    static constexpr juce::int64 C_maxFileSize = 16 * 1024 * 1024;
};
