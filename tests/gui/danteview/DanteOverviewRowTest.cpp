/*
 * Tests the Dante overview row, the factory's block for a connection-detail device, through its
 * interface columns, clock status, popup menu, listener registration, drag marks and drop
 * reordering. LinkedNode pairs a fixture node with a physical device whose link state and speed
 * the test sets, then wraps that device in the connection-detail model that rows are built from.
 * rowOf sizes a row and refreshes it, so each query reads values computed for that size. dragOf
 * packs a row pointer and a drag type into XDragAndDropData inside a var, which is the form the
 * row's drag handlers read.
 */
#include "gui/danteview/DanteViewTestSupport.h"
#include "gui/surface/XSelectableDisplay.h"
#include "gui/surface/XDragAndDropData.h"
#include "dialogs/XDanteDeviceSetupDialog.h"

namespace danteoverviewrowtest
{

using namespace danteviewtest;

namespace
{
    // A node's physical device whose interfaces report a link state and speed.
    struct LinkedDevice : XDanteNodeFixture::Device
    {
        using XDanteNodeFixture::Device::Device;
        // Only indices 0 and 1 read the arrays; any other index is reported offline with speed 0,
        // which is what the three-interface test relies on.
        bool XgetDanteInterfaceOnline (int n) override { return n >= 0 && n < 2 && online[n]; }
        int XgetDanteInterfaceSpeed (int n) override { return n >= 0 && n < 2 ? speed[n] : 0; }
        bool online[2] {};
        int speed[2] {};
    };

    // A node with a linked physical device and its connection-detail device.
    struct LinkedNode
    {
        // Members are built in declaration order, so node exists before device takes the address
        // of its proxy; rows that must differ pass their own ID and name.
        explicit LinkedNode (int interfaces, juce::uint64 id = 0x1D10, const juce::String& name = "Stage-Box")
            : node (id, name), device (&node.proxy())
        {
            device.XobjectInitialize();
            node.setInterfaces (interfaces);
            // The detail device is built over the linked physical device; it is the model every
            // row in this file shows.
            detail = make<XDanteConnectionDetailDevice> (C_detailID, &device);
        }
        Node node;
        LinkedDevice device;
        // Destroyed in reverse order: detail first, then the device it wraps, then the node under
        // the device.
        std::unique_ptr<XDanteConnectionDetailDevice> detail;
    };

    // Only y matters to the row's half test; x stays at 5, and the source component is separate
    // from the row pointer carried in the data.
    juce::DragAndDropTarget::SourceDetails dragOf (void* row, int type, juce::Component* source, int y)
    {
        return { juce::var (new XDragAndDropData (type, row)), source, { 5, y } };
    }

    class DanteOverviewRowTest : public DanteViewTest
    {
    protected:
        // Width and height are set before the refresh because column positions and widths are
        // computed from them; if the factory returns another class, makeBlock has already recorded
        // a failure and null comes back.
        std::unique_ptr<XDVDanteOverviewGUIComponent> rowOf (XDanteConnectionDetailDevice& detail, int w = 250, int h = 120)
        {
            auto row = makeBlock<XDVDanteOverviewGUIComponent> (C_overviewID, &detail);
            if (row != nullptr)
            {
                row->width = w;
                row->height = h;
                row->XrefreshGUIObject();
            }
            return row;
        }
    };
}

// Columns start at x 68 and split width minus 71 evenly by integer division: at width 250, one
// column is 179 wide; two columns are 179 / 2 = 89 wide, at x 68 and 68 + 89 = 157.
TEST_F (DanteOverviewRowTest, InterfaceColumnsShareTheWidthRightOfTheCaptions)
{
    struct Case
    {
        int interfaces;
        bool online[2];
        int speed[2];
        std::vector<std::pair<int, int>> columns;   // x, width
    };
    // Zero interfaces must produce no columns even though both addresses and clock names are set
    // below.
    const Case cases[] = {
        { 0, {}, {}, {} },
        { 1, { true, false }, { 1000, 0 }, { { 68, 179 } } },
        { 2, { true, false }, { 1000, 100 }, { { 68, 89 }, { 157, 89 } } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.interfaces);
        LinkedNode n (c.interfaces);
        // Both addresses are set in every case; the interface count alone decides how many columns
        // appear.
        n.node.setInterfaceAddress (0, { 192, 168, 0, 10 }, { 0, 0x1D, 0xC1, 1, 2, 3 });
        n.node.setInterfaceAddress (1, { 10, 1, 0, 10 }, { 0, 0x1D, 0xC1, 1, 2, 4 });
        n.device.clockStateNames[0] = "Locked";
        n.device.clockStateNames[1] = "Passive";
        for (int i = 0; i < 2; ++i)
        {
            n.device.online[i] = c.online[i];
            n.device.speed[i] = c.speed[i];
        }
        auto row = rowOf (*n.detail);
        ASSERT_NE (row, nullptr);
        const auto columns = row->XgetInterfaceColumns();
        ASSERT_EQ ((size_t) columns.size(), c.columns.size());
        for (int i = 0; i < columns.size(); ++i)
        {
            SCOPED_TRACE (i);
            const auto& column = columns.getReference (i);
            EXPECT_EQ (std::make_pair (column.x, column.width), c.columns[(size_t) i]);
            EXPECT_EQ (column.caption, i == 0 ? "Primary" : "Secondary");
            EXPECT_EQ (column.online, c.online[i]);
            EXPECT_EQ (column.address, i == 0 ? "192.168.0.10" : "10.1.0.10");
            EXPECT_EQ (column.clockState, i == 0 ? "Locked" : "Passive");
        }
        // Speed is formatted as the number followed by "Mbps", so 1000 reads "1000Mbps".
        if (c.interfaces > 0)
        {
            EXPECT_EQ (columns[0].speed, "1000Mbps");
        }
    }

    // Without a physical device: no column, no status text, a yellow dot.
    auto bare = make<XDanteConnectionDetailDevice> (C_detailID);
    // A detail device with no physical device gives empty status text and a yellow dot.
    auto row = rowOf (*bare);
    ASSERT_NE (row, nullptr);
    EXPECT_TRUE (row->XgetInterfaceColumns().isEmpty());
    const auto status = row->XgetClockStatus();
    EXPECT_EQ (status.text, "");
    EXPECT_EQ (status.dot, juce::Colours::yellow);
}

// Three interfaces on a device with two slots: the third column must still appear but read
// offline, with speed "0Mbps" and an empty address.
TEST_F (DanteOverviewRowTest, InterfacesAboveTheSecondAreOfflineWithoutAddressAndLogged)
{
    LinkedNode n (3);
    n.device.online[0] = n.device.online[1] = true;
    n.device.speed[0] = n.device.speed[1] = 1000;
    auto row = rowOf (*n.detail, 300, 120);
    ASSERT_NE (row, nullptr);
    const auto columns = row->XgetInterfaceColumns();
    ASSERT_EQ (columns.size(), 3);
    // At width 300 each column is (300 - 71) / 3 = 76 wide, so the third starts at 2 * 76 + 68 =
    // 220.
    EXPECT_EQ (columns[2].width, (300 - 71) / 3);
    EXPECT_EQ (columns[2].x, 2 * ((300 - 71) / 3) + 68);
    EXPECT_EQ (columns[2].caption, "Secondary");
    EXPECT_FALSE (columns[2].online);
    EXPECT_EQ (columns[2].speed, "0Mbps");
    EXPECT_EQ (columns[2].address, "");
    // Each of the three reads for interface 2 must be logged exactly once per refresh, not zero
    // times and not more.
    for (const char* read : { "XgetDanteInterfaceOnline", "XgetDanteInterfaceSpeed", "XgetDanteDeviceIp" })
        EXPECT_EQ (countInLog (juce::String ("XBaseDevice->") + read + ": Invalid interface Number 2"), 1) << read;
}

// Clock state 6 on a counted interface gives "SYNC" and a lime dot. Otherwise the servo state's
// name is shown, with a lime dot for servo 3 and a yellow dot for any other value. For example,
// with one interface, state 6 on the second is ignored and servo 1 gives "Unlocked" and yellow.
TEST_F (DanteOverviewRowTest, ClockStatusFollowsTheInterfacesAndTheServo)
{
    struct Case
    {
        const char* name;
        int interfaces;
        int clockStates[2];
        int servo;
        bool preferredMaster;
        const char* text;
        juce::Colour dot;
    };
    const auto lime = juce::Colours::lime, yellow = juce::Colours::yellow;
    const Case cases[] = {
        { "first interface synchronised", 2, { 6, 0 }, 0, false, "SYNC", lime },
        { "second interface synchronised", 2, { 0, 6 }, 1, true, "SYNC", lime },
        { "synchronised interface not counted", 1, { 0, 6 }, 1, false, "Unlocked", yellow },
        { "servo good", 1, { 0, 0 }, 3, false, "Unlocked", lime },
        { "servo other", 2, { 1, 2 }, 2, false, "Unlocked", yellow },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        LinkedNode n (c.interfaces);
        n.device.clockStates[0] = c.clockStates[0];
        n.device.clockStates[1] = c.clockStates[1];
        n.device.servoState = c.servo;
        n.device.servoStateName = "Unlocked";
        // The preferred-master flag comes from the node's identity and must reach the status
        // unchanged.
        n.node.changeIdentity ([&] (XDanteDeviceID& d) { d.preferredMaster = c.preferredMaster; });
        auto row = rowOf (*n.detail);
        ASSERT_NE (row, nullptr);
        const auto status = row->XgetClockStatus();
        EXPECT_EQ (status.text, c.text);
        EXPECT_EQ (status.dot, c.dot);
        EXPECT_EQ (status.preferredMaster, c.preferredMaster);
        // The dot as painted, at (68, 96), 12 x 12.
        const auto image = row->createComponentSnapshot (row->getLocalBounds());
        EXPECT_EQ (image.getPixelAt (74, 102), c.dot);
    }
}

// Edit and control modes must both give the same single enabled, unticked entry.
TEST_F (DanteOverviewRowTest, ThePopupOffersOnlyTheSetupDialogInEveryMode)
{
    LinkedNode n (1);
    auto row = rowOf (*n.detail);
    ASSERT_NE (row, nullptr);
    for (const auto mode : { VELMAR_GUI_EDIT_MODE, VELMAR_GUI_CONTROL_MODE })
    {
        row->operatingMode = mode;
        const auto entries = menuOf (*row);
        ASSERT_EQ (entries.size(), 1u);
        EXPECT_EQ (entries[0].id, 30);
        EXPECT_EQ (entries[0].text, "Dante Device Setup");
        EXPECT_TRUE (entries[0].enabled);
        EXPECT_FALSE (entries[0].ticked);
    }

    // The device block's items are not handled here; without a preparer the item does nothing.
    canvastest::RecordingListener edits;
    row->XaddGUIComponentEditListener (&edits);
    // Includes zero and IDs far out of range; none of them may reach an edit listener or log an
    // invalid-action message.
    for (const int id : { 40, 41, 42, 43, 999, 1000001, 0 })
        row->XperformPopupAction (id);
    // Item 30 with no setup preparer set does nothing.
    row->XperformPopupAction (30);
    EXPECT_TRUE (edits.calls.isEmpty()) << edits.calls.joinIntoString (", ");
    EXPECT_EQ (countInLog ("Invalid Popup menu action"), 0);

    // With the Dante device setup dialog: shown for the row's device, titled, reporting no result.
    juce::Array<XDanteConnectionDetailDevice*> prepared;
    XTestDialogOpeners dialogs;
    // Records each device the dialog is prepared for, then prepares the singleton dialog with it
    // and returns it to be shown.
    dialogs.onDanteSetupPrepare = [&] (XDanteConnectionDetailDevice* d) -> juce::Component*
    {
        prepared.add (d);
        auto* dialog = XDanteDeviceSetupDialog::XgetInstance();
        dialog->XsetupDesignDevice (d);
        return dialog;
    };
    // Showing the dialog needs a window, so this part runs only with a display.
    if (hasDisplay())
    {
        struct ResultCount : XModalDialogResultListener
        {
            void XmodalDialogResultCallback (int, int) override { ++count; }
            int count = 0;
        } results;
        XModalDialog::XaddDialogResultListener (&results);
        row->XperformPopupAction (30);
        // The dialog must be prepared exactly once, and for this row's detail device.
        ASSERT_EQ (prepared, juce::Array<XDanteConnectionDetailDevice*> (n.detail.get()));
        auto* dialog = XDanteDeviceSetupDialog::XgetInstance();
        auto* window = windowShowing (*dialog);
        ASSERT_NE (window, nullptr);
        EXPECT_EQ (window->getName(), "Dante Device Setup");
        // After closing with result 0, the bounded wait must end with no result callback: this
        // dialog reports nothing to result listeners.
        ASSERT_TRUE (closeWindow (*dialog, 0));
        XpumpMessageLoopUntil ([&] { return results.count > 0; }, 200);
        EXPECT_EQ (results.count, 0);
        // The listener is a local, so it is removed from the static registry before it goes out of
        // scope.
        XModalDialog::XremoveDialogResultListener (&results);
        XDanteDeviceSetupDialog::XdeleteInstance();
    }
}

TEST_F (DanteOverviewRowTest, TheRowListensToItsDevicesDetailsWhileItLives)
{
    LinkedNode n (1);
    auto row = rowOf (*n.detail);
    ASSERT_NE (row, nullptr);
    EXPECT_TRUE (n.detail->XgetDetailListeners().contains (row.get()));
    EXPECT_EQ (row->bodyColour, juce::Colour (0xFF57578E));
    EXPECT_FALSE (row->positionFromModel || row->sizeFromModel);
    // Destroying the row must remove it from the detail device's listeners, leaving the list
    // empty.
    row = nullptr;
    EXPECT_TRUE (n.detail->XgetDetailListeners().isEmpty());
}

// The row is 120 high, so y 59 marks the upper half and y 60 the lower. The case "itself" shows
// that the row pointer carried in the drag data is what is compared, not the source component.
// Only type 9 is accepted; type 13 and a null row are refused without marks.
TEST_F (DanteOverviewRowTest, DraggingMarksTheHalfUnderThePointerOfAnotherRowOnly)
{
    LinkedNode a (1, 0x1D21, "A"), b (1, 0x1D22, "B");
    auto first = rowOf (*a.detail);
    auto second = rowOf (*b.detail);
    ASSERT_TRUE (first != nullptr && second != nullptr);
    struct Case
    {
        const char* name;
        void* source;
        int type;
        int y;
        bool interested, above, below;
    };
    const Case cases[] = {
        { "upper half", first.get(), 9, 59, true, true, false },
        { "lower half", first.get(), 9, 60, true, false, true },
        { "itself", second.get(), 9, 10, false, false, false },
        { "another kind", first.get(), 13, 10, false, false, false },
        { "no source", nullptr, 9, 10, false, false, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Each interest check sets the marks, so they are cleared before every case.
        second->insertAbove = second->insertBelow = false;
        const auto details = dragOf (c.source, c.type, first.get(), c.y);
        EXPECT_EQ (second->isInterestedInDragSource (details), c.interested);
        EXPECT_EQ (second->insertAbove, c.above);
        EXPECT_EQ (second->insertBelow, c.below);
    }
    second->isInterestedInDragSource (dragOf (first.get(), 9, first.get(), 90));
    // Leaving the row clears the mark set by the preceding check at y 90.
    second->itemDragExit (dragOf (first.get(), 9, first.get(), 90));
    EXPECT_FALSE (second->insertAbove || second->insertBelow);
    // A plain description holds no drag data.
    EXPECT_FALSE (second->isInterestedInDragSource ({ juce::var ("row"), first.get(), { 5, 5 } }));

    // Dropped onto a row that is not on a display: only the marks go.
    second->isInterestedInDragSource (dragOf (first.get(), 9, first.get(), 5));
    // The row has no display parent here, so the drop reorders nothing.
    second->itemDropped (dragOf (first.get(), 9, first.get(), 5));
    EXPECT_FALSE (second->insertAbove || second->insertBelow);
}

// Trace of "row 1 after row 3": order 0,1,2,3 becomes 0,2,3,1, so rows 0 to 3 get display orders
// 0,3,1,2. For "row 3 before row 1", 0,3,1,2 gives 0,2,3,1. A lower-half drop uses y 100 and an
// upper-half drop uses y 10, against a row height of 120.
TEST_F (DanteOverviewRowTest, DroppingARowMovesItBeforeOrAfterTheTargetAndRenumbersTheRows)
{
    struct Case
    {
        const char* name;
        int dragged, target;
        bool lowerHalf;
        int type;
        std::array<int, 4> orders;   // the display order of the models of rows 0 to 3
    };
    const Case cases[] = {
        { "row 1 after row 3", 1, 3, true, 9, { 0, 3, 1, 2 } },
        { "row 1 before row 0", 1, 0, false, 9, { 1, 0, 2, 3 } },
        { "row 3 before row 1", 3, 1, false, 9, { 0, 2, 3, 1 } },
        { "row 0 after row 1", 0, 1, true, 9, { 1, 0, 2, 3 } },
        { "row 2 onto itself", 2, 2, true, 9, { 0, 1, 2, 3 } },
        { "another kind", 1, 3, true, 13, { 0, 1, 2, 3 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        std::vector<std::unique_ptr<XDanteConnectionDetailDevice>> models;
        for (int i = 0; i < 4; ++i)
        {
            models.push_back (make<XDanteConnectionDetailDevice> (C_detailID));
            models.back()->displayOrder = i;
        }
        juce::Array<XDVDanteOverviewGUIComponent*> rows;
        {
            // The display lives in an inner scope, so it and the rows it owns are destroyed each
            // case while the models declared before it still exist.
            XSelectableDisplay display (nullptr);
            display.setSize (400, 600);
            for (auto& model : models)
            {
                auto row = makeBlock<XDVDanteOverviewGUIComponent> (C_overviewID, model.get(), &display);
                ASSERT_NE (row, nullptr);
                row->width = 250;
                row->height = 120;
                row->XrefreshGUIObject();
                rows.add (row.get());
                // The display takes ownership; the raw pointers in rows are valid only inside this
                // block.
                display.XaddChild (row.release());
            }
            canvastest::RecordingListener repaints;
            rows[c.target]->XaddGUIComponentEditListener (&repaints);
            rows[c.target]->isInterestedInDragSource (dragOf (rows[c.dragged], c.type, rows[c.dragged], c.lowerHalf ? 100 : 10));
            rows[c.target]->itemDropped (dragOf (rows[c.dragged], c.type, rows[c.dragged], c.lowerHalf ? 100 : 10));

            EXPECT_FALSE (rows[c.target]->insertAbove || rows[c.target]->insertBelow);
            for (int i = 0; i < 4; ++i)
            {
                EXPECT_EQ (models[(size_t) i]->displayOrder, c.orders[(size_t) i]) << "row " << i;
                // The row's display order must mirror its model's after renumbering.
                EXPECT_EQ (rows[i]->displayOrder, c.orders[(size_t) i]) << "row " << i;
            }
            // A repaint is expected only for an accepted type dropped onto a different row.
            const bool moved = c.type == 9 && c.dragged != c.target;
            EXPECT_EQ (repaints.calls.contains ("repaint"), moved);
            if (moved)
            {
                // After four rows are renumbered 0 to 3, the display's highest order is 3.
                EXPECT_EQ (display.highestDisplayOrder, 3);
            }
            // The listener is a local declared after the display, so it would be destroyed first;
            // it is removed while the row still refers to it.
            rows[c.target]->XremoveGUIComponentEditListener (&repaints);
        }
    }
}

} // namespace danteoverviewrowtest
