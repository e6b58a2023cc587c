// The panel configuration file ("ControlPanelConfig.xml") as the runtime loads it at start-up
// and after a reload: read by the control device, then shown on page displays.
#include "XFuzzEnvironment.h"

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    XFuzzEnvironment::XsetUp (VELMAR_LIBRARY_MODE_CONTROL);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    XFuzzEnvironment::XloadPanelConfiguration (XFuzzEnvironment::XwriteFile ("ControlPanelConfig.xml", data, size));
    XFuzzEnvironment::XdeliverMessages();
    return 0;
}
