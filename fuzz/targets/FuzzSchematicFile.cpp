// A DSP schematic file, as a schematic received from a device or opened by the design tool is
// read: loaded from its bytes, its links reconnected, written back and validated.
#include "XFuzzEnvironment.h"
#include "compiler/XSchematicContainer.h"

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    XFuzzEnvironment::XsetUp (VELMAR_LIBRARY_MODE_CONSOLE);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    const auto bytes = XFuzzEnvironment::XexactBlock (data, size);
    std::unique_ptr<XSchematicContainer> schematic (dynamic_cast<XSchematicContainer*> (XBaseObject::XcreateObject (130005, nullptr, nullptr)));
    if (schematic == nullptr
        || ! schematic->XloadContainerXMLFromDataBuffer (static_cast<const juce::uint8*> (bytes.getData()), (juce::uint32) size))
        return 0;
    schematic->XreConnectChildComponentLinks();
    schematic->XsaveSchematicXML (XFuzzEnvironment::XdataFolder().getChildFile ("again.xml"), false);
    VelmarResultStatus status = VELMAR_RESULT_OK;
    juce::String message;
    schematic->XvalidateSchematic (nullptr, status, message);
    schematic.reset();
    XFuzzEnvironment::XdeliverMessages();
    return 0;
}
