#pragma once

class QLineEdit;
class QString;

// A length limit on what the clerk types into a line edit, never on what the program writes
// there. QLineEdit::setText cuts a text to the field's maximum length, so a value loaded from
// the database or a file (an older database, a head-office file) would be shown shortened and
// written back so on the next save. Fields with a limit are filled with ScriviCampo, which
// keeps the text whole; the field then takes typed characters up to the longer of the limit
// and the text it was given.
void LimitaDigitazione(QLineEdit* campo, int limite);

// Writes a text whole into a field, whatever its limit; a shorter text brings the field back
// to its limit.
void ScriviCampo(QLineEdit* campo, const QString& testo);
