/*
 * Holds the project's 3rd-party control entries and builds their editor. Listing inserts each
 * entry into a caller's array through XinsertSorted, ordered by name or by the device project ID
 * of its parameter.
 */
#include "containers/XProjectThirdPartyControlContainer.h"
#include "containers/XSortedInsertion.h"
#include "foundation/XXMLUtility.h"

const juce::String XProjectThirdPartyControlContainer::C_allowedXMLNode[1] = { "THIRD_PARTY_CONTROL_OBJECT" };
const juce::String XProjectThirdPartyControlContainer::C_elementName ("THIRD_PARTY_CONTROL");

namespace
{
    constexpr VelmarObjectID C_thirdPartyEditorID = 220014;
}

XProjectThirdPartyControlContainer::XProjectThirdPartyControlContainer()
{
    allowedXMLNode = C_allowedXMLNode;
    allowedXMLNodeCount = 1;
    // This list takes no part in the selection tree.
    selectionTreeKind = VELMAR_TREE_NONE;
}

bool XProjectThirdPartyControlContainer::XcreateObjectEditor (XBaseObject* owner, VelmarEditingPanelType& kind,
                                                              juce::Array<XBaseObject*>& editors)
{
    // Panel type 0 is reported whether or not the editor is created.
    kind = 0;
    auto* editor = XBaseObject::XcreateObject (C_thirdPartyEditorID, owner, static_cast<XBaseContainer*> (this));
    if (editor == nullptr)
        return false;
    editors.add (editor);
    return true;
}

bool XProjectThirdPartyControlContainer::XupdateXML (juce::FileOutputStream* stream, bool first, bool second, bool third)
{
    return xupdateContainerElement (stream, C_elementName, first, second, third);
}

void XProjectThirdPartyControlContainer::Xfill3rdPartyControlList (juce::Array<XProjectThirdPartyControlComponent*>& list,
                                                                   bool byName)
{
    using Entry = XProjectThirdPartyControlComponent;
    for (auto* child : children)
    {
        auto* entry = dynamic_cast<Entry*> (child);
        if (entry == nullptr)
            continue;
        XinsertSorted (list, entry, [byName] (const Entry* a, const Entry* b)
        {
            if (byName)
                return a->name.compare (b->name);
            // The comparator returns the difference of the two IDs: 10 against 3 gives 7, so 3
            // sorts first.
            return (int) a->parameterID.XgetDeviceProjectPermID() - (int) b->parameterID.XgetDeviceProjectPermID();
        });
    }
}
