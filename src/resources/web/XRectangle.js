// Framed and filled rectangles: shown as placed, no value.
"use strict";

XregisterKind("Rectangle", function (object, element) { element.style.backgroundColor = "transparent"; });
XregisterKind("SolidRectangle", function () {});
