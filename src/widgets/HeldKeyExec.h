#pragma once
// Runs a question box of an order input modally: with the given font pixel
// size (none when 0), and deaf to the auto-repeat of the Enter or Space whose
// press opened it, so that a held key answers no box.
class QDialog;

int execIgnoringHeldKeys(QDialog& box, int pixelSize);
