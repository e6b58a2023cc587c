#pragma once
#include "drawing/XDrawingComponent.h"
#include "drawing/XDrawingPicture.h"

// A picture stretched over the object's box. The model keeps the picture's name and, when it
// comes from a file, the file's bytes, so that a saved page carries its pictures.
class XDrawingImageComponent : public XDrawingComponent,
                               public XPanelImageHolder
{
public:
    void XobjectInitialize() override;
    void XobjectClone (XBaseObject* target, bool flag) override;
    bool XloadXMLAttribute (juce::XmlElement* element) override;
    bool XupdateXMLAttribute (juce::FileOutputStream* stream, bool second, bool third) override;
    bool XloadPropertyAttributes (XPropertyDataList& list, bool first, bool second) override;
    bool XupdatePropertyAttributes (VelmarPropertyID property, juce::var& value) override;
    bool XprintDXFAttribute (juce::FileOutputStream* stream, juce::Point<int>* origin, juce::Point<int>* size,
                             juce::uint32& handle, juce::uint32 colour) override;
    bool XgenerateWebFiles (juce::FileOutputStream* html, juce::FileOutputStream* script, XWebControlHash& hash,
                            int& first, int& objectCounter) override;
    juce::Array<XPanelImage> XgetPanelImages() override { return { picture.XgetPanelImage() }; }

    bool XloadImageDataFromFile (const juce::String& fileName, juce::String& error)
    {
        return picture.XloadImageDataFromFile (fileName, error);
    }

    // The property of the image name.
    static constexpr int C_imageNameProperty = VELMAR_PROP_IMAGE_FILE_NAME;

    XDrawingPicture picture;

    static const juce::String C_imgNameTag;
    static const juce::String C_imgDataTag;
    static const juce::String C_imgLocationTag;
};
