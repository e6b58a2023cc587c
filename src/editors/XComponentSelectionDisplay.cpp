/*
 * Builds and shows the component picker: trees of object definitions from the definition library
 * manager, grouped into category branches, whose leaves the user drags onto editors, plus a search
 * box and project-preset leaves. The constructor builds every tree once: system components by
 * manufacturer and, in edition 0, by type; DSP modules; controller modules; and panel controls.
 * Alongside each tree it builds a flat list of separate search leaves. XsetSelectionTree then
 * picks which root the single TreeView shows and which search list typing filters into the shared
 * search-result branch. Search results borrow leaves from those lists, so the result branch is
 * emptied without deleting before the lists are freed. Preset leaves are rebuilt from the attached
 * preset container whenever it reports a change or is destroyed.
 */
#include "editors/XComponentSelectionDisplay.h"
#include "containers/XProjectPreset.h"
#include "containers/XProjectPresetContainer.h"
#include "definitions/XDSPModuleDefinition.h"
#include "definitions/XDefinitionLibraryManager.h"
#include "definitions/XObjectDefinition.h"
#include "foundation/XOem.h"
#include "foundation/XSystemSetting.h"
#include "gui/look/XGUIConstant.h"
#include "gui/look/XLookAndFeel.h"
#include "localisation/XTextTables.h"
#include <algorithm>
#include <vector>

// Category codes, parallel to C_categoriesLabels and C_categoriesDisplayOrder: the entries at
// index i of the three tables belong together. xcategoryLabel looks a code up here by exact,
// case-sensitive comparison.
const juce::String XComponentSelectionDisplay::C_categories[C_numCategories] =
{
    "Velmar", "ORVANE", "VANTREL", "VELMAR_IO", "KALIMBRE", "QEV", "ZYR", "VELMAR_PQ", "PROCESSOR",
    "AUDIO_PROCESSOR", "VIDEO_PROCESSOR", "DANTE_INTERFACE", "MIXING_DEVICE", "AMPLIFIER", "MIC", "SPEAKER",
    "MEDIA_CENTER", "CONTROL", "NETWORK", "CONFERENCING", "SPECIAL_PURPOSE", "SIGNALS", "AUDIO_METERS",
    "DELAYS", "EQUALIZERS", "FILTERS", "MIXERS", "DYNAMICS", "GENERATORS", "LOGICS", "CONTROLS", "SLIDERS",
    "TOGGLES", "METERS", "DIALS", "3RD_PARTY_CONTROL", "CTL_NETWORKIO", "CTL_LOGICS", "CTL_PERCENTS",
    "CTL_NUMERICS", "CTL_BINARYS", "CTL_CONVERTORS", "CTL_FEEDBACK", "CTL_UI", "CTL_SCRIPT", "USER_DEFINED",
    "DRAWING_ELEMENTS", "IMAGE_ELEMENTS", "OTHERS", "HIDDEN"
};

// Label-table rows of the categories, by the same index as C_categories; the shown text comes from
// XLabelText, and these numbers only pick the row.
const int XComponentSelectionDisplay::C_categoriesLabels[C_numCategories] =
{
    583, 86, 852, 819, 41, 45, 49, 460, 575, 724, 725, 576, 64, 577, 578, 579, 582, 50, 580, 872,
    581, 63, 65, 62, 66, 67, 64, 68, 69, 70, 73, 74, 75, 76, 77, 426, 103, 789, 790, 791,
    792, 793, 795, 794, 874, 173, 411, 871, 72, 60
};

// Sort keys of the category branches, by the same index, lower first in XCategoryOrderComparator;
// for example MIXERS, at index 26, gets 207.
const juce::int32 XComponentSelectionDisplay::C_categoriesDisplayOrder[C_numCategories] =
{
    10, 100, 101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111, 112, 113, 114, 115, 116, 117, 118,
    201, 202, 203, 204, 205, 206, 207, 208, 209, 210, 300, 301, 302, 303, 304, 400, 401, 402, 403, 404,
    405, 406, 407, 408, 1000, 1001, 1002, 1003, 1004, 0
};

// In edition 1, a definition whose primary category equals this code has it replaced by its
// secondary category, so it hangs one level higher in the tree (see xbuildItems).
const juce::String XComponentSelectionDisplay::C_edition1FirmCategory ("HARBORAUDIO");
// Open-state string used when no brand-tree state is saved: each parenthesised entry is a path of
// branch label texts joined by "->", matched by xinitializeBranchOpenState.
const juce::String XComponentSelectionDisplay::C_defaultBrandTreeState ("(Devices->Velmar)(Devices)(Other System Components)");
// Refilled by every constructor before the first tree is built; top-level builds skip definitions
// whose primary category is in it.
juce::StringArray XComponentSelectionDisplay::C_excludeDeviceCategory;
// Stays empty: passed where a top-level build excludes nothing.
juce::StringArray XComponentSelectionDisplay::C_emptyCategory;

namespace
{
    // Label rows.
    constexpr int C_labelSystemComponents = 39;
    constexpr int C_labelDSPModules = 61;
    constexpr int C_labelPanelControlComponents = 71;
    constexpr int C_labelDone = 219;
    constexpr int C_labelNoPresetDefined = 316;
    constexpr int C_labelSearchResult = 584;
    constexpr int C_labelSearch = 586;
    constexpr int C_labelProjectPresets = 625;
    constexpr int C_labelPresetButton = 626;
    constexpr int C_labelOrganizeByManufacturer = 642;
    constexpr int C_labelOrganizeByType = 643;
    constexpr int C_labelDevices = 644;
    constexpr int C_labelOtherSystemComponents = 645;
    constexpr int C_labelControllerControlModules = 716;

    // Tooltip rows.
    constexpr int C_tipSearchBox = 7;
    constexpr int C_tipDone = 8;
    constexpr int C_tipDragComponent = 9;
    constexpr int C_tipNoPreset = 13;
    constexpr int C_tipPresetToPanel = 14;
    constexpr int C_tipOrganizeByManufacturer = 15;
    constexpr int C_tipOrganizeByType = 16;
    constexpr int C_tipPresetToScheduler = 33;

    // Drag kinds.
    constexpr XDragAndDropType C_dragNothing = 0;
    constexpr XDragAndDropType C_dragDevice = 1;
    constexpr XDragAndDropType C_dragSystemComponent = 2;
    constexpr XDragAndDropType C_dragDSPModule = 4;
    constexpr XDragAndDropType C_dragControllerModule = 5;
    constexpr XDragAndDropType C_dragPanelControl = 6;
    constexpr XDragAndDropType C_drag3rdPartyControl = 11;
    constexpr XDragAndDropType C_dragGenericControl = 12;

    // Sort key of a category code absent from C_categories: such branches sort after the listed
    // codes below 900 and before those from 1000 up.
    constexpr juce::int32 C_unknownCategoryOrder = 900;
    // A definition carrying this code as either category never gets a leaf.
    const juce::String C_hiddenCategory ("HIDDEN");
    // In top-level builds, definitions with this code in either category appear only for a super
    // user.
    const juce::String C_superUserCategory ("SUPER_USER");
    // A manufacturer region equal to this puts no region restriction on the definition.
    const juce::String C_regionAll ("All");
    // A manufacturer OEM equal to this puts no edition restriction on the definition.
    const juce::String C_oemAll ("OEM_ALL");
    const juce::String C_drawingElements ("DRAWING_ELEMENTS");
    const juce::String C_imageElements ("IMAGE_ELEMENTS");
    const juce::String C_userDefined ("USER_DEFINED");

    // The text of one label-table row, passed on by reference as XLabelText gives it.
    const juce::String& label (int row) { return XLabelText::get (row); }

    // Creates a branch that takes no drops; the caller owns it until it is added to a parent or
    // reset into a root pointer.
    XTreeBranchItem* xnewBranch (const juce::String& text, juce::int32 order, int level)
    {
        auto* branch = new XTreeBranchItem();
        branch->text = text;
        branch->displayOrder = order;
        branch->level = level;
        branch->acceptsDrops = false;
        return branch;
    }

    // Creates an enabled, draggable leaf that keeps the definition as user data without owning it;
    // the drag kind is stored as given and the tooltip is the drag hint.
    XTreeLeafItem* xnewDefinitionLeaf (const juce::String& text, XObjectDefinition* definition, XDragAndDropType dragKind)
    {
        auto* leaf = new XTreeLeafItem();
        leaf->text = text;
        leaf->userData = definition;
        leaf->enabled = true;
        leaf->dragType = dragKind;
        leaf->tooltipRow = C_tipDragComponent;
        leaf->enabledTextColour = XGUIConstant::C_objectSelectionTextColour;
        leaf->disabledTextColour = XGUIConstant::C_objectSelectionTextDisabledColour;
        return leaf;
    }

    // The display order of a definition leaf's definition; false for any other item.
    bool xleafDisplayOrder (juce::TreeViewItem* item, juce::uint32& order)
    {
        auto* leaf = dynamic_cast<XTreeLeafItem*> (item);
        if (leaf == nullptr || leaf->userData == nullptr)
            return false;
        // A definition that is not an XDragableDefinition still counts as a leaf, with order 0, so
        // it sorts before every positive order.
        auto* dragable = dynamic_cast<XDragableDefinition*> (static_cast<XObjectDefinition*> (leaf->userData));
        order = dragable != nullptr ? (juce::uint32) dragable->displayOrder : 0u;
        return true;
    }

    // The part of the definition filters that both ways of building a tree share.
    struct XBuildRule
    {
        // True: category1 is the first tree level and category2 the second; false swaps them (the
        // by-type tree).
        bool primaryIsCat1 = true;
        bool topLevel = true;                 // false: category items of one first category
        // Top-level builds only: primary codes that get no leaf.
        const juce::StringArray* excluded = nullptr;
        // Category builds only: the category1 code a definition must have.
        const juce::String* category = nullptr;
    };

    // Adds a leaf for every definition of one library that passes the filters, under branches
    // found or created for its primary and secondary category labels, and optionally a separate
    // search leaf. The label lookup and the branch lookup arrive as function pointers
    // (xcategoryLabel and xfindOrAddBranch).
    void xbuildItems (XTreeBranchItem* root, int library, XDragAndDropType dragKind, const XBuildRule& rule,
                      bool makeSearchItems, juce::Array<XTreeLeafItem*>& searchItems,
                      void (*categoryLabel) (const juce::String&, juce::String&, juce::int32&),
                      XTreeBranchItem* (*findOrAdd) (XTreeBranchItem*, const juce::String&, juce::int32, int))
    {
        if (root == nullptr)
            return;
        // Settings are read once per build; a region index outside 0 to 7 gives an empty region
        // name, which turns the region filter off.
        XSystemSetting::XguardInitialized();
        const auto& settings = XSystemSetting::C_Singleton;
        const bool superUser = settings.superUser;
        const int regionIndex = settings.region;
        const juce::String regionName = regionIndex >= 0 && regionIndex < 8 ? XSystemSetting::C_regionName[regionIndex]
                                                                            : juce::String();
        // An edition number past C_numEditions gives an empty edition name. The top-level OEM
        // filter then lets every OEM through, while a category build keeps only manufacturers
        // whose OEM is empty or OEM_ALL.
        const int edition = XOem::C_CurrentOEM;
        const juce::String editionName = edition < XOem::C_numEditions ? XOem::C_oemName[edition] : juce::String();

        auto& manager = XDefinitionLibraryManager::C_Singleton;
        for (int id : manager.XgetDefinitionIDList (library))
        {
            auto* definition = manager.XgetDefinition ((juce::uint32) id);
            // Hidden definitions, and any carrying the hidden code, are left out before any other
            // test.
            if (definition == nullptr || definition->hidden)
                continue;
            juce::String primary = rule.primaryIsCat1 ? definition->category1 : definition->category2;
            juce::String secondary = rule.primaryIsCat1 ? definition->category2 : definition->category1;
            if (primary == C_hiddenCategory || secondary == C_hiddenCategory)
                continue;
            // The super-user, obsolete-DSP and edition-1 rules apply only to top-level builds; a
            // category build takes its category's members as they are.
            if (rule.topLevel)
            {
                if ((primary == C_superUserCategory || secondary == C_superUserCategory) && ! superUser)
                    continue;
                if (library == VELMAR_DEF_LIB_DSP)
                    if (auto* module = dynamic_cast<XDSPModuleDefinition*> (definition); module != nullptr && module->obsolete)
                        continue;
                // Example in edition 1: category1 equal to C_edition1FirmCategory and category2
                // MIXERS gives primary MIXERS and no secondary, so the leaf sits in a single
                // MIXERS branch under the root.
                if (edition == 1 && primary == XComponentSelectionDisplay::C_edition1FirmCategory)
                {
                    primary = secondary;
                    secondary = {};
                }
            }

            // Manufacturer definitions are filtered by region and edition unless the user is a
            // super user; other definitions skip both tests.
            auto* maker = dynamic_cast<XManufacturerDefinition*> (definition);
            if (maker != nullptr && ! superUser)
            {
                // Kept when the region setting is 0, the definition's region is empty or All, the
                // region name is empty, or the definition's region text contains the setting's
                // name (a substring test).
                if (regionIndex != 0 && maker->region.isNotEmpty() && maker->region != C_regionAll
                    && regionName.isNotEmpty() && ! maker->region.contains (regionName))
                    continue;
                if (maker->oem.isNotEmpty() && maker->oem != C_oemAll)
                {
                    // Top-level builds keep a manufacturer whose OEM text contains the edition
                    // name; category builds demand an exact match.
                    if (rule.topLevel ? (editionName.isNotEmpty() && ! maker->oem.contains (editionName))
                                      : maker->oem != editionName)
                        continue;
                }
            }

            // Labels and orders are resolved from the codes as they stand after the edition-1
            // swap.
            juce::String primaryLabel, secondaryLabel;
            juce::int32 primaryOrder = 0, secondaryOrder = 0;
            if (primary.isNotEmpty())
                categoryLabel (primary, primaryLabel, primaryOrder);
            if (secondary.isNotEmpty())
                categoryLabel (secondary, secondaryLabel, secondaryOrder);

            // Top-level exclusion tests the primary code after the swap; a category build keeps
            // only definitions whose category1 equals the requested code.
            if (rule.topLevel ? rule.excluded->contains (primary)
                              : definition->category1 != *rule.category)
                continue;

            // The leaf goes under the root, the primary branch, or the primary's secondary branch;
            // with only a secondary label, it goes in a level-2 branch directly under the root.
            XTreeBranchItem* parent = root;
            if (primaryLabel.isNotEmpty())
                parent = findOrAdd (parent, primaryLabel, primaryOrder, 1);
            if (secondaryLabel.isNotEmpty())
                parent = findOrAdd (parent, secondaryLabel, secondaryOrder, 2);
            parent->addSubItem (xnewDefinitionLeaf (definition->description, definition, dragKind));

            // Search leaves are objects separate from the tree leaves, owned through the caller's
            // list; category builds always make them.
            if (makeSearchItems || ! rule.topLevel)
            {
                // A manufacturer name prefixes the search text, e.g. "Maker - Amp 4", so a search
                // also matches on the maker.
                const juce::String searchText = maker != nullptr && maker->manufacturer.isNotEmpty()
                                                    ? maker->manufacturer + " - " + definition->description
                                                    : definition->description;
                searchItems.add (xnewDefinitionLeaf (searchText, definition, dragKind));
            }
        }
    }
}

// ---- preset leaves ----

XProjectPreset* XProjectPresetLeafItem::XgetPreset() const
{
    // Yields the stored preset only while the list still has it as the first child with this slot
    // ID. A preset replaced or removed since the leaf was built gives null; the stored pointer is
    // only compared, never followed.
    if (presetList == nullptr || preset == nullptr)
        return nullptr;
    for (auto* child : presetList->XgetChildrenSnapshot())
        if (auto* candidate = dynamic_cast<XProjectPreset*> (child); candidate != nullptr && candidate->presetID == presetID)
            return candidate == preset ? candidate : nullptr;
    return nullptr;
}

juce::var XProjectPresetLeafItem::getDragSourceDescription()
{
    // Asks the owner view for repeated drag events every 50 ms while the drag lasts.
    if (auto* view = getOwnerView())
        view->beginDragAutoRepeat (50);
    // A disabled leaf drags nothing; the drag data carries the preset found now, which may be
    // null.
    return juce::var (new XDragAndDropData (enabled ? dragType : C_dragNothing, XgetPreset()));
}

// ---- comparators ----

int XCategoryOrderComparator::compareElements (juce::TreeViewItem* first, juce::TreeViewItem* second)
{
    // A null first item compares equal to everything.
    if (first == nullptr)
        return 0;
    auto* firstBranch = dynamic_cast<XTreeBranchItem*> (first);
    auto* secondBranch = dynamic_cast<XTreeBranchItem*> (second);
    if (firstBranch != nullptr && secondBranch != nullptr)
    {
        // Two branches: lower displayOrder first, then text ignoring case; orders 207 and 900, for
        // example, put the known category first.
        if (firstBranch->displayOrder != secondBranch->displayOrder)
            return firstBranch->displayOrder < secondBranch->displayOrder ? -1 : 1;
        return firstBranch->text.compareIgnoreCase (secondBranch->text);
    }
    // Two definition leaves compare by their definitions' display order; a branch beside a leaf,
    // or any other pair, compares equal and keeps its place in the stable sort.
    juce::uint32 firstOrder = 0, secondOrder = 0;
    if (xleafDisplayOrder (first, firstOrder) && xleafDisplayOrder (second, secondOrder))
        return firstOrder < secondOrder ? -1 : (firstOrder > secondOrder ? 1 : 0);
    return 0;
}

int XDefinitionDisplayOrderComparator::compareElements (juce::TreeViewItem* first, juce::TreeViewItem* second)
{
    juce::uint32 firstOrder = 0, secondOrder = 0;
    // Answers only -1 or 0: xsortSubItems uses just the "less than" result, so leaves with equal
    // orders keep their insertion order.
    if (xleafDisplayOrder (first, firstOrder) && xleafDisplayOrder (second, secondOrder) && firstOrder < secondOrder)
        return -1;
    return 0;
}

// ---- construction and destruction ----

XComponentSelectionDisplay::XComponentSelectionDisplay()
{
    searchLabel = std::make_unique<juce::Label>();
    doneButton = std::make_unique<juce::TextButton>();
    searchBox = std::make_unique<juce::TextEditor>();
    organizeByManufacturerButton = std::make_unique<juce::TextButton>();
    organizeByTypeButton = std::make_unique<juce::TextButton>();

    // The static exclusion list must be filled before the device items below read it; every
    // instance refills it the same way.
    C_excludeDeviceCategory.clear();
    C_excludeDeviceCategory.addTokens ("GENERIC DRAWING_ELEMENTS USER_DEFINED", " ", "\"");
    C_emptyCategory.clear();
    // Branch text colours by branch level 0 to 3, shared by every branch item.
    XTreeBranchItem::C_textColour[0] = XGUIConstant::C_objectSelectionTopLevelTextColour;
    XTreeBranchItem::C_textColour[1] = XGUIConstant::C_objectSelectionCategoryTextColour;
    XTreeBranchItem::C_textColour[2] = XGUIConstant::C_objectSelectionCategoryTextColour;
    XTreeBranchItem::C_textColour[3] = XGUIConstant::C_objectSelectionTextColour;

    // The view never owns the roots: every root lives in a member unique_ptr and is swapped in by
    // xshowTreeOfKind.
    treeView = std::make_unique<juce::TreeView> (juce::String());
    treeView->setRootItemVisible (true);
    treeView->setIndentSize (10);
    addAndMakeVisible (*treeView);

    // This branch only ever borrows leaves from the search lists.
    searchResultBranch.reset (xnewBranch (label (C_labelSearchResult), 0, 0));

    // System components by manufacturer.
    systemByManufacturerRoot.reset (xnewBranch (label (C_labelSystemComponents), 0, 0));
    // These two branches belong to systemByManufacturerRoot once added; the raw pointers stay
    // valid while it lives.
    otherSystemComponentsBranch = xnewBranch (label (C_labelOtherSystemComponents), 0, 0);
    devicesBranch = xnewBranch (label (C_labelDevices), 0, 0);
    systemByManufacturerRoot->addSubItem (otherSystemComponentsBranch);
    systemByManufacturerRoot->addSubItem (devicesBranch);
    // Both device libraries fill the Devices branch and the shared system search list, skipping
    // the excluded codes.
    xcreateTopLevelDeviceItems (devicesBranch, VELMAR_DEF_LIB_ORVANE_DEVICE, C_dragDevice, true,
                                C_excludeDeviceCategory, true, systemSearchList);
    xcreateTopLevelDeviceItems (devicesBranch, VELMAR_DEF_LIB_SYSTEM_COMPONENT, C_dragSystemComponent, true,
                                C_excludeDeviceCategory, true, systemSearchList);
    // From both libraries, the other branch gets exactly the definitions whose category1 is one of
    // the three codes, each under its own category branch. Their search leaves join the same list,
    // so a search shows them next to the devices.
    for (auto library : { std::make_pair ((int) VELMAR_DEF_LIB_ORVANE_DEVICE, C_dragDevice),
                          std::make_pair ((int) VELMAR_DEF_LIB_SYSTEM_COMPONENT, C_dragSystemComponent) })
        for (const auto* category : { &C_drawingElements, &C_imageElements, &C_userDefined })
            xcreateCategoryDeviceItems (otherSystemComponentsBranch, library.first, library.second, *category, systemSearchList);
    // Each branch is sorted on its own before the root orders the two; categories start closed
    // here, and the open state is restored from the settings further down.
    xsortTree (devicesBranch, false);
    xsortTree (otherSystemComponentsBranch, false);
    xsortTree (systemByManufacturerRoot.get(), false);
    devicesBranch->setOpen (true);
    otherSystemComponentsBranch->setOpen (true);

    // System components by type: edition 0 only.
    if (XOem::C_CurrentOEM == 0)
    {
        // By type, category2 is the first level; no search leaves are made, so a search of the
        // project tree always goes through the manufacturer leaves.
        systemByTypeRoot.reset (xnewBranch (label (C_labelSystemComponents), 0, 0));
        // Receives nothing: makeSearchItems is false and these are top-level builds.
        juce::Array<XTreeLeafItem*> none;
        xcreateTopLevelDeviceItems (systemByTypeRoot.get(), VELMAR_DEF_LIB_ORVANE_DEVICE, C_dragDevice, false,
                                    C_emptyCategory, false, none);
        xcreateTopLevelDeviceItems (systemByTypeRoot.get(), VELMAR_DEF_LIB_SYSTEM_COMPONENT, C_dragSystemComponent, false,
                                    C_emptyCategory, false, none);
        xsortTree (systemByTypeRoot.get(), false);
    }

    dspRoot.reset (xnewBranch (label (C_labelDSPModules), 0, 0));
    xcreateTopLevelDeviceItems (dspRoot.get(), VELMAR_DEF_LIB_DSP, C_dragDSPModule, true, C_emptyCategory, true, dspSearchList);
    // Drawing elements from the system-component library appear beside the DSP modules and in
    // their search.
    xcreateCategoryDeviceItems (dspRoot.get(), VELMAR_DEF_LIB_SYSTEM_COMPONENT, C_dragSystemComponent, C_drawingElements, dspSearchList);
    xsortTree (dspRoot.get(), true);

    controllerControlRoot.reset (xnewBranch (label (C_labelControllerControlModules), 0, 0));
    xcreateTopLevelDeviceItems (controllerControlRoot.get(), VELMAR_DEF_LIB_CTL, C_dragControllerModule, true,
                                C_emptyCategory, true, controllerControlSearchList);
    xcreateCategoryDeviceItems (controllerControlRoot.get(), VELMAR_DEF_LIB_SYSTEM_COMPONENT, C_dragSystemComponent,
                                C_drawingElements, controllerControlSearchList);
    xsortTree (controllerControlRoot.get(), true);

    panelControlRoot.reset (xnewBranch (label (C_labelPanelControlComponents), 0, 0));
    xcreateTopLevelDeviceItems (panelControlRoot.get(), VELMAR_DEF_LIB_CONTROL, C_dragPanelControl, true,
                                C_emptyCategory, true, panelControlSearchList);
    xcreateTopLevelDeviceItems (panelControlRoot.get(), VELMAR_DEF_LIB_3RD_PARTY_CONTROL, C_drag3rdPartyControl, true,
                                C_emptyCategory, true, panelControlSearchList);
    xcreateTopLevelDeviceItems (panelControlRoot.get(), VELMAR_DEF_LIB_GENERIC_CONTROL, C_dragGenericControl, true,
                                C_emptyCategory, true, panelControlSearchList);
    // Sorted before the presets branch is added, so that branch stays last and its leaves keep
    // slot order.
    xsortTree (panelControlRoot.get(), true);
    panelControlPresetsBranch = xnewBranch (label (C_labelProjectPresets), 0, 0);
    panelControlRoot->addSubItem (panelControlPresetsBranch);

    // Filled only by XpresetModified.
    projectPresetsRoot.reset (xnewBranch (label (C_labelProjectPresets), 0, 0));

    XSystemSetting::XguardInitialized();
    const auto& settings = XSystemSetting::C_Singleton;
    // An empty saved brand-tree state falls back to C_defaultBrandTreeState; the other trees keep
    // their sorted open state when nothing is saved.
    xinitializeBranchOpenState (systemByManufacturerRoot.get(), settings.systemKalimbreBrandTree.isNotEmpty()
                                                                    ? settings.systemKalimbreBrandTree
                                                                    : C_defaultBrandTreeState);
    if (systemByTypeRoot != nullptr)
        xinitializeBranchOpenState (systemByTypeRoot.get(), settings.systemKalimbreTypeTree);
    xinitializeBranchOpenState (dspRoot.get(), settings.dspTree);
    xinitializeBranchOpenState (panelControlRoot.get(), settings.controlTree);
    xinitializeBranchOpenState (controllerControlRoot.get(), settings.ctlTree);

    // The widgets.
    searchLabel->setFont (juce::Font (XLookAndFeel::C_fontSizeMedium));
    // Grey marks the idle search row; xstartSearch turns it black.
    searchLabel->setColour (juce::Label::textColourId, juce::Colours::grey);
    searchLabel->setJustificationType (juce::Justification::right);
    searchLabel->setText (label (C_labelSearch), juce::dontSendNotification);
    addAndMakeVisible (*searchLabel);

    // The display listens to its three buttons and the search box; buttonClicked tells the buttons
    // apart by pointer.
    doneButton->addListener (this);
    doneButton->setButtonText (label (C_labelDone));
    doneButton->setTooltip (XTooltips::get (C_tipDone));
    addAndMakeVisible (*doneButton);

    searchBox->setFont (juce::Font (XLookAndFeel::C_fontSizeMedium));
    searchBox->setColour (juce::TextEditor::backgroundColourId, juce::Colours::white);
    searchBox->setColour (juce::TextEditor::textColourId, XGUIConstant::C_objectSelectionTextColour);
    // Set without notification, so no search starts during construction.
    searchBox->setText ({}, false);
    searchBox->addListener (this);
    searchBox->setTooltip (XTooltips::get (C_tipSearchBox));
    addAndMakeVisible (*searchBox);

    organizeByManufacturerButton->addListener (this);
    organizeByManufacturerButton->setButtonText (label (C_labelOrganizeByManufacturer));
    organizeByManufacturerButton->setTooltip (XTooltips::get (C_tipOrganizeByManufacturer));
    addAndMakeVisible (*organizeByManufacturerButton);

    organizeByTypeButton->addListener (this);
    organizeByTypeButton->setButtonText (label (C_labelOrganizeByType));
    organizeByTypeButton->setTooltip (XTooltips::get (C_tipOrganizeByType));
    addAndMakeVisible (*organizeByTypeButton);
}

XComponentSelectionDisplay::~XComponentSelectionDisplay()
{
    // Unregisters from the preset container first, so no callback reaches a display being torn
    // down.
    xleavePresetContainer();
    // The view lets go of the shown root before any root is deleted.
    treeView->setRootItem (nullptr);
    // The result branch releases the borrowed leaves before they are deleted below, and before
    // searchResultBranch is reset, which would otherwise delete them as its sub-items.
    xclearSearchResult();
    // The search lists hold plain pointers owned by the display, so each leaf is deleted here.
    for (auto* list : { &systemSearchList, &dspSearchList, &controllerControlSearchList, &panelControlSearchList,
                        &projectPresetSearchList })
    {
        for (auto* leaf : *list)
            delete leaf;
        list->clear();
    }
    organizeByTypeButton.reset();
    organizeByManufacturerButton.reset();
    searchBox.reset();
    doneButton.reset();
    searchLabel.reset();
    searchResultBranch.reset();
    // Each root deletes its sub-items, including the preset leaves and the branches held by raw
    // pointer.
    systemByManufacturerRoot.reset();
    systemByTypeRoot.reset();
    dspRoot.reset();
    controllerControlRoot.reset();
    panelControlRoot.reset();
    projectPresetsRoot.reset();
    treeView.reset();
}

// ---- building the trees ----

void XComponentSelectionDisplay::xcategoryLabel (const juce::String& category, juce::String& text, juce::int32& order)
{
    // Linear lookup of the exact code; MIXERS, for example, gives its label and order 207. An
    // unknown code, or a known one whose label text is empty, shows the raw code with order 900;
    // callers pass empty text in.
    for (int i = 0; i < C_numCategories; ++i)
    {
        if (C_categories[i] == category)
        {
            text = label (C_categoriesLabels[i]);
            order = C_categoriesDisplayOrder[i];
            break;
        }
    }
    if (text.isEmpty())
    {
        text = category;
        order = C_unknownCategoryOrder;
    }
}

XTreeBranchItem* XComponentSelectionDisplay::xfindOrAddBranch (XTreeBranchItem* parent, const juce::String& text,
                                                               juce::int32 order, int level)
{
    // Searches only the direct children by shown text, so two codes with the same label share one
    // branch; a new branch takes the order and level of the first definition that needed it.
    for (int i = 0; i < parent->getNumSubItems(); ++i)
        if (auto* branch = dynamic_cast<XTreeBranchItem*> (parent->getSubItem (i)); branch != nullptr && branch->text == text)
            return branch;
    auto* branch = xnewBranch (text, order, level);
    parent->addSubItem (branch);
    return branch;
}

void XComponentSelectionDisplay::xcreateTopLevelDeviceItems (XTreeBranchItem* root, int library, XDragAndDropType dragKind,
                                                             bool primaryIsCat1, const juce::StringArray& excluded,
                                                             bool makeSearchItems, juce::Array<XTreeLeafItem*>& searchItems)
{
    // Top-level build: every filter applies, and only the primary-code exclusion list differs
    // between calls.
    XBuildRule rule;
    rule.primaryIsCat1 = primaryIsCat1;
    rule.excluded = &excluded;
    xbuildItems (root, library, dragKind, rule, makeSearchItems, searchItems, &xcategoryLabel, &xfindOrAddBranch);
}

void XComponentSelectionDisplay::xcreateCategoryDeviceItems (XTreeBranchItem* root, int library, XDragAndDropType dragKind,
                                                             const juce::String& category,
                                                             juce::Array<XTreeLeafItem*>& searchItems)
{
    // Category build: only definitions whose category1 equals the code, with search leaves always
    // made.
    XBuildRule rule;
    rule.topLevel = false;
    rule.category = &category;
    xbuildItems (root, library, dragKind, rule, true, searchItems, &xcategoryLabel, &xfindOrAddBranch);
}

void XComponentSelectionDisplay::xsortSubItems (juce::TreeViewItem& item, int (*compare) (juce::TreeViewItem*, juce::TreeViewItem*))
{
    // Takes the pointers out without deleting the items and re-adds them in sorted order;
    // stable_sort keeps equal items in build order. Only compare (a, b) < 0 is tested.
    std::vector<juce::TreeViewItem*> items;
    for (int i = 0; i < item.getNumSubItems(); ++i)
        items.push_back (item.getSubItem (i));
    std::stable_sort (items.begin(), items.end(),
                      [compare] (juce::TreeViewItem* a, juce::TreeViewItem* b) { return compare (a, b) < 0; });
    for (int i = item.getNumSubItems(); --i >= 0;)
        item.removeSubItem (i, false);
    for (auto* sub : items)
        item.addSubItem (sub);
}

void XComponentSelectionDisplay::xsortTree (XTreeBranchItem* root, bool openCategories)
{
    if (root == nullptr)
        return;
    // Sorts three levels: leaves in each second-level branch by definition order, then each
    // first-level branch's children and finally the root's children by category order.
    for (int i = 0; i < root->getNumSubItems(); ++i)
    {
        auto* category = dynamic_cast<XTreeBranchItem*> (root->getSubItem (i));
        if (category == nullptr)
            continue;
        for (int j = 0; j < category->getNumSubItems(); ++j)
        {
            auto* subCategory = dynamic_cast<XTreeBranchItem*> (category->getSubItem (j));
            if (subCategory == nullptr)
                continue;
            // Lists with fewer than two items are left as they are.
            if (subCategory->getNumSubItems() >= 2)
                xsortSubItems (*subCategory, &XDefinitionDisplayOrderComparator::compareElements);
            subCategory->setOpen (openCategories);
        }
        if (category->getNumSubItems() >= 2)
            xsortSubItems (*category, &XCategoryOrderComparator::compareElements);
        category->setOpen (openCategories);
    }
    if (root->getNumSubItems() >= 2)
        xsortSubItems (*root, &XCategoryOrderComparator::compareElements);
    // The root is always opened; the category levels take openCategories.
    root->setOpen (true);
}

void XComponentSelectionDisplay::xinitializeBranchOpenState (XTreeBranchItem* root, const juce::String& saved)
{
    // An empty saved state leaves every branch as xsortTree set it.
    if (root == nullptr || saved.isEmpty())
        return;
    // Matching is a substring test on the parenthesised path. For example, saved "(A)(A->B)" opens
    // branch A and its child B, and closes every other branch on the three levels under the root;
    // the root itself is untouched.
    auto isSaved = [&saved] (const juce::String& key) { return saved.contains ("(" + key + ")"); };
    for (int i = 0; i < root->getNumSubItems(); ++i)
    {
        auto* a = dynamic_cast<XTreeBranchItem*> (root->getSubItem (i));
        if (a == nullptr)
            continue;
        for (int j = 0; j < a->getNumSubItems(); ++j)
        {
            auto* b = dynamic_cast<XTreeBranchItem*> (a->getSubItem (j));
            if (b == nullptr)
                continue;
            for (int k = 0; k < b->getNumSubItems(); ++k)
                if (auto* c = dynamic_cast<XTreeBranchItem*> (b->getSubItem (k)))
                    c->setOpen (isSaved (a->text + "->" + b->text + "->" + c->text));
            b->setOpen (isSaved (a->text + "->" + b->text));
        }
        a->setOpen (isSaved (a->text));
    }
}

// ---- painting and layout ----

void XComponentSelectionDisplay::paint (juce::Graphics& g)
{
    g.setColour (XGUIConstant::C_objectSelectionBackgroundColour);
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 0.0f);
    g.setColour (juce::Colours::grey);
    // The grey line at y 25 separates the search row from the tree, matching the layout in
    // resized.
    g.drawLine (0.0f, 25.0f, (float) (getWidth() - 2), 25.0f);
}

void XComponentSelectionDisplay::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    // The search row takes the top 25 pixels. The two organise buttons take a 20-pixel row below
    // it only for the project tree in edition 0, pushing the tree down by the same amount.
    searchLabel->setBounds (0, 4, 37, 18);
    doneButton->setBounds (w - 33, 3, 30, 20);
    searchBox->setBounds (40, 3, w - 75, 18);
    int extra = 0;
    if (shownTreeKind == VELMAR_TREE_PROJECT && XOem::C_CurrentOEM == 0)
    {
        organizeByManufacturerButton->setBounds (0, 25, w / 2, 20);
        organizeByTypeButton->setBounds (w / 2, 25, w / 2, 20);
        extra = 20;
    }
    treeView->setBounds (0, 25 + extra, w, h - 25 - extra);
}

// ---- the shown tree and the search ----

void XComponentSelectionDisplay::XsetSelectionTree (juce::int32 kind)
{
    JUCE_ASSERT_MESSAGE_THREAD
    if (kind == shownTreeKind)
        return;
    shownTreeKind = kind;
    searching = false;
    xshowTreeOfKind (kind);
}

void XComponentSelectionDisplay::xrestoreSelectionTree()
{
    // Returns from a search to the tree of the current kind.
    searching = false;
    xshowTreeOfKind (shownTreeKind);
}

void XComponentSelectionDisplay::xshowTreeOfKind (juce::int32 kind)
{
    switch (kind)
    {
        case VELMAR_TREE_NONE:
            treeView->setRootItem (nullptr);
            currentSearchList = nullptr;
            break;
        case VELMAR_TREE_PROJECT:
            // The manufacturer root is shown when chosen or when no by-type tree exists (editions
            // other than 0); its own root row is hidden, while the by-type root shows its own.
            if (organizeByManufacturer || systemByTypeRoot == nullptr)
            {
                treeView->setRootItem (systemByManufacturerRoot.get());
                treeView->setRootItemVisible (false);
            }
            else
            {
                treeView->setRootItem (systemByTypeRoot.get());
                treeView->setRootItemVisible (true);
            }
            currentSearchList = &systemSearchList;
            break;
        case VELMAR_TREE_SCHEMATIC:
            treeView->setRootItem (dspRoot.get());
            treeView->setRootItemVisible (true);
            currentSearchList = &dspSearchList;
            break;
        case VELMAR_TREE_CONTROL_SCHEMATIC:
            treeView->setRootItem (controllerControlRoot.get());
            treeView->setRootItemVisible (true);
            currentSearchList = &controllerControlSearchList;
            break;
        case VELMAR_TREE_CONTROL_PANEL:
            treeView->setRootItem (panelControlRoot.get());
            treeView->setRootItemVisible (true);
            currentSearchList = &panelControlSearchList;
            break;
        case VELMAR_TREE_SCHEDULE_AND_WALL_CONTROLLER:
            treeView->setRootItem (projectPresetsRoot.get());
            treeView->setRootItemVisible (true);
            currentSearchList = &projectPresetSearchList;
            break;
        // An unknown kind keeps the current root and search list but still resets the search
        // widgets below.
        default:
            break;
    }
    // Leaving the search: Done off, the box emptied without notification, the label grey, and the
    // result branch emptied, because an empty text only clears it.
    doneButton->setEnabled (false);
    searchBox->setText ({}, false);
    searchLabel->setColour (juce::Label::textColourId, juce::Colours::grey);
    xconstructSearchResult ({});
    xsetSortButtonEnableState();
    // Called because the organise row exists only for the project tree.
    resized();
}

void XComponentSelectionDisplay::xstartSearch (const juce::String& text)
{
    searching = true;
    doneButton->setEnabled (true);
    searchLabel->setColour (juce::Label::textColourId, juce::Colours::black);
    // The result branch replaces the tree as root; the kind and its search list stay, so
    // xrestoreSelectionTree can bring the tree back.
    treeView->setRootItem (searchResultBranch.get());
    xsetSortButtonEnableState();
    xconstructSearchResult (text);
}

void XComponentSelectionDisplay::textEditorTextChanged (juce::TextEditor& editor)
{
    // Each keystroke redoes the search from the whole text; emptying the box returns to the tree.
    const auto text = editor.getText();
    if (text.isNotEmpty())
        xstartSearch (text);
    else
        xrestoreSelectionTree();
}

void XComponentSelectionDisplay::textEditorReturnKeyPressed (juce::TextEditor& editor)
{
    // Return searches even with an empty box, which shows the empty result branch with Done
    // enabled.
    xstartSearch (editor.getText());
}

void XComponentSelectionDisplay::textEditorEscapeKeyPressed (juce::TextEditor&)
{
    xrestoreSelectionTree();
}

void XComponentSelectionDisplay::xclearSearchResult()
{
    // Removes without deleting: the leaves belong to the search lists.
    for (int i = searchResultBranch->getNumSubItems(); --i >= 0;)
        searchResultBranch->removeSubItem (i, false);
}

void XComponentSelectionDisplay::xconstructSearchResult (const juce::String& text)
{
    // Without a search list (tree kind NONE), the previous results stay.
    if (currentSearchList == nullptr)
        return;
    xclearSearchResult();
    if (text.isEmpty())
        return;
    // Case-insensitive substring test, e.g. "amp" matches "Maker - Amp 4"; the list's own leaf
    // object is added to the branch.
    for (auto* leaf : *currentSearchList)
        if (leaf->text.containsIgnoreCase (text))
            searchResultBranch->addSubItem (leaf);
    // Results are sorted by definition display order, with ties in list order.
    if (searchResultBranch->getNumSubItems() >= 2)
        xsortSubItems (*searchResultBranch, &XDefinitionDisplayOrderComparator::compareElements);
    searchResultBranch->setOpen (true);
}

// ---- organisation ----

void XComponentSelectionDisplay::buttonClicked (juce::Button* button)
{
    if (button == doneButton.get())
    {
        xrestoreSelectionTree();
    }
    else if (button == organizeByManufacturerButton.get())
    {
        // Switches only in edition 0 and only away from the active organisation; the kind is set
        // to NONE so that XsetSelectionTree does not skip the same kind.
        if (XOem::C_CurrentOEM == 0 && ! organizeByManufacturer)
        {
            shownTreeKind = VELMAR_TREE_NONE;
            organizeByManufacturer = true;
            XsetSelectionTree (VELMAR_TREE_PROJECT);
        }
    }
    else if (button == organizeByTypeButton.get())
    {
        if (XOem::C_CurrentOEM == 0 && organizeByManufacturer)
        {
            shownTreeKind = VELMAR_TREE_NONE;
            organizeByManufacturer = false;
            XsetSelectionTree (VELMAR_TREE_PROJECT);
        }
    }
}

void XComponentSelectionDisplay::xsetSortButtonEnableState()
{
    // The organise buttons are shown only for the project tree in edition 0.
    if (shownTreeKind != VELMAR_TREE_PROJECT || XOem::C_CurrentOEM != 0)
    {
        organizeByManufacturerButton->setVisible (false);
        organizeByTypeButton->setVisible (false);
        return;
    }
    organizeByManufacturerButton->setVisible (true);
    organizeByTypeButton->setVisible (true);
    // During a search the buttons stay visible but keep their colours.
    if (searching)
        return;
    // The active organisation takes the panel background and black text; the other one is greyed.
    auto* active = organizeByManufacturer ? organizeByManufacturerButton.get() : organizeByTypeButton.get();
    auto* other = organizeByManufacturer ? organizeByTypeButton.get() : organizeByManufacturerButton.get();
    active->setColour (juce::TextButton::buttonColourId, XGUIConstant::C_objectSelectionBackgroundColour);
    active->setColour (juce::TextButton::buttonOnColourId, XGUIConstant::C_objectSelectionBackgroundColour);
    active->setColour (juce::TextButton::textColourOffId, juce::Colours::black);
    active->setColour (juce::TextButton::textColourOnId, juce::Colours::black);
    other->setColour (juce::TextButton::buttonColourId, juce::Colours::lightgrey);
    other->setColour (juce::TextButton::buttonOnColourId, juce::Colours::lightgrey);
    other->setColour (juce::TextButton::textColourOffId, juce::Colours::darkgrey);
    other->setColour (juce::TextButton::textColourOnId, juce::Colours::darkgrey);
}

// ---- project presets ----

void XComponentSelectionDisplay::XsetPresetContainer (XProjectPresetContainer* presetList)
{
    JUCE_ASSERT_MESSAGE_THREAD
    if (presetContainer != presetList)
    {
        xleavePresetContainer();
        presetContainer = presetList;
        if (presetContainer != nullptr)
        {
            presetContainer->XaddPresetListener (this);
            presetContainer->XaddComponentDestroyedListener (this);
        }
    }
    // The leaves are rebuilt on every call, also with null, which gives the placeholder leaves.
    XpresetModified (presetList);
}

void XComponentSelectionDisplay::xleavePresetContainer()
{
    // Nothing to unregister without a list.
    if (presetContainer == nullptr)
        return;
    presetContainer->XremovePresetListener (this);
    presetContainer->XremoveComponentDestroyedListener (this);
    presetContainer = nullptr;
}

void XComponentSelectionDisplay::XcomponentDestroyedHandler (XBaseObject* component)
{
    // Only the destruction of the attached list matters.
    if (presetContainer == nullptr || component != static_cast<XBaseObject*> (presetContainer))
        return;
    // Only the list's base parts are left: drop it without calling it, and the leaves naming it.
    presetContainer = nullptr;
    // Rebuilding with null leaves the placeholders in both branches.
    XpresetModified (nullptr);
}

void XComponentSelectionDisplay::xemptyPresetBranch (XTreeBranchItem* branch)
{
    // The items are deleted: a search never borrows them.
    branch->clearSubItems();
}

void XComponentSelectionDisplay::XpresetModified (XBaseObject* object)
{
    // Nothing happens before both preset branches exist.
    if (panelControlPresetsBranch == nullptr || projectPresetsRoot == nullptr)
        return;
    // Both branches are emptied and rebuilt from scratch on every change.
    xemptyPresetBranch (panelControlPresetsBranch);
    xemptyPresetBranch (projectPresetsRoot.get());

    // Any other object, or null, counts as no list.
    auto* presetList = dynamic_cast<XProjectPresetContainer*> (object);
    bool anyNamed = false;
    // Stops at the first named slot; slots run from 0 to C_lastSlotID inclusive.
    if (presetList != nullptr)
        for (int id = 0; id <= XProjectPreset::C_lastSlotID && ! anyNamed; ++id)
            anyNamed = presetList->XgetPresetSlotName ((juce::uint16) id).isNotEmpty();

    // Fills the fields that every preset or placeholder leaf shares and returns the same leaf.
    auto newLeaf = [] (const juce::String& text, int tooltip, XDragAndDropType kind, XTreeLeafItem* leaf)
    {
        leaf->text = text;
        leaf->tooltipRow = tooltip;
        leaf->dragType = kind;
        leaf->enabled = true;
        leaf->enabledTextColour = XGUIConstant::C_objectSelectionTextColour;
        leaf->disabledTextColour = XGUIConstant::C_objectSelectionTextDisabledColour;
        return leaf;
    };

    if (anyNamed)
    {
        // Children are taken once as a snapshot; each named slot looks up the first preset child
        // with its ID, which may be none.
        const auto children = presetList->XgetChildrenSnapshot();
        for (int id = 0; id <= XProjectPreset::C_lastSlotID; ++id)
        {
            const auto& name = presetList->XgetPresetSlotName ((juce::uint16) id);
            if (name.isEmpty())
                continue;
            const XProjectPreset* preset = nullptr;
            for (auto* child : children)
                if (auto* candidate = dynamic_cast<XProjectPreset*> (child); candidate != nullptr && candidate->presetID == id)
                {
                    preset = candidate;
                    break;
                }
            // Two separate leaf objects per slot, one for each branch; the panel leaf's text is
            // the preset-button label followed by the slot name.
            panelControlPresetsBranch->addSubItem (newLeaf (label (C_labelPresetButton) + name, C_tipPresetToPanel,
                                                            XDragAndDropData::C_projectPresetType,
                                                            new XProjectPresetLeafItem (presetList, (juce::uint16) id, preset)));
            projectPresetsRoot->addSubItem (newLeaf (name, C_tipPresetToScheduler, XDragAndDropData::C_projectPresetType,
                                                     new XProjectPresetLeafItem (presetList, (juce::uint16) id, preset)));
        }
    }
    else
    {
        // No named slot: one placeholder per branch that drags nothing, shown red when a list is
        // attached but all its slots are unnamed.
        for (auto* branch : { panelControlPresetsBranch, projectPresetsRoot.get() })
        {
            auto* leaf = newLeaf (label (C_labelNoPresetDefined), C_tipNoPreset, C_dragNothing, new XTreeLeafItem());
            if (presetList != nullptr)
                leaf->enabledTextColour = juce::Colours::red;
            branch->addSubItem (leaf);
        }
    }
    panelControlPresetsBranch->setOpen (true);
    projectPresetsRoot->setOpen (true);
}
