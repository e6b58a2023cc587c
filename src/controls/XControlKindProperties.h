#pragma once

// Numbers of the property records the control kinds publish besides the base's.
struct XControlKindProperty
{
    enum : int
    {
        XUI_MAX = 23,
        XUI_MIN = 24,
        XUI_STEP = 25,
        XCONTROL_ACTION_VALUE = 26,
        XCONTROL_ACTION_CHOICE = 27,
        XAS_ACTION = 28,
        XINVERT = 32,
        XLABEL = 33,
        XON_LABEL = 78,
        XOFF_LABEL = 79,
        XSHOW_UNIT = 95,
        XWALL_CONTROL_TYPE = 175,
        XADVANCE_MODE = 179
    };
};
