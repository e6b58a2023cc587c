/*
 * Runs the same checks over the two page-group containers listed in C_groups, each made through
 * the factory from its object ID. The tests cover editors made for all pages or for one child, the
 * default child each group creates or refuses, and writing and reading the group's XML element.
 * Each Group row gives the container ID, the ID of its page children and the ID of the editor made
 * per page. It also holds the XML element name, the class name that prefixes log lines, and
 * whether a name registry is expected.
 */
#include "containers/ProjectTestSupport.h"
#include "containers/XControlPanelWebContainer.h"

namespace xpagegroupcontainerstest
{

using namespace projecttest;

namespace
{
    struct Group
    {
        VelmarObjectID id;
        VelmarObjectID pageID;
        VelmarObjectID editorID;
        const char* element;
        const char* className;
        bool nameRegistry;
    };
    const Group C_groups[] = {
        { 130014, 130015, 220013, "WEB_SERVER", "XProjectWebServerContainer", true },
        { 130025, 130024, 220019, "CAN_CONTROLLER", "XCANControllerContainer", false },
    };

    std::unique_ptr<XPageGroupContainer> makeGroup (const Group& group)
    {
        registerProjectTestKinds();
        return make<XPageGroupContainer> (group.id);
    }
}

TEST (XPageGroupContainers, OneEditorPerPageInChildOrder)
{
    for (const auto& group : C_groups)
    {
        auto container = makeGroup (group);
        // The name registry is present only where the row says so; neither group has a GUI object
        // ID or accepts any paste bits.
        EXPECT_EQ (container->nameRegistry != nullptr, group.nameRegistry) << group.className;
        EXPECT_EQ (container->guiObjectID, VELMAR_NO_OBJECT_ID);
        EXPECT_FALSE (container->XallowComponentPaste (0xffffffffu));
        TestNamed owner ("OWNER");
        VelmarEditingPanelType kind = 0;
        juce::Array<XBaseObject*> editors;

        // No pages: no editor, and still true.
        ASSERT_TRUE (container->XcreateObjectEditor (&owner, kind, editors)) << group.className;
        // Kind 1 is reported even when no editor is made.
        EXPECT_EQ (kind, 1);
        EXPECT_TRUE (editors.isEmpty());

        juce::Array<XBaseObject*> pages;
        for (int i = 0; i < 3; ++i)
            pages.add (addChild<XBaseObject> (*container, group.pageID));
        // A child that is no page of the container's class gets no editor.
        addChild<XBaseObject> (*container, C_labelID);
        // With three pages and one label, one editor is made per page, in the order the pages were
        // added.
        ASSERT_TRUE (container->XcreateObjectEditor (&owner, kind, editors));
        ASSERT_EQ (editors.size(), 3) << group.className;
        for (int i = 0; i < 3; ++i)
        {
            std::unique_ptr<XBaseObject> editor (editors[i]);
            EXPECT_EQ (editor->objectID, group.editorID);
            // Each editor is parented to the owner passed in and edits its own page; the
            // unique_ptr deletes it.
            EXPECT_EQ (editor->parent, &owner);
            EXPECT_EQ (dynamic_cast<TestEditor*> (editor.get())->subject, dynamic_cast<XBaseContainer*> (pages[i]));
        }

        // Editors the factory cannot make are left out.
        XObjectFactory::XregisterCreator (group.editorID == 220013 ? "XControlPanelEditor" : "XMiniControlPanelEditor", nullptr);
        // With the editor class unregistered, the call still returns true but with no editors.
        editors.clear();
        EXPECT_TRUE (container->XcreateObjectEditor (&owner, kind, editors));
        EXPECT_TRUE (editors.isEmpty());
    }
}

TEST (XPageGroupContainers, EditorForAChildOfItsOwnOnly)
{
    for (const auto& group : C_groups)
    {
        LogCapture log;
        auto container = makeGroup (group);
        auto other = makeGroup (group);
        auto* page = addChild<XBaseObject> (*container, group.pageID);
        auto* foreign = addChild<XBaseObject> (*other, group.pageID);
        auto* label = addChild<XBaseObject> (*container, C_labelID);
        TestNamed owner ("OWNER");
        // Only a page that is a child of this container gets an editor.
        std::unique_ptr<XBaseObject> editor (container->XcreateObjectEditorForChild (&owner, page));
        ASSERT_NE (editor, nullptr);
        EXPECT_EQ (editor->objectID, group.editorID);
        EXPECT_EQ (container->XcreateObjectEditorForChild (&owner, foreign), nullptr);
        EXPECT_EQ (container->XcreateObjectEditorForChild (&owner, label), nullptr);
        EXPECT_EQ (container->XcreateObjectEditorForChild (&owner, nullptr), nullptr);
        const auto line = juce::String (group.className) + "->XcreateObjectEditorForChild: Child not found!";
        // The foreign page, the label and nullptr are each refused with the same log line, three
        // lines in all.
        EXPECT_EQ (toLines (log.lines()), toLines ({ line, line, line }));
    }
}

TEST (XPageGroupContainers, DefaultChildren)
{
    LogCapture log;
    auto server = makeGroup (C_groups[0]);
    // The web server group makes a web panel as its default child, adopts it and marks itself
    // modified.
    auto* page = server->XcreateDefaultChild();
    ASSERT_NE (dynamic_cast<XControlPanelWebContainer*> (page), nullptr);
    EXPECT_EQ (page->parent, server.get());
    EXPECT_EQ (server->children.size(), 1);
    EXPECT_TRUE (server->modified);

    auto can = makeGroup (C_groups[1]);
    // The CAN controller group refuses, logs one line and adds no child.
    EXPECT_EQ (can->XcreateDefaultChild(), nullptr);
    EXPECT_TRUE (can->children.isEmpty());
    EXPECT_EQ (toLines (log.lines()),
               toLines ({ "XCANControllerContainer::XcreateDefaultChild: CAN Controller does not support create default child" }));

    XObjectFactory::XregisterCreator ("XControlPanelWebContainer", nullptr);
    LogCapture refused;
    // With no creator for the web panel, the call fails, logs the error and leaves the existing
    // child in place.
    EXPECT_EQ (server->XcreateDefaultChild(), nullptr);
    EXPECT_TRUE (refused.lines().contains ("XProjectWebServerContainer::XcreateDefaultChild: Error creating child web panel"));
    EXPECT_EQ (server->children.size(), 1);
}

TEST (XPageGroupContainers, ElementsAndReading)
{
    for (const auto& group : C_groups)
    {
        auto container = makeGroup (group);
        container->name = "Group <1>";
        // Empty: the start tag with the named component's attributes, then the end tag.
        const auto empty = elementText (*container);
        // An empty group still writes a separate start and end tag, with the escaped name as the
        // last attribute of the start tag.
        EXPECT_TRUE (empty.startsWith ("\n<" + juce::String (group.element) + " DEF_ID=\"" + juce::String (group.id) + "\""))
            << empty;
        EXPECT_TRUE (empty.endsWith (" NAME=\"Group &lt;1&gt;\">\n</" + juce::String (group.element) + ">")) << empty;

        addChild<XNamedComponent> (*container, group.pageID, [] (XNamedComponent& p) { p.name = "First"; });
        addChild<XNamedComponent> (*container, group.pageID, [] (XNamedComponent& p) { p.name = "Second"; });
        const auto text = elementText (*container);
        auto back = makeGroup (group);
        // The text reads back into a group with both pages and the unescaped name, and rewrites
        // identically.
        ASSERT_TRUE (back->XloadXML (juce::parseXML (text).get())) << text;
        EXPECT_EQ (back->children.size(), 2);
        EXPECT_EQ (back->name, "Group <1>");
        EXPECT_EQ (elementText (*back), text);

        // Only the container's own page element is read.
        auto mixed = makeGroup (group);
        // Each group is given the other group's page element and ID; loading still succeeds but
        // creates no child.
        const auto otherElement = juce::String (group.id == 130014 ? "CAN_PANEL" : "WEB_PANEL");
        const auto otherID = juce::String (group.id == 130014 ? 130024 : 130015);
        auto element = juce::parseXML ("<X><" + otherElement + " DEF_ID=\"" + otherID + "\"/></X>");
        ASSERT_TRUE (mixed->XloadXML (element.get()));
        EXPECT_TRUE (mixed->children.isEmpty());
    }
}

} // namespace xpagegroupcontainerstest
