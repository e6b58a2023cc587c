/*
 * Tests of the base object and component layer. They cover destroyed-listener notification,
 * modified state rising through parents with asynchronous change messages, and reading and writing
 * component XML attributes. They also cover property list entries and edits, bill-of-materials
 * numbering, requests forwarded up to a container, and definition lookup on initialisation.
 * Components come from makeNamed, which sets the object ID and parent before XobjectInitialize.
 * Parents are plain pointers, and the tests declare each parent before its children so that it
 * outlives them.
 */
#include "model/ModelTestSupport.h"
#include "definitions/XDefinitionLibraryManager.h"

namespace xcomponenttest
{

using namespace modeltest;

namespace
{
    // Adds its name to the shared log when told. It then runs onTold with the dying component, so
    // a case can remove listeners in the middle of a notification.
    struct Recorder : public XComponentDestroyedListener
    {
        Recorder (juce::String n, juce::StringArray& l) : name (std::move (n)), log (l) {}

        void XcomponentDestroyedHandler (XBaseObject* component) override
        {
            log.add (name);
            if (onTold)
                onTold (dynamic_cast<XComponent*> (component));
        }

        juce::String name;
        juce::StringArray& log;
        std::function<void (XComponent*)> onTold;
    };

    struct ChangeCounter : public juce::ChangeListener
    {
        void changeListenerCallback (juce::ChangeBroadcaster*) override { ++count; }
        int count = 0;
    };

    // The ID and parent are set before XobjectInitialize; 70000 is the default ID.
    std::unique_ptr<TestNamed> makeNamed (const XBaseObject* parent = nullptr, VelmarObjectID id = 70000)
    {
        auto component = std::make_unique<TestNamed>();
        component->objectID = id;
        component->parent = parent;
        component->XobjectInitialize();
        return component;
    }

    // Writes only the attribute part to a file and returns it as text, which starts with a space
    // in every expected case.
    juce::String attributesOf (XBaseObject& object)
    {
        const auto file = XTestEnvironment::home().getChildFile ("modeltest_attr.txt");
        return writeToText (file, [&] (juce::FileOutputStream* s) { return object.XupdateXMLAttribute (s, false, false); });
    }
}

TEST (XComponentTest, DestroyedListenersAreToldLastFirstAndOnce)
{
    struct Case
    {
        const char* what;
        std::function<void (Recorder&, Recorder&, Recorder&, XComponent*&)> arrange;
        juce::StringArray expected;
    };

    // The last listener added is told first. When a listener removes itself or one already told,
    // the rest still run. Removing one not yet told (C removes A) skips it. A second add of B, a
    // null add, and the removal of a listener never added all leave each listener told once.
    const Case cases[] = {
        { "plain", [] (Recorder&, Recorder&, Recorder&, XComponent*&) {}, { "C", "B", "A" } },
        { "B removes itself", [] (Recorder&, Recorder& b, Recorder&, XComponent*& c)
          { b.onTold = [&b, &c] (XComponent* x) { x->XremoveComponentDestroyedListener (&b); }; juce::ignoreUnused (c); },
          { "C", "B", "A" } },
        { "B removes C (told)", [] (Recorder&, Recorder& b, Recorder& cc, XComponent*&)
          { b.onTold = [&cc] (XComponent* x) { x->XremoveComponentDestroyedListener (&cc); }; },
          { "C", "B", "A" } },
        { "C removes A (not yet told)", [] (Recorder& a, Recorder&, Recorder& cc, XComponent*&)
          { cc.onTold = [&a] (XComponent* x) { x->XremoveComponentDestroyedListener (&a); }; },
          { "C", "B" } },
        { "A removed before", [] (Recorder& a, Recorder&, Recorder&, XComponent*& x)
          { x->XremoveComponentDestroyedListener (&a); }, { "C", "B" } },
        { "B added twice, null added, stranger removed", [] (Recorder&, Recorder& b, Recorder&, XComponent*& x)
          {
              x->XaddComponentDestroyedListener (&b);
              x->XaddComponentDestroyedListener (nullptr);
              juce::StringArray none;
              Recorder stranger ("S", none);
              x->XremoveComponentDestroyedListener (&stranger);
          }, { "C", "B", "A" } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        juce::StringArray told;
        Recorder a ("A", told), b ("B", told), cc ("C", told);
        auto component = makeNamed();
        XComponent* raw = component.get();
        raw->XaddComponentDestroyedListener (&a);
        raw->XaddComponentDestroyedListener (&b);
        raw->XaddComponentDestroyedListener (&cc);
        // Each arrangement runs after all three listeners are added and before the component dies.
        c.arrange (a, b, cc, raw);
        // Destroying the component sends the notifications.
        component.reset();
        EXPECT_EQ (toLines (told), toLines (c.expected));
    }
}

TEST (XComponentTest, ModifiedStateRisesToTheAncestorsWithChangeMessages)
{
    auto top = makeNamed();
    auto middle = makeNamed (top.get());
    auto leaf = makeNamed (middle.get());
    ChangeCounter topCount, middleCount, leafCount;
    top->addChangeListener (&topCount);
    middle->addChangeListener (&middleCount);
    leaf->addChangeListener (&leafCount);

    // All three become modified at once, but the change messages are posted and arrive only when
    // the message loop runs.
    leaf->XpropagateParentModifiedState (true);
    EXPECT_TRUE (top->modified && middle->modified && leaf->modified);
    EXPECT_EQ (topCount.count + middleCount.count + leafCount.count, 0);   // asynchronous
    ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return topCount.count == 1 && middleCount.count == 1 && leafCount.count == 1; }, 2000));

    // Again: only the leaf announces itself, the ancestors are not told.
    leaf->XpropagateParentModifiedState (true);
    XpumpMessageLoop (100);
    EXPECT_EQ (leafCount.count, 2);
    EXPECT_EQ (middleCount.count, 1);
    EXPECT_EQ (topCount.count, 1);

    // Clearing clears the modified ancestors, without messages.
    leaf->XpropagateParentModifiedState (false);
    XpumpMessageLoop (100);
    EXPECT_FALSE (top->modified || middle->modified || leaf->modified);
    EXPECT_EQ (leafCount.count + middleCount.count + topCount.count, 4);

    // The walk up stops at an ancestor that is already modified; that one announces itself
    // once more, its own parent is not called.
    auto root = makeNamed();
    // Top is marked modified by hand, so the rise stops there: root stays clear, and top and
    // middle each announce once more.
    top->parent = root.get();
    top->modified = true;
    leaf->XpropagateParentModifiedState (true);
    EXPECT_TRUE (middle->modified);
    EXPECT_FALSE (root->modified);
    ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return topCount.count == 2; }, 2000));
    EXPECT_EQ (middleCount.count, 2);

    // A component destroyed with a message pending calls no listener.
    ChangeCounter late;
    // The pending message must not reach the listener after the component is gone.
    auto doomed = makeNamed();
    doomed->addChangeListener (&late);
    doomed->XpropagateParentModifiedState (true);
    doomed.reset();
    XpumpMessageLoop (100);
    EXPECT_EQ (late.count, 0);

    // The counters were declared after the components, so they are destroyed first and must be
    // removed beforehand.
    leaf->removeChangeListener (&leafCount);
    middle->removeChangeListener (&middleCount);
    top->removeChangeListener (&topCount);
}

TEST (XComponentTest, ComponentAttributesReadAndWrite)
{
    struct Case { const char* xml; const char* written; juce::uint16 componentID; int displayOrder; bool nonEditable; };
    // COMP_ID is kept in 16 bits: 70000 - 65536 = 4464, and -1 becomes 65535. An ID of 0 and
    // negative display orders are not written back, but a display order of 0 is. Only "TRUE" sets
    // nonEditable, not "true". "12abc" reads as 12. Escaped model and manufacturer text is written
    // back with its escapes.
    const Case cases[] = {
        { "<C COMP_ID=\"70000\"/>", " DEF_ID=\"70000\" COMP_ID=\"4464\"", 4464, -1, false },
        { "<C COMP_ID=\"-1\"/>", " DEF_ID=\"70000\" COMP_ID=\"65535\"", 65535, -1, false },
        { "<C COMP_ID=\"0\" DISPLAY_ORDER=\"-5\"/>", " DEF_ID=\"70000\"", 0, -5, false },
        { "<C DISPLAY_ORDER=\"0\" NON_EDITABLE=\"true\"/>", " DEF_ID=\"70000\" DISPLAY_ORDER=\"0\"", 0, 0, false },
        { "<C COMP_ID=\"12abc\" NON_EDITABLE=\"TRUE\"/>", " DEF_ID=\"70000\" COMP_ID=\"12\" NON_EDITABLE=\"TRUE\"", 12, -1, true },
        { "<C O_MODEL=\"A&amp;B &quot;x&quot;\" O_MANUFACTURER=\"&lt;M&gt;\"/>",
          " DEF_ID=\"70000\" O_MODEL=\"A&amp;B &quot;x&quot;\" O_MANUFACTURER=\"&lt;M&gt;\"", 0, -1, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.xml);
        auto element = juce::parseXML (c.xml);
        XComponent component;
        component.objectID = 70000;
        component.XobjectInitialize();
        // The value 99 shows that loading resets an absent display order to -1 instead of keeping
        // the old one.
        component.displayOrder = 99;
        ASSERT_TRUE (component.XloadXML (element.get()));
        EXPECT_EQ (component.componentID, c.componentID);
        EXPECT_EQ (component.displayOrder, c.displayOrder);
        EXPECT_EQ (component.nonEditable, c.nonEditable);
        EXPECT_EQ (attributesOf (component), juce::String (c.written));
    }

    XComponent component;
    EXPECT_FALSE (component.XloadXML (nullptr));
}

TEST (XComponentTest, DecimalAttributesAreReadAsAtoiReadsThem)
{
    // Read as atoi does: leading spaces and one sign are skipped, reading stops at the first
    // non-digit, and a missing attribute ("G") gives the default 99.
    auto element = juce::XmlDocument::parse (R"(<C A="+7" B=" -3x" C="abc" D="+" E="  +12 5" F="-+4"/>)");
    ASSERT_NE (element, nullptr);
    const std::pair<const char*, int> cases[] = { { "A", 7 }, { "B", -3 }, { "C", 0 }, { "D", 0 }, { "E", 12 }, { "F", 0 }, { "G", 99 } };
    for (const auto& c : cases)
        EXPECT_EQ (XreadDecimalAttribute (*element, c.first, 99), c.second) << c.first;

    // Through a component's own attributes.
    auto loaded = juce::XmlDocument::parse (R"(<COMPONENT COMP_ID="+12" DISPLAY_ORDER="+3"/>)");
    XComponent component;
    component.XobjectInitialize();
    ASSERT_TRUE (component.XloadXMLAttribute (loaded.get()));
    EXPECT_EQ (component.componentID, 12);
    EXPECT_EQ (component.displayOrder, 3);
}

TEST (XComponentTest, PropertiesAndTheirEdits)
{
    auto parent = makeNamed();
    // Slot 2 shows "Unknown" for this ID, and both slots 0 and 2 are read-only.
    auto component = makeNamed (parent.get(), 424242);   // no library holds this ID
    component->componentID = 17;

    XPropertyDataList list;
    component->XloadPropertyAttributes (list, true, true);
    EXPECT_EQ ((int) list.slots[0].value, 17);
    EXPECT_TRUE (list.slots[0].readOnly);
    EXPECT_EQ (list.slots[2].value.toString(), "Unknown");
    EXPECT_TRUE (list.slots[2].readOnly);

    juce::var maker ("Maker");
    EXPECT_TRUE (component->XupdatePropertyAttributes (VELMAR_PROP_MANUFACTURER, maker));
    EXPECT_EQ (component->manufacturerOverride, "Maker");
    // A successful edit also marks the parent modified.
    EXPECT_TRUE (parent->modified);

    component->modified = parent->modified = false;
    // An edit to the value already held returns false and marks nothing.
    EXPECT_FALSE (component->XupdatePropertyAttributes (VELMAR_PROP_MANUFACTURER, maker));
    EXPECT_FALSE (component->modified);

    juce::var model ("M1");
    EXPECT_TRUE (component->XupdatePropertyAttributes (VELMAR_PROP_MODEL_PART, model));
    EXPECT_EQ (component->modelOverride, "M1");

    juce::var other (5);
    XComponent plain;
    // These two property IDs are not handled at the XComponent and XBaseObject level, so the edits
    // return false.
    EXPECT_FALSE (plain.XupdatePropertyAttributes (VELMAR_PROP_X, other));
    XBaseObject base;
    EXPECT_FALSE (base.XupdatePropertyAttributes (VELMAR_PROP_ID, other));
}

TEST (XComponentTest, BillOfMaterialsNumbering)
{
    XComponent component;
    juce::Array<XBOMData*> rows;
    int item = 0, sub = 0;
    bool added = true;

    LogCapture log;
    // A null row logs a message, clears the added flag and appends nothing.
    component.XfillBOMList (nullptr, true, added, rows, true, item, sub);
    EXPECT_FALSE (added);
    EXPECT_TRUE (rows.isEmpty());
    EXPECT_EQ (toLines (log.lines()), toLines (juce::StringArray ("XComponent::XfillBOMList: null bomData")));

    XBOMData first, second, third;
    // The first call, with its fifth argument true, starts item 1 at sub-item 0. The calls with it
    // false count sub-items 1 and 2 under the same item. Only the calls with the second argument
    // true append to rows.
    component.XfillBOMList (&first, true, added, rows, true, item, sub);
    component.XfillBOMList (&second, true, added, rows, false, item, sub);
    added = false;
    component.XfillBOMList (&third, false, added, rows, false, item, sub);
    EXPECT_EQ (first.itemNumber, 1);
    EXPECT_EQ (first.subItemNumber, 0);
    EXPECT_EQ (second.itemNumber, 1);
    EXPECT_EQ (second.subItemNumber, 1);
    EXPECT_EQ (third.subItemNumber, 2);
    EXPECT_FALSE (added);
    EXPECT_EQ (rows, juce::Array<XBOMData*> ({ &first, &second }));

    // A named component names the row; without a row it leaves the added flag alone.
    auto named = makeNamed();
    named->name = "Mixer 1";
    XBOMData row;
    named->XfillBOMList (&row, false, added, rows, true, item, sub);
    EXPECT_EQ (row.name, "Mixer 1");
    added = true;
    named->XfillBOMList (nullptr, true, added, rows, true, item, sub);
    EXPECT_TRUE (added);
}

TEST (XComponentTest, RequestsTravelUpToTheContainer)
{
    TestContainer container;
    container.objectID = 130020;
    container.XobjectInitialize();
    container.componentID = 9;
    auto middle = makeNamed (&container);
    auto leaf = makeNamed (middle.get());

    juce::String text ("Config");
    // The leaf's requests pass through the middle component to the container, which answers true
    // and 7 and records them in order.
    EXPECT_TRUE (leaf->XpropagateParentCheck3rdPartyControlConfigNameRequest (3, text));
    EXPECT_EQ (leaf->XpropagateParentCheck3rdPartyControlConfigCountRequest (4), 7);
    EXPECT_EQ (toLines (container.requests), toLines (juce::StringArray ({ "name 3 Config", "count 4" })));
    // The device project ID is the container's componentID.
    EXPECT_EQ (leaf->XgetAssociatedDeviceProjectID(), 9);

    // Defaults where no component parent answers.
    auto lonely = makeNamed();
    juce::String ip, name;
    EXPECT_FALSE (lonely->XpropagateParentCheck3rdPartyControlConfigNameRequest (1, name));
    EXPECT_EQ (lonely->XpropagateParentCheck3rdPartyControlConfigCountRequest (1), 0);
    EXPECT_FALSE (lonely->XpropagateParentSet3rdPartyControlConfigRequest (0, 1, 2, name));
    EXPECT_FALSE (lonely->XpropagateParentRemove3rdPartyControlConfigRequest (-1, 1, 2));
    EXPECT_FALSE (lonely->XpropagateParentCheckConfigIPUsedRequest (ip, name));
    EXPECT_FALSE (lonely->XtriggerConnectivityComponentCheckLabelName (true, nullptr, nullptr, name, ip));
    EXPECT_FALSE (lonely->XtriggerConnectivityComponentLabelChange (true, nullptr, nullptr, false, name));
    EXPECT_TRUE (lonely->XtriggerConnectivityComponentPostLabelChangeProcessing (true, nullptr, nullptr, name));
    EXPECT_EQ (lonely->XgetAssociatedDeviceProjectID(), 0);

    LogCapture log;
    lonely->actionListenerCallback ("Blink");
    EXPECT_EQ (toLines (log.lines()), toLines (juce::StringArray ("XComponent::actionListenerCallback: Unhandled Action:Blink")));
}

TEST (XBaseObjectTest, RootFieldsXmlAndClone)
{
    XBaseObject object;
    EXPECT_EQ (object.objectID, VELMAR_NO_OBJECT_ID);
    EXPECT_EQ (object.parent, nullptr);
    EXPECT_EQ (object.componentID, 0);

    const auto file = XTestEnvironment::home().getChildFile ("modeltest_base.txt");
    // Negative and zero object IDs are both written as DEF_ID and followed by ">".
    for (auto [id, text] : { std::pair<int, const char*> { -5, " DEF_ID=\"-5\">" }, { 0, " DEF_ID=\"0\">" } })
    {
        object.objectID = id;
        EXPECT_EQ (writeToText (file, [&] (juce::FileOutputStream* s) { return object.XupdateXML (s, true, true, true); }),
                   juce::String (text));
    }

    // A failing attribute chain stops the write before ">".
    struct Refusing : XBaseObject
    {
        bool XupdateXMLAttribute (juce::FileOutputStream*, bool, bool) override { return false; }
    } refusing;
    bool result = true;
    // writeToText returns an empty string and stores false in result.
    EXPECT_EQ (writeToText (file, [&] (juce::FileOutputStream* s) { return refusing.XupdateXML (s, false, false, false); }, &result), "");
    EXPECT_FALSE (result);
    EXPECT_FALSE (object.XupdateXML (nullptr, false, false, false));

    // Initialise resets only the display order, GUI counterpart and undo flag.
    object.componentID = 7;
    object.guiObjectID = 500000;
    object.keptForUndo = true;
    object.XobjectInitialize();
    EXPECT_EQ (object.componentID, 7);
    EXPECT_EQ (object.guiObjectID, VELMAR_NO_OBJECT_ID);
    EXPECT_EQ (object.displayOrder, -1);
    EXPECT_FALSE (object.keptForUndo);

    // A clone takes component ID, display order and GUI counterpart, and keeps the rest.
    XBaseObject source, target, someParent;
    source.componentID = 11;
    source.displayOrder = 3;
    source.guiObjectID = 501304;
    source.objectID = 70010;
    target.objectID = 112100;
    target.parent = &someParent;
    target.keptForUndo = true;
    source.XobjectClone (&target, true);
    EXPECT_EQ (target.componentID, 11);
    EXPECT_EQ (target.displayOrder, 3);
    EXPECT_EQ (target.guiObjectID, 501304);
    EXPECT_EQ (target.objectID, 112100);
    EXPECT_EQ (target.parent, &someParent);
    EXPECT_TRUE (target.keptForUndo);

    XPropertyDataList list;
    XBaseObject zero;
    // Even an uninitialised object fills slot 0, read-only, with its component ID of 0.
    EXPECT_TRUE (zero.XloadPropertyAttributes (list, false, false));
    EXPECT_TRUE (list.slots[0].present);
    EXPECT_TRUE (list.slots[0].readOnly);
    EXPECT_EQ ((int) list.slots[0].value, 0);
}

TEST (XComponentTest, InitialisationLooksTheDefinitionUp)
{
    // Either the libraries load now or the definition is already there from an earlier load.
    ASSERT_TRUE (XDefinitionLibraryManager::C_Singleton.XinitLibraries (VELMAR_LIBRARY_MODE_CONTROL)
                 || XDefinitionLibraryManager::C_Singleton.XgetDefinition (112009u) != nullptr);

    TestDragable dial;
    dial.objectID = 112009;
    dial.XobjectInitialize();
    ASSERT_NE (dial.definition, nullptr);
    EXPECT_EQ (dial.definition, XDefinitionLibraryManager::C_Singleton.XgetDefinition (112009u));

    XPropertyDataList list;
    dial.XloadPropertyAttributes (list, false, false);
    // Slot 2 shows the looked-up definition's name.
    EXPECT_EQ (list.slots[2].value.toString(), "Text Dial");

    // The clone shares the definition; the DXF entry point passes opaque black.
    TestDragable copy;
    dial.XobjectClone (&copy, false);
    EXPECT_EQ (copy.definition, dial.definition);

    struct Colour : XBaseObject
    {
        bool XprintDXFAttribute (juce::FileOutputStream*, juce::Point<int>*, juce::Point<int>*, juce::uint32&,
                                 juce::uint32 colour) override { seen = colour; return true; }
        juce::uint32 seen = 0;
    } colour;
    juce::uint32 handle = 0;
    // XprintDXF returns true with null stream and points here because the overriding attribute
    // writer never uses them.
    EXPECT_TRUE (colour.XprintDXF (nullptr, nullptr, nullptr, handle));
    EXPECT_EQ (colour.seen, 0xFF000000u);
}

} // namespace xcomponenttest
