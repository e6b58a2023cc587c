#pragma once
#include "controls/XControlBaseComponent.h"
#include "containers/XProjectPresetContainerListener.h"

class XProjectPresetContainer;

// A button that recalls one preset: it sends the preset's number as its value and shows the
// preset's name, following the preset list of the project it was created in.
class XControlPresetButtonComponent : public XControlBaseComponent,
                                      public XProjectPresetContainerListener
{
public:
    static constexpr juce::uint16 C_defaultPresetID = 1000;

    XControlPresetButtonComponent();
    // Leaves the preset list it registered with, unless that list went first.
    ~XControlPresetButtonComponent() override;

    void XobjectInitialize() override;
    void XobjectClone (XBaseObject* target, bool flag) override;
    bool XloadXMLAttribute (juce::XmlElement* element) override;
    bool XupdateXMLAttribute (juce::FileOutputStream* stream, bool resolved, bool olderFamily) override;
    bool XloadPropertyAttributes (XPropertyDataList& list, bool editingState, bool supportDragAndDrop) override;
    bool XgenerateWebFiles (juce::FileOutputStream* html, juce::FileOutputStream* script,
                            XWebControlHash& controlHash, int& pageIndex, int& objectIndex) override;
    bool XhasWebEntry() const override { return true; }

    void XpresetModified (XBaseObject* presetList) override;
    // The preset list going away is forgotten.
    void XcomponentDestroyedHandler (XBaseObject* component) override;

    // The preset list this button is registered with, or null.
    XProjectPresetContainer* XgetRegisteredPresetList() const { return registeredList; }

    juce::String presetName;
    juce::uint16 presetId = C_defaultPresetID;

    static const juce::String C_presetButtonNameTag;
    static const juce::String C_presetButtonIDTag;

private:
    void xregisterWithProject();
    void xleavePresetList();

    XProjectPresetContainer* registeredList = nullptr;

    JUCE_DECLARE_NON_COPYABLE (XControlPresetButtonComponent)
};
