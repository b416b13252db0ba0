#include "shell/CoverSession.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "cover/SpineStrip.h"
#include "persist/AtomicFile.h"
#include "persist/FileNames.h"
#include "persist/IniFile.h"
#include "persist/ProjectKeys.h"
#include "persist/UserSettings.h"
#include "base/UserDialogs.h"

namespace {
const QString kNone = QStringLiteral("[none]");
const QString kErrorType = QStringLiteral(".ERR");
const QStringList kSlotProbes = {QStringLiteral(".bmp"), QStringLiteral(".gif"), QStringLiteral(".dib"),
                                 QStringLiteral(".jpg"), QStringLiteral(".ico"), QStringLiteral(".emf"),
                                 QStringLiteral(".wmf")};
const QStringList kSpineProbes = kSlotProbes + QStringList{QStringLiteral(".jpeg")};

// Keeps the current directory of a command: restored whatever way the command ends.
class CurrentDirectoryGuard {
public:
    CurrentDirectoryGuard() : m_saved(QDir::currentPath()) {}
    ~CurrentDirectoryGuard() { QDir::setCurrent(m_saved); }
    const QString& path() const { return m_saved; }

private:
    QString m_saved;
};

QString folderOf(const QString& path) {
    return QFileInfo(path).absolutePath();
}

PictureElement* slotElement(CoverDocument& doc, int slot) {
    switch (slot) {
    case 1:
        return &doc.BckImg;
    case 2:
        return &doc.MainImg;
    case 4:
        return &doc.IM1;
    case 5:
        return &doc.IM2;
    case 6:
        return &doc.disc.IMG1;
    default:
        return nullptr;
    }
}

const ImageSlotInfo& slotInfo(int slot) {
    return kImageSlots[size_t(slot - 1)];
}

bool writeBytes(const QString& path, const QByteArray& bytes, QString* error) {
    QString reason;
    if (writeFileAtomically(path, bytes, &reason))
        return true;
    *error = QStringLiteral("Nelze zapsat soubor %1: %2").arg(QDir::toNativeSeparators(path), reason);
    return false;
}
} // namespace

// Marks changes that are not user edits (loading, the black-and-white handling around a write).
class QuietEdits {
public:
    explicit QuietEdits(CoverSession& session) : m_session(session) { ++m_session.m_quietDepth; }
    ~QuietEdits() { --m_session.m_quietDepth; }

private:
    CoverSession& m_session;
};

CoverSession::CoverSession(UserDialogs& dialogs, QObject* parent)
    : QObject(parent), m_dialogs(dialogs), m_startDirectory(QDir::currentPath()) {
    for (QString& source : m_doc.imageSources)
        source = m_startDirectory + QStringLiteral("/Default.bmp");
    // Until a project brings its own, every picture of the cover shows the default picture.
    QFile defaultPicture(findFileIgnoringCase(m_startDirectory, QStringLiteral("default.imd")));
    if (defaultPicture.open(QIODevice::ReadOnly)) {
        const Picture picture = Picture::decode(defaultPicture.readAll(), QStringLiteral("bmp"));
        for (PictureElement* element : {&m_doc.MainImg, &m_doc.BckImg, &m_doc.IM1, &m_doc.IM2})
            element->picture = picture;
    }
}

void CoverSession::notifyDocumentChanged() {
    Q_EMIT documentChanged();
}

void CoverSession::FNoSave() {
    setModified(true);
}

void CoverSession::setModified(bool modified) {
    if (m_modified == modified)
        return;
    m_modified = modified;
    Q_EMIT modifiedChanged(modified);
}

void CoverSession::setCaption(const QString& caption) {
    if (m_caption == caption)
        return;
    m_caption = caption;
    Q_EMIT captionChanged(caption);
}

// ---- Edit fields and memos

void CoverSession::setEditFieldText(int index, const QString& text) {
    QString& field = m_editFields[size_t(index)];
    if (field == text)
        return;
    recordUndoStep(QStringLiteral("field %1").arg(index));
    field = text;
    FNoSave();
    m_doc.singleLineTexts()[size_t(index)]->text = text;
    Q_EMIT editFieldChanged(index, text);
    Q_EMIT documentChanged();
}

void CoverSession::clearEditFields() {
    for (int i = 0; i < kEditFieldCount; ++i)
        setEditFieldText(i, QString());
}

void CoverSession::copyTextsToEditFields() {
    const auto texts = m_doc.singleLineTexts();
    for (int i = 0; i < kEditFieldCount; ++i)
        setEditFieldText(i, texts[size_t(i)]->text);
}

void CoverSession::setMemoLines(TextElement CoverDocument::*memo, const QStringList& lines) {
    (m_doc.*memo).lines = lines;
    ChBL();
}

void CoverSession::emptyMemos() {
    m_doc.BTo.lines.clear();
    m_doc.BTit.lines.clear();
    ChBL();
}

// ---- Shared operations

void CoverSession::ChBL() {
    m_doc.bringMemoLabelsLevel();
    Q_EMIT documentChanged();
}

void CoverSession::SetImageSources(const std::array<QString, 6>& sources) {
    m_doc.imageSources = sources;
}

void CoverSession::SetDiscImageSource(const QString& source) {
    m_doc.imageSources[5] = source;
}

void CoverSession::SetSpineImageSource(const QString& source) {
    m_doc.imageSources[2] = source;
}

// ---- Undo and redo

namespace {
constexpr size_t kUndoLimit = 200;
}

void CoverSession::recordUndoStep(const QString& mergeKey) {
    if (m_quietDepth > 0)
        return;
    if (!mergeKey.isEmpty() && mergeKey == m_lastMergeKey && !m_undo.empty())
        return;
    m_lastMergeKey = mergeKey;
    m_undo.push_back(m_doc);
    if (m_undo.size() > kUndoLimit)
        m_undo.erase(m_undo.begin());
    m_redo.clear();
    Q_EMIT undoStateChanged();
}

void CoverSession::restoreSnapshot(CoverDocument snapshot) {
    // Going back changes the cover, not the page the user is looking at.
    snapshot.takePageVisibilityFrom(m_doc);
    const bool stripsShown = m_doc.spine.visible;
    m_doc = std::move(snapshot);
    if (m_doc.backFramesVisible) {
        m_doc.applySpineRule(true);
    } else {
        m_doc.spine.visible = stripsShown;
        m_doc.logo.itemsVisible = false;
    }
    m_lastMergeKey.clear();
    {
        // The edit fields show the texts they belong to again.
        const auto texts = m_doc.singleLineTexts();
        for (int i = 0; i < kEditFieldCount; ++i) {
            QString& field = m_editFields[size_t(i)];
            if (field != texts[size_t(i)]->text) {
                field = texts[size_t(i)]->text;
                Q_EMIT editFieldChanged(i, field);
            }
        }
    }
    FNoSave();
    Q_EMIT documentChanged();
    Q_EMIT undoStateChanged();
}

void CoverSession::stepHistory(std::vector<CoverDocument>& from, std::vector<CoverDocument>& to) {
    if (from.empty())
        return;
    to.push_back(m_doc);
    CoverDocument snapshot = std::move(from.back());
    from.pop_back();
    restoreSnapshot(std::move(snapshot));
}

void CoverSession::undo() {
    stepHistory(m_undo, m_redo);
}

void CoverSession::redo() {
    stepHistory(m_redo, m_undo);
}

void CoverSession::clearUndoHistory() {
    m_undo.clear();
    m_redo.clear();
    m_lastMergeKey.clear();
    Q_EMIT undoStateChanged();
}

// ---- Side files

Picture CoverSession::decodeSideFile(const QString& sideFile, IniFile& ini, const QString& typeKey,
                                     const QStringList& probes) {
    QFile file(sideFile);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();

    QString type = ini.readString(ProjectKeys::kSection, typeKey);
    if (type == IniFile::kAbsentText) {
        type = kErrorType;
        ini.writeString(ProjectKeys::kSection, typeKey, type);
        ini.save();
    }
    // The file is decoded as if it were named base name + type: the extension that results
    // chooses the decoder (a type without a dot, such as "jpeg", leaves none: decode by content).
    Picture picture = Picture::decode(bytes, QFileInfo(m_baseName + type).suffix());
    if (!picture.isNull())
        return picture;

    // Probe every extension; the last one that decodes decides the picture and the stored type.
    bool typeChanged = false;
    for (const QString& extension : probes) {
        Picture probed = Picture::decode(bytes, extension.mid(1));
        if (probed.isNull())
            continue;
        picture = probed;
        ini.writeString(ProjectKeys::kSection, typeKey, extension);
        typeChanged = true;
    }
    if (typeChanged)
        ini.save();
    return picture;
}

void CoverSession::LoadSlotPicture(int slot) {
    IniFile ini(m_projectFile);
    PictureElement* element = slotElement(m_doc, slot);
    if (!element)
        return;
    const QString cwd = QDir::currentPath();
    const QString sideName = m_baseName + QLatin1String(slotInfo(slot).extension);
    if (!existsIgnoringCase(cwd, sideName)) {
        if (slot == 6) {
            // A project without a disc picture of its own gets the default disc picture. When
            // that is missing too, the disc picture stays as it is and reading goes on.
            const QString fallback = findFileIgnoringCase(cwd, QStringLiteral("Default.im6"));
            const Picture picture = Picture::decode(
                [&] {
                    QFile f(fallback);
                    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
                }(),
                QStringLiteral("bmp"));
            if (!picture.isNull()) {
                element->picture = picture;
                element->rect = ElementRect{314, 102, 438, 438};
            }
        }
        return;
    }
    const Picture picture = decodeSideFile(findFileIgnoringCase(cwd, sideName), ini,
                                           QString::fromLatin1(slotInfo(slot).typeKey), kSlotProbes);
    if (!picture.isNull())
        element->picture = picture;
}

void CoverSession::readSpineSideFile(IniFile& ini) {
    const QString name = UserSettings::readString(QStringLiteral("ImgLRName"));
    const QString cwd = QDir::currentPath();
    const QString sideName = name + QStringLiteral(".im3");
    if (!existsIgnoringCase(cwd, sideName))
        return;
    const QString savedBase = m_baseName;
    m_baseName = name; // the spine picture is decoded under the name it is kept by
    const Picture picture =
        decodeSideFile(findFileIgnoringCase(cwd, sideName), ini, QStringLiteral("Img3Type"), kSpineProbes);
    m_baseName = savedBase;
    if (!picture.isNull())
        m_doc.spine.picture = picture;
}

// ---- Spine

void CoverSession::setSpinePictureShown(bool shown) {
    SpineTitle& spine = m_doc.spine;
    if (!shown) {
        spine.gradientShown = true;
        spine.picture = Picture();
        Q_EMIT documentChanged();
        return;
    }
    spine.gradientShown = false;
    const QString name = UserSettings::readString(QStringLiteral("ImgLRName"));
    if (existsIgnoringCase(QDir::currentPath(), name + QStringLiteral(".im3"))) {
        IniFile ini(m_projectFile);
        readSpineSideFile(ini);
    } else {
        // A name without a picture extension (the marker "[none]", a bare base name) gives an
        // empty picture without a message.
        const QString suffix = QFileInfo(name).suffix().toLower();
        static const QStringList pictureSuffixes = {QStringLiteral("bmp"),  QStringLiteral("jpg"),
                                                    QStringLiteral("jpeg"), QStringLiteral("ico"),
                                                    QStringLiteral("emf"),  QStringLiteral("wmf")};
        if (pictureSuffixes.contains(suffix)) {
            QString error;
            const Picture picture = Picture::load(name, &error);
            if (picture.isNull())
                m_dialogs.error(error);
            else
                spine.picture = picture;
        } else {
            spine.picture = Picture();
        }
    }
    Q_EMIT documentChanged();
}

void CoverSession::layOutSpineLogo() {
    applyLogoLayout(m_doc.spine, m_doc.logo);
}

void CoverSession::setSpineLogoShown(bool shown) {
    m_doc.logo.shown = shown;
    layOutSpineLogo();
    Q_EMIT documentChanged();
}

void CoverSession::applySpineRule(bool fullForm) {
    m_doc.applySpineRule(fullForm);
    Q_EMIT documentChanged();
}

// ---- Picture options

void CoverSession::toggleOption(bool PictureOptions::*option) {
    recordUndoStep();
    m_doc.options.*option = !(m_doc.options.*option);
    FNoSave();
    Q_EMIT documentChanged();
}

void CoverSession::toggleOwnSize(int side) {
    toggleOption(side == 1 ? &PictureOptions::OrIm1 : &PictureOptions::OrIm2);
}

void CoverSession::toggleTransparency(int side) {
    toggleOption(side == 1 ? &PictureOptions::TrCl1 : &PictureOptions::TrCl2);
}

void CoverSession::toggleBlackAndWhite(int side) {
    recordUndoStep();
    bool& option = side == 1 ? m_doc.options.GrCl1 : m_doc.options.GrCl2;
    PictureElement& background = side == 1 ? m_doc.MainImg : m_doc.BckImg;
    const int slot = side == 1 ? 2 : 1;
    if (option) {
        // Converted already: bring the picture back from the project's side file.
        LoadSlotPicture(slot);
        option = false;
        FNoSave();
        Q_EMIT documentChanged();
        return;
    }
    QString error;
    const Picture grey = convertToGrey(background.picture, &error);
    if (grey.isNull()) {
        m_dialogs.information(error);
        return;
    }
    background.picture = grey;
    option = true;
    FNoSave();
    Q_EMIT documentChanged();
}

// ---- Project file

void CoverSession::ReadProject(const QString& path) {
    using namespace ProjectKeys;
    const QuietEdits quiet(*this);
    const CurrentDirectoryGuard directory;
    const QString& S = kSection;

    setCaption(kProgramCaption + QStringLiteral(" - ") + fileNamePart(path));
    m_baseName = projectBaseName(path);
    m_projectFile = path;
    IniFile ini(path);

    for (int slot : {1, 2, 4, 5, 6}) {
        LoadSlotPicture(slot);
    }
    ini.reload(); // the side-file reading may have recorded types

    std::array<QString, 6> sources;
    for (int slot : {2, 1, 4, 5, 6, 3}) {
        QString type = ini.readString(S, QString::fromLatin1(slotInfo(slot).typeKey));
        if (type == QLatin1String(".jpeg"))
            type = QStringLiteral(".jpg");
        sources[size_t(slot - 1)] = directory.path() + m_baseName + type;
    }
    SetImageSources(sources);

    UserSettings::writeString(QStringLiteral("ImgLR"), m_baseName);
    UserSettings::writeString(QStringLiteral("ImgLRName"), m_baseName);

    const bool version13 = ini.readString(S, kVersion) == kVersionValue;
    if (version13 && ini.contains(S, QStringLiteral("MTht-CHr"))) {
        for (const auto& [name, font] : charsetKeys(m_doc))
            font->charset = ini.readInteger(S, QString::fromLatin1(name));
    }

    const std::array<std::pair<const char*, TextElement*>, 9> firstTexts{{
        {"MTht", &m_doc.MTht},
        {"MThn", &m_doc.MThn},
        {"MTn", &m_doc.MTn},
        {"MTdn", &m_doc.MTdn},
        {"MTit", &m_doc.MTit},
        {"MTdit", &m_doc.MTdit},
        {"MTdt", &m_doc.MTdt},
        {"BTht", &m_doc.BTht},
        {"BTno", &m_doc.BTno},
    }};
    for (const auto& [prefix, text] : firstTexts)
        readTextKeys(ini, QString::fromLatin1(prefix), *text);

    const bool hasRectangles =
        present(ini, QStringLiteral("1IHeight")) && present(ini, QStringLiteral("1Height"));
    if (hasRectangles) {
        readGeometry(ini, S, QStringLiteral("3B"), m_doc.BTo.rect);
        readGeometry(ini, S, QStringLiteral("4B"), m_doc.BTit.rect);
    }

    readFontAndAlignment(ini, QStringLiteral("BTo"), m_doc.BTo);
    setMemoLines(&CoverDocument::BTo, readMemoLines(ini, QStringLiteral("BTo")));
    readFontAndAlignment(ini, QStringLiteral("BTit"), m_doc.BTit);
    setMemoLines(&CoverDocument::BTit, readMemoLines(ini, QStringLiteral("BTit")));

    readTextKeys(ini, QStringLiteral("BTdt"), m_doc.BTdt);

    // Spine title. The picture display follows the opposite of the gradient flag.
    SpineTitle& spine = m_doc.spine;
    setSpinePictureShown(!ini.readBool(S, QStringLiteral("LR-Grd")));
    spine.stretchPicture = ini.readBool(S, QStringLiteral("LR-ImgRoz"));
    spine.text = readLongText(ini, QStringLiteral("LR-Txt"));
    spine.firstColor = ini.readInteger(S, QStringLiteral("LR-Grd-Strt"));
    spine.lastColor = ini.readInteger(S, QStringLiteral("LR-Grd-End"));
    readFont(ini, QStringLiteral("LR"), spine.font);

    // Spine logo.
    SpineLogo& logo = m_doc.logo;
    const int logoShown = ini.readInteger(S, QStringLiteral("CDTxt2"));
    if (logoShown < 0)
        setSpineLogoShown(false);
    else if (logoShown == 1)
        setSpineLogoShown(true);
    const QString logoText = ini.readString(S, QStringLiteral("CDTxt2Txt"));
    logo.text = logoText == IniFile::kAbsentText ? QString() : logoText;
    if (present(ini, QStringLiteral("CDTxt2Line"))) {
        logo.lineHeight = ini.readInteger(S, QStringLiteral("CDTxt2Line"));
        logo.IMGL.height = logo.IMGR.height = logo.lineHeight;
    }
    if (present(ini, QStringLiteral("CDTxt2GrdCl1"))) {
        logo.firstColor = ini.readInteger(S, QStringLiteral("CDTxt2GrdCl1"));
        logo.lastColor = ini.readInteger(S, QStringLiteral("CDTxt2GrdCl2"));
    }
    const int placement = ini.readInteger(S, QStringLiteral("CDAlTxt"));
    if (placement >= 0) {
        readFont(ini, QStringLiteral("CDTxt2"), logo.font);
        layOutSpineLogo();
    }
    if (placement < 0 || placement == 2)
        spine.placement = SpinePlacement::Center;
    else if (placement == 1)
        spine.placement = SpinePlacement::Right;
    else if (placement == 3)
        spine.placement = SpinePlacement::Left;

    if (present(ini, QStringLiteral("CDLeft"))) {
        ElementRect& r = m_doc.disc.IMG1.rect;
        r.left = ini.readInteger(S, QStringLiteral("CDLeft"));
        r.height = ini.readInteger(S, QStringLiteral("CDHeight"));
        r.top = ini.readInteger(S, QStringLiteral("CDTop"));
        r.width = ini.readInteger(S, QStringLiteral("CDWidth"));
    }

    if (hasRectangles) {
        readGeometry(ini, S, QStringLiteral("1I"), m_doc.IM1.rect);
        readGeometry(ini, S, QStringLiteral("2I"), m_doc.IM2.rect);
        const auto front = m_doc.frontTexts();
        for (size_t i = 0; i < front.size(); ++i)
            readGeometry(ini, S, QString::number(i + 1), front[i]->rect);
        const std::array<ElementRect*, 6> back{&m_doc.BTht.rect, &m_doc.BTno.rect, &m_doc.BTo.rect,
                                               &m_doc.BTit.rect, &m_doc.BTdt.rect, &m_doc.BckImg.rect};
        for (size_t i = 0; i < back.size(); ++i)
            readGeometry(ini, S, QString::number(i + 1) + QLatin1Char('B'), *back[i]);

        if (ini.readBool(S, QStringLiteral("TrCl1")) && !m_doc.options.TrCl1)
            toggleTransparency(1);
        if (ini.readBool(S, QStringLiteral("TrCl2")) && !m_doc.options.TrCl2)
            toggleTransparency(2);
        if (ini.readBool(S, QStringLiteral("GrCl1")))
            toggleBlackAndWhite(1);
        if (ini.readBool(S, QStringLiteral("GrCl2")))
            toggleBlackAndWhite(2);
        m_doc.options.OrIm1 = ini.readBool(S, QStringLiteral("OrIm1"));
        m_doc.options.OrIm2 = ini.readBool(S, QStringLiteral("OrIm2"));

        if (version13) {
            for (int i = 0; i < 4; ++i) {
                TextElement& text = m_doc.disc.texts[size_t(i)];
                const QString prefix = QStringLiteral("TXT%1").arg(i + 1);
                readTextKeys(ini, prefix, text);
                text.rect.left = ini.readInteger(S, prefix + QStringLiteral("-Left"));
                text.rect.top = ini.readInteger(S, prefix + QStringLiteral("-Top"));
                text.rect.height = ini.readInteger(S, prefix + QStringLiteral("-Height"));
                text.rect.width = ini.readInteger(S, prefix + QStringLiteral("-Width"));
            }
        }
    }

    if (ini.readString(S, kVersion2) == kVersion2Value) {
        m_doc.CK.number = ini.readString(S, QStringLiteral("CKText"));
        m_doc.CK.rect.left = ini.readInteger(S, QStringLiteral("CK-Left"));
        m_doc.CK.rect.top = ini.readInteger(S, QStringLiteral("CK-Top"));
        m_doc.CK.rect.height = ini.readInteger(S, QStringLiteral("CK-Height"));
        m_doc.CK.rect.width = ini.readInteger(S, QStringLiteral("CK-Width"));
        m_doc.CK.visible = ini.readBool(S, QStringLiteral("CK-Visible"));
    }

    ChBL();
}

bool CoverSession::WriteProject(const QString& path) {
    setCaption(kProgramCaption + QStringLiteral(" - ") + fileNamePart(path));
    m_baseName = projectBaseName(path);
    m_projectFile = path;
    m_lastWriteFailed = true;

    IniFile ini(path);
    ProjectKeys::writeAll(ini, m_doc);
    if (!ini.save()) {
        m_dialogs.error(QStringLiteral("Unable to write to ") + path);
        return false;
    }

    const QDir here(QDir::currentPath());
    QString error;
    for (int slot : {1, 2, 4, 5, 6}) {
        const Picture& picture = slotElement(m_doc, slot)->picture;
        if (picture.isNull())
            continue;
        if (!writeBytes(here.filePath(m_baseName + QLatin1String(slotInfo(slot).extension)),
                        picture.encoded(), &error)) {
            m_dialogs.error(error);
            return false;
        }
    }

    const QString spineSide = here.filePath(m_baseName + QStringLiteral(".im3"));
    if (m_doc.spine.gradientShown) {
        // The spine picture is not shown, but the one chosen in this run is kept with the project.
        if (UserSettings::readString(QStringLiteral("ImgLRName")) != kNone && !QFileInfo::exists(spineSide))
            QFile::copy(UserSettings::readString(QStringLiteral("ImgLR")), spineSide);
    } else if (!m_doc.spine.picture.isNull()) {
        if (!writeBytes(spineSide, m_doc.spine.picture.encoded(), &error)) {
            m_dialogs.error(error);
            return false;
        }
    }
    m_lastWriteFailed = false;
    return true;
}

bool CoverSession::writeWithBlackAndWhiteHandling(const QString& path) {
    const QuietEdits quiet(*this);
    // Side files keep the unconverted picture; the flag tells the reader to convert it again.
    if (m_doc.options.GrCl1) {
        toggleBlackAndWhite(1);
        m_doc.options.GrCl1 = true;
    }
    if (m_doc.options.GrCl2) {
        toggleBlackAndWhite(2);
        m_doc.options.GrCl2 = true;
    }
    const bool written = WriteProject(path);
    if (m_doc.options.GrCl1) {
        m_doc.options.GrCl1 = false;
        toggleBlackAndWhite(1);
    }
    if (m_doc.options.GrCl2) {
        m_doc.options.GrCl2 = false;
        toggleBlackAndWhite(2);
    }
    return written;
}

// ---- Commands

QString CoverSession::askSavePath(const QString& directory) {
    UserDialogs::FileRequest request;
    request.title = QStringLiteral("Uložit projekt...");
    request.filter = kProjectFilter;
    request.directory = directory;
    request.defaultSuffix = QStringLiteral("tbp");
    request.selectedFile = m_savePath;
    return m_dialogs.saveFile(request);
}

bool CoverSession::mayOverwrite() {
    return m_dialogs.ShowDotaz(QStringLiteral("Soubor existuje!"),
                               QStringLiteral("Soubor již existuje! Přepsat ?"), 1) == 1;
}

bool CoverSession::save() {
    const CurrentDirectoryGuard directory;
    m_lastWriteFailed = false;
    if (!m_savePath.isEmpty())
        QDir::setCurrent(folderOf(m_savePath));

    if (m_named) {
        const bool written = writeWithBlackAndWhiteHandling(m_savePath);
        m_saveCancelled = false;
        if (written)
            setModified(false);
        ChBL();
        return written;
    }

    const QString chosen = askSavePath(directory.path());
    bool written = false;
    if (chosen.isEmpty()) {
        m_saveCancelled = true;
    } else {
        m_saveCancelled = false;
        const QString path = QFileInfo(chosen).absoluteFilePath();
        m_savePath = path;
        QDir::setCurrent(folderOf(path));
        if (!QFileInfo::exists(path)) {
            m_named = true;
            written = writeWithBlackAndWhiteHandling(path);
        } else if (mayOverwrite()) {
            written = writeWithBlackAndWhiteHandling(path);
            m_named = true;
        }
        if (written)
            setModified(false);
    }
    QDir::setCurrent(directory.path());
    ChBL();
    return written;
}

void CoverSession::saveAs() {
    const CurrentDirectoryGuard directory;
    m_lastWriteFailed = false;
    const QString chosen = askSavePath(directory.path());
    if (!chosen.isEmpty()) {
        const QString path = QFileInfo(chosen).absoluteFilePath();
        const bool go = !QFileInfo::exists(path) || mayOverwrite();
        if (go) {
            m_savePath = path;
            QDir::setCurrent(folderOf(path));
            if (writeWithBlackAndWhiteHandling(path)) {
                setModified(false);
                m_named = true;
            }
        }
    }
    QDir::setCurrent(directory.path());
    ChBL();
}

bool CoverSession::saveBeforeLeaving() {
    save();
    // A cancelled file dialog keeps the program where it is; so does a failed write, which
    // would otherwise lose the changes.
    return !m_saveCancelled && !m_lastWriteFailed;
}

bool CoverSession::askToSaveFirst() {
    if (!m_modified)
        return true;
    const auto answer = m_dialogs.ShowDotaz2(
        QStringLiteral("Neuloženo !"), QStringLiteral("Soubor není uložen ! Přejete si ho uložit ?"), 1);
    if (answer.answer == 1)
        return saveBeforeLeaving();
    return !answer.cancelled;
}

bool CoverSession::closeQuery() {
    return askToSaveFirst();
}

void CoverSession::shutdown() {
    UserSettings::writeString(QStringLiteral("ImgLR"), kNone);
    UserSettings::writeString(QStringLiteral("ImgLRName"), kNone);
}

void CoverSession::newProject() {
    removeIgnoringCase(m_startDirectory, QStringLiteral("default.bmp"));
    removeIgnoringCase(m_startDirectory, QStringLiteral("default.jpg"));
    if (!askToSaveFirst())
        return;
    const QuietEdits quiet(*this);
    Q_EMIT placementModeOff();
    emptyMemos();
    clearEditFields();
    m_doc.options.GrCl1 = false;
    m_doc.options.GrCl2 = false;
    if (m_doc.options.OrIm1)
        toggleOwnSize(1);
    if (m_doc.options.OrIm2)
        toggleOwnSize(2);

    {
        // The default project and its pictures are the program's own, in the start directory,
        // wherever the folder list of the contents window has moved the current directory.
        const CurrentDirectoryGuard directory;
        QDir::setCurrent(m_startDirectory);
        m_openPath = QDir(m_startDirectory).filePath(QStringLiteral("default.tbd"));
        ReadProject(m_openPath);
    }
    setModified(false);
    setCaption(kUnsavedCaption);
    m_named = false;
    m_openPath.clear();
    applySpineRule(false);
    ChBL();
    clearUndoHistory();
}

void CoverSession::openProject() {
    const CurrentDirectoryGuard directory;
    m_lastWriteFailed = false;
    if (!askToSaveFirst())
        return;
    UserDialogs::FileRequest request;
    request.title = QStringLiteral("Otevřít projekt...");
    request.filter = kProjectFilter;
    request.directory = directory.path();
    request.defaultSuffix = QStringLiteral("tbp");
    const QString chosen = m_dialogs.openFile(request);
    if (!chosen.isEmpty()) {
        const QuietEdits quiet(*this);
        const QString path = QFileInfo(chosen).absoluteFilePath();
        // The options are cleared for the new project only once one is chosen, so a cancelled
        // Open leaves the current cover exactly as it was.
        m_doc.options.GrCl1 = m_doc.options.GrCl2 = false;
        m_doc.options.OrIm1 = m_doc.options.OrIm2 = false;
        clearEditFields();
        emptyMemos();
        QDir::setCurrent(folderOf(path));
        m_openPath = path;
        ReadProject(path);
        m_savePath = m_openPath;
        copyTextsToEditFields();
        m_named = true;
        setModified(false);
        clearUndoHistory();
    }
    QDir::setCurrent(directory.path());
    applySpineRule(false);
    ChBL();
}

void CoverSession::startUp(const QString& commandLinePath) {
    const QuietEdits quiet(*this);
    UserSettings::writeInteger(QStringLiteral("Num"), 0);
    if (UserSettings::readInteger(QStringLiteral("Drv")) < 0)
        UserSettings::writeInteger(QStringLiteral("Drv"), 2);
    emptyMemos();

    if (!commandLinePath.isEmpty()) {
        const QString path = QFileInfo(commandLinePath).absoluteFilePath();
        m_openPath = path;
        clearEditFields();
        emptyMemos();
        {
            // The side files lie beside the project, as when it is opened from the menu.
            const CurrentDirectoryGuard directory;
            QDir::setCurrent(folderOf(path));
            ReadProject(path);
        }
        m_savePath = m_openPath;
        copyTextsToEditFields();
        m_named = true;
        setModified(false);
        applySpineRule(false);
        clearUndoHistory();
        return;
    }

    removeIgnoringCase(m_startDirectory, QStringLiteral("default.bmp"));
    removeIgnoringCase(m_startDirectory, QStringLiteral("default.jpg"));
    ReadProject(QDir(m_startDirectory).filePath(QStringLiteral("default.tbd")));
    setModified(false);
    setCaption(kUnsavedCaption);
    m_named = false;
    m_savePath.clear();
    m_openPath.clear();
    clearEditFields();
    clearUndoHistory();
}
