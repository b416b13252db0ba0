/*
 * Carries out the picture commands for the front and back pages. Each command gets a picture,
 * either from a file the user picks or from the default picture in the current directory; long
 * decoding and conversion go through the work runner. It then writes the picture, its source name
 * and the related options into the document inside one CoverSession::Edit. The helpers in the
 * anonymous namespace map the side number to the document's fields, and the option toggles and the
 * blur are handed on to the session and to BlurHandshake.
 */
#include "shell/PictureCommands.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "base/UserDialogs.h"
#include "persist/FileNames.h"
#include "shell/CoverSession.h"
#include "shell/DialogFolders.h"

namespace {

// Every command that shows a file dialog leaves the current directory as it found it.
class CurrentDirectoryKept {
public:
    // Saves the path when it is built and sets it back in the destructor, so early returns from a
    // command also restore the directory.
    CurrentDirectoryKept() : m_saved(QDir::currentPath()) {}
    ~CurrentDirectoryKept() { QDir::setCurrent(m_saved); }
    CurrentDirectoryKept(const CurrentDirectoryKept&) = delete;
    CurrentDirectoryKept& operator=(const CurrentDirectoryKept&) = delete;

private:
    QString m_saved;
};

// A default picture larger than this is not the program's.
constexpr qint64 kMaxDefaultPictureBytes = 64LL * 1024 * 1024;

// Side 1 picks the front field. Any other value picks the back field, and every helper below
// follows this rule, so side 2 and any unexpected number both land on the back.
PictureElement& background(CoverDocument& doc, int side) {
    return side == 1 ? doc.MainImg : doc.BckImg;
}

PictureElement& movingPicture(CoverDocument& doc, int side) {
    return side == 1 ? doc.IM1 : doc.IM2;
}

// Source names by slot number, slot 1 first.
QString& backgroundSource(CoverDocument& doc, int side) {
    return doc.imageSources[side == 1 ? 1 : 0]; // slot 2 MainImg, slot 1 BckImg
}

QString& movingPictureSource(CoverDocument& doc, int side) {
    return doc.imageSources[side == 1 ? 3 : 4]; // slot 4 IM1, slot 5 IM2
}

bool& blackAndWhiteOption(CoverDocument& doc, int side) {
    return side == 1 ? doc.options.GrCl1 : doc.options.GrCl2;
}

bool& ownSizeOption(CoverDocument& doc, int side) {
    return side == 1 ? doc.options.OrIm1 : doc.options.OrIm2;
}

bool& transparencyOption(CoverDocument& doc, int side) {
    return side == 1 ? doc.options.TrCl1 : doc.options.TrCl2;
}

} // namespace

PictureCommands::PictureCommands(CoverSession& session, QObject* parent)
    : QObject(parent), m_session(session), m_blur(session) {}

// The runner is copied into m_runWork before it is moved into the blur helper. In the other order
// m_runWork would hold a moved-from function.
void PictureCommands::setWorkRunner(WorkRunner runner) {
    m_runWork = runner;
    m_blur.setWorkRunner(std::move(runner));
}

// Two names lead to each openBackground side, so the menu items and the tool-bar items run the
// same code. The blur has only a back item, and it goes straight to BlurHandshake.
std::vector<CommandItem> PictureCommands::commandItems() {
    return {
        {"Otevt2", [this] { openBackground(1); }},
        {"ImgMain", [this] { openBackground(1); }},
        {"dn1", [this] { noBackground(1); }},
        {"GrCl1", [this] { blackAndWhite(1); }},
        {"OrIm1", [this] { ownSize(1); }},
        {"Otevtpohyblivobrzek1", [this] { openMovingPicture(1); }},
        {"dnpohyblivobrzek1", [this] { noMovingPicture(1); }},
        {"TrCl1", [this] { transparency(1); }},
        {"Velikostoknadleobrku1", [this] { sizeByPicture(1); }},
        {"Pemstitdopednstrany1", [this] { moveToPage(1); }},
        {"Otevt3", [this] { openBackground(2); }},
        {"ImgBack", [this] { openBackground(2); }},
        {"dn2", [this] { noBackground(2); }},
        {"Rozmazatobrzek1", [this] { m_blur.Rozmazatobrzek1Click(); }},
        {"GrCl2", [this] { blackAndWhite(2); }},
        {"OrIm2", [this] { ownSize(2); }},
        {"Otevtpohyblivobrzek2", [this] { openMovingPicture(2); }},
        {"dnpohyblivobrzek2", [this] { noMovingPicture(2); }},
        {"TrCl2", [this] { transparency(2); }},
        {"Velikostoknadleobrku2", [this] { sizeByPicture(2); }},
        {"Pemstitdopednstrany2", [this] { moveToPage(2); }},
    };
}

// lastFile is both input and output: it preselects the file in the dialog and, after a choice,
// takes the absolute path, which is also returned. A cancelled dialog returns empty and leaves
// lastFile and the remembered folder as they were.
QString PictureCommands::askForPicture(QString& lastFile) {
    UserDialogs::FileRequest request;
    request.title = kOpenTitle;
    request.filter = kPictureFilter;
    request.directory =
        DialogFolders::folderFor(DialogFolders::Kind::Picture, m_session.currentProjectFile());
    request.selectedFile = lastFile;
    request.picturePreview = true;
    const QString chosen = m_session.dialogs().openFile(request);
    if (chosen.isEmpty())
        return chosen;
    DialogFolders::remember(DialogFolders::Kind::Picture, chosen);
    // The path is made absolute now, while the directory is still the one the dialog left. The
    // caller's CurrentDirectoryKept guard restores the old directory afterwards, so the stored
    // name stays usable.
    lastFile = QFileInfo(chosen).absoluteFilePath();
    return lastFile;
}

Picture PictureCommands::readDefaultPicture() {
    // The default picture is read where it lies, by its contents; it used to be renamed to
    // "default.bmp" for the time of reading, and the message of a failed rename still says that
    // there is none.
    QFile file(findFileIgnoringCase(QDir::currentPath(), kDefaultPicture));
    QString error;
    Picture picture;
    // When opening fails, the user sees two messages: kDefaultMissing as information here, then
    // the error built below.
    if (!file.open(QIODevice::ReadOnly)) {
        m_session.dialogs().information(kDefaultMissing);
        error = PictureMessages::cannotOpen(QDir::current().filePath(kDefaultSourceName), file.errorString());
    } else if (file.size() > kMaxDefaultPictureBytes) {
        error = PictureMessages::fileTooLarge();
    } else {
        picture = Picture::decode(file.readAll(), QString(), &error);
    }
    if (picture.isNull())
        m_session.dialogs().error(error);
    return picture;
}

// ---- Backgrounds

void PictureCommands::openBackground(int side) {
    const CurrentDirectoryKept directory;
    const QString chosen = askForPicture(m_lastBackgroundFile);
    if (chosen.isEmpty())
        return;
    // Both signals go out as soon as a file is chosen, before loading, so listeners get the path
    // even if the load then fails.
    Q_EMIT backgroundChosen(chosen);
    if (side == 1)
        Q_EMIT frontBackgroundChosen(chosen);
    QString error;
    const Picture picture = loadPictureFile(m_runWork, chosen, &error);
    if (picture.isNull()) {
        m_session.dialogs().error(error);
        return;
    }
    // The edit starts only after a successful load, so a cancelled or failed open makes no edit.
    CoverSession::Edit edit(m_session);
    CoverDocument& doc = edit.document();
    background(doc, side).picture = picture;
    background(doc, side).unconverted = Picture();
    backgroundSource(doc, side) = chosen;
    blackAndWhiteOption(doc, side) = false;
    // A new picture is shown stretched.
    ownSizeOption(doc, side) = false;
}

void PictureCommands::noBackground(int side) {
    const CurrentDirectoryKept directory;
    const Picture picture = readDefaultPicture();
    if (picture.isNull())
        return;
    CoverSession::Edit edit(m_session);
    CoverDocument& doc = edit.document();
    PictureElement& element = background(doc, side);
    element.picture = picture;
    // The options keep their ticks; a ticked conversion now stands for this picture.
    element.unconverted = blackAndWhiteOption(doc, side) ? picture : Picture();
    // The source name becomes kDefaultSourceName in the current directory, not kDefaultPicture,
    // the name of the file actually read.
    backgroundSource(doc, side) = QDir::current().filePath(kDefaultSourceName);
}

void PictureCommands::blackAndWhite(int side) {
    const CoverDocument& doc = m_session.document();
    const bool converted = side == 1 ? doc.options.GrCl1 : doc.options.GrCl2;
    // Turning the option off needs no picture. Only turning it on needs a grey copy, which is made
    // below first.
    if (converted) {
        m_session.toggleBlackAndWhite(side);
        return;
    }
    const Picture source = (side == 1 ? doc.MainImg : doc.BckImg).picture;
    if (source.kind() != PictureKind::Bitmap && source.kind() != PictureKind::Jpeg) {
        m_session.dialogs().information(PictureMessages::notBitmapOrJpeg());
        return;
    }
    Picture grey;
    QString error;
    runLongWork(m_runWork, [&] { grey = convertToGrey(source, &error); });
    // A failed conversion is shown as information, not as an error, and the option stays off.
    if (grey.isNull()) {
        m_session.dialogs().information(error);
        return;
    }
    m_session.toggleBlackAndWhite(side, &grey);
}

void PictureCommands::ownSize(int side) {
    m_session.toggleOwnSize(side);
}

// ---- Moving pictures

void PictureCommands::openMovingPicture(int side) {
    // This is read before the dialog. An edit is needed either when a picture loads or when
    // transparency was on and must be cleared.
    const bool wasTransparent = transparencyOption(m_session.document(), side);
    QString chosen;
    Picture picture;
    {
        const CurrentDirectoryKept directory;
        chosen = askForPicture(m_lastMovingPictureFile);
        QString error;
        if (!chosen.isEmpty()) {
            picture = loadPictureFile(m_runWork, chosen, &error);
            if (picture.isNull())
                m_session.dialogs().error(error);
        }
    }
    // Transparency goes off before the dialog shows, whatever the dialog gives.
    if (picture.isNull() && !wasTransparent)
        return;
    // Reaching here with no picture means transparency was on: the edit then only clears it. For
    // example, a cancelled dialog still turns transparency off as one edit.
    CoverSession::Edit edit(m_session);
    CoverDocument& doc = edit.document();
    transparencyOption(doc, side) = false;
    if (picture.isNull())
        return;
    movingPicture(doc, side).picture = picture;
    movingPictureSource(doc, side) = chosen;
    Q_EMIT m_session.movingPictureButtonWanted(side);
}

void PictureCommands::noMovingPicture(int side) {
    const CurrentDirectoryKept directory;
    const Picture picture = readDefaultPicture();
    if (picture.isNull())
        return;
    CoverSession::Edit edit(m_session);
    CoverDocument& doc = edit.document();
    movingPicture(doc, side).picture = picture;
    movingPictureSource(doc, side) = QDir::current().filePath(kDefaultSourceName);
}

void PictureCommands::transparency(int side) {
    m_session.toggleTransparency(side);
}

void PictureCommands::sizeByPicture(int side) {
    Q_EMIT m_session.positionButtonsReleased();
    const QSize size = movingPicture(m_session.document(), side).picture.size();
    // For example, a 200×100 picture gives a 201×101 rectangle. A negative width or height counts
    // as 0, giving 1.
    placeMovingPicture(side, [&](ElementRect& rect) {
        rect.width = qMax(0, size.width()) + 1;
        rect.height = qMax(0, size.height()) + 1;
    });
}

void PictureCommands::moveToPage(int side) {
    Q_EMIT m_session.positionButtonsReleased();
    // Only the corner moves and the size is kept. Side 1 goes to (52, 76) and any other side to
    // (77, 609).
    placeMovingPicture(side, [side](ElementRect& rect) {
        rect.left = side == 1 ? kFrontPageLeft : kBackPageLeft;
        rect.top = side == 1 ? kFrontPageTop : kBackPageTop;
    });
}

// The inner block ends the edit, committed or discarded, before FNoSave runs.
void PictureCommands::placeMovingPicture(int side, const std::function<void(ElementRect&)>& change) {
    {
        CoverSession::Edit edit(m_session);
        ElementRect& rect = movingPicture(edit.document(), side).rect;
        const ElementRect before = rect;
        change(rect);
        // A place the picture had already makes no undo step.
        if (rect == before)
            edit.discard();
    }
    // It counts as a change all the same, as it always has.
    m_session.FNoSave();
}
