#pragma once
// Checks that the buttons the product draws a glyph on show one: a test
// builds and shows a widget under a theme, then asks which of its glyph
// buttons render nothing.
#include <QStringList>

class QWidget;

namespace testui {

// Object names of the buttons that carry a glyph, from the program's icon or
// from the theme style sheet's image: the main frame, the update view, the
// settings window, the order inputs, the ticker and the quote page's column.
const QStringList& iconButtonNames();

struct IconReport
{
    QStringList checked;   // object names of the buttons looked at, in widget order
    QStringList problems;  // one line per button without a glyph or with a broken image
};

// Walks the visible buttons under root whose object name is in
// iconButtonNames() (push buttons showing a text are left out). A button fails when a style-sheet image that applies to
// it in its current state (object name, type, dynamic properties and the
// types or names of ancestors; hover and other pseudo-states are left out) names a file that does not load, or
// when neither such an image nor its own icon gives a picture, or when the
// style's border and padding leave a push button's picture less than 10
// pixels (a tool button's padding is not measured).
IconReport checkButtonIcons(QWidget* root);

} // namespace testui
