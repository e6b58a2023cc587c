#pragma once
#include <memory>
#include "gui/surface/XGUIComponent.h"
#include "support/XTestDialogOpeners.h"
#include "model/XBaseObject.h"

namespace canvastest
{
    // The object the factory makes for a model, as a display would: at (10, 10) with the size
    // given, its children made, listened to and shown on the parent. Null when the factory
    // makes no Block for the ID.
    template <typename Block>
    std::unique_ptr<Block> makeBlockOnSurface (int guiID, XBaseObject* model, int w, int h, juce::Component& parent,
                                               XGUIComponentListener& listener)
    {
        std::unique_ptr<XBaseObject> object (XBaseObject::XcreateObject (guiID, nullptr, model));
        auto* block = dynamic_cast<Block*> (object.get());
        if (block == nullptr)
            return nullptr;
        object.release();
        std::unique_ptr<Block> owned (block);
        block->x = 10;
        block->y = 10;
        block->width = w;
        block->height = h;
        block->XinstantiateGUIChildObject();
        block->setBounds (block->x, block->y, block->width, block->height);
        block->XaddGUIComponentEditListener (&listener);
        parent.addAndMakeVisible (block);
        return owned;
    }

    // Records the new-preset dialogs the blocks ask for.
    struct FakeNewPresetDialog : XTestDialogOpeners
    {

        void XshowNewPresetDialog (XProjectPresetContainer& presets, int slotCount, const juce::String& caption,
                                   const juce::String& title, int dialogID) override
        {
            shown.add (juce::String (slotCount) + " | " + caption + " | " + title + " | " + juce::String (dialogID));
            list = &presets;
        }

        juce::StringArray shown;
        XProjectPresetContainer* list = nullptr;
    };
}
