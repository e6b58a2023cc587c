// Indicator lamps: lit when the value differs from uimin.
"use strict";

XregisterKind("Led", function (object, element)
{
    var text = XelementOf(object, "Value");
    object.show = function (value)
    {
        element.classList.toggle("XLedLit", value !== object.uimin);
        if (text)
            text.value = XdisplayText(object, value);
    };
});
