#pragma once
#include "drawing/DrawingTestSupport.h"
#include "gui/CanvasTestSupport.h"
#include "drawing/XGUIDrawingImageComponent.h"
#include "drawing/XGUIDrawingLabelComponent.h"
#include "drawing/XGUIDrawingPageButtonComponent.h"
#include "drawing/XGUIDrawingShapeComponents.h"
#include "drawing/XGUIDrawingWebBrowserComponent.h"
#include "containers/XControlPanelContainer.h"
#include "foundation/XSystemSetting.h"
#include "support/XTestPictures.h"

// GUI objects of drawings, alone or on a page display, and mouse events sent through a
// window's peer as the windowing system sends them.
namespace drawingtest
{
    using canvastest::RecordingListener;
    using canvastest::DisplayOwner;

    struct DrawingGUIFixture : ::testing::Test
    {
        void SetUp() override
        {
            XresetFoundationState();
            XGUIConstant::XinitializeConstant();
            XSystemSetting::C_Singleton.webBrowserEnabled = false;
            ensureDefinitions();
        }

        void TearDown() override
        {
            guis.clear();
            models.clear();
            XGUIConstant::XreleaseConstant();
        }

        // A model of the kind and its GUI object made by the factory from the model's GUI ID,
        // placed at its model's geometry.
        template <typename GUI>
        GUI& makeGUI (VelmarObjectID id, int width = 0, int height = 0,
                      const std::function<void (XDrawingComponent&)>& fill = {})
        {
            auto model = make<XDrawingComponent> (id);
            if (width > 0)
            {
                model->width = width;
                model->height = height;
            }
            if (fill)
                fill (*model);
            auto* object = XBaseObject::XcreateObject (model->guiObjectID, nullptr, model.get());
            auto* gui = dynamic_cast<GUI*> (object);
            EXPECT_NE (gui, nullptr);
            models.add (model.release());
            guis.add (object);
            gui->XinstantiateGUIChildObject();
            return *gui;
        }

        template <typename T>
        T& modelOf (XGUIComponent& gui) { return dynamic_cast<T&> (*gui.model); }

        juce::OwnedArray<XBaseObject> guis;
        juce::OwnedArray<XBaseObject> models;
    };

    // A window showing a component at the top left of its content.
    struct TestWindow
    {
        explicit TestWindow (juce::Component& content)
            : window ("Drawings", juce::Colours::white, 0)
        {
            window.setUsingNativeTitleBar (true);
            window.setContentNonOwned (&content, true);
            window.setVisible (true);
            XdeliverPostedMessages();
        }

        // A mouse event at a point of a component, through the window's peer: a move there,
        // then the event with the given buttons.
        static void send (juce::Component& component, juce::Point<int> point, juce::ModifierKeys mods)
        {
            auto* peer = component.getPeer();
            ASSERT_NE (peer, nullptr);
            const auto position = peer->globalToLocal (component.localPointToGlobal (point).toFloat());
            peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, position, mods,
                                    juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                    juce::Time::currentTimeMillis());
        }

        static void press (juce::Component& c, juce::Point<int> p)
        {
            send (c, p, juce::ModifierKeys());
            send (c, p, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier));
        }

        static void release (juce::Component& c, juce::Point<int> p)
        {
            send (c, p, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier));
            send (c, p, juce::ModifierKeys());
        }

        juce::DocumentWindow window;
    };

    inline bool hasDisplay() { return std::getenv ("DISPLAY") != nullptr; }

    inline void writeArtefact (const juce::Image& image, const juce::String& name)
    {
        testpictures::writeArtefact (image, "drawing", name);
    }
}
