// A device list file ("Devices.xml"): every element read into the identity of its kind, as the
// identity readers take device elements, and written back. The runtime writes this file and
// never reads it; its elements are those of "SystemDevice.xml" and of the identities' copies.
#include "XFuzzEnvironment.h"
#include "foundation/XXMLUtility.h"
#include "ids/XDanteDeviceID.h"
#include "ids/XIP232DeviceID.h"
#include "ids/XKalimbreDeviceID.h"
#include "ids/XOrvaneDeviceID.h"

namespace fuzzdevicelist
{
    std::unique_ptr<XDeviceID> identityFor (const juce::String& tag)
    {
        if (tag == "DEVICE_ORVANE")
            return std::make_unique<XOrvaneDeviceID>();
        if (tag == "DEVICE_KALIMBRE")
            return std::make_unique<XKalimbreDeviceID>();
        if (tag == "DEVICE_IP232")
            return std::make_unique<XIP232DeviceID>();
        if (tag == "DEVICE_DANTE")
            return std::make_unique<XDanteDeviceID>();
        return std::make_unique<XDeviceID>();
    }
}

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    XFuzzEnvironment::XsetUp (VELMAR_LIBRARY_MODE_CONTROL);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    const auto file = XFuzzEnvironment::XwriteFile ("Devices.xml", data, size);
    const auto root = XXMLUtility::XparseXMLFile (file);
    if (root == nullptr)
        return 0;
    const auto copy = XFuzzEnvironment::XdataFolder().getChildFile ("DevicesCopy.xml");
    copy.deleteFile();
    juce::FileOutputStream out (copy);
    for (auto* child : root->getChildIterator())
    {
        auto identity = fuzzdevicelist::identityFor (child->getTagName());
        identity->XloadDeviceIDXML (child);
        identity->XupdateDeviceIDXML (&out);
        // What a proxy's copy of an identity does with it.
        auto again = fuzzdevicelist::identityFor (child->getTagName());
        again->XcopyFromIDObject (identity.get(), false);
    }
    return 0;
}
