/*
 * Joins the main window's contents commands to ContentsListing by supplying the window each step
 * needs: a progress window whose visitor the folder search calls, the insert-folders chooser, and
 * the track-list window.
 */
#include "contents/ui/ContentsCommands.h"

#include "contents/ui/FrmSkladby.h"
#include "contents/ui/FrmVlozDir.h"
#include "contents/ui/SearchProgress.h"

ContentsListing::Outcome runInsertFolderContents(QWidget* window, ContentsListing& listing,
                                                 UserDialogs& dialogs,
                                                 const ContentsListing::AppendLine& appendLine) {
    // The progress window lives only for this call, and its visitor is handed to the search.
    SearchProgress progress(window);
    return listing.insertFolderContents(dialogs, appendLine, progress.visitor());
}

ContentsListing::Outcome runInsertFolders(QWidget* window, ContentsListing& listing,
                                          const ContentsListing::AppendLine& appendLine) {
    return listing.insertFolders([window] { return TFrmVlozDir::chooseLines(window); }, appendLine);
}

ContentsListing::Outcome runInsertTrackList(QWidget* window, ContentsListing& listing, UserDialogs& dialogs,
                                            const ContentsListing::AppendLines& appendLines) {
    const auto chooseLines = [window, &listing, &dialogs](const QString& folder) {
        // The track window also receives a callback that runs listing.chooseFolder with the same
        // dialogs; both are captured by reference.
        return TFrmSkladby::chooseLines(window, folder,
                                        [&listing, &dialogs] { return listing.chooseFolder(dialogs); });
    };
    return listing.insertTrackList(dialogs, chooseLines, appendLines);
}
