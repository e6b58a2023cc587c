#pragma once
#include "foundation/XJuceHeaders.h"
#include "protocols/kalimbre/XKalimbreCPUCommand.h"
#include <array>
#include <memory>

class XKalimbreCPUDataLoadMessage;

// Bulk loads that others send to the runtime, one slot per kind, each written block by block
// into its temporary file in the application data folder. Connections share the slots.
class XKalimbreBulkLoads
{
public:
    // fileNames: the temporary file of each kind, by XKalimbreBulkLoadType.
    explicit XKalimbreBulkLoads (const juce::String* fileNames);
    ~XKalimbreBulkLoads();

    // The result code of one begin, block or end.
    juce::uint8 XhandleBulkDataLoadMessage (XKalimbreBulkLoadType kind, XKalimbreBulkLoadAction action,
                                            XKalimbreCPUDataLoadMessage* block);
    bool XisActive (XKalimbreBulkLoadType kind) const;

private:
    struct Slot
    {
        bool active = false;
        std::unique_ptr<juce::FileOutputStream> file;
        juce::uint16 expectedBlock = 0;
    };

    const juce::String* const fileNames;
    mutable juce::CriticalSection lock;
    std::array<Slot, XKALIMBRE_BULK_LOAD_KINDS> slots;

    JUCE_DECLARE_NON_COPYABLE (XKalimbreBulkLoads)
};
