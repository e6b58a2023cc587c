// Level meters: the bar follows the value between uimin and uimax.
"use strict";

function XmeterInit(object, element)
{
    var vertical = object.objType.indexOf("Horizontal") < 0;
    var bar = XelementOf(object, "Bar");
    var text = XelementOf(object, "Value");
    object.show = function (value)
    {
        var span = (object.uimax - object.uimin) || 1;
        var share = Math.max(0, Math.min(1, (value - object.uimin) / span));
        if (bar)
            bar.style[vertical ? "height" : "width"] = (share * 100) + "%";
        if (text)
            text.value = XdisplayText(object, value);
    };
}

["VerticalMeter", "HorizontalMeter", "Meter"].forEach(function (typeName) { XregisterKind(typeName, XmeterInit); });
