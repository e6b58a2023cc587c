// Texts: shown as placed, no value.
"use strict";

XregisterKind("Label", function (object, element)
{
    var name = XelementOf(object, "Name") || element;
    if (object.objLabel !== undefined)
        name.textContent = object.objLabel;
});
