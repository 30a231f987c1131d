#pragma once

#include <QStringList>

// What does not agree between the program's files, as the backups window's
// "Verifica dei dati" lists it: payments that are no card's, imports noted
// past the archive's end or left half done, photos of cards that do not
// exist, journals of work a program did not finish, files another copy of
// the program has open. Each line says what was found and what the user can
// do; nothing is repaired. Empty when everything agrees.
namespace DataCheck {

QStringList run();

} // namespace DataCheck
