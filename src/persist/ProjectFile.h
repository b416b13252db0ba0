#pragma once

#include <QString>
#include <vector>

#include "cover/CoverDocument.h"

// Reading and writing whole projects: the project file with its keys (ProjectKeys), the picture
// side files beside it, the probing of their picture types and the spine picture's ".im3" file.
// Nothing here asks or shows anything: each operation returns what it did with the messages for
// the user, in the order they arose, and the caller shows them.
namespace ProjectFile {

// One message for the user.
struct Message {
    enum class Kind { Information, Error };
    Kind kind;
    QString text;
    bool operator==(const Message&) const = default;
};

// What an operation did: whether it did its work, and what to tell the user.
struct Outcome {
    bool ok = true;
    std::vector<Message> messages;

    void inform(const QString& text) { messages.push_back({Message::Kind::Information, text}); }
    void error(const QString& text) { messages.push_back({Message::Kind::Error, text}); }
    // The operation did not do its work, for the reason given.
    void fail(const QString& text) {
        ok = false;
        error(text);
    }
    // Takes over the messages of a part of the work; its failure is not this one's.
    void add(const Outcome& part) {
        messages.insert(messages.end(), part.messages.begin(), part.messages.end());
    }
};

// Where a project's files are: the project file, the folder its side files are read from and
// written to (the current directory of the command, normally the project's folder), and the base
// name that names the side files (the project's file name without its last four characters).
struct Location {
    QString projectFile;
    QString sideFolder;
    QString baseName;

    Location() = default;
    Location(const QString& projectFile, const QString& sideFolder);
    Location(const QString& projectFile, const QString& sideFolder, const QString& baseName)
        : projectFile(projectFile), sideFolder(sideFolder), baseName(baseName) {}

    // The side file base name + `extension` (".im1" ... ".im6") in the side folder, in whatever
    // letter case it exists.
    QString sideFile(const QString& extension) const;
};

// ---- Reading

// Why the project file at `path` cannot be read, as a Czech message that names the file; empty
// when it can be read.
QString unreadableReason(const QString& path);

// Reads the project into `doc`: its side files of slots 1, 2, 4, 5 and 6, then every key, running
// the picture and spine options the keys switch on. An interrupted save of the project is
// finished first. A project file that cannot be read fails with unreadableReason() and leaves
// `doc` as it was. Sets the settings "ImgLR" and "ImgLRName" to the base name.
Outcome read(const Location& where, CoverDocument& doc);

// The picture of a side file: decoded under the slot's type key, else probed under every known
// extension (the last that decodes wins and is written as the type); an absent type key is
// written as ".ERR" first. A null picture when the file is missing or nothing decodes.
Picture readSidePicture(const QString& sideFile, const QString& projectFile, const QString& typeKey,
                        const QString& baseName);

// Reads one slot's side file (1, 2, 4, 5 or 6) into its element. Without a side file nothing
// changes, except that slot 6 takes the default disc picture "Default.im6" of the side folder at
// its own place, when there is one.
Outcome loadSlotPicture(const Location& where, int slot, CoverDocument& doc);

// The spine picture kept as `name` + ".im3" in the side folder, its type probed under "Img3Type"
// of the project file. A null picture when there is no such file or it does not decode.
Picture readSpinePicture(const Location& where, const QString& name);

// Writes a picture type under the slot's type key ("Img1Type" ... "Img6Type") into the project
// file, keeping everything else in it; the file is replaced whole or not at all.
bool writeImageType(const QString& projectFile, int slot, const QString& type, QString* error = nullptr);

// ---- Options the reader runs, and the picture commands with it

// The spine strips show the gradient (false) or the spine picture (true): the picture named by
// the setting "ImgLRName", from its ".im3" side file when there is one, else from that file.
Outcome showSpinePicture(CoverDocument& doc, const Location& where, bool shown);
// The black-and-white option of side 1 (front) or 2 (back): converts the background, keeping the
// picture it was converted from, and ticks the option; or, when ticked, brings that picture back
// and unticks it (from the side file when the document does not hold it). Fails, with the
// reason as information, when the picture does not convert. `converted`: the background already
// converted (convertToGrey), made elsewhere.
Outcome switchBlackAndWhite(CoverDocument& doc, int side, const Location& where,
                            const Picture* converted = nullptr);

// ---- Writing

// Writes every key into the project file and each picture into its side file (the spine picture,
// or with the gradient shown a copy of the picture named by "ImgLR", into ".im3"). All new files
// are written beside their targets first and then replaced together, the project file last, so
// a failure leaves the previous project whole; an interrupted save is finished by the next read
// or write. Fails with "Unable to write to " + path when the project file cannot be written.
Outcome write(const Location& where, const CoverDocument& doc);

// Finishes a save of this project that was interrupted while its files were being replaced.
bool completeInterruptedSave(const QString& projectFile, QString* error = nullptr);

} // namespace ProjectFile
