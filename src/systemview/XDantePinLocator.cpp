/*
 * Scans the connectivity blocks of a display for Dante pins, filtering by the asking pin's
 * direction. It returns at once on a pin whose canvas area holds the point. Otherwise it returns
 * the first crossing candidate remembered during the scan.
 */
#include "systemview/XDantePinLocator.h"
#include "systemview/XGUISystemDanteConnectionDetailIO.h"
#include "systemview/XSystemDanteConnectionDetailIO.h"
#include "gui/surface/XGUIConnectivityComponent.h"
#include "gui/surface/XSelectableDisplay.h"

XGUISystemDanteConnectionDetailIO* XDantePinLocator::XlocatePin (XSelectableDisplay& display, XBaseObject* asking, int x, int y)
{
    auto* askingPin = dynamic_cast<XGUISystemDanteConnectionDetailIO*> (asking);
    auto* askingPoint = askingPin != nullptr ? askingPin->XgetDantePoint() : nullptr;
    // An asking object that is not a Dante pin, or has no Dante point, gives -1, so every
    // direction is accepted and no crossing candidate is ever kept.
    const int askingDirection = askingPoint != nullptr ? askingPoint->ioBehavior : -1;
    // The direction wanted: the other one for a receive or transmit pin, any otherwise.
    const int wanted = askingDirection == VELMAR_IO_INPUT    ? VELMAR_IO_OUTPUT
                       : askingDirection == VELMAR_IO_OUTPUT ? VELMAR_IO_INPUT
                                                             : -1;

    XGUISystemDanteConnectionDetailIO* crossing = nullptr;
    for (auto* child : display.XgetChildrenSnapshot())
    {
        auto* block = dynamic_cast<XGUIConnectivityComponent*> (child);
        if (block == nullptr)
            continue;
        for (auto* list : { &block->inputPins, &block->outputPins })
            for (int i = 0; i < juce::jmin (list->size(), XGUIConnectivityComponent::C_maxPinsPerSide); ++i)
            {
                auto* pin = dynamic_cast<XGUISystemDanteConnectionDetailIO*> (list->getUnchecked (i));
                auto* point = pin != nullptr ? pin->XgetDantePoint() : nullptr;
                if (point == nullptr || pin == askingPin || (wanted >= 0 && point->ioBehavior != wanted))
                    continue;
                // Pin coordinates are relative to their block, so the block's position is added to
                // get canvas coordinates.
                const juce::Rectangle<int> area (block->x + pin->x, block->y + pin->y, pin->width, pin->height);
                if (area.contains (x, y))
                    return pin;
                // Only the first crossing candidate is kept; later pins can still win by
                // containing the point.
                if (crossing != nullptr)
                    continue;
                if (wanted == VELMAR_IO_OUTPUT && x >= area.getX() && x < area.getRight())
                    crossing = pin;
                else if (wanted == VELMAR_IO_INPUT && y >= area.getY() && y < area.getBottom())
                    crossing = pin;
            }
    }
    return crossing;
}
