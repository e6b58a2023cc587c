/*
 * Sends a Ctrl or Cmd press to a sizable owner's thumb action 1; any other press, or an owner of
 * another kind, opens the list as usual.
 */
#include "gui/controls/XControlComboBox.h"
#include "gui/surface/XGUISizableComponent.h"

void XControlComboBox::mouseDown (const juce::MouseEvent& e)
{
    if (e.mods.isCtrlDown() || e.mods.isCommandDown())
        if (auto* sizable = dynamic_cast<XGUISizableComponent*> (owner))
        {
            sizable->XperformControlThumbAction (1, e.getEventRelativeTo (sizable));
            return;
        }
    juce::ComboBox::mouseDown (e);
}
