#pragma once
#include "containers/XControlPanelChildInterfaces.h"
#include "foundation/XJuceHeaders.h"
#include "foundation/XXMLUtility.h"
#include "live/XBaseProxy.h"

class XControlPanelContainer;
class XDeviceProxy;
class XPhysicalDevice;

// The steps the device pushes share: working files in the data folder, written through a
// temporary file and read back into an image's bytes; the generic protocols that panel
// controls use, exported into a buffer; the hand-over of images to a device's proxy; and the
// message lines of a failed push.
class XDevicePushSteps
{
public:
    // The data folder's file of that name.
    static juce::File XgetDataFile (const juce::String& name);
    // The data folder's file named by the device ID (signed decimal), "temp_" and the name.
    static juce::File XgetDeviceWorkingFile (juce::int64 deviceID, const juce::String& name);

    // Writes an XML document to target through temporary: the common header of the type,
    // what body writes, the common footer. The target is replaced only when every write and
    // the flush succeeded; otherwise it is left as it was and no temporary file stays. A file
    // holding a password is made readable by its owner only. Failures are logged under the
    // prefix ("Class::Operation: "): "Error creating temp file", "Error writing header",
    // "Error writing panel XML", "Error writing footer", "Error copying temp file".
    static bool XwriteDocumentFile (const juce::File& target, const juce::File& temporary, VelmarXMLType type,
                                    const std::function<bool (juce::FileOutputStream&)>& body,
                                    const juce::String& logPrefix, bool ownerOnly);

    // What becomes of a working file once it has been read back.
    enum XAfterReadBack { XDELETE_AFTER_READ, XKEEP_AFTER_READ };

    // Reads a working file whole into bytes and deletes it unless asked to keep it. False when
    // it is not a regular file, is larger than C_maxWorkingFileSize or cannot be read; the file
    // is deleted then in either case.
    static bool XreadBackWorkingFile (const juce::File& file, juce::MemoryBlock& bytes,
                                      XAfterReadBack after = XDELETE_AFTER_READ);

    // The generic protocols used by the panel controls of the pages, each once, in page and
    // control order.
    static juce::Array<VelmarObjectID> XcollectGenericProtocols (const juce::Array<XControlPanelContainer*>& pages);

    // Exports the generic protocols of the IDs (library header, one definition element per
    // known ID, footer) to file through temporary and reads the file into bytes; after tells
    // whether the file then stays. An ID without a definition in the generic-protocol library
    // is skipped. No IDs: true, bytes empty, no file. False, logged, when the file cannot be
    // written or a definition fails to write; bytes are empty then.
    static bool XexportGenericProtocols (const juce::Array<VelmarObjectID>& protocols, const juce::File& file,
                                         const juce::File& temporary, juce::MemoryBlock& bytes, XAfterReadBack after);

    // Hands a transfer to the proxy, to run on a pooled worker (mode 0) with the arguments
    // (at most eight). The proxy's ready state becomes 3 (announced with "b" when it changed)
    // and, once the proxy took the command, the physical device records 3 as well; the worker
    // leaves its own final state afterwards. False for no proxy or a refused command, the
    // proxy's state put back and the physical device's untouched.
    static bool XhandOverToProxy (XPhysicalDevice& device, XDeviceProxy* proxy, XProxyCommandType command,
                                  const juce::Array<juce::var>& arguments);

    // The compile's first step, given the device's mapped unit when it is of the device's
    // kind (null otherwise): without one, not mapped and status 1 (a warning); with one,
    // mapped and the name its proxy reports (empty without a proxy). True when mapped.
    static bool XtakeCompileMapping (XPhysicalDevice* unit, bool& mapped, juce::String& physicalDeviceName,
                                     VelmarResultStatus& status);

    // The message line of a device that is not mapped: "Device \"", the name, the rest of
    // the sentence and a line feed.
    static juce::String XnotMappedMessage (const juce::String& deviceName);
    // The message row directly followed by the name and a line feed.
    static juce::String XrowMessage (int row, const juce::String& deviceName);

    // The largest working file read back.
    static constexpr juce::int64 C_maxWorkingFileSize = 64 * 1024 * 1024;

    // Message rows of the push failures.
    enum
    {
        C_rowDevice = 12,
        C_rowNotMapped = 15,
        C_rowErrorLoadingNetlist = 67,
        C_rowCannotObtainCompiledData = 68,
        C_rowCannotSaveDesign = 70,
        C_rowCannotSavePanelConfig = 74,
        C_rowErrorLoadingPanelConfig = 75
    };
};
