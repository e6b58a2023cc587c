// The runtime's own device identity: installation from "SystemDevice.xml" or the embedded
// default, the host's address and MAC, and saving the file back.
#include "foundation/XSystemSetting.h"
#include "foundation/XResources.h"
#include "foundation/XUtility.h"
#include "foundation/XXMLUtility.h"

namespace xsystemdevice
{
    // The device file is looked up inside dataFolder, so its path follows whatever folder
    // XinitializeApplication set.
    const char* const systemDeviceFileName = "SystemDevice.xml";
    const char* const deviceTag = "DEVICE";

    static juce::File systemDeviceFile()
    {
        return juce::File (XSystemSetting::C_Singleton.dataFolder).getChildFile (systemDeviceFileName);
    }

    // Returns null when the resource is missing or empty, or when its text does not parse. The
    // size is passed along, so the resource data needs no terminating zero.
    static std::unique_ptr<juce::XmlElement> parseEmbeddedDefault()
    {
        int size = 0;
        const char* data = BinaryData::getNamedResource ("SystemDevice_xml", size);
        if (data == nullptr || size <= 0)
            return nullptr;
        return juce::XmlDocument::parse (juce::String::fromUTF8 (data, size));
    }

    // Loads every DEVICE child (tag compared without regard to case) into the identity.
    static void loadDeviceChildren (juce::XmlElement* root, XSystemIdentity& device)
    {
        if (root == nullptr)
            return;
        // Each DEVICE child is handed to the identity in document order, so an identity sees every
        // such element, not only the first.
        for (auto* child : root->getChildIterator())
            if (child->getTagName().equalsIgnoreCase (deviceTag))
                device.XloadIdentityXML (child);
    }

    // A name from the network may carry anything; control characters would make the file
    // unreadable as XML.
    static juce::String withoutControlCharacters (const juce::String& text)
    {
        // Keeps only the code points from 0x20 upward, dropping 0x7F and the range 0x80 to 0x9F.
        // Tab and newline are dropped too, so "Rack\t1\n" becomes "Rack1".
        std::vector<juce::juce_wchar> clean;
        clean.reserve ((size_t) text.length());
        for (auto p = text.getCharPointer(); ! p.isEmpty(); )
        {
            const auto c = p.getAndAdvance();
            if (c >= 0x20 && c != 0x7F && ! (c >= 0x80 && c < 0xA0))
                clean.push_back (c);
        }
        // The count is taken before the terminating zero is pushed, so the string gets exactly the
        // kept characters.
        const size_t count = clean.size();
        clean.push_back (0);
        return juce::String (juce::CharPointer_UTF32 (clean.data()), count);
    }
}

using namespace xsystemdevice;

juce::CriticalSection& XSystemSetting::XgetSystemDeviceLock()
{
    // A function-local static is built on first use, and that first construction is thread-safe.
    // Every function here that touches the identity, the host list or the device file shares this
    // one lock.
    static juce::CriticalSection lock;
    return lock;
}

bool XSystemSetting::XisOwnAddress (const juce::String& ip)
{
    juce::uint8 bytes[4] = {};
    if (! XUtility::XconvertStringToIPAddress (ip, bytes))
        return false;
    if (bytes[0] == 127 || (bytes[0] == 0 && bytes[1] == 0 && bytes[2] == 0 && bytes[3] == 0))
        return true;
    const auto text = XUtility::XconvertIpAddressToString (bytes);
    XguardInitialized();
    // The identity and the host list are replaced under this lock by XinitializeSystemDevice, so
    // both are read under it.
    const juce::ScopedLock sl (XgetSystemDeviceLock());
    const auto* device = C_Singleton.systemDevice.XgetIdentity();
    return (device != nullptr && device->XgetIdentityAddressText() == text) || C_Singleton.hostIPAddressList.contains (text);
}

void XSystemSetting::XinitializeSystemDevice (XSystemIdentity* device, const juce::String& macAddress,
                                              const juce::String& ipAddress, const juce::StringArray& hostIPAddresses)
{
    XguardInitialized();
    auto& settings = C_Singleton;
    const juce::ScopedLock sl (XgetSystemDeviceLock());

    // unique_ptr::reset with the pointer it already holds would delete the identity while keeping
    // it. The check adopts only a different pointer.
    if (device != settings.systemDevice.XgetIdentity())
        settings.systemDevice.XadoptIdentity (device);
    // A null device releases any previous identity and returns before the host list, the file or
    // the last-used addresses are touched.
    if (device == nullptr)
        return;

    settings.hostIPAddressList = hostIPAddresses;

    const auto file = systemDeviceFile();
    if (file.existsAsFile())
    {
        const auto stored = XXMLUtility::XparseXMLFile (file);
        loadDeviceChildren (stored.get(), *device);

        juce::String embeddedModel;
        // Only the last DEVICE element of the embedded default decides embeddedModel, because each
        // match overwrites it, including with an empty attribute.
        if (const auto embedded = parseEmbeddedDefault())
            for (auto* child : embedded->getChildIterator())
                if (child->getTagName().equalsIgnoreCase (deviceTag))
                    embeddedModel = child->getStringAttribute ("MODEL_NAME");

        // The built-in model replaces a stored one and the file is saved at once. For example,
        // stored "A" and embedded "B" leads to "B" being written. The save takes the lock this
        // thread already holds, which juce::CriticalSection allows, and it runs before the host
        // addresses are applied.
        if (embeddedModel.isNotEmpty() && embeddedModel != device->XgetIdentityModelName())
        {
            device->XsetIdentityModelName (embeddedModel);
            XsaveSystemDeviceXML();
        }
    }
    else
    {
        // Without a stored file only the embedded default is loaded. Nothing on this path writes
        // "SystemDevice.xml".
        const auto embedded = parseEmbeddedDefault();
        loadDeviceChildren (embedded.get(), *device);
    }

    // The host's current address, MAC and version are applied after whatever XML was loaded.
    device->XtakeHostAddresses (ipAddress, macAddress, settings.softwareVersion);
    settings.lastUsedIP = ipAddress;
    settings.lastUsedMAC = macAddress;

    // "Settings.xml" is rewritten so the new last-used IP and MAC are stored. The device lock is
    // still held while it is written.
    XsaveSystemXML();
}

void XSystemSetting::XsaveSystemDeviceXML()
{
    XguardInitialized();
    const juce::ScopedLock sl (XgetSystemDeviceLock());
    auto* device = C_Singleton.systemDevice.XgetIdentity();
    if (device == nullptr)
        return;

    // The name is cleaned on every save, so a name set through any other path still cannot put
    // control characters into the file.
    device->XsetIdentityName (withoutControlCharacters (device->XgetIdentityName()));

    const auto target = systemDeviceFile();
    // A missing data folder means nothing is written and no error is reported. XsaveSystemXML, by
    // contrast, creates the folder.
    if (! target.getParentDirectory().isDirectory())
        return;

    // A unique temporary file beside the target: several instances may share the folder.
    const auto unique = "temp_" + target.getFileNameWithoutExtension() + "_"
                        + juce::String::toHexString (juce::Random::getSystemRandom().nextInt64()) + target.getFileExtension();
    // The file may hold the runtime's local password: readable by its owner only.
    XUtility::XreplaceFileThroughTemporary (target, target.getSiblingFile (unique),
                                            [device] (juce::FileOutputStream& stream)
                                            {
                                                // The && chain stops at the first write that fails.
                                                // On success the file holds one DEVICE element whose
                                                // attributes come entirely from the identity.
                                                return XXMLUtility::XwriteXMLHeader (&stream, VELMAR_XML_LIBRARY)
                                                    && XXMLUtility::XappendText (&stream, juce::String ("\n<") + deviceTag)
                                                    && device->XwriteIdentityXMLAttributes (&stream)
                                                    && XXMLUtility::XappendText (&stream, ">")
                                                    && XXMLUtility::XappendText (&stream, juce::String ("\n</") + deviceTag + ">\n")
                                                    && XXMLUtility::XwriteXMLFooter (&stream);
                                            },
                                            true);
}

void XSystemSetting::XrenameSystemDevice (const juce::String& newName)
{
    XguardInitialized();
    const juce::ScopedLock sl (XgetSystemDeviceLock());
    // Without an identity nothing is renamed or saved.
    if (C_Singleton.systemDevice == nullptr)
        return;
    C_Singleton.systemDevice.XgetIdentity()->XsetIdentityName (withoutControlCharacters (newName));
    // The save runs while this lock is still held; it takes the lock again on the same thread.
    XsaveSystemDeviceXML();
}
