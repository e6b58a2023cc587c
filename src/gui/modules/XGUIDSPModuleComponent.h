#pragma once
#include "gui/surface/XGUIModuleConnectivityComponent.h"
#include "gui/surface/XGUIPresetHolder.h"
#include "gui/widgets/XModalDialog.h"
#include "modules/dsp/XDSPModuleComponent.h"

class XProjectPresetContainer;

// The block of a DSP module on a schematic canvas: its body coloured by the module's valid
// flag, a marker while the module is highlighted for 3rd-party control, and the module's
// popup menu (project presets, 3rd-party configurations, parameter copy, paste and reset,
// export and import of the values, the editor's commands). It also loads the coefficient
// file of the custom FIR filter. Message thread only.
class XGUIDSPModuleComponent : public XGUIModuleConnectivityComponent,
                               public XModalDialogResultListener,
                               public XGUIPresetHolder
{
public:
    explicit XGUIDSPModuleComponent (XComponent* modelObject);
    ~XGUIDSPModuleComponent() override;

    void XobjectInitialize() override;
    // The model first; otherwise property 177 (the FIR coefficient button) is handled here.
    bool XupdatePropertyAttributes (VelmarPropertyID property, juce::var& value) override;
    bool XpreparePopup (juce::PopupMenu* menu) override;
    void XperformPopupAction (int itemID) override;
    void XobtainDataFromModel() override;
    void paint (juce::Graphics& g) override;
    bool XallowDelete() override { return true; }
    bool XallowCopy() override { return true; }
    void XmodalDialogResultCallback (int dialogID, int result) override;

    // The display's preset requests for a selected block.
    void XcopyCurrentValuesToPreset (juce::uint16 preset) override;
    void XremoveValuesFromPreset (juce::uint16 preset) override;

    // The model as DSP module, or null.
    XDSPModuleComponent* XgetDSPModule() const { return dynamic_cast<XDSPModuleComponent*> (model); }
    // The preset list of the project the module belongs to, or null.
    XProjectPresetContainer* XfindProjectPresetList() const;
    // The preset list of the project that holds the module, or null.
    static XProjectPresetContainer* XfindProjectPresetList (const XBaseObject* module);
    // The number of preset IDs the module is offered: 200, or 70 on the older family.
    int XgetPresetSlotCount() const;
    // Whether the process-wide copy buffer holds values of the module's kind and size.
    bool XcopyBufferFits() const;

    // Leaves the body colour as it stands when painting.
    bool keepBodyColour = false;
    // The module's DSP type at the last refresh.
    VelmarDSPType dspType = VELMAR_DSP_TYPE_KALIMBRE;

    // Popup items.
    enum
    {
        C_itemDelete = 40, C_itemCopy = 41, C_itemMoveToTop = 42, C_itemMoveToBack = 43,
        C_itemRemoveFromPreset = 80, C_itemRemove3rdParty = 81, C_itemCopyParameters = 82,
        C_itemPasteParameters = 83, C_itemResetParameters = 84, C_itemExport = 85, C_itemImport = 86,
        C_itemFirstPreset = 200, C_itemLastPreset = 399, C_itemNewPreset = 401
    };
    static constexpr int C_loadCoefficientsProperty = VELMAR_PROP_LOAD_COEFFICIENTS;
    static constexpr int C_newPresetDialogID = 1;
    // The largest coefficient file read.
    static constexpr juce::int64 C_maxCoefficientFileSize = 64 * 1024 * 1024;

    // The coefficients of a file's bytes: number tokens separated by line ends, blanks or
    // commas, each narrowed (clamped) to a float.
    static juce::Array<float> XparseCoefficients (const juce::MemoryBlock& data);

protected:
    // Whether the block is the one object of its display's component selection.
    bool xisOnlySelected() const;
    void xwarn (const juce::String& message);
    void xinform (const juce::String& message);
    void xexportValues();
    void ximportValues();
    void xloadCoefficients();
    void xloadCoefficientFile (const juce::File& file, int maxCount);
    void xopenNewPresetDialog();

    JUCE_DECLARE_NON_COPYABLE (XGUIDSPModuleComponent)
};
