#pragma once
#include "containers/XUndoableContainer.h"

// What a document's title block shows of the project the document belongs to. The project
// container provides it; a document looks for it on itself and then up its parents.
class XDocumentTitleBlockSource
{
public:
    virtual ~XDocumentTitleBlockSource() = default;
    virtual juce::String XgetTitleBlockProjectName() const = 0;
    virtual juce::String XgetTitleBlockCompanyName() const = 0;
    virtual juce::String XgetTitleBlockCompanyAddress() const = 0;
    virtual juce::String XgetTitleBlockAuthor() const = 0;
};

// The undoable container of a whole document (project, schematic, control schematic): a
// title, number and date, a drawing area kept 300 units right of and 200 units below its
// children (never below 700 x 700), and a DXF form with a frame and a title block.
class XDocumentContainer : public XUndoableContainer
{
public:
    bool XaddChild (XBaseObject* child) override;
    void XremoveChild (XBaseObject* child) override;
    using XBaseContainer::XremoveChild;

    bool XloadXMLAttribute (juce::XmlElement* element) override;
    bool XupdateXMLAttribute (juce::FileOutputStream* stream, bool second, bool third) override;
    bool XprintDXF (juce::FileOutputStream* stream, juce::Point<int>* origin, juce::Point<int>* second,
                    juce::uint32& handle) override;
    // The frame and title block; moves the caller's origin up by the document height.
    bool XprintDXFAttribute (juce::FileOutputStream* stream, juce::Point<int>* origin, juce::Point<int>* second,
                             juce::uint32& handle, juce::uint32 colour) override;
    bool XloadPropertyAttributes (XPropertyDataList& list, bool first, bool second) override;
    bool XupdatePropertyAttributes (VelmarPropertyID property, juce::var& value) override;

    // Fits the drawing area to the children.
    void XresizeDocumentContainerBasedOnChild();

    juce::String title;
    juce::String number;
    juce::String date;
    juce::int32 minimumWidth = 700;
    juce::int32 minimumHeight = 700;

    static const juce::String C_docTitleTag;
    static const juce::String C_docNumberTag;
    static const juce::String C_docDateTag;
};
