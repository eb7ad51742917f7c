#pragma once

class QWidget;

// A field the clerk cannot type in: read-only, with the platform's read-only look (the
// window's background instead of the base colour of editable fields) and out of the tab
// order. A click still gives it the focus, so its text can be selected and copied.
// `solaLettura` false gives the field back its editable look and its place in the tab order.
void ImpostaSolaLettura(QWidget* campo, bool solaLettura = true);
