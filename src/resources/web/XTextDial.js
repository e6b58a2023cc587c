// Step dials: up and down keys change the value by 1, 5 or 10 steps.
"use strict";

function XtextDialInit(object, element)
{
    var text = XelementOf(object, "Value");
    object.show = function (value)
    {
        if (text)
            text.value = XdisplayText(object, value);
    };
    var step = object.uistep > 0 ? object.uistep : 1;
    var bind = function (part, steps)
    {
        var key = XelementOf(object, part);
        if (key)
            key.addEventListener("click", function () { XwriteValue(object, (object.value || 0) + steps * step); });
    };
    bind("Up", 1);
    bind("Down", -1);
    bind("Up5", 5);
    bind("Down5", -5);
    bind("Up10", 10);
    bind("Down10", -10);
}

["TextDial", "UpDownDial", "UpDownScaleDial"].forEach(function (typeName) { XregisterKind(typeName, XtextDialInit); });
