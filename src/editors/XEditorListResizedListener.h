#pragma once

// Told by a list-hosting editor's table the size it takes after each refresh.
class XEditorListResizedListener
{
public:
    virtual ~XEditorListResizedListener() = default;
    virtual void XlistResized (int width, int height) = 0;
};
