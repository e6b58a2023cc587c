#pragma once
#include "drawing/XDrawingComponent.h"

// Plain geometry drawn from the object's box: an ellipse inscribed in it, the box itself, and
// a straight line across it with optional arrowheads.

// An ellipse inscribed in the box: outline in the border colour, optionally filled with the
// object colour.
class XDrawingEllipseComponent : public XDrawingComponent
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

    juce::int32 lineThickness = 1;
    bool fillArea = false;

    static const juce::String C_elliLineThicknessTag;
    static const juce::String C_elliFillTag;
};

// The box itself: outline in the border colour, optionally filled with the object colour.
class XDrawingRectangleComponent : public XDrawingComponent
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

    juce::int32 lineThickness = 1;
    bool fillArea = false;

    static const juce::String C_rectLineThicknessTag;
    static const juce::String C_rectFillTag;
};

// A line through the box in the border colour. Types 1-4 horizontal, 5-8 vertical, 9-12
// upward, 13-16 downward; within each group: plain, left (or up) arrow, right (or down)
// arrow, both arrows. Other values are kept as they are.
class XDrawingLineComponent : public XDrawingComponent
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

    juce::int32 lineType = 1;
    juce::int32 lineThickness = 1;

    static const juce::String C_lineThicknessTag;
    static const juce::String C_lineTypeTag;
};
