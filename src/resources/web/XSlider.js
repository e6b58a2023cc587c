// Sliders and rotary dials: dragging sets the value between uimin and uimax in uistep steps.
"use strict";

function XsliderInit(object, element)
{
    var vertical = object.objType.indexOf("Horizontal") < 0 && object.objType.indexOf("Dial") < 0;
    var rotary = object.objType.indexOf("Dial") >= 0;
    var thumb = XelementOf(object, "Thumb");
    var text = XelementOf(object, "Value");
    var span = function () { return (object.uimax - object.uimin) || 1; };
    object.show = function (value)
    {
        var share = Math.max(0, Math.min(1, (value - object.uimin) / span()));
        if (thumb && rotary)
            thumb.style.transform = "rotate(" + (share * 270 - 135) + "deg)";
        else if (thumb && vertical)
            thumb.style.top = ((1 - share) * (element.clientHeight - thumb.offsetHeight)) + "px";
        else if (thumb)
            thumb.style.left = (share * (element.clientWidth - thumb.offsetWidth)) + "px";
        if (text)
            text.value = XdisplayText(object, value);
    };
    var dragging = false;
    var fromPointer = function (event)
    {
        var box = element.getBoundingClientRect();
        var share = vertical || rotary ? 1 - (event.clientY - box.top) / (box.height || 1) : (event.clientX - box.left) / (box.width || 1);
        share = Math.max(0, Math.min(1, share));
        var step = object.uistep > 0 ? object.uistep : 1;
        return object.uimin + Math.round(share * span() / step) * step;
    };
    element.addEventListener("pointerdown", function (event) { dragging = true; element.setPointerCapture(event.pointerId); });
    element.addEventListener("pointermove", function (event)
    {
        if (dragging)
            XshowValue(object, XclampValue(object, fromPointer(event)));
    });
    element.addEventListener("pointerup", function (event) { dragging = false; XwriteValue(object, fromPointer(event)); });
}

["Dial", "CompactDial", "SimpleDial", "VerticalSlider", "HorizontalSlider", "VerticalSimpleSlider",
 "HorizontalSimpleSlider"].forEach(function (typeName) { XregisterKind(typeName, XsliderInit); });
