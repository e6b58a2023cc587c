#pragma once
#include "drawing/XDrawingComponent.h"
#include "drawing/XDrawingPicture.h"

// The navigation element of control pages: a button naming another page of the same panel,
// shown as a text label (type 1) or a picture (type 2).
class XDrawingPageButtonComponent : public XDrawingComponent,
                                    public XPanelImageHolder
{
public:
    void XobjectInitialize() override;
    void XobjectClone (XBaseObject* target, bool flag) override;
    bool XloadXMLAttribute (juce::XmlElement* element) override;
    bool XupdateXMLAttribute (juce::FileOutputStream* stream, bool second, bool third) override;
    bool XloadPropertyAttributes (XPropertyDataList& list, bool first, bool second) override;
    bool XupdatePropertyAttributes (VelmarPropertyID property, juce::var& value) override;
    bool XgenerateWebFiles (juce::FileOutputStream* html, juce::FileOutputStream* script, XWebControlHash& hash,
                            int& first, int& objectCounter) override;
    juce::Array<XPanelImage> XgetPanelImages() override { return { picture.XgetPanelImage() }; }

    bool XloadImageDataFromFile (const juce::String& fileName, juce::String& error)
    {
        return picture.XloadImageDataFromFile (fileName, error);
    }

    // The page link of the web export: blanks become "_", then every character but the
    // unreserved ones is percent-encoded.
    static juce::String XgetWebPageLink (const juce::String& pageName);

    enum
    {
        C_pageNameProperty = VELMAR_PROP_SCREEN_NAME,
        C_buttonLabelProperty = VELMAR_PROP_BUTTON_LABEL,
        C_buttonImageProperty = VELMAR_PROP_BUTTON_IMAGE_NAME,
        C_buttonTypeProperty = VELMAR_PROP_PAGE_BUTTON_TYPE
    };
    static constexpr juce::int32 C_textButton = 1;
    static constexpr juce::int32 C_imageButton = 2;

    juce::int32 buttonType = C_textButton;
    juce::String pageName;
    juce::String label;
    XDrawingPicture picture;

    static const juce::String C_pageButtonTypeTag;
    static const juce::String C_pageScreenNameTag;
    static const juce::String C_pageLabelTag;
    static const juce::String C_pageImgNameTag;
    static const juce::String C_pageImgDataTag;
    static const juce::String C_pageImgLocationTag;
};
