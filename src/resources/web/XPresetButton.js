// Preset recall buttons.
"use strict";

XregisterKind("PresetButton", function (object, element)
{
    var name = XelementOf(object, "Name");
    var number = XelementOf(object, "Number");
    var action = XelementOf(object, "Action") || element;
    if (name && object.objLabel !== undefined)
        name.textContent = object.objLabel;
    if (number && object.preset !== undefined)
        number.textContent = String(object.preset);
    object.show = function (value) { element.classList.toggle("XPresetActive", value === object.preset); };
    action.addEventListener("click", function () { XwriteValue(object, object.preset); });
});
