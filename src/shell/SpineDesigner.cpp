/*
 * Carries out the spine designer's actions on the session's document. Most handlers compare the
 * new value with the current one, return when nothing changes, and otherwise make the change
 * through m_session.edit; text fields pass a typing key. Logo changes that can move the logo rerun
 * applyLogoLayout inside the same edit. The picture status text is kept here and signalled only
 * when it changes. Whether the picture is shown is read back from spine.gradientShown, and the
 * settings ImgLR and ImgLRName decide the side file behind the stored/not stored status.
 */
#include "shell/SpineDesigner.h"

#include <QDir>

#include "base/UserDialogs.h"
#include "cover/SpineStrip.h"
#include "persist/FileNames.h"
#include "persist/ProjectFile.h"
#include "persist/UserSettings.h"
#include "shell/CoverSession.h"
#include "shell/DialogFolders.h"

namespace {
const QString kImgLR = QStringLiteral("ImgLR");
const QString kImgLRName = QStringLiteral("ImgLRName");
const QString kTitleTyping = QStringLiteral("SpineDesigner.Edt");
const QString kLogoTyping = QStringLiteral("SpineDesigner.EdLg");
} // namespace

SpineDesigner::SpineDesigner(CoverSession& session, QObject* parent) : QObject(parent), m_session(session) {}

const SpineTitle& SpineDesigner::spine() const {
    return m_session.document().spine;
}

const SpineLogo& SpineDesigner::logo() const {
    return m_session.document().logo;
}

bool SpineDesigner::pictureShown() const {
    // The check box and the gradient are two faces of one state: whoever changes the one (this
    // window, the project reader, an undo) changes the other.
    return !spine().gradientShown;
}

// Setting the same text again sends no signal.
void SpineDesigner::setPictureStatus(const QString& status) {
    if (m_pictureStatus == status)
        return;
    m_pictureStatus = status;
    Q_EMIT pictureStatusChanged(status);
}

// The name is the ImgLRName setting with ".im3" appended, looked up ignoring case. For example, a
// setting "x" looks for "x.im3".
bool SpineDesigner::sideFileExists() const {
    return existsIgnoringCase(QDir::currentPath(),
                              UserSettings::readString(kImgLRName) + QStringLiteral(".im3"));
}

void SpineDesigner::FormShow() {
    if (UserSettings::readString(kImgLR) == UserSettings::kAbsentText)
        UserSettings::writeString(kImgLR, kNone);
    // With no side file the status is kNotStored. Otherwise the status follows pictureShown().
    if (!sideFileExists())
        setPictureStatus(kNotStored);
    else
        setPictureStatus(pictureShown() ? kStoredShown : kStoredHidden);
}

// ---- Title

void SpineDesigner::EdtChange(const QString& text) {
    // Returning on equal text means that putting back the field's own value makes no edit and so
    // no undo step.
    if (text == spine().text)
        return;
    m_session.edit([&](CoverDocument& d) { d.spine.text = text; }, kTitleTyping);
}

void SpineDesigner::RxSpeedButton1Click() {
    // A cancelled dialog gives no value and makes no edit. The colour and font buttons below work
    // the same way.
    const std::optional<TextFont> font = m_session.dialogs().chooseFont(spine().font);
    if (font)
        m_session.edit([&](CoverDocument& d) { d.spine.font = *font; });
}

void SpineDesigner::ClBt1Click() {
    const std::optional<qint32> color = m_session.dialogs().chooseColor(spine().font.color);
    if (color)
        m_session.edit([&](CoverDocument& d) { d.spine.font.color = *color; });
}

void SpineDesigner::setPlacement(SpinePlacement placement) {
    if (placement == spine().placement)
        return;
    m_session.edit([&](CoverDocument& d) { d.spine.placement = placement; });
}

void SpineDesigner::RxSpeedButton2Click() {
    const std::optional<qint32> color = m_session.dialogs().chooseColor(spine().firstColor);
    if (color)
        m_session.edit([&](CoverDocument& d) { d.spine.firstColor = *color; });
}

void SpineDesigner::RxSpeedButton3Click() {
    const std::optional<qint32> color = m_session.dialogs().chooseColor(spine().lastColor);
    if (color)
        m_session.edit([&](CoverDocument& d) { d.spine.lastColor = *color; });
}

// ---- Picture

void SpineDesigner::setPictureStretched(bool stretched) {
    if (stretched == spine().stretchPicture)
        return;
    m_session.edit([&](CoverDocument& d) { d.spine.stretchPicture = stretched; });
}

void SpineDesigner::RxSpeedButton5Click() {
    UserDialogs::FileRequest request;
    request.filter = kPictureFilter;
    request.directory =
        DialogFolders::folderFor(DialogFolders::Kind::Picture, m_session.currentProjectFile());
    request.selectedFile = m_offeredPictureFile;
    request.picturePreview = true;
    // The dialog may leave the process in another folder; relative names resolve against the
    // one the user was in.
    const QString workingFolder = QDir::currentPath();
    const QString path = m_session.dialogs().openFile(request);
    // The folder is restored before the cancel check, so a cancelled dialog also puts it back.
    QDir::setCurrent(workingFolder);
    if (path.isEmpty())
        return;
    DialogFolders::remember(DialogFolders::Kind::Picture, path);
    setPictureStatus(path);
    // Source slot 2 is set inside the edit and kept even when loading fails. On success the
    // picture and both settings join the same edit.
    m_session.edit([&](CoverDocument& d) {
        d.imageSources[2] = path;
        QString error;
        const Picture picture = Picture::load(path, &error);
        if (picture.isNull()) {
            // The status and the source name have taken the path already; nothing else happens.
            m_session.dialogs().error(error);
            return;
        }
        d.spine.picture = picture;
        UserSettings::writeString(kImgLR, path);
        UserSettings::writeString(kImgLRName, path);
        // If the gradient was showing, the picture display runs inside this same edit.
        if (!pictureShown())
            ObrClick(true);
    });
}

void SpineDesigner::setPictureShown(bool shown) {
    if (shown == pictureShown())
        return;
    // ObrClick needs an edit around it. The lambda ignores its document, because ObrClick reaches
    // the document through the session.
    m_session.edit([&](CoverDocument&) { ObrClick(shown); });
}

void SpineDesigner::ObrClick(bool shown) {
    CoverDocument& d = m_session.document();
    // Hiding turns the gradient on, drops the picture and takes the status from the side file
    // alone.
    if (!shown) {
        d.spine.gradientShown = true;
        d.spine.picture = Picture();
        setPictureStatus(sideFileExists() ? kStoredHidden : kNotStored);
        return;
    }
    setPictureStatus(UserSettings::readString(kImgLRName));
    // Existence is checked before showSpinePicture, so the status tells of the side file as it was
    // before that call.
    const bool stored = sideFileExists();
    const ProjectFile::Outcome outcome = ProjectFile::showSpinePicture(d, m_session.projectLocation(), true);
    for (const ProjectFile::Message& message : outcome.messages) {
        if (message.kind == ProjectFile::Message::Kind::Information)
            m_session.dialogs().information(message.text);
        else
            m_session.dialogs().error(message.text);
    }
    // On failure the status keeps the ImgLRName text set above.
    if (outcome.ok)
        setPictureStatus(stored ? kStoredShown : kNotStored);
}

// ---- Logo

void SpineDesigner::layOutLogo(CoverDocument& document) {
    // Called inside the edit by text, font, shown and separator changes. Colour changes do not lay
    // out the logo.
    applyLogoLayout(document.spine, document.logo);
}

void SpineDesigner::EdLgChange(const QString& text) {
    if (text == logo().text)
        return;
    m_session.edit(
        [&](CoverDocument& d) {
            d.logo.text = text;
            layOutLogo(d);
        },
        kLogoTyping);
}

void SpineDesigner::BtnFntLogaClick() {
    const std::optional<TextFont> font = m_session.dialogs().chooseFont(logo().font);
    if (!font)
        return;
    m_session.edit([&](CoverDocument& d) {
        d.logo.font = *font;
        layOutLogo(d);
    });
}

void SpineDesigner::ClBt2Click() {
    const std::optional<qint32> color = m_session.dialogs().chooseColor(logo().font.color);
    if (color)
        m_session.edit([&](CoverDocument& d) { d.logo.font.color = *color; });
}

void SpineDesigner::RxSpeedButton6Click() {
    // The first logo colour is the end colour of the left box.
    const std::optional<qint32> color = m_session.dialogs().chooseColor(logo().firstColor);
    if (color)
        m_session.edit([&](CoverDocument& d) { d.logo.firstColor = *color; });
}

void SpineDesigner::RxSpeedButton7Click() {
    const std::optional<qint32> color = m_session.dialogs().chooseColor(logo().lastColor);
    if (color)
        m_session.edit([&](CoverDocument& d) { d.logo.lastColor = *color; });
}

void SpineDesigner::LogoClick(bool shown) {
    if (shown == logo().shown)
        return;
    m_session.edit([&](CoverDocument& d) {
        d.logo.shown = shown;
        layOutLogo(d);
    });
}

void SpineDesigner::SPChange(int separator) {
    // Only 0 to kLongestSeparator (15) is accepted. For example, -1 and 16 are ignored, and 4 when
    // IMGL.height is already 4 makes no edit.
    if (separator < 0 || separator > kLongestSeparator || separator == logo().IMGL.height)
        return;
    m_session.edit([&](CoverDocument& d) {
        // The three heights are kept equal here, so checking IMGL.height above stands for all of
        // them.
        d.logo.lineHeight = separator;
        d.logo.IMGL.height = separator;
        d.logo.IMGR.height = separator;
        layOutLogo(d);
    });
}
