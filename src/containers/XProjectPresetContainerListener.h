#pragma once

class XBaseObject;

// Told by a project's preset list, with the list itself, after a preset was added. A listener
// enters itself once in the list of its project's preset list and leaves it before it goes.
class XProjectPresetContainerListener
{
public:
    virtual ~XProjectPresetContainerListener() = default;
    virtual void XpresetModified (XBaseObject* presetList) = 0;
};
