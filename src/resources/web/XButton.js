// Action, toggle and momentary buttons.
"use strict";

function XbuttonInit(object, element)
{
    var name = XelementOf(object, "Name");
    var action = XelementOf(object, "Action") || element;
    object.value = object.uimin || 0;
    object.show = function (value)
    {
        var on = object.reverse ? value === object.uimin : value !== object.uimin;
        element.classList.toggle("XButtonOn", on);
        if (name)
            name.textContent = on && object.objOnLabel !== undefined ? object.objOnLabel : (object.objLabel || "");
    };
    object.show(object.value);
    if (object.objType.indexOf("Action") === 0)
        action.addEventListener("click", function () { XwriteValue(object, object.actionValue); });
    else if (object.objType.indexOf("Toggle") === 0)
        action.addEventListener("click", function ()
        {
            XwriteValue(object, object.value === object.uimax ? object.uimin : object.uimax);
        });
    else
    {
        action.addEventListener("pointerdown", function () { XwriteValue(object, object.uimax); });
        action.addEventListener("pointerup", function () { XwriteValue(object, object.uimin); });
    }
}

["ActionButton", "ActionImageButton", "ActionSimpleButton", "ToggleButton", "ToggleColorButton", "ToggleRoundButton",
 "ToggleImageButton", "ToggleSimpleButton", "MomentaryButton"].forEach(function (typeName)
{
    XregisterKind(typeName, XbuttonInit);
});
