// "SystemDevice.xml", the runtime's own identity, as its start-up installs it; then written
// back and installed again.
#include "XFuzzEnvironment.h"
#include "foundation/XSystemSetting.h"
#include "ids/XOrvaneDeviceID.h"

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    XFuzzEnvironment::XsetUp (VELMAR_LIBRARY_MODE_CONTROL);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    XFuzzEnvironment::XwriteFile ("SystemDevice.xml", data, size);
    for (int pass = 0; pass < 2; ++pass)
    {
        XSystemSetting::XinitializeSystemDevice (new XOrvaneDeviceID(), "02-00-0A-00-00-01", "127.0.0.1",
                                                 juce::StringArray ("127.0.0.1"));
        XSystemSetting::XsaveSystemDeviceXML();
    }
    return 0;
}
