#pragma once
#include "foundation/XJuceHeaders.h"
#include "containers/XBaseContainer.h"
#include "containers/XProjectPresetContainerListener.h"
#include "model/XComponent.h"
#include "gui/widgets/XTreeItems.h"

class XObjectDefinition;
class XProjectPreset;
class XProjectPresetContainer;

// A leaf that names one project preset. It keeps the preset only as an identity: the drag
// looks it up again in its preset list, so a preset taken out of the list since the leaf was
// made (the list tells nobody of a removal) is never handed to a drop.
class XProjectPresetLeafItem : public XTreeLeafItem
{
public:
    XProjectPresetLeafItem (XProjectPresetContainer* list, juce::uint16 entryID, const XProjectPreset* entry)
        : presetList (list), presetID (entryID), preset (entry) {}

    // The preset while it is still the list's first preset of its ID, else null.
    XProjectPreset* XgetPreset() const;
    juce::var getDragSourceDescription() override;

    XProjectPresetContainer* const presetList;   // not owned
    const juce::uint16 presetID;

private:
    const XProjectPreset* const preset;          // identity only, never read through
};

// Orders tree items: branches by display order then text (ignoring case), definition leaves
// by their definition's display order (unsigned); any other pair is equal.
class XCategoryOrderComparator
{
public:
    static int compareElements (juce::TreeViewItem* first, juce::TreeViewItem* second);
};

// Orders definition leaves by their definition's display order (unsigned); every other pair
// is equal.
class XDefinitionDisplayOrderComparator
{
public:
    static int compareElements (juce::TreeViewItem* first, juce::TreeViewItem* second);
};

// The object library: one tree per kind of editor, built once from the definition libraries
// (every shown definition a leaf under its category branches), the tree an editor asks for,
// a search over the shown tree's leaves, the two organisations of the system tree, the open
// branches saved in the settings, and the project's presets. Leaves hand the editors an
// XDragAndDropData when dragged. Message thread only.
class XComponentSelectionDisplay : public XProjectPresetContainerListener,
                                   public XComponentDestroyedListener,
                                   public juce::Component,
                                   public juce::DragAndDropContainer,
                                   public juce::Button::Listener,
                                   public juce::TextEditor::Listener
{
public:
    XComponentSelectionDisplay();
    ~XComponentSelectionDisplay() override;

    // Rebuilds both preset branches from the project's preset list (anything else: none).
    void XpresetModified (XBaseObject* object) override;
    // The project's preset list going first: forget it and its leaves.
    void XcomponentDestroyedHandler (XBaseObject* component) override;
    void paint (juce::Graphics& g) override;
    void resized() override;
    void buttonClicked (juce::Button* button) override;
    void textEditorTextChanged (juce::TextEditor& editor) override;
    void textEditorReturnKeyPressed (juce::TextEditor& editor) override;
    void textEditorEscapeKeyPressed (juce::TextEditor& editor) override;
    void textEditorFocusLost (juce::TextEditor&) override {}

    // Shows the tree of a kind (VelmarSelectionPanelTreeItems); the kind shown already: nothing.
    void XsetSelectionTree (juce::int32 kind);
    // Follows a project's preset list (null: none): leaves the one followed before, enters
    // itself as the new one's listener and rebuilds the preset branches. Whoever ends a
    // preset list sets another (or null) here first.
    void XsetPresetContainer (XProjectPresetContainer* presetList);

    // Adds a leaf per shown definition of a library under category branches of root.
    static void xcreateTopLevelDeviceItems (XTreeBranchItem* root, int library, XDragAndDropType dragKind,
                                            bool primaryIsCat1, const juce::StringArray& excluded,
                                            bool makeSearchItems, juce::Array<XTreeLeafItem*>& searchItems);
    // The same for the definitions filed under one first category.
    static void xcreateCategoryDeviceItems (XTreeBranchItem* root, int library, XDragAndDropType dragKind,
                                            const juce::String& category, juce::Array<XTreeLeafItem*>& searchItems);
    // Orders the tree two levels deep, opening or closing its category branches; opens root.
    static void xsortTree (XTreeBranchItem* root, bool openCategories);
    // Opens the branches (three levels deep) whose keys the saved text holds, closes the others.
    static void xinitializeBranchOpenState (XTreeBranchItem* root, const juce::String& saved);
    // Sorts the sub-items of an item, keeping the order of items the comparison finds equal
    // (the comparators are no strict ordering between a branch and a leaf).
    static void xsortSubItems (juce::TreeViewItem& item, int (*compare) (juce::TreeViewItem*, juce::TreeViewItem*));

    void xrestoreSelectionTree();
    void xconstructSearchResult (const juce::String& text);
    void xsetSortButtonEnableState();

    // Not owned; the preset list this display is a listener of.
    XProjectPresetContainer* presetContainer = nullptr;
    std::unique_ptr<juce::TreeView> treeView;
    std::unique_ptr<XTreeBranchItem> systemByManufacturerRoot;
    std::unique_ptr<XTreeBranchItem> systemByTypeRoot;        // edition 0 only
    std::unique_ptr<XTreeBranchItem> dspRoot;
    std::unique_ptr<XTreeBranchItem> controllerControlRoot;
    std::unique_ptr<XTreeBranchItem> panelControlRoot;
    std::unique_ptr<XTreeBranchItem> projectPresetsRoot;
    XTreeBranchItem* panelControlPresetsBranch = nullptr;     // owned by the panel control tree
    XTreeBranchItem* devicesBranch = nullptr;                 // owned by the system tree
    XTreeBranchItem* otherSystemComponentsBranch = nullptr;   // owned by the system tree
    std::unique_ptr<XTreeBranchItem> searchResultBranch;      // its children are borrowed
    bool organizeByManufacturer = true;
    bool searching = false;
    juce::int32 shownTreeKind = VELMAR_TREE_NONE;
    juce::Array<XTreeLeafItem*>* currentSearchList = nullptr;
    // Each owns its leaves.
    juce::Array<XTreeLeafItem*> systemSearchList;
    juce::Array<XTreeLeafItem*> dspSearchList;
    juce::Array<XTreeLeafItem*> controllerControlSearchList;
    juce::Array<XTreeLeafItem*> panelControlSearchList;
    juce::Array<XTreeLeafItem*> projectPresetSearchList;
    std::unique_ptr<juce::Label> searchLabel;
    std::unique_ptr<juce::TextButton> doneButton;
    std::unique_ptr<juce::TextEditor> searchBox;
    std::unique_ptr<juce::TextButton> organizeByManufacturerButton;
    std::unique_ptr<juce::TextButton> organizeByTypeButton;

    static constexpr int C_numCategories = 50;
    static const juce::String C_categories[C_numCategories];
    static const int C_categoriesLabels[C_numCategories];
    static const juce::int32 C_categoriesDisplayOrder[C_numCategories];
    // The first category that edition 1 files its own definitions under.
    static const juce::String C_edition1FirmCategory;
    // The open branches of the system tree by manufacturer when nothing is saved.
    static const juce::String C_defaultBrandTreeState;
    static juce::StringArray C_excludeDeviceCategory;
    static juce::StringArray C_emptyCategory;

private:
    // The text of a branch from a category: its table label, else the keyword with order 900.
    static void xcategoryLabel (const juce::String& category, juce::String& label, juce::int32& order);
    static XTreeBranchItem* xfindOrAddBranch (XTreeBranchItem* parent, const juce::String& label,
                                              juce::int32 order, int level);
    void xshowTreeOfKind (juce::int32 kind);
    void xstartSearch (const juce::String& text);
    void xclearSearchResult();
    void xemptyPresetBranch (XTreeBranchItem* branch);
    void xleavePresetContainer();

    JUCE_DECLARE_NON_COPYABLE (XComponentSelectionDisplay)
};
