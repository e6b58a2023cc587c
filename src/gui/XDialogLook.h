#pragma once
#include "foundation/XJuceHeaders.h"

// The dialog colours of the shared look constants that the toolkit's dialogs use.
namespace XDialogLook
{
    inline juce::Colour XscreenBackground()  { return juce::Colour (0xffbfc6cdu); }
    inline juce::Colour XeditorBackground()  { return juce::Colour (0xffeeeeeeu); }
    inline juce::Colour XmainCanvas()        { return juce::Colour (0xffcbcbcbu); }
}
