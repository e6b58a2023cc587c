/*
 * Loads a device's default control-panel pages. XloadPages takes the CHILD text of the device
 * definition and tries it as an embedded resource when the options ask for that. Otherwise, or
 * when no usable resource is found, it tries a library-type file inside the screen folder. Each
 * matching child element of the root becomes a page object that is created under the device and
 * added to it. XresolveScreenFile is the shared step that keeps the file lookup inside the folder,
 * and the folder parse relies on it before reading anything.
 */
#include "devices/XDefaultPanelPages.h"
#include "devices/XOrvaneBaseDevice.h"
#include "containers/XControlPanelFamilies.h"
#include "definitions/XOrvaneDeviceDefinition.h"
#include "foundation/XFileConfinement.h"
#include "foundation/XLogger.h"
#include "foundation/XResources.h"
#include "foundation/XSystemSetting.h"
#include "foundation/XUtility.h"
#include "foundation/XXMLUtility.h"

const juce::String XDefaultPanelPages::C_folderName ("ThirdPartyControlScreen");
const juce::String XDefaultPanelPages::C_pageElement ("ORVANE_PANEL");

namespace
{
    std::unique_ptr<juce::XmlElement> xparseResource (const juce::String& childName)
    {
        int size = 0;
        // The file name is turned into the resource-name form that BinaryData uses;
        // getNamedResource sets size and returns null when no resource has that name.
        const auto resourceName = XUtility::XconvertFileNameToResourceName (childName);
        const char* data = BinaryData::getNamedResource (resourceName.toRawUTF8(), size);
        if (data == nullptr || size <= 0)
            return nullptr;
        return juce::XmlDocument::parse (juce::String::fromUTF8 (data, size));
    }

    // A library-type file (house header type 4), parsed once as text under the size cap.
    std::unique_ptr<juce::XmlElement> xparseScreenFile (const juce::String& childName)
    {
        juce::File file;
        // A name the confinement rejects, or one that names no existing file, gives null, so the
        // caller treats the configuration as missing.
        if (! XDefaultPanelPages::XresolveScreenFile (childName, file) || ! file.existsAsFile())
            return nullptr;
        auto root = XXMLUtility::XparseXMLFile (file, XDefaultPanelPages::C_maxFileSize);
        juce::String application, version;
        VelmarOemID oem {};
        // A root that parsed but whose header is not the library type counts as not found, not as
        // a separate error.
        if (root == nullptr || XXMLUtility::XretrieverVelmarXMLType (root.get(), application, version, oem) != VELMAR_XML_LIBRARY)
            return nullptr;
        return root;
    }
}

bool XDefaultPanelPages::XresolveScreenFile (const juce::String& childName, juce::File& file)
{
    // The data folder is read only after the settings are known to be initialised.
    XSystemSetting::XguardInitialized();
    const auto folder = XSystemSetting::C_Singleton.dataFolder + "/" + C_folderName;
    return XFileConfinement::XresolveInFolder (folder, childName, file);
}

XBaseObject* XDefaultPanelPages::XloadPages (XOrvaneBaseDevice& device, const XOptions& options)
{
    auto* definition = device.XgetDeviceDefinition();
    if (definition == nullptr || definition->childResource.isEmpty())
        return nullptr;
    const auto& childName = definition->childResource;

    std::unique_ptr<juce::XmlElement> root;
    if (options.searchResources)
        root = xparseResource (childName);
    // The folder is tried when resources were not searched or when none gave a parsed root.
    if (root == nullptr)
        root = xparseScreenFile (childName);
    if (root == nullptr)
    {
        if (options.logWhenMissing)
            XLogger::Xlog (XLOG_ERROR, juce::String (options.logPrefix) + ": Cannot locate panel config. Aborted!");
        return nullptr;
    }

    XBaseObject* last = nullptr;
    for (auto* child : root->getChildIterator())
    {
        // Tag names match without regard to case; other elements are skipped silently.
        if (! child->getTagName().equalsIgnoreCase (C_pageElement))
            continue;
        auto* object = XBaseObject::XcreateObject (C_pageObjectID, &device, nullptr);
        auto* page = dynamic_cast<XOrvaneControlPanelContainer*> (object);
        // Any failure aborts the whole load. The object just made is deleted because the device
        // did not take it, while pages added earlier stay children of the device.
        if (page == nullptr || ! page->XloadXML (child) || ! device.XaddChild (page))
        {
            delete object;
            XLogger::Xlog (XLOG_ERROR, juce::String (options.logPrefix) + ": Error loading panel. Aborted!");
            return nullptr;
        }
        last = page;
    }
    // A configuration with no matching elements also gives null, even though it was found.
    return last;
}
