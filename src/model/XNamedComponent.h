#pragma once
#include "model/XSizableComponent.h"

// A sizable component with a name, unique (without regard to case) within a container that
// keeps a name registry.
class XNamedComponent : public XSizableComponent
{
public:
    void XobjectInitialize() override;
    void XobjectClone (XBaseObject* target, bool flag) override;
    bool XloadXMLAttribute (juce::XmlElement* element) override;
    bool XupdateXMLAttribute (juce::FileOutputStream* stream, bool second, bool third) override;
    bool XloadPropertyAttributes (XPropertyDataList& list, bool first, bool second) override;
    bool XupdatePropertyAttributes (VelmarPropertyID property, juce::var& value) override;
    void XfillBOMList (XBOMData* row, bool add, bool& added, juce::Array<XBOMData*>& rows,
                       bool newItem, int& itemNumber, int& subNumber) override;

    bool XprintDXFAttribute (juce::FileOutputStream* stream, juce::Point<int>* origin, juce::Point<int>* size,
                             juce::uint32& handle, juce::uint32 colour) override;
    bool XgenerateWebFiles (juce::FileOutputStream* html, juce::FileOutputStream* script,
                            XWebControlHash& controlHash, int& first, int& second) override;

    // Renames within the parent container's registry; false (name unchanged, registry
    // unchanged) when the new name is taken or the current one is not registered.
    bool XreplaceName (const juce::String& newName);

    juce::String name;

    static const juce::String C_compNameTag;
    static const juce::String C_defaultName;
};
