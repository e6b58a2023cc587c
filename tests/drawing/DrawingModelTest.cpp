/*
 * Tests the drawing models without any GUI. The factory builds each of the twelve drawing IDs, and
 * each is checked for its class, GUI ID, size, paste mask and default colours. Objects with every
 * own field changed are saved, checked by xmllint, loaded, saved again and cloned, and each text
 * must match the first byte for byte. Further tests fix the rules of single attributes. These
 * cover which attributes are written, how odd values read back, how base-64 picture counts are
 * checked, and which property slots each kind shows. They also cover when a property change marks
 * the object modified, and what cloning into another kind copies and logs.
 */
#include "drawing/DrawingTestSupport.h"

namespace drawingmodeltest
{

using namespace drawingtest;

namespace
{
    // The expected defaults of one drawing ID: the class the factory builds, its GUI ID, its size
    // and its paste mask.
    struct KindDefaults
    {
        VelmarObjectID id;
        const char* className;
        VelmarObjectID guiID;
        int width, height;
        juce::uint32 paste;
    };
    // Ten IDs form five pairs, and the two IDs of a pair share every default. The page button and
    // web browser have one ID each.
    const KindDefaults C_kinds[] = {
        { 70010, "XDrawingLabelComponent", 501304, 60, 20, 0x1DB },
        { 112100, "XDrawingLabelComponent", 501304, 60, 20, 0x1DB },
        { 70011, "XDrawingRectangleComponent", 501311, 60, 60, 0x1DB },
        { 112102, "XDrawingRectangleComponent", 501311, 60, 60, 0x1DB },
        { 70015, "XDrawingImageComponent", 501305, 60, 60, 0xD9 },
        { 112101, "XDrawingImageComponent", 501305, 60, 60, 0xD9 },
        { 70016, "XDrawingLineComponent", 501314, 60, 20, 0x1DB },
        { 112103, "XDrawingLineComponent", 501314, 60, 20, 0x1DB },
        { 70017, "XDrawingEllipseComponent", 501315, 60, 40, 0x1DB },
        { 112104, "XDrawingEllipseComponent", 501315, 60, 40, 0x1DB },
        { 112016, "XDrawingPageButtonComponent", 501307, 80, 40, 0xD9 },
        { 112105, "XDrawingWebBrowserComponent", 501316, 300, 200, 0xD9 },
    };

    // Names the drawing class of an object by trying each class in turn. Any other object gives an
    // empty string, which matches no expected name.
    juce::String className (XBaseObject& object)
    {
        if (dynamic_cast<XDrawingLabelComponent*> (&object)) return "XDrawingLabelComponent";
        if (dynamic_cast<XDrawingRectangleComponent*> (&object)) return "XDrawingRectangleComponent";
        if (dynamic_cast<XDrawingImageComponent*> (&object)) return "XDrawingImageComponent";
        if (dynamic_cast<XDrawingLineComponent*> (&object)) return "XDrawingLineComponent";
        if (dynamic_cast<XDrawingEllipseComponent*> (&object)) return "XDrawingEllipseComponent";
        if (dynamic_cast<XDrawingPageButtonComponent*> (&object)) return "XDrawingPageButtonComponent";
        if (dynamic_cast<XDrawingWebBrowserComponent*> (&object)) return "XDrawingWebBrowserComponent";
        return {};
    }

    // Every own field set to something other than its default, texts hostile.
    void fillOwnFields (XDrawingComponent& object)
    {
        // Without CR: the XML reader turns a CR LF inside an attribute into LF.
        const auto text = hostileText().removeCharacters ("\r");
        // Position, size and font all differ from the defaults, so the round trip shows that each
        // one is saved.
        object.x = 10; object.y = 20; object.width = 90; object.height = 70; object.fontSize = 9;
        // The border colour is not a colour name, yet it must come back exactly as written.
        object.componentColour = "Red"; object.borderColour = "no such colour"; object.textColour = "yellow";
        if (auto* e = dynamic_cast<XDrawingEllipseComponent*> (&object)) { e->lineThickness = 4; e->fillArea = true; }
        // A negative thickness and a line type outside 1 to 16 must also come back unchanged.
        if (auto* r = dynamic_cast<XDrawingRectangleComponent*> (&object)) { r->lineThickness = -3; r->fillArea = true; }
        if (auto* l = dynamic_cast<XDrawingLineComponent*> (&object)) { l->lineType = 17; l->lineThickness = 7; }
        if (auto* l = dynamic_cast<XDrawingLabelComponent*> (&object)) { l->labelText = text; l->dynamicLabelText = "#i " + text; }
        if (auto* i = dynamic_cast<XDrawingImageComponent*> (&object))
        {
            // The picture name holds a folder part and the hostile text.
            i->picture.name = "dir/" + text + ".png";
            i->picture.data = pngBytes (3, 2, juce::Colours::red);
            i->picture.systemImage = false;
        }
        if (auto* b = dynamic_cast<XDrawingPageButtonComponent*> (&object))
        {
            b->buttonType = 2; b->pageName = "Main " + text; b->label = text; b->picture.name = text;
            b->picture.data = pngBytes (1, 1, juce::Colours::blue);
        }
        if (auto* w = dynamic_cast<XDrawingWebBrowserComponent*> (&object))
        {
            // The URL holds an ampersand, which the XML must escape.
            w->homeURL = "http://h/?a=1&b=" + text; w->showMenuBar = false; w->showBack = w->showReload = true;
        }
    }
}

TEST (DrawingModel, EveryKindIsMadeWithItsDefaults)
{
    for (const auto& kind : C_kinds)
    {
        SCOPED_TRACE (kind.id);
        auto object = make<XDrawingComponent> (kind.id);
        ASSERT_NE (object, nullptr);
        // The factory must build the class listed for the ID, not merely some drawing.
        EXPECT_EQ (className (*object), kind.className);
        EXPECT_EQ (object->objectID, kind.id);
        EXPECT_EQ (object->guiObjectID, kind.guiID);
        EXPECT_EQ (object->x, 0);
        EXPECT_EQ (object->y, 0);
        EXPECT_EQ (object->width, kind.width);
        EXPECT_EQ (object->height, kind.height);
        EXPECT_EQ (object->pasteMask, kind.paste);
        EXPECT_EQ (object->componentColour, "black");
        EXPECT_EQ (object->borderColour, "darkslategrey");
        EXPECT_EQ (object->textColour, "white");
        EXPECT_EQ (object->fontSize, 15);
        EXPECT_NE (object->definition, nullptr);
    }
    // A label may be pasted into a control schematic, an image may not.
    EXPECT_NE (make<XDrawingComponent> (70010)->pasteMask & 0x100u, 0u);
    EXPECT_EQ (make<XDrawingComponent> (70015)->pasteMask & 0x100u, 0u);
}

TEST (DrawingModel, EveryKindRoundTripsByteIdenticalAndClonesEqual)
{
    const auto folder = XmakeTestFolder ("drawing-roundtrip");
    for (const auto& kind : C_kinds)
    {
        SCOPED_TRACE (kind.id);
        auto object = make<XDrawingComponent> (kind.id);
        fillOwnFields (*object);
        const auto file = folder.getChildFile (juce::String (kind.id) + ".xml");
        bool ok = false;
        const auto first = writeObject (file, *object, &ok);
        // writeObject reports success through ok and returns the saved text.
        ASSERT_TRUE (ok);
        EXPECT_TRUE (modeltest::xmllintAccepts (file));

        auto loaded = loadObject (first);
        ASSERT_NE (loaded, nullptr);
        EXPECT_EQ (loaded->objectID, kind.id);
        EXPECT_EQ (className (*loaded), kind.className);
        // Saving the loaded object again must reproduce the first text exactly, so loading loses
        // or changes no field.
        EXPECT_EQ (writeObject (folder.getChildFile ("again.xml"), *loaded), first);

        auto clone = make<XDrawingComponent> (kind.id);
        // Cloning into a fresh object of the same kind must copy every own field; saving the clone
        // checks this.
        object->XobjectClone (clone.get(), false);
        EXPECT_EQ (writeObject (folder.getChildFile ("clone.xml"), *clone), first);
    }
}

TEST (DrawingModel, LoadedFieldsEqualTheSavedOnes)
{
    const auto folder = XmakeTestFolder ("drawing-fields");
    auto label = make<XDrawingLabelComponent> (112100);
    // A newline, an ampersand, quotes and angle brackets in a label must come back unchanged.
    label->labelText = "two\nlines & \"quotes\" <tag>";
    auto back = loadObject (writeObject (folder.getChildFile ("l.xml"), *label));
    auto* loaded = dynamic_cast<XDrawingLabelComponent*> (back.get());
    ASSERT_NE (loaded, nullptr);
    EXPECT_EQ (loaded->labelText, label->labelText);

    auto image = make<XDrawingImageComponent> (70015);
    image->picture.name = "a.png";
    image->picture.data = pngBytes (7, 5, juce::Colours::orange);
    const auto text = writeObject (folder.getChildFile ("i.xml"), *image);
    auto imageBack = loadObject (text);
    auto* loadedImage = dynamic_cast<XDrawingImageComponent*> (imageBack.get());
    ASSERT_NE (loadedImage, nullptr);
    // The picture bytes come back unchanged after saving in base 64.
    EXPECT_EQ (loadedImage->picture.data, image->picture.data);
    // After loading, the picture reads as a system picture.
    EXPECT_TRUE (loadedImage->picture.systemImage);

    auto browser = make<XDrawingWebBrowserComponent> (112105);
    browser->homeURL = "http://x/?a=1&b=2";
    auto browserBack = loadObject (writeObject (folder.getChildFile ("w.xml"), *browser));
    EXPECT_EQ (dynamic_cast<XDrawingWebBrowserComponent&> (*browserBack).homeURL, "http://x/?a=1&b=2");
    // The file holds the URL's ampersand in escaped form.
    EXPECT_TRUE (writeObject (folder.getChildFile ("w.xml"), *browser).contains ("&amp;b=2"));
}

TEST (DrawingModel, ShapeAttributesFollowTheirRules)
{
    const auto folder = XmakeTestFolder ("drawing-shapes");
    auto ellipse = make<XDrawingEllipseComponent> (70017);
    const auto text = writeObject (folder.getChildFile ("e.xml"), *ellipse);
    // A new ellipse leaves its fill off and out of the text, but it writes its thickness.
    EXPECT_FALSE (hasAttribute (text, "FILL_AREA"));
    EXPECT_TRUE (hasAttribute (text, "LINE_THICKNESS"));

    auto line = make<XDrawingLineComponent> (70016);
    line->lineType = 12;
    line->lineThickness = 7;
    const auto lineText = writeObject (folder.getChildFile ("l.xml"), *line);
    // The thickness attribute comes before the type attribute in the saved text.
    EXPECT_LT (lineText.indexOf ("LINE_THICKNESS=\"7\""), lineText.indexOf ("LINE_TYPE=\"12\""));

    struct Case { const char* element; int thickness; int typeOrFill; };
    // Each case loads one element and expects a thickness together with either the fill as 0 or 1,
    // or the line type. FILL_AREA reads as set only when written TRUE. A missing thickness is 1,
    // abc gives 0, and 12x gives its leading 12. A line without a type is type 1.
    const Case cases[] = {
        { "<COMPONENT DEF_ID=\"70017\" FILL_AREA=\"true\"/>", 1, 0 },
        { "<COMPONENT DEF_ID=\"70017\" FILL_AREA=\"TRUE\" LINE_THICKNESS=\"3\"/>", 3, 1 },
        { "<COMPONENT DEF_ID=\"70011\"/>", 1, 0 },
        { "<COMPONENT DEF_ID=\"70011\" LINE_THICKNESS=\"abc\"/>", 0, 0 },
        { "<COMPONENT DEF_ID=\"70016\"/>", 1, 1 },
        { "<COMPONENT DEF_ID=\"70016\" LINE_TYPE=\"0\"/>", 1, 0 },
        { "<COMPONENT DEF_ID=\"70016\" LINE_TYPE=\"17\" LINE_THICKNESS=\"12x\"/>", 12, 17 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.element);
        auto object = loadObject (juce::String ("<VELMAR>") + c.element + "</VELMAR>");
        ASSERT_NE (object, nullptr);
        if (auto* e = dynamic_cast<XDrawingEllipseComponent*> (object.get()))
        {
            EXPECT_EQ (std::make_pair (e->lineThickness, (int) e->fillArea), std::make_pair (c.thickness, c.typeOrFill));
        }
        if (auto* r = dynamic_cast<XDrawingRectangleComponent*> (object.get()))
        {
            EXPECT_EQ (std::make_pair (r->lineThickness, (int) r->fillArea), std::make_pair (c.thickness, c.typeOrFill));
        }
        if (auto* l = dynamic_cast<XDrawingLineComponent*> (object.get()))
        {
            EXPECT_EQ (std::make_pair (l->lineThickness, l->lineType), std::make_pair (c.thickness, c.typeOrFill));
            // A type outside 1 to 16 is saved unchanged.
            EXPECT_TRUE (writeObject (folder.getChildFile ("t.xml"), *l).contains ("LINE_TYPE=\"" + juce::String (c.typeOrFill) + "\""));
        }
    }
}

TEST (DrawingModel, LabelTextRules)
{
    const auto folder = XmakeTestFolder ("drawing-label");
    auto label = make<XDrawingLabelComponent> (70010);
    // A new label writes neither text attribute.
    EXPECT_FALSE (hasAttribute (writeObject (folder.getChildFile ("a.xml"), *label), "LABEL_TEXT"));
    EXPECT_FALSE (hasAttribute (writeObject (folder.getChildFile ("a.xml"), *label), "DYNAMIC_LABEL_TEXT"));

    struct Case { const char* element; const char* text; };
    // For 70010 a missing LABEL_TEXT takes the text from NAME, and LABEL_TEXT wins when both are
    // present. 112100 with neither gives an empty text.
    const Case cases[] = {
        { "<COMPONENT DEF_ID=\"70010\" NAME=\"From name\"/>", "From name" },
        { "<COMPONENT DEF_ID=\"70010\" NAME=\"From name\" LABEL_TEXT=\"Own\"/>", "Own" },
        { "<COMPONENT DEF_ID=\"112100\"/>", "" },
    };
    for (const auto& c : cases)
    {
        auto object = loadObject (juce::String ("<VELMAR>") + c.element + "</VELMAR>");
        EXPECT_EQ (dynamic_cast<XDrawingLabelComponent&> (*object).labelText, c.text) << c.element;
    }

    label->labelText = "x";
    juce::var empty (juce::String {});
    // An empty text set through the property is accepted and marks the label modified. The empty
    // text is then left out of the saved file.
    EXPECT_TRUE (label->XupdatePropertyAttributes (VELMAR_PROP_LABEL_TEXT, empty));
    EXPECT_TRUE (label->modified);
    const auto text = writeObject (folder.getChildFile ("b.xml"), *label);
    EXPECT_FALSE (hasAttribute (text, "LABEL_TEXT"));
    EXPECT_EQ (dynamic_cast<XDrawingLabelComponent&> (*loadObject (text)).labelText, "");
}

TEST (DrawingModel, ImageStorageRules)
{
    const auto folder = XmakeTestFolder ("drawing-image");
    auto image = make<XDrawingImageComponent> (70015);
    // A new image writes the SYS attribute.
    EXPECT_TRUE (hasAttribute (writeObject (folder.getChildFile ("a.xml"), *image), "SYS"));

    // A picture the program carries is saved by name alone, however many bytes it holds.
    image->picture.name = "BlankImage_png";
    image->picture.data = pngBytes (4, 4, juce::Colours::red);
    auto text = writeObject (folder.getChildFile ("b.xml"), *image);
    // Only IMAGE is written; the 4 by 4 bytes are not.
    EXPECT_TRUE (hasAttribute (text, "IMAGE"));
    EXPECT_FALSE (hasAttribute (text, "IMAGE_DATA"));

    // Without SYS the flag reads false.
    auto loaded = loadObject ("<VELMAR><COMPONENT DEF_ID=\"70015\" IMAGE=\"x.png\"/></VELMAR>");
    EXPECT_FALSE (dynamic_cast<XDrawingImageComponent&> (*loaded).picture.systemImage);

    // An empty name empties the data: neither IMAGE nor IMAGE_DATA is saved.
    image->picture.name = "mine.png";
    juce::var empty (juce::String {});
    EXPECT_TRUE (image->XupdatePropertyAttributes (VELMAR_PROP_IMAGE_FILE_NAME, empty));
    EXPECT_TRUE (image->picture.data.isEmpty());
    EXPECT_FALSE (image->picture.reload);
    text = writeObject (folder.getChildFile ("c.xml"), *image);
    EXPECT_FALSE (hasAttribute (text, "IMAGE"));
    EXPECT_FALSE (hasAttribute (text, "IMAGE_DATA"));
    // A non-empty name asks for the picture to be read again.
    juce::var name (juce::String ("other.png"));
    EXPECT_TRUE (image->XupdatePropertyAttributes (VELMAR_PROP_IMAGE_FILE_NAME, name));
    EXPECT_TRUE (image->picture.reload);
}

TEST (DrawingModel, Base64CountsThatTheTextCannotCarryGiveEmptyData)
{
    // JUCE writes base 64 as the byte count, a dot, then the characters; characters is the part
    // after the dot.
    const juce::String good = pngBytes (2, 2, juce::Colours::red).toBase64Encoding();
    const auto characters = good.fromFirstOccurrenceOf (".", false, false);
    struct Case { juce::String data; bool kept; };
    // Each bad count must be refused: one that is negative, above what the characters carry, has
    // no characters, or is too long for an integer. At six bits per character, 24 characters carry
    // 18 bytes, so a count of 19 is refused.
    const Case cases[] = {
        { good, true },
        { "-5." + characters, false },
        { "2147483647." + characters, false },
        { juce::String (characters.length() * 6 / 8 + 1) + "." + characters, false },
        { "3", false },
        { "99999999999999999999." + characters, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.data.substring (0, 30));
        LogCapture log;
        // Both the image and the page button read IMAGE_DATA, so a refused count logs once for
        // each kind.
        for (auto id : { 70015, 112016 })
        {
            auto object = loadObject ("<VELMAR><COMPONENT DEF_ID=\"" + juce::String (id) + "\" IMAGE_DATA=\"" + c.data + "\"/></VELMAR>");
            ASSERT_NE (object, nullptr);
            auto& picture = id == 70015 ? dynamic_cast<XDrawingImageComponent&> (*object).picture
                                        : dynamic_cast<XDrawingPageButtonComponent&> (*object).picture;
            EXPECT_EQ (! picture.data.isEmpty(), c.kept);
        }
        EXPECT_EQ (log.lines().size(), c.kept ? 0 : 2);
    }
}

TEST (DrawingModel, PageButtonRules)
{
    const auto folder = XmakeTestFolder ("drawing-button");
    auto button = make<XDrawingPageButtonComponent> (112016);
    auto text = writeObject (folder.getChildFile ("a.xml"), *button);
    // A new page button writes type 1 and SYS TRUE, and leaves out the page name, the name and
    // both picture attributes.
    EXPECT_TRUE (text.contains (" BUTTON_TYPE=\"1\""));
    EXPECT_TRUE (text.contains (" SYS=\"TRUE\""));
    for (auto* name : { "PAGE_NAME", "NAME", "IMAGE", "IMAGE_DATA" })
        EXPECT_FALSE (hasAttribute (text, name)) << name;

    XPropertyDataList list;
    button->XloadPropertyAttributes (list, true, true);
    // Slot 83 shows only for type 1 and slot 84 only for type 2; type 3 shows neither.
    EXPECT_TRUE (list.slots[83].present);
    EXPECT_FALSE (list.slots[84].present);
    juce::var two (2);
    EXPECT_TRUE (button->XupdatePropertyAttributes (VELMAR_PROP_PAGE_BUTTON_TYPE, two));
    XPropertyDataList after;
    button->XloadPropertyAttributes (after, true, true);
    EXPECT_FALSE (after.slots[83].present);
    EXPECT_TRUE (after.slots[84].present);

    button->modified = false;
    // Setting the type the button already has is refused and leaves modified false.
    EXPECT_FALSE (button->XupdatePropertyAttributes (VELMAR_PROP_PAGE_BUTTON_TYPE, two));
    EXPECT_FALSE (button->modified);

    juce::var three (3);
    button->XupdatePropertyAttributes (VELMAR_PROP_PAGE_BUTTON_TYPE, three);
    XPropertyDataList neither;
    button->XloadPropertyAttributes (neither, true, true);
    EXPECT_FALSE (neither.slots[83].present);
    EXPECT_FALSE (neither.slots[84].present);

    // An empty image name keeps the bytes and asks for a reload.
    button->picture.data = pngBytes (1, 1, juce::Colours::red);
    juce::var empty (juce::String {});
    EXPECT_TRUE (button->XupdatePropertyAttributes (VELMAR_PROP_BUTTON_IMAGE_NAME, empty));
    // Unlike the image kind, the button keeps its bytes when its picture name is emptied.
    EXPECT_FALSE (button->picture.data.isEmpty());
    EXPECT_TRUE (button->picture.reload);

    button->pageName = "Main Hall";
    // A page name containing a space comes back unchanged.
    EXPECT_EQ (dynamic_cast<XDrawingPageButtonComponent&> (*loadObject (writeObject (folder.getChildFile ("b.xml"), *button))).pageName,
               "Main Hall");
}

TEST (DrawingModel, WebBrowserRules)
{
    const auto folder = XmakeTestFolder ("drawing-browser");
    auto browser = make<XDrawingWebBrowserComponent> (112105);
    auto text = writeObject (folder.getChildFile ("a.xml"), *browser);
    // A new browser writes none of its five attributes.
    for (auto* name : { "WEB_URL", "WEB_MENU", "WEB_RELOAD", "WEB_BACK", "WEB_FORWARD" })
        EXPECT_FALSE (hasAttribute (text, name)) << name;

    juce::var on (true), off (false);
    EXPECT_TRUE (browser->XupdatePropertyAttributes (VELMAR_PROP_SHOW_MENU_BAR, on));
    EXPECT_TRUE (browser->XupdatePropertyAttributes (VELMAR_PROP_BACK_BUTTON, on));
    EXPECT_TRUE (browser->XupdatePropertyAttributes (VELMAR_PROP_FORWARD_BUTTON, on));
    browser->modified = false;
    // Setting a flag to the value it already has is refused and does not mark the browser
    // modified.
    EXPECT_FALSE (browser->XupdatePropertyAttributes (VELMAR_PROP_BACK_BUTTON, on));
    EXPECT_FALSE (browser->modified);
    // Turning the menu bar off drops back and forward from the saved text, though both flags were
    // set on.
    EXPECT_TRUE (browser->XupdatePropertyAttributes (VELMAR_PROP_SHOW_MENU_BAR, off));
    text = writeObject (folder.getChildFile ("b.xml"), *browser);
    EXPECT_FALSE (hasAttribute (text, "WEB_BACK"));
    EXPECT_FALSE (hasAttribute (text, "WEB_FORWARD"));

    // Loaded with only WEB_BACK, the browser has back on and the menu bar off. Slot 148 shows
    // false and read-only while slot 146 stays editable, and WEB_BACK is saved again.
    auto loaded = loadObject ("<VELMAR><COMPONENT DEF_ID=\"112105\" WEB_BACK=\"TRUE\"/></VELMAR>");
    auto& back = dynamic_cast<XDrawingWebBrowserComponent&> (*loaded);
    EXPECT_TRUE (back.showBack);
    EXPECT_FALSE (back.showMenuBar);
    XPropertyDataList list;
    back.XloadPropertyAttributes (list, true, true);
    EXPECT_FALSE ((bool) list.slots[148].value);
    EXPECT_TRUE (list.slots[148].readOnly);
    EXPECT_FALSE (list.slots[146].readOnly);
    EXPECT_TRUE (hasAttribute (writeObject (folder.getChildFile ("c.xml"), back), "WEB_BACK"));
}

TEST (DrawingModel, PropertiesOfEveryKind)
{
    struct Case { VelmarObjectID id; std::vector<int> own; };
    // The own property slots of each kind. All of them must show, and their read-only state must
    // follow editability, except the browser slots above 147.
    const Case cases[] = {
        { 70017, { 71, 72 } }, { 70011, { 71, 72 } }, { 70016, { 71, 89 } }, { 70010, { 33 } },
        { 70015, { 31 } }, { 112016, { 85, 21, 83 } }, { 112105, { 146, 147, 148, 149, 150 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.id);
        auto object = make<XDrawingComponent> (c.id);
        for (bool editable : { true, false })
        {
            object->nonEditable = ! editable;
            XPropertyDataList list;
            object->XloadPropertyAttributes (list, true, true);
            // Slots 3 to 9 and 22 show for every kind, whether or not it is editable.
            for (int id : { 3, 4, 5, 6, 7, 8, 9, 22 })
                EXPECT_TRUE (list.slots[id].present) << id;
            for (int id : c.own)
            {
                EXPECT_TRUE (list.slots[id].present) << id;
                if (c.id != 112105 || id <= 147)
                {
                    EXPECT_EQ (list.slots[id].readOnly, ! editable) << id;
                }
            }
        }
        // Not an own property: unchanged and refused.
        juce::var value (5);
        object->modified = false;
        // A property the kind does not own is refused and leaves modified false.
        EXPECT_FALSE (object->XupdatePropertyAttributes (VELMAR_PROP_NUM_OF_CTL_LOGIC_OUT, value));
        EXPECT_FALSE (object->modified);
        // The own properties change the object and mark it modified.
        for (int id : c.own)
        {
            // Each own property gets a value of its type: true for 72 and for 147 and above, 2 for
            // 71, 85 and 89, and text otherwise. Each update must then be accepted as a change.
            juce::var v = id == 72 || id >= 147 ? juce::var (true) : id == 85 || id == 71 || id == 89 ? juce::var (2) : juce::var ("t");
            object->modified = false;
            EXPECT_TRUE (object->XupdatePropertyAttributes ((VelmarPropertyID) id, v)) << id;
            EXPECT_TRUE (object->modified) << id;
        }
    }
}

TEST (DrawingModel, CloningIntoAnotherKindCopiesTheBaseAndLogs)
{
    const char* messages[] = {
        "XDrawingEllipseComponent::XobjectClone: Invalid object type!",
        "XDrawingRectangleComponent::XobjectClone: Invalid object type!",
        "XDrawingLineComponent::XobjectClone: Invalid object type!",
        "XDrawingLabelComponent::XobjectClone: Invalid object type!",
        "XDrawingImageComponent::XobjectClone: Invalid object type!",
        "XDrawingPageButtonComponent::XobjectClone: Invalid object type!",
        "XDrawingWebBrowserComponent::XobjectClone: Invalid object type!",
    };
    const VelmarObjectID ids[] = { 70017, 70011, 70016, 70010, 70015, 112016, 112105 };
    for (int i = 0; i < 7; ++i)
    {
        auto source = make<XDrawingComponent> (ids[i]);
        source->x = 33;
        // Each kind clones into the next one in the list, the last wrapping to the first, so
        // source and target always differ in kind.
        auto target = make<XDrawingComponent> (ids[(i + 1) % 7]);
        LogCapture log;
        source->XobjectClone (target.get(), false);
        // The base field x is copied anyway, and the source's class logs exactly one line.
        EXPECT_EQ (target->x, 33);
        EXPECT_EQ (toLines (log.lines()), Lines ({ messages[i] }));
    }
}

} // namespace drawingmodeltest
