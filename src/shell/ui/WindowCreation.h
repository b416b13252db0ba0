#pragma once

#include <QString>
#include <functional>
#include <vector>

class UserDialogs;

// The program's windows are created at start in a fixed order. When one cannot be created, the
// user is told and the windows after it are not created; the program goes on with the others.
namespace WindowCreation {

inline const QString kFailureMessage =
    QStringLiteral("Chyba startu programu. \n"
                   "Pravděpodobně není nastavena výchozí tiskárna. \n"
                   "Nainstalujte tiskárnu v ovládacích panelech / tiskárny.");

// Runs `steps` in order; returns how many succeeded.
int createInOrder(const std::vector<std::function<void()>>& steps, UserDialogs& dialogs);

} // namespace WindowCreation
