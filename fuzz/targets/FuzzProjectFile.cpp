// A project file as the design tool opens it: the project element read, written back, and the
// steps a design tool takes next with a project read from a file.
#include "XFuzzEnvironment.h"
#include "containers/XProjectContainer.h"
#include "foundation/XPropertyDataList.h"
#include "foundation/XXMLUtility.h"

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    XFuzzEnvironment::XsetUp (VELMAR_LIBRARY_MODE_CONSOLE);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    const auto root = XXMLUtility::XparseXMLFile (XFuzzEnvironment::XwriteFile ("project.xml", data, size));
    auto* element = root != nullptr ? root->getChildByName (XProjectContainer::C_elementName) : nullptr;
    if (element == nullptr)
        return 0;
    std::unique_ptr<XProjectContainer> project (dynamic_cast<XProjectContainer*> (XBaseObject::XcreateObject (130001, nullptr, nullptr)));
    if (project == nullptr || ! project->XloadXML (element))
        return 0;
    {
        const auto file = XFuzzEnvironment::XdataFolder().getChildFile ("again.xml");
        file.deleteFile();
        juce::FileOutputStream out (file, 0);
        if (out.openedOk() && XXMLUtility::XwriteXMLHeader (&out, VELMAR_XML_SCHEMATIC))
            project->XupdateXML (&out, false, false, false);
    }
    project->XregenerateMissingPresetEntry();
    XPropertyDataList properties;
    project->XloadPropertyAttributes (properties, true, true);
    project.reset();
    XFuzzEnvironment::XdeliverMessages();
    return 0;
}
