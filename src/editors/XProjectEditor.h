#pragma once
#include "editors/XDocumentEditor.h"

// The editor of a project: devices and system blocks dragged from the object library are
// placed on the grid inside the project's area; card-based devices and system blocks build
// their connection points (and a new device its default contents) before they join; a dropped
// newer-family DSP device with configurable cards opens the card option dialog, whose closing
// confirms the new device. It listens to the project's changes. Message thread only.
class XProjectEditor : public XDocumentEditor
{
public:
    explicit XProjectEditor (XBaseContainer* container);
    ~XProjectEditor() override;

    // Builds the object's points (and a childless device's default contents), fits it into
    // the area and adds it: the project's XaddChild answer. False without an object or a
    // container (logged); on false nothing of it was kept and the caller deletes it.
    bool XdropOrPasteComponentToContainer (XSizableComponent* component) override;
    // While editing with drag-and-drop support: device definitions (1), system-component
    // definitions (2) and pins dragged on a surface (8, which make nothing).
    bool isInterestedInDragSource (const SourceDetails& details) override;
    void itemDropped (const SourceDetails& details) override;
    void itemDragExit (const SourceDetails&) override {}
    // The card option dialog (2) and the device dialog (3) end the registration and refresh the
    // side panels; the card option dialog's end also confirms the new device.
    void XmodalDialogResultCallback (int dialogID, int result) override;

    // Where the gate puts an object of that place and size in an area of that size: moved
    // (and snapped to the grid) only when it sticks out below or to the right.
    static juce::Point<juce::int64> XfitIntoArea (juce::int64 x, juce::int64 y, juce::int64 w, juce::int64 h,
                                                  juce::int64 areaWidth, juce::int64 areaHeight);

    static constexpr int C_deviceDragType = 1;
    static constexpr int C_systemComponentDragType = 2;
    static constexpr int C_pinDragType = 8;
    static constexpr int C_cardOptionDialogID = 2;
    static constexpr int C_deviceDialogID = 3;

    JUCE_DECLARE_NON_COPYABLE (XProjectEditor)
};
