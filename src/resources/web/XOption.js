// Option lists: one entry per value text.
"use strict";

XregisterKind("OptionDial", function (object, element)
{
    var select = element.tagName === "SELECT" ? element : element.querySelector("select");
    if (!select)
        return;
    var texts = object.str || [];
    for (var i = 0; i < texts.length; i++)
    {
        var option = document.createElement("option");
        option.value = String(object.min + i);
        option.textContent = texts[i];
        select.appendChild(option);
    }
    object.show = function (value) { select.value = String(value); };
    select.addEventListener("change", function () { XwriteValue(object, parseInt(select.value, 10)); });
});
