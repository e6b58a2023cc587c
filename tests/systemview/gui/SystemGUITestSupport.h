#pragma once
#include "gui/CanvasTestSupport.h"
#include "support/XTestPictures.h"
#include "systemview/XGUISystemIO.h"
#include "systemview/XGUISystemLink.h"
#include "systemview/XSystemLink.h"
#include "model/XConnectivityComponent.h"

namespace systemguitest
{
    using namespace canvastest;

    // The IO types of the system point kinds (object ID 280000 + type).
    enum : VelmarIOType
    {
        C_networkAudio = 2, C_networkLogic = 3, C_audio = 4, C_logic = 5, C_networkControl = 7, C_control = 8,
        C_ethernet = 9, C_rs232 = 10, C_rs485 = 11, C_pot = 12
    };

    // A system point of a kind made by the factory, not yet in a block (the caller owns it).
    inline std::unique_ptr<XIO> makePoint (VelmarIOType type, VelmarIOBehavior behaviour, XBaseObject* parent = nullptr)
    {
        std::unique_ptr<XIO> point (dynamic_cast<XIO*> (XBaseObject::XcreateObject (280000 + type, parent, nullptr)));
        if (point != nullptr)
            point->ioBehavior = behaviour;
        return point;
    }

    // The pin the factory makes for a point's GUI counterpart (the caller owns it).
    inline std::unique_ptr<XGUIIO> makePin (XIO* point, VelmarObjectID guiID)
    {
        auto* object = XBaseObject::XcreateObject (guiID, nullptr, point);
        auto* pin = dynamic_cast<XGUIIO*> (object);
        if (pin == nullptr)
            delete object;
        return std::unique_ptr<XGUIIO> (pin);
    }

    // A pin painted alone onto a transparent picture of its size.
    inline juce::Image paintPin (XGUIIO& pin)
    {
        juce::Image image (juce::Image::ARGB, pin.width, pin.height, true);
        juce::Graphics g (image);
        pin.paint (g);
        return image;
    }

    // Blocks with system points on a canvas.
    struct SystemCanvasFixture : CanvasFixture
    {
        // Appends a point of a system kind to a block's side (in/out points among the inputs).
        XIO* addPoint (XConnectivityComponent& block, VelmarIOType type, VelmarIOBehavior behaviour)
        {
            auto& list = behaviour == VELMAR_IO_OUTPUT ? block.outputPoints : block.inputPoints;
            auto* point = dynamic_cast<XIO*> (XBaseObject::XcreateObject (280000 + type, &block, nullptr));
            EXPECT_NE (point, nullptr) << type;
            if (point == nullptr)
                return nullptr;
            point->ioBehavior = behaviour;
            point->pointNumber = list.size();
            point->label = XIO::C_IOTypeName[type] + " " + juce::String (list.size());
            list.add (point);
            block.numInputs = block.inputPoints.size();
            block.numOutputs = block.outputPoints.size();
            return point;
        }

        // A block with the given points of one kind at a place.
        BlockModel& addSystemBlock (VelmarIOType type, int inputs, int outputs, int x, int y, int inOuts = 0,
                                    int width = 100, int height = 80)
        {
            auto& block = addBlock (0, 0, x, y, width, height);
            for (int i = 0; i < inputs; ++i)
                addPoint (block, type, VELMAR_IO_INPUT);
            for (int i = 0; i < inOuts; ++i)
                addPoint (block, type, VELMAR_IO_INOUT);
            for (int i = 0; i < outputs; ++i)
                addPoint (block, type, VELMAR_IO_OUTPUT);
            return block;
        }

        // Output o of one block to input i of another, as a system cable.
        XSystemLink* cable (XConnectivityComponent& from, int output, XConnectivityComponent& to, int input)
        {
            auto* made = from.outputPoints[output]->XcreateNewOutputLink (from.componentID, output, to.componentID, input);
            return dynamic_cast<XSystemLink*> (made);
        }

        // Two blocks with one point of a kind each, the first's output cabled to the second's input.
        XSystemLink* addCabledBlocks (VelmarIOType type)
        {
            auto& from = addSystemBlock (type, 0, 1, 100, 0);
            auto& to = addSystemBlock (type, 1, 0, 400, 100);
            return cable (from, 0, to, 0);
        }

        // The GUI cable of a model cable on the editor, or null.
        XGUISystemLink* guiOf (XLink* model) const
        {
            for (auto* child : editor->getChildren())
                if (auto* cableGUI = dynamic_cast<XGUISystemLink*> (child); cableGUI != nullptr && cableGUI->model == model)
                    return cableGUI;
            return nullptr;
        }

        // The cable labels on the editor's surface.
        juce::Array<juce::Label*> labelsOnSurface() const
        {
            juce::Array<juce::Label*> labels;
            for (auto* child : editor->XgetSurfaceComponent()->getChildren())
                if (auto* label = dynamic_cast<juce::Label*> (child))
                    labels.add (label);
            return labels;
        }
    };
}
