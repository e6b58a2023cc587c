// "Settings.xml" as the runtime reads it at start-up, then written back and read again.
#include "XFuzzEnvironment.h"
#include "foundation/XSystemSetting.h"

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    XFuzzEnvironment::XsetUp (VELMAR_LIBRARY_MODE_CONTROL);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    XFuzzEnvironment::XwriteFile ("Settings.xml", data, size);
    for (int pass = 0; pass < 2; ++pass)
    {
        XSystemSetting::XinitializeApplication ("StarharborControl", "Starharbor Control", true, false);
        XSystemSetting::C_Singleton.logToFile = false;
        XSystemSetting::XsaveSystemXML();
    }
    return 0;
}
