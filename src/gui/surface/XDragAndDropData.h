#pragma once
#include "foundation/XJuceHeaders.h"

// Kind of what is dragged inside the application (see the drop targets for the types in use).
using XDragAndDropType = juce::int32;

// The payload of every drag inside the application, wrapped in a juce::var description.
class XDragAndDropData : public juce::ReferenceCountedObject
{
public:
    XDragAndDropData (XDragAndDropType dragType, void* dragData) : type (dragType), data (dragData) {}
    ~XDragAndDropData() override = default;

    // The payload held by a drag description, or null when it holds none.
    static XDragAndDropData* XfromDescription (const juce::var& description)
    {
        return dynamic_cast<XDragAndDropData*> (description.getObject());
    }

    // A project preset dragged from the object library; the data is the XProjectPreset.
    static constexpr XDragAndDropType C_projectPresetType = 13;

    XDragAndDropType type;
    void* data;   // not owned; valid until the drag ends
};
