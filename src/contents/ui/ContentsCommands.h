#pragma once

#include "contents/ContentsListing.h"

class QWidget;
class UserDialogs;

// The main window's two contents commands with their windows: `window` owns the dialogs and the
// progress window. Lines reach the contents list through `appendLine`.

// "Vložit obsah adresáře" (Vloitobsahadrese1Click): mask window, folder browser, search with a
// busy pointer and, for long searches, a progress window that can stop it.
ContentsListing::Outcome Vloitobsahadrese1Click(QWidget* window, ContentsListing& listing,
                                                UserDialogs& dialogs,
                                                const ContentsListing::AppendLine& appendLine);

// "Vložit adresáře" (Vloitadrese1Click): the insert-folders window.
ContentsListing::Outcome Vloitadrese1Click(QWidget* window, ContentsListing& listing,
                                           const ContentsListing::AppendLine& appendLine);
