/*
 * Construction and destruction are defaulted; every behaviour comes from the base control.
 */
#include "controls/XControlPresetUpdateComponent.h"

XControlPresetUpdateComponent::XControlPresetUpdateComponent() = default;
XControlPresetUpdateComponent::~XControlPresetUpdateComponent() = default;
