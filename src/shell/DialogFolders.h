#pragma once

#include <QString>

// The folders the file dialogs open in. The program's start folder is where it keeps its own
// files; the user's files are elsewhere, so each kind of file dialog opens where the user keeps
// that kind:
// - project dialogs: the folder of the current project, else the folder last used for projects;
// - layout and picture dialogs: the folder last used for that kind, else the current project's;
// - the first time of all: the user's documents folder.
// The folders last used are kept in the per-user settings, group "Slozky".
class DialogFolders {
public:
    enum class Kind { Project, Layout, Picture };

    // `projectFile`: the current project's file, empty while the project has none of its own.
    static QString folderFor(Kind kind, const QString& projectFile);
    // Notes the folder of a file chosen in a dialog of that kind.
    static void remember(Kind kind, const QString& chosenFile);
    // The user's documents folder; the home folder when there is none.
    static QString documentsFolder();
};
