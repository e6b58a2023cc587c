/*
 * Keeps the shared GUI look as X-macro tables, one kind of constant per row, and a class whose
 * statics are made by expanding each table. Every table is expanded here with a declaring macro.
 * The same rows can be expanded again with other macros to define, initialise or list them, so a
 * row added to a table reaches each expansion. Colours and images are value members, pin shapes
 * are raw pointers the class deletes on release, and each sized image also gets two int32 statics
 * for its width and height. The members have their values only between XinitializeConstant and
 * XreleaseConstant, except the colours, which keep theirs.
 */
#pragma once
#include "foundation/XJuceHeaders.h"

// The colours of the shared look: member name and ARGB value after initialisation.
#define XGUI_CONSTANT_COLOURS(X) \
    X (C_orvaneMainCanvasColour, 0xffcbcbcb) \
    X (C_editorColour, 0xffeaeaea) \
    X (C_componentDefaultBodyColour, 0xff000000) \
    X (C_componentDefaultBorderColour, 0xff2f4f4f) \
    X (C_componentDefaultTextColour, 0xffffffff) \
    X (C_componentDefaultGradientSideColour, 0xff000000) \
    X (C_objectSelectionBackgroundColour, 0xffbfc6cd) \
    X (C_objectSelectionTopLevelTextColour, 0xff262626) \
    X (C_objectSelectionCategoryTextColour, 0xff262626) \
    X (C_objectSelectionTextColour, 0xff323232) \
    X (C_objectSelectionTextDisabledColour, 0xff121212) \
    X (C_objectSelectionTitleBackgroundColour, 0xff828282) \
    X (C_objectSelectionTitleTextColour, 0xffd2d2d2) \
    X (C_objectSelectionDisabledBackgroundColour, 0x99000000) \
    X (C_propertyPanelBackgroundColour, 0xffbfc6cd) \
    X (C_propertyPanelGroupBoxColour, 0xffdddddd) \
    X (C_propertyPanelGroupTextColour, 0xff323232) \
    X (C_propertyPanelTextColour, 0xff4d4d4d) \
    X (C_propertyPanelTitleBackgroundColour, 0xff828282) \
    X (C_propertyPanelTitleTextColour, 0xffd2d2d2) \
    X (C_propertyPanelDisabledBackgroundColour, 0x99000000) \
    X (C_dialogScreenBackgroundColour, 0xffbfc6cd) \
    X (C_dialogScreenGroupBoxColour, 0xffdddddd) \
    X (C_dialogScreenGroupTextColour, 0xff5d5d5d) \
    X (C_dialogScreenTextColour, 0xff323232) \
    X (C_dialogScreenLabelColour, 0xff494949) \
    X (C_dialogEditorBackgroundColour, 0xffeeeeee) \
    X (C_dialogEditorDisabledBackgroundColour, 0xff9a9a9a) \
    X (C_fieldEnabledColour, 0xffededed) \
    X (C_fieldDisabledColour, 0xffaaaaaa) \
    X (C_controlOffLineColour, 0xb3ffffff) \
    X (C_controlEditingColour, 0x00000000) \
    X (C_controlSelectedColour, 0x4cffa500) \
    X (C_controlAllowDropColour, 0xb3008000) \
    X (C_controlMiniHasDataColour, 0x7f008000) \
    X (C_controlMiniNoDataColour, 0x4cffc0cb) \
    X (C_controlToggleButtonCenterColour, 0xffff0000) \
    X (C_controlToggleButtonEdgeColour, 0xff630000) \
    X (C_controlButtonOffCoverColour, 0x7f000000) \
    X (C_controlButtonPressedCoverColour, 0x66ffc0cb) \
    X (C_controlButtonPressedCoverColour2x, 0x4cff0000) \
    X (C_controlButtonPressedCoverColour4x, 0x7fff0000) \
    X (C_componentMeterLedOnColour, 0xff00a0dc) \
    X (C_componentMeterLedOffColour, 0xff003232) \
    X (C_componentMeterLedPeakColour, 0xffff0000) \
    X (C_systemModuleDefualtBaseColour, 0xff808080) \
    X (C_dspModuleDefaultBaseColour, 0xff555555) \
    X (C_dspModuleDisabledBaseColour, 0xb35a0a0a) \
    X (C_dspModulePhysicalIOCardColour, 0xff6060ff) \
    X (C_dspModuleAnalogInputCardColour, 0xff60a060) \
    X (C_dspModuleAnalogOutputCardColour, 0xff8273ff) \
    X (C_dspModuleLogicInputCardColour, 0xffe0a050) \
    X (C_dspModuleLogicOutputCardColour, 0xffd06a3e) \
    X (C_dspModuleDanteCardColour, 0xffc0c0ff) \
    X (C_dspModuleActionTriggerCardColour, 0xffc0c0ff) \
    X (C_dspModuleAesEbuICardColour, 0xff808080) \
    X (C_dspModuleUSBCardColour, 0xffc0c0c0) \
    X (C_dspModuleSerialCardColour, 0xffe4cd05) \
    X (C_dspModuleBackgroundMessageColour, 0xff808080) \
    X (C_ctlModuleDefaultBaseColour, 0xff8a8a8a) \
    X (C_ctlModuleInputOutputBaseColour, 0xffa0a0ff) \
    X (C_deviceDefaultBaseColour, 0xffc0c0c0) \
    X (C_deviceMappableBaseColour, 0xffa0a0a0) \
    X (C_localIOColour, 0x66ffc0cb) \
    X (C_localIOConnectedColour, 0xffffc0cb) \
    X (C_networkIOColour, 0x66202020) \
    X (C_networkIOConnectedColour, 0xff202020) \
    X (C_systemIOColour, 0x662020a0) \
    X (C_systemIOConnectedColour, 0xff2020a0) \
    X (C_physicalIOColour, 0x66009000) \
    X (C_physicalIOConnectedColour, 0xff009000) \
    X (C_ctlIOColour, 0x66ffc0cb) \
    X (C_ethernetIOColour, 0x66ffc0cb) \
    X (C_ethernetIOConnectedColour, 0xffffc0cb) \
    X (C_danteConnectionIOColour, 0x66ffa500) \
    X (C_datneConnectionIOConnectedColour, 0xff4ab436) \
    X (C_danteConnectionIOHighlightColour, 0xff1187d4) \
    X (C_danteViewConnectionDetailIOColour, 0x6684a0e8) \
    X (C_highlightedIOColour, 0xffc6802f) \
    X (C_allowDropIOColour, 0xffff0000) \
    X (C_localLinkColour, 0xff00008b) \
    X (C_networkLinkColour, 0xff202020) \
    X (C_systemLinkColour, 0xff2020a0) \
    X (C_ctlLinkColour, 0xff00008b) \
    X (C_highlightedLinkColour, 0xffffa500) \
    X (C_danteConnectionLinkColour, 0xff00ff00) \
    X (C_danteConnectionLinkInProgressColour, 0x66ff0000) \
    X (C_networkViewDeviceColour, 0xff57578e) \
    X (C_danteOverviewDeviceColour, 0xff57578e) \
    X (C_danteOverviewNameBackgroundColour, 0xff404040) \
    X (C_danteOverviewIOColour, 0xff000000) \
    X (C_danteOverviewIOHighlightColour, 0xff008000) \
    X (C_danteNameBackgroundColour, 0xff606060) \
    X (C_danteNameTextColour, 0xffffffff) \
    X (C_danteIOLabelBackgroundColour, 0xff999999) \
    X (C_danteIOLabelTextColour, 0xffffffff) \
    X (C_3rdPartyStartByteColour, 0xff87a7ff) \
    X (C_3rdPartyCheckSumColour, 0xff3757ff) \
    X (C_3rdPartyDataColour, 0xff37ffff)

// The pin shapes, in the order they are made.
#define XGUI_CONSTANT_PATHS(X) \
    X (C_audioInputPath) X (C_audioOutputPath) X (C_audioInputOutputPath) \
    X (C_logicInputPath) X (C_logicOutputPath) X (C_logicInputOutputPath) \
    X (C_controlInputPath) X (C_controlOutputPath) X (C_controlInputOutputPath) \
    X (C_percentageInputPath) X (C_percentageOutputPath) X (C_percentageInputOutputPath) \
    X (C_numericInputPath) X (C_numericOutputPath) X (C_numericInputOutputPath) \
    X (C_byteStreamInputPath) X (C_byteStreamOutputPath) X (C_byteStreamInputOutputPath) \
    X (C_danteDetailTransmitPath) X (C_danteDetailReceivePath) \
    X (C_physicalInputPath) X (C_physicalOutputPath) \
    X (C_danteOverviewIOPath)

// The images: member, embedded resource name, width and height statics (or none).
#define XGUI_CONSTANT_SIZED_IMAGES(X) \
    X (C_interfaceOnImageData, "NetworkPortOn_png", C_interfaceImageWidth, C_interfaceImageHeight) \
    X (C_interfaceIOImageData, "NetworkInterface_png", C_interfaceIOImageWidth, C_interfaceIOImageHeight) \
    X (C_rs232IOImageData, "RS232_png", C_rs232IOImageWidth, C_rs232IOImageHeight) \
    X (C_rs485IOImageData, "RS485_png", C_rs485IOImageWidth, C_rs485IOImageHeight) \
    X (C_potIOImageData, "Pot_png", C_potIOImageWidth, C_potIOImageHeight) \
    X (C_deviceBusyImageData, "PleaseWait_png", C_deviceBusyImageWidth, C_deviceBusyImageHeight) \
    X (C_readyIconImageData, "ReadyIcon_png", C_readyIconImageWidth, C_readyIconImageHeight) \
    X (C_deviceMuteImageData, "MuteIcon_png", C_deviceMuteImageWidth, C_deviceMuteImageHeight) \
    X (C_deviceClockOKImageData, "ClockOkIcon_png", C_deviceClockOKImageWidth, C_deviceClockOKImageHeight) \
    X (C_deviceClockErrorImageData, "ClockWarningIcon_png", C_deviceClockErrorImageWidth, C_deviceClockErrorImageHeight) \
    X (C_lockImageData, "LockIcon_png", C_lockImageWidth, C_lockImageHeight) \
    X (C_unlockImageData, "UnlockIcon_png", C_unlockImageWidth, C_unlockImageHeight) \
    X (C_warningIconImageData, "WarningIcon_png", C_warningIconImageWidth, C_warningIconImageHeight) \
    X (C_errorIconImageData, "ErrorIcon_png", C_errorIconImageWidth, C_errorIconImageHeight) \
    X (C_danteIconImageData, "DanteIcon_png", C_danteIconImageWidth, C_danteIconImageHeight)

// Images whose size is not kept: each row names only the member and its resource, so the expanding
// macro takes two arguments, not four. Moving a row between this table and the sized one adds or
// removes the two size statics, so every use of those names has to follow. The stop-cursor image
// in this table is the one C_customStopCursorPtr is made from.
#define XGUI_CONSTANT_PLAIN_IMAGES(X) \
    X (C_interfaceOffImageData, "NetworkPortOff_png") \
    X (C_deviceWarningImageData, "Warning_png") \
    X (C_deviceStopImageData, "Stop_png") \
    X (C_readyImageData, "Ready_png") \
    X (C_modifiedImageData, "ModifiedIcon_png") \
    X (C_danteLogoImageData, "device_dante_png") \
    X (C_editorTileImageData, "Tile_png") \
    X (C_editorTileBlackImageData, "TransparentTileBlack_png") \
    X (C_customStopCursorImageData, "StopCursor_png")

// The look shared by every GUI class: colours, pin shapes, icons and images, and the stop
// cursor. All zero, null or empty until XinitializeConstant has run (once, on the message
// thread, before any GUI object is made); read on the message thread only.
class XGUIConstant
{
public:
// Only the first column is used here, because the ARGB value does not belong in a declaration, so
// each row yields one static juce::Colour. The values read as 0xAARRGGBB: 0x99000000 is black at
// alpha 0x99 (153 of 255, about 60 %), and C_controlEditingColour at 0x00000000 is fully
// transparent.
#define XGUI_DECLARE_COLOUR(name, argb) static juce::Colour name;
    // Expands to one declaration per row of the colour table, 99 in all. That number has to agree
    // with C_numColours, because C_colourTable is sized by that constant and lists each colour
    // once.
    XGUI_CONSTANT_COLOURS (XGUI_DECLARE_COLOUR)
#undef XGUI_DECLARE_COLOUR

#define XGUI_DECLARE_PATH(name) static juce::Path* name;
    XGUI_CONSTANT_PATHS (XGUI_DECLARE_PATH)
#undef XGUI_DECLARE_PATH

#define XGUI_DECLARE_SIZED_IMAGE(name, resource, width, height) static juce::Image name; static juce::int32 width, height;
    XGUI_CONSTANT_SIZED_IMAGES (XGUI_DECLARE_SIZED_IMAGE)
#undef XGUI_DECLARE_SIZED_IMAGE

#define XGUI_DECLARE_PLAIN_IMAGE(name, resource) static juce::Image name;
    XGUI_CONSTANT_PLAIN_IMAGES (XGUI_DECLARE_PLAIN_IMAGE)
#undef XGUI_DECLARE_PLAIN_IMAGE

    // Made from the stop-cursor image, hot spot (10, 10); null when that image is missing.
    static juce::MouseCursor* C_customStopCursorPtr;

    // Equals the row count of XGUI_CONSTANT_COLOURS. A colour added to or taken from that table
    // needs this number changed with it, or C_colourTable stops having exactly one entry per
    // colour.
    static constexpr int C_numColours = 99;
    // Equals the row count of XGUI_CONSTANT_PATHS: six kinds with an input, output and
    // input-output shape each (18), two pairs (4) and one single shape (1), so 18 + 4 + 1 = 23. It
    // changes whenever that table does.
    static constexpr int C_numPaths = 23;

    // Gives every constant its value: paths, colours, images with their sizes, the cursor.
    // Paths and cursor of an earlier call are replaced.
    static void XinitializeConstant();
    // Deletes the paths and the cursor and releases the images (the runtime's shut-down);
    // the colours keep their values.
    static void XreleaseConstant();

    // Every colour member with its name, in table order (for checks and tools).
    struct XColourEntry
    {
        // The member's name as text, so a check can report which colour it is about.
        const char* name;
        // Points at the static member itself, so a read through it sees whatever
        // XinitializeConstant has set, and the zero value before that.
        juce::Colour* colour;
        // The value the colour table gives the member. Comparing it with colour->getARGB() after
        // initialisation shows whether the member got its table value.
        juce::uint32 argb;
    };
    // One entry per colour, in the order of XGUI_CONSTANT_COLOURS.
    static const XColourEntry C_colourTable[C_numColours];

    // No default constructor: the class is only a scope for its statics.
    XGUIConstant() = delete;
};
