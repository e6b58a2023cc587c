#pragma once
#include "controls/XControlBaseComponent.h"

// The panel control an operator presses: an action button that sends its configured value on
// every release, a toggle between the two ends of the range, or a momentary button that holds
// the upper end while pressed. Adds its labels, its off and on images (their bytes kept in the
// panel file), an off colour, the reverse setting and the hold and repeat times of momentary
// buttons.
class XControlButtonComponent : public XControlBaseComponent,
                                public XPanelImageHolder
{
public:
    XControlButtonComponent() = default;
    ~XControlButtonComponent() override = default;

    void XobjectInitialize() override;
    void XobjectClone (XBaseObject* target, bool flag) override;
    bool XloadXMLAttribute (juce::XmlElement* element) override;
    bool XupdateXMLAttribute (juce::FileOutputStream* stream, bool resolved, bool olderFamily) override;
    bool XloadPropertyAttributes (XPropertyDataList& list, bool editingState, bool supportDragAndDrop) override;
    bool XupdatePropertyAttributes (VelmarPropertyID property, juce::var& value) override;
    bool XgenerateWebFiles (juce::FileOutputStream* html, juce::FileOutputStream* script,
                            XWebControlHash& controlHash, int& pageIndex, int& objectIndex) override;
    bool XhasWebEntry() const override { return true; }

    // The pictures for an older-family panel's image list: the off image, then the on image,
    // for every kind of button.
    juce::Array<XPanelImage> XgetPanelImages() override;

    // Read an image file into the off or on image bytes; false with the reason in message.
    // A name that came with the panel file is opened only inside the data folder; a name the
    // designer picked through the property sheet opens as given.
    bool XloadButtonImageDataFromFile (const juce::String& fileName, juce::String& message);
    bool XloadButtonOnImageDataFromFile (const juce::String& fileName, juce::String& message);

    // Button kinds by class.
    static bool XisActionType (juce::int32 type);
    static bool XisToggleType (juce::int32 type);
    static bool XisMomentaryType (juce::int32 type);

    juce::int32 buttonType = 1;
    juce::String offText;
    juce::String onText;
    juce::String offImageName;
    juce::String onImageName;
    juce::String offColor;
    juce::MemoryBlock offImageData;
    juce::MemoryBlock onImageData;
    bool offImageIsSystem = true;
    bool onImageIsSystem = true;
    bool offImageChanged = false;
    bool onImageChanged = false;
    bool reverse = false;
    juce::int32 minHoldTime = C_defaultMinHoldTime;
    juce::int32 repeatTime = 0;
    juce::String definitionName;
    // The image names were picked by the designer (property edit), not read from a file.
    bool offImageNamePicked = false;
    bool onImageNamePicked = false;

    static constexpr juce::int32 C_defaultMinHoldTime = 50;
    // Largest image file taken into a panel: 2 MiB.
    static constexpr juce::int64 C_maxImageBytes = 2097152;

    static const juce::String C_buttonOffTextTag;
    static const juce::String C_buttonOnTextTag;
    static const juce::String C_buttonOffColorTag;
    static const juce::String C_buttonImageNameTag;
    static const juce::String C_buttonOnImageNameTag;
    static const juce::String C_buttonImageDataTag;
    static const juce::String C_buttonOnImageDataTag;
    static const juce::String C_buttonImgLocationTag;
    static const juce::String C_buttonOnImgLocationTag;
    static const juce::String C_buffonTypeTag;
    static const juce::String C_buttonNameTag;
    static const juce::String C_buttonReverseTag;
    static const juce::String C_buttonMomentaryMinHoldTimeTag;
    static const juce::String C_buttonMomentaryRepeatTimeTag;
    static const juce::String C_kalconsoleButtonTypeTag;

private:
    bool xloadImage (const juce::String& fileName, bool picked, juce::MemoryBlock& block, juce::String& message);

    JUCE_DECLARE_NON_COPYABLE (XControlButtonComponent)
};
