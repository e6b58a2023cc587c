#pragma once
#include "foundation/XJuceHeaders.h"

class XBaseContainer;

// The direction of a swipe on a display: 0 up, 1 down, 2 left, 3 right.
using VelmarSwipeType = juce::int32;
constexpr VelmarSwipeType VELMAR_SWIPE_UP = 0;
constexpr VelmarSwipeType VELMAR_SWIPE_DOWN = 1;
constexpr VelmarSwipeType VELMAR_SWIPE_LEFT = 2;
constexpr VelmarSwipeType VELMAR_SWIPE_RIGHT = 3;

// What a display reports to its owner.
class XSelectableDisplayListener
{
public:
    virtual ~XSelectableDisplayListener() = default;
    // The selection changed, or the display asks to become the active one.
    virtual void XdisplaySelectedRequest (XBaseContainer* display) = 0;
    // Values of the selected objects were copied into, or removed from, the preset.
    virtual void XdisplayPresetModifiedRequest (juce::uint16 preset) = 0;
    virtual void XdisplaySwipeRequest (VelmarSwipeType swipe) = 0;
    // A zoom step of +0.01 or -0.01.
    virtual void XdisplayZoomChangeRequest (float step) = 0;
};
