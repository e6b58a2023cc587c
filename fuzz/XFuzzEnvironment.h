#pragma once
#include "foundation/XJuceHeaders.h"
#include "definitions/XDefinitionLibraryManager.h"
#include "ids/XDeviceID.h"
#include <cstddef>
#include <cstdint>

// What every fuzz target shares: the state the runtime's start-up leaves (a data folder of its
// own under a temporary home, the framework's message manager, the definition libraries, no
// log file) and the ways an input reaches a reader. Each target calls XsetUp from
// LLVMFuzzerInitialize.
namespace XFuzzEnvironment
{
    // Once per process; the definition libraries of the mode (the runtime's, or the design
    // tool's for its documents), with the user's custom generic protocols from the file given
    // (none when it is empty).
    void XsetUp (VelmarLibraryMode mode, const juce::File& customGenericProtocols = {});

    juce::File XdataFolder();

    // The runtime's own identity, as its start-up installs it (MAC 02-00-0A-00-00-01, 127.0.0.1).
    XDeviceID* XinstallSystemDevice();

    // The input as a file of the data folder, replacing the last one of that name.
    juce::File XwriteFile (const juce::String& name, const uint8_t* data, size_t size);

    // The input in an allocation of exactly its size, so that a read past it is caught.
    juce::MemoryBlock XexactBlock (const uint8_t* data, size_t size);

    // The input as a file's reader takes it (UTF-8, else Latin-1; up to the first zero byte).
    juce::String XtextOf (const uint8_t* data, size_t size);

    // Removes what a run left in the data folder: everything that was not there after XsetUp.
    void XcleanDataFolder();

    // Loads a panel configuration file as the runtime's start-up and reload do: the control
    // device reads the file when it is one, then a page display is built for every page; all
    // of it is released again. True when the file was read.
    bool XloadPanelConfiguration (const juce::File& file);

    // Runs the framework's message loop briefly, so that asynchronous messages the input caused
    // are delivered (and their objects freed) within the same run.
    void XdeliverMessages();
}
