#pragma once

#include "contents/ContentsListing.h"

class QWidget;
class UserDialogs;

// The main window's two contents commands with their windows: `window` owns the dialogs and the
// progress window. Lines reach the contents list through `appendLine`.

// "Vložit obsah adresáře", for the handler Vloitobsahadrese1Click: mask window, folder browser,
// search with a busy pointer and, for long searches, a progress window that can stop it.
ContentsListing::Outcome runInsertFolderContents(QWidget* window, ContentsListing& listing,
                                                 UserDialogs& dialogs,
                                                 const ContentsListing::AppendLine& appendLine);

// "Vložit adresáře", for the handler Vloitadrese1Click: the insert-folders window.
ContentsListing::Outcome runInsertFolders(QWidget* window, ContentsListing& listing,
                                          const ContentsListing::AppendLine& appendLine);

// "Vložit skladby ze značek", for the handler Vloitskladbyzeznaek1Click: folder browser, then the
// track-list window reading the folder's tags. All lines reach the contents list at once through
// `appendLines`.
ContentsListing::Outcome runInsertTrackList(QWidget* window, ContentsListing& listing, UserDialogs& dialogs,
                                            const ContentsListing::AppendLines& appendLines);
