#pragma once
#include "controls/XControlBinding.h"
#include <memory>

// Makes the binding of a panel control from the kind number its panel file stores.
class XControlBindingFactory
{
public:
    // A binding of a kind number as the panel file stores it (1, 2 or 3; an unknown one converts
    // as an own-module binding and keeps its number), not yet resolved.
    static std::unique_ptr<XControlBinding> XcreateForKind (juce::int32 kind);
    // The binding of a control that is bound to nothing yet: an unresolved own-module binding.
    static std::unique_ptr<XControlBinding> XcreateUnbound();
};
