/*
 * Reads a project into a cover document and writes it back. An INI project file holds texts,
 * fonts, geometry and options, and side files named with the base name plus an extension hold the
 * pictures. read() first finishes any interrupted save, then loads the slot pictures, whose
 * decoding may record picture types in the project file, and only then opens the INI file for its
 * keys. write() starts from the existing INI file and stages it together with each picture side
 * file in one FileReplacement, then commits them as one set. Problems travel back to the caller in
 * an Outcome.
 */
#include "persist/ProjectFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "cover/SpineStrip.h"
#include "persist/FileNames.h"
#include "persist/FileReplacement.h"
#include "persist/IniFile.h"
#include "persist/ProjectKeys.h"
#include "persist/UserSettings.h"

namespace ProjectFile {

namespace {
// A spine picture name equal to this marker keeps write() from copying a chosen file beside the
// project.
const QString kNone = QStringLiteral("[none]");
// Recorded as the type of a side picture whose type key is absent, before any probing.
const QString kErrorType = QStringLiteral(".ERR");
// Order matters: decodeSideFile() tries these in order and keeps the last one that decodes.
const QStringList kSlotProbes = {QStringLiteral(".bmp"), QStringLiteral(".gif"), QStringLiteral(".dib"),
                                 QStringLiteral(".jpg"), QStringLiteral(".ico"), QStringLiteral(".emf"),
                                 QStringLiteral(".wmf")};
// Spine side files are also probed as ".jpeg".
const QStringList kSpineProbes = kSlotProbes + QStringList{QStringLiteral(".jpeg")};
// Given to the disc picture only when the default disc picture is used.
const ElementRect kDefaultDiscRect{314, 102, 438, 438};

// Maps a 1-based slot to its picture element; slot 3 (the spine) and any other number give
// nullptr.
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

const PictureElement* slotElement(const CoverDocument& doc, int slot) {
    // Reuses the mutable switch; the element is handed back only as const.
    return slotElement(const_cast<CoverDocument&>(doc), slot);
}

const ImageSlotInfo& slotInfo(int slot) {
    // The slot is 1-based, and callers keep it within 1 to kImageSlots.size().
    return kImageSlots[size_t(slot - 1)];
}

QByteArray readWhole(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Uses the project INI both as the source of the stored type and as the place new types are
// recorded. A side file that cannot be opened gives a null picture and leaves the INI untouched.
Picture decodeSideFile(const QString& sideFile, IniFile& ini, const QString& typeKey, const QString& baseName,
                       const QStringList& probes) {
    QFile file(sideFile);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();

    QString type = ini.readString(ProjectKeys::kSection, typeKey);
    // An absent type is recorded as ".ERR" and the project file saved at once, before decoding.
    if (type == IniFile::kAbsentText) {
        type = kErrorType;
        ini.writeString(ProjectKeys::kSection, typeKey, type);
        ini.save();
    }
    // The file is decoded as if it were named base name + type: the extension that results
    // chooses the decoder (a type without a dot, such as "jpeg", leaves none: decode by content).
    Picture picture = Picture::decode(bytes, QFileInfo(baseName + type).suffix());
    if (!picture.isNull())
        return picture;

    // Probe every extension; the last one that decodes decides the picture and the stored type.
    bool typeChanged = false;
    // Example: bytes that decode both as ".bmp" and as ".dib" end with ".dib" stored, because each
    // later success overwrites the key.
    for (const QString& extension : probes) {
        Picture probed = Picture::decode(bytes, extension.mid(1));
        if (probed.isNull())
            continue;
        picture = probed;
        ini.writeString(ProjectKeys::kSection, typeKey, extension);
        typeChanged = true;
    }
    // The INI is saved once after all probes. When nothing decodes, the stored type stays as it
    // was and the null picture is returned.
    if (typeChanged)
        ini.save();
    return picture;
}

QString cannotWrite(const QString& path, const QString& reason) {
    return QStringLiteral("Nelze zapsat soubor %1: %2").arg(QDir::toNativeSeparators(path), reason);
}

// Used by read() and write() when a leftover journal could not be finished; both go on regardless.
QString interruptedSaveMessage(const QString& path, const QString& reason) {
    return QStringLiteral("Přerušené uložení projektu %1 nelze dokončit: %2")
        .arg(QDir::toNativeSeparators(path), reason);
}
} // namespace

Location::Location(const QString& projectFile, const QString& sideFolder)
    : projectFile(projectFile), sideFolder(sideFolder), baseName(projectBaseName(projectFile)) {}

QString Location::sideFile(const QString& extension) const {
    // File names in the side folder match without regard to letter case.
    return findFileIgnoringCase(sideFolder, baseName + extension);
}

// ---- Reading

QString unreadableReason(const QString& path) {
    // Returns empty when the file opens for reading. Otherwise it gives one reason, checked in
    // this order: missing (an empty path counts as missing), a folder, not a regular file, no read
    // permission, or the open error's own text.
    const QFileInfo info(path);
    QString why;
    if (path.isEmpty() || !info.exists()) {
        why = QStringLiteral("soubor neexistuje");
    } else if (info.isDir()) {
        why = QStringLiteral("je to složka, ne soubor");
    } else if (!info.isFile()) {
        why = QStringLiteral("není to soubor");
    } else {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            return QString();
        why = file.error() == QFileDevice::PermissionsError
                  ? QStringLiteral("chybí oprávnění soubor číst")
                  : QStringLiteral("soubor nelze přečíst (%1)").arg(file.errorString());
    }
    return QStringLiteral("Projekt %1 nelze otevřít: %2.").arg(QDir::toNativeSeparators(path), why);
}

Picture readSidePicture(const QString& sideFile, const QString& projectFile, const QString& typeKey,
                        const QString& baseName) {
    // Opens the project file afresh, so a type recorded during decoding is saved to disk and does
    // not end up in any caller's model.
    IniFile ini(projectFile);
    return decodeSideFile(sideFile, ini, typeKey, baseName, kSlotProbes);
}

// The outcome always stays empty; a side file that does not decode leaves the element's picture as
// it was.
Outcome loadSlotPicture(const Location& where, int slot, CoverDocument& doc) {
    Outcome outcome;
    PictureElement* element = slotElement(doc, slot);
    if (!element)
        return outcome;
    const QString sideName = where.baseName + QLatin1String(slotInfo(slot).extension);
    if (!existsIgnoringCase(where.sideFolder, sideName)) {
        if (slot == 6) {
            // A project without a disc picture of its own gets the default disc picture. When
            // that is missing too, the disc picture stays as it is and reading goes on.
            const Picture picture = Picture::decode(
                readWhole(findFileIgnoringCase(where.sideFolder, QStringLiteral("Default.im6"))),
                QStringLiteral("bmp"));
            if (!picture.isNull()) {
                element->picture = picture;
                // The disc rectangle is reset together with the default picture.
                element->rect = kDefaultDiscRect;
            }
        }
        return outcome;
    }
    const Picture picture =
        readSidePicture(findFileIgnoringCase(where.sideFolder, sideName), where.projectFile,
                        QString::fromLatin1(slotInfo(slot).typeKey), where.baseName);
    if (!picture.isNull())
        element->picture = picture;
    return outcome;
}

// `name` takes the place of the base name: the side file is name + ".im3", and its type goes under
// Img3Type.
Picture readSpinePicture(const Location& where, const QString& name) {
    const QString sideName = name + QStringLiteral(".im3");
    if (!existsIgnoringCase(where.sideFolder, sideName))
        return {};
    IniFile ini(where.projectFile);
    // The spine picture is decoded under the name it is kept by.
    return decodeSideFile(findFileIgnoringCase(where.sideFolder, sideName), ini, QStringLiteral("Img3Type"),
                          name, kSpineProbes);
}

// The slot is checked before kImageSlots is indexed; the INI is read from disk and saved, so its
// other keys stay.
bool writeImageType(const QString& projectFile, int slot, const QString& type, QString* error) {
    if (slot < 1 || slot > int(kImageSlots.size())) {
        if (error)
            *error = QStringLiteral("Neznámý obrázek %1").arg(slot);
        return false;
    }
    IniFile ini(projectFile);
    ini.writeString(ProjectKeys::kSection, QString::fromLatin1(slotInfo(slot).typeKey), type);
    return ini.save(error);
}

Outcome showSpinePicture(CoverDocument& doc, const Location& where, bool shown) {
    Outcome outcome;
    SpineTitle& spine = doc.spine;
    // Hiding the picture turns the gradient on and clears the picture; showing it turns the
    // gradient off and then looks the picture up by the name in the user settings.
    if (!shown) {
        spine.gradientShown = true;
        spine.picture = Picture();
        return outcome;
    }
    spine.gradientShown = false;
    const QString name = UserSettings::readString(QStringLiteral("ImgLRName"));
    // The name is first tried as the base name of a side file beside the project.
    if (existsIgnoringCase(where.sideFolder, name + QStringLiteral(".im3"))) {
        const Picture picture = readSpinePicture(where, name);
        if (!picture.isNull())
            spine.picture = picture;
        return outcome;
    }
    // A name without a picture extension (the marker "[none]", a bare base name) gives an empty
    // picture without a message.
    const QString suffix = QFileInfo(name).suffix().toLower();
    static const QStringList pictureSuffixes = {QStringLiteral("bmp"),  QStringLiteral("jpg"),
                                                QStringLiteral("jpeg"), QStringLiteral("ico"),
                                                QStringLiteral("emf"),  QStringLiteral("wmf")};
    // Only these six suffixes make `name` be loaded as a path; anything else clears the picture.
    if (!pictureSuffixes.contains(suffix)) {
        spine.picture = Picture();
        return outcome;
    }
    QString error;
    const Picture picture = Picture::load(name, &error);
    // A load failure is reported through the outcome, and the earlier picture stays.
    if (picture.isNull())
        outcome.fail(error);
    else
        spine.picture = picture;
    return outcome;
}

Outcome switchBlackAndWhite(CoverDocument& doc, int side, const Location& where, const Picture* converted) {
    // Side 1 is the main picture (GrCl1, side file of slot 2); any other side is the back picture
    // (GrCl2, slot 1). The option's state decides the direction of the switch.
    bool& option = side == 1 ? doc.options.GrCl1 : doc.options.GrCl2;
    PictureElement& background = side == 1 ? doc.MainImg : doc.BckImg;
    if (option) {
        // Converted already: the picture it came from comes back. Only when the document does not
        // hold it (a tick set without converting) is it read from the project's side file.
        Outcome outcome;
        if (!background.unconverted.isNull())
            background.picture = background.unconverted;
        else
            outcome = loadSlotPicture(where, side == 1 ? 2 : 1, doc);
        background.unconverted = Picture();
        option = false;
        return outcome;
    }
    Outcome outcome;
    QString error;
    // When given, `converted` is used as the grey picture instead of converting here.
    const Picture grey = converted ? *converted : convertToGrey(background.picture, &error);
    // A failed conversion leaves both picture and option unchanged; the outcome is marked not ok
    // and carries a note rather than a failure.
    if (grey.isNull()) {
        outcome.ok = false;
        outcome.inform(error);
        return outcome;
    }
    // The colour picture is kept, so switching back needs no file.
    background.unconverted = background.picture;
    background.picture = grey;
    option = true;
    return outcome;
}

Outcome read(const Location& where, CoverDocument& doc) {
    using namespace ProjectKeys;
    const QString& S = kSection;
    Outcome outcome;
    QString recovery;
    // The failure is recorded, and reading goes on with what is on disk.
    if (!completeInterruptedSave(where.projectFile, &recovery))
        outcome.error(interruptedSaveMessage(where.projectFile, recovery));
    const QString unreadable = unreadableReason(where.projectFile);
    if (!unreadable.isEmpty()) {
        outcome.fail(unreadable);
        return outcome;
    }

    // Slot 3, the spine, is read later through showSpinePicture().
    for (int slot : {1, 2, 4, 5, 6})
        outcome.add(loadSlotPicture(where, slot, doc));
    // After the side files, whose reading may have recorded types.
    const IniFile ini(where.projectFile);

    std::array<QString, 6> sources;
    // Each path is stored at index slot - 1, so the order of the loop does not matter; ".jpeg" is
    // stored as ".jpg".
    for (int slot : {2, 1, 4, 5, 6, 3}) {
        QString type = ini.readString(S, QString::fromLatin1(slotInfo(slot).typeKey));
        if (type == QLatin1String(".jpeg"))
            type = QStringLiteral(".jpg");
        // Joined without a separator: only the last four characters, the type, are ever used.
        sources[size_t(slot - 1)] = where.sideFolder + where.baseName + type;
    }
    doc.imageSources = sources;

    // Setting ImgLRName to the base name makes showSpinePicture() below look for the project's own
    // base name + ".im3".
    UserSettings::writeString(QStringLiteral("ImgLR"), where.baseName);
    UserSettings::writeString(QStringLiteral("ImgLRName"), where.baseName);

    const bool version13 = ini.readString(S, kVersion) == kVersionValue;
    // Charsets are read only when the version key matches and MTht-CHr exists; otherwise the fonts
    // keep the charsets they have.
    if (version13 && ini.contains(S, QStringLiteral("MTht-CHr"))) {
        for (const auto& [name, font] : charsetKeys(doc))
            font->charset = ini.readInteger(S, QString::fromLatin1(name));
    }

    const std::array<std::pair<const char*, TextElement*>, 9> firstTexts{{
        {"MTht", &doc.MTht},
        {"MThn", &doc.MThn},
        {"MTn", &doc.MTn},
        {"MTdn", &doc.MTdn},
        {"MTit", &doc.MTit},
        {"MTdit", &doc.MTdit},
        {"MTdt", &doc.MTdt},
        {"BTht", &doc.BTht},
        {"BTno", &doc.BTno},
    }};
    for (const auto& [prefix, text] : firstTexts)
        readTextKeys(ini, QString::fromLatin1(prefix), *text);

    const bool hasRectangles =
        present(ini, QStringLiteral("1IHeight")) && present(ini, QStringLiteral("1Height"));
    // Geometry is read only when present() holds for both 1IHeight and 1Height. The two memo
    // rectangles are read ahead of the memo texts and the bringMemoLabelsLevel() calls that follow
    // them.
    if (hasRectangles) {
        readGeometry(ini, S, QStringLiteral("3B"), doc.BTo.rect);
        readGeometry(ini, S, QStringLiteral("4B"), doc.BTit.rect);
    }

    readFontAndAlignment(ini, QStringLiteral("BTo"), doc.BTo);
    doc.BTo.lines = readMemoLines(ini, QStringLiteral("BTo"));
    doc.bringMemoLabelsLevel();
    readFontAndAlignment(ini, QStringLiteral("BTit"), doc.BTit);
    doc.BTit.lines = readMemoLines(ini, QStringLiteral("BTit"));
    doc.bringMemoLabelsLevel();

    readTextKeys(ini, QStringLiteral("BTdt"), doc.BTdt);

    // Spine title. The picture display follows the opposite of the gradient flag.
    SpineTitle& spine = doc.spine;
    // An absent LR-Grd reads false, so the spine picture is shown by default.
    outcome.add(showSpinePicture(doc, where, !ini.readBool(S, QStringLiteral("LR-Grd"))));
    spine.stretchPicture = ini.readBool(S, QStringLiteral("LR-ImgRoz"));
    spine.text = readLongText(ini, QStringLiteral("LR-Txt"));
    spine.firstColor = ini.readInteger(S, QStringLiteral("LR-Grd-Strt"));
    spine.lastColor = ini.readInteger(S, QStringLiteral("LR-Grd-End"));
    readFont(ini, QStringLiteral("LR"), spine.font);

    // Spine logo.
    SpineLogo& logo = doc.logo;
    // An absent CDTxt2 reads -11073, which counts as negative: the logo is hidden and the layout
    // applied. 0 and values above 1 leave both as they are.
    const int logoShown = ini.readInteger(S, QStringLiteral("CDTxt2"));
    if (logoShown < 0 || logoShown == 1) {
        logo.shown = logoShown == 1;
        applyLogoLayout(spine, logo);
    }
    const QString logoText = ini.readString(S, QStringLiteral("CDTxt2Txt"));
    logo.text = logoText == IniFile::kAbsentText ? QString() : logoText;
    if (present(ini, QStringLiteral("CDTxt2Line"))) {
        logo.lineHeight = ini.readInteger(S, QStringLiteral("CDTxt2Line"));
        // Both logo pictures take the line height as their height.
        logo.IMGL.height = logo.IMGR.height = logo.lineHeight;
    }
    if (present(ini, QStringLiteral("CDTxt2GrdCl1"))) {
        logo.firstColor = ini.readInteger(S, QStringLiteral("CDTxt2GrdCl1"));
        logo.lastColor = ini.readInteger(S, QStringLiteral("CDTxt2GrdCl2"));
    }
    const int placement = ini.readInteger(S, QStringLiteral("CDAlTxt"));
    // Example: an absent CDAlTxt reads -11073, so the font is not read and the spine is centred. 0
    // reads the font and applies the layout but keeps the placement; 1 gives right, 2 centre and 3
    // left.
    if (placement >= 0) {
        readFont(ini, QStringLiteral("CDTxt2"), logo.font);
        applyLogoLayout(spine, logo);
    }
    if (placement < 0 || placement == 2)
        spine.placement = SpinePlacement::Center;
    else if (placement == 1)
        spine.placement = SpinePlacement::Right;
    else if (placement == 3)
        spine.placement = SpinePlacement::Left;

    // The disc rectangle is read only when CDLeft is present; the other three keys then read
    // -11073 when missing.
    if (present(ini, QStringLiteral("CDLeft"))) {
        ElementRect& r = doc.disc.IMG1.rect;
        r.left = ini.readInteger(S, QStringLiteral("CDLeft"));
        r.height = ini.readInteger(S, QStringLiteral("CDHeight"));
        r.top = ini.readInteger(S, QStringLiteral("CDTop"));
        r.width = ini.readInteger(S, QStringLiteral("CDWidth"));
    }

    if (hasRectangles) {
        readGeometry(ini, S, QStringLiteral("1I"), doc.IM1.rect);
        readGeometry(ini, S, QStringLiteral("2I"), doc.IM2.rect);
        const auto front = doc.frontTexts();
        // Front texts use the keys "1", "2", and so on in frontTexts() order, and the back
        // elements use "1B" to "6B": the same prefixes as the layout file.
        for (size_t i = 0; i < front.size(); ++i)
            readGeometry(ini, S, QString::number(i + 1), front[i]->rect);
        const std::array<ElementRect*, 6> back{&doc.BTht.rect, &doc.BTno.rect, &doc.BTo.rect,
                                               &doc.BTit.rect, &doc.BTdt.rect, &doc.BckImg.rect};
        for (size_t i = 0; i < back.size(); ++i)
            readGeometry(ini, S, QString::number(i + 1) + QLatin1Char('B'), *back[i]);

        // These ticks are only ever set, so a false or absent value leaves the document's tick as
        // it was.
        if (ini.readBool(S, QStringLiteral("TrCl1")))
            doc.options.TrCl1 = true;
        if (ini.readBool(S, QStringLiteral("TrCl2")))
            doc.options.TrCl2 = true;
        // With its option clear, switchBlackAndWhite() turns the background grey and sets the
        // option.
        if (ini.readBool(S, QStringLiteral("GrCl1")))
            outcome.add(switchBlackAndWhite(doc, 1, where));
        if (ini.readBool(S, QStringLiteral("GrCl2")))
            outcome.add(switchBlackAndWhite(doc, 2, where));
        doc.options.OrIm1 = ini.readBool(S, QStringLiteral("OrIm1"));
        doc.options.OrIm2 = ini.readBool(S, QStringLiteral("OrIm2"));

        // The four disc texts use the prefixes TXT1 to TXT4, with -Left, -Top, -Height and -Width
        // keys of their own.
        if (version13) {
            for (int i = 0; i < 4; ++i) {
                TextElement& text = doc.disc.texts[size_t(i)];
                const QString prefix = QStringLiteral("TXT%1").arg(i + 1);
                readTextKeys(ini, prefix, text);
                text.rect.left = ini.readInteger(S, prefix + QStringLiteral("-Left"));
                text.rect.top = ini.readInteger(S, prefix + QStringLiteral("-Top"));
                text.rect.height = ini.readInteger(S, prefix + QStringLiteral("-Height"));
                text.rect.width = ini.readInteger(S, prefix + QStringLiteral("-Width"));
            }
        }
    }

    // The CK keys are read only when the second version key matches; an absent CKText reads as the
    // absent text.
    if (ini.readString(S, kVersion2) == kVersion2Value) {
        doc.CK.number = ini.readString(S, QStringLiteral("CKText"));
        doc.CK.rect.left = ini.readInteger(S, QStringLiteral("CK-Left"));
        doc.CK.rect.top = ini.readInteger(S, QStringLiteral("CK-Top"));
        doc.CK.rect.height = ini.readInteger(S, QStringLiteral("CK-Height"));
        doc.CK.rect.width = ini.readInteger(S, QStringLiteral("CK-Width"));
        doc.CK.visible = ini.readBool(S, QStringLiteral("CK-Visible"));
    }

    // Brought level once more, now that every rectangle has been read.
    doc.bringMemoLabelsLevel();
    return outcome;
}

// ---- Writing

bool completeInterruptedSave(const QString& projectFile, QString* error) {
    return FileReplacement::completeInterrupted(projectFile, error);
}

Outcome write(const Location& where, const CoverDocument& doc) {
    Outcome outcome;
    QString reason;
    // As in read(), a failure is recorded and the save goes on.
    if (!completeInterruptedSave(where.projectFile, &reason))
        outcome.error(interruptedSaveMessage(where.projectFile, reason));

    FileReplacement files(where.projectFile);
    // The existing file is the base, so keys that writeAll() does not write survive;
    // contentsToSave() then picks the encoding.
    IniFile ini(where.projectFile);
    ProjectKeys::writeAll(ini, doc);
    // The project file is staged first; a failure here ends the save with no target replaced.
    if (!files.stage(where.projectFile, ini.contentsToSave(), &reason)) {
        outcome.fail(QStringLiteral("Unable to write to ") + where.projectFile);
        return outcome;
    }

    const QDir folder(where.sideFolder);
    // Records the first side file that cannot be staged; the caller then returns, and the
    // FileReplacement destructor removes what was staged, since no journal was written.
    const auto stageSideFile = [&](const QString& path, const QByteArray& bytes) {
        if (files.stage(path, bytes, &reason))
            return true;
        outcome.fail(cannotWrite(path, reason));
        return false;
    };
    for (int slot : {1, 2, 4, 5, 6}) {
        const Picture& picture = slotElement(doc, slot)->picture;
        // An empty picture stages nothing, so an existing side file for that slot is left
        // untouched.
        if (picture.isNull())
            continue;
        if (!stageSideFile(folder.filePath(where.baseName + QLatin1String(slotInfo(slot).extension)),
                           picture.encoded()))
            return outcome;
    }

    const QString spineSide = folder.filePath(where.baseName + QStringLiteral(".im3"));
    if (doc.spine.gradientShown) {
        // The spine picture is not shown, but the one chosen in this run is kept with the project,
        // without replacing a side file that is there already. A copy that fails is silent.
        if (UserSettings::readString(QStringLiteral("ImgLRName")) != kNone && !QFileInfo::exists(spineSide)) {
            QFile chosen(UserSettings::readString(QStringLiteral("ImgLR")));
            if (chosen.open(QIODevice::ReadOnly)) {
                QString ignored;
                files.stage(spineSide, chosen.readAll(), &ignored);
            }
        }
    } else if (!doc.spine.picture.isNull()) {
        if (!stageSideFile(spineSide, doc.spine.picture.encoded()))
            return outcome;
    }

    QString failed;
    // On failure every target holds what it held before, and only the failing path is named in the
    // message.
    if (!files.commit(&failed, &reason)) {
        outcome.fail(failed == where.projectFile ? QStringLiteral("Unable to write to ") + where.projectFile
                                                 : cannotWrite(failed, reason));
    }
    return outcome;
}

} // namespace ProjectFile
