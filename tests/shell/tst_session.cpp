/*
 * Drives main-window commands of a CoverSession end to end, with every question and file dialog
 * answered from a script. init rebuilds a start folder and a projects folder in the temp directory
 * and writes a default project in code page 1250. It then makes the start folder current and gives
 * a fresh session a fresh ScriptedDialogs. Each test queues its answers before the command that
 * asks for them, then checks the document, caption, modified and named flags, the files on disk
 * and the current directory. cleanup fails any test that met an unexpected dialog or left a queued
 * answer unused.
 */
#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

#include "base/TextCodec.h"
#include "persist/IniFile.h"
#include "persist/UserSettings.h"
#include "shell/CoverSession.h"
#include "shell/DialogFolders.h"
#include "shell/LayoutCommands.h"
#include "support/ScriptedDialogs.h"
#include "support/TestEnvironment.h"

namespace {
// Encodes a 6×4 bitmap in memory, so a side file can be written and its loaded picture compared
// byte for byte using the same call.
QByteArray bitmap(QColor color) {
    QImage image(6, 4, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Project files are code page 1250 on disk, as the program writes them.
void writeProject(const QString& path, const char* utf8) {
    // The UTF-8 literal is decoded first, so letters such as ý reach the disk as code page 1250
    // bytes.
    writeFile(path, *encodeCp1250(QString::fromUtf8(utf8)));
}
} // namespace

// Commands of the main window driven end to end with scripted answers. Each test starts in a
// fresh start directory holding the shipped files.
class SessionTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void startWithoutProject();
    void startWithProjectPath();
    void editFieldsCopyIntoTexts();
    void saveAsksForANameOnce();
    void saveOverExistingFileAsks_data();
    void saveOverExistingFileAsks();
    void closeQuery_data();
    void closeQuery();
    void newAndOpenAskFirst_data();
    void newAndOpenAskFirst();
    void cancelledOpenChangesNothing();
    void newReadsTheProgramsOwnDefaultProject();
    void undoAndRedo();
    void unreadableProject_data();
    void unreadableProject();
    void failedSaveKeepsTheName_data();
    void failedSaveKeepsTheName();
    void dialogFolders_data();
    void dialogFolders();

private:
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    std::unique_ptr<CoverSession> m_session;
    QString m_start;
    QString m_projects;
};

void SessionTest::init() {
    m_start = QDir::temp().filePath(QStringLiteral("start"));
    m_projects = QDir::temp().filePath(QStringLiteral("projects"));
    // Removing both folders first keeps files from an earlier test, such as saved projects, out of
    // this one.
    QDir(m_start).removeRecursively();
    QDir(m_projects).removeRecursively();
    QDir().mkpath(m_start);
    QDir().mkpath(m_projects);
    TestEnvironment::seedStartDirectory(m_start);
    // The default project of these tests, with a known text.
    writeProject(QDir(m_start).filePath(QStringLiteral("default.tbd")),
                 "[SecCD]\r\nMTht-Tx=Výchozí název\r\nBTo-Tx-L=1\r\nBTo-Tx1=01 Skladba\r\n");
    // The start folder is made current because later checks expect each command to leave it
    // current.
    QDir::setCurrent(m_start);
    // Forgetting the remembered dialog folders makes the first file dialog of every test start
    // from a known state.
    TestEnvironment::forgetDialogFolders();
    m_dialogs = std::make_unique<ScriptedDialogs>();
    // The session is given the scripted dialogs, so each dialog it opens is answered from their
    // queue.
    m_session = std::make_unique<CoverSession>(*m_dialogs);
}

void SessionTest::cleanup() {
    // unexpected lists the dialogs the session opened with no answer queued; the names are joined
    // into the failure message.
    QVERIFY2(m_dialogs->unexpected.isEmpty(), qPrintable(m_dialogs->unexpected.join(QLatin1String(", "))));
    // An answer queued but never used also fails, so each test must queue exactly the dialogs its
    // commands open.
    QVERIFY(m_dialogs->allAnswered());
    m_session.reset();
    // The current directory is moved out of the start folder, which the next init removes.
    QDir::setCurrent(QDir::tempPath());
}

void SessionTest::startWithoutProject() {
    // Start-up must reset Num to 0 and, with Drv removed from the settings, write 2 for Drv.
    UserSettings::writeInteger(QStringLiteral("Num"), 1);
    QSettings(QStringLiteral("Kavrin"), QStringLiteral("Velmora")).remove(QStringLiteral("Set/Drv"));
    m_session->startUp(QString());
    QCOMPARE(m_session->caption(), QStringLiteral("Tamberk CD 1.6 - Neuložen"));
    QVERIFY(!m_session->isModified());
    QVERIFY(!m_session->isNamed());
    QCOMPARE(UserSettings::readInteger(QStringLiteral("Num")), 0);
    QCOMPARE(UserSettings::readInteger(QStringLiteral("Drv")), 2);
    // The default project's texts show on the cover while the edit fields stay empty.
    QCOMPARE(m_session->document().MTht.text, QStringLiteral("Výchozí název"));
    QCOMPARE(m_session->editField(0), QString());
    // The default project's BTo-Tx1 value arrives in BTo2.text.
    QCOMPARE(m_session->document().BTo2.text, QStringLiteral("01 Skladba"));

    UserSettings::writeInteger(QStringLiteral("Drv"), 1);
    // A second start-up with Drv already set to 1 keeps that value, so 2 is written only when the
    // key is missing.
    CoverSession second(*m_dialogs);
    second.startUp(QString());
    QCOMPARE(UserSettings::readInteger(QStringLiteral("Drv")), 1);
}

void SessionTest::startWithProjectPath() {
    // The project lies elsewhere than the start directory; its side files come from its folder.
    const QString project = QDir(m_projects).filePath(QStringLiteral("obal.tbp"));
    // Img1Type gives the format of the side file obal.im1 beside the project, whose bytes become
    // BckImg's picture.
    writeProject(project, "[SecCD]\r\nMTht-Tx=Můj obal\r\nBTht-Tx=zadní\r\nImg1Type=.bmp\r\n");
    writeFile(QDir(m_projects).filePath(QStringLiteral("obal.im1")), bitmap(Qt::red));
    m_session->startUp(project);
    QCOMPARE(m_session->caption(), QStringLiteral("Tamberk CD 1.6 - obal.tbp"));
    QVERIFY(m_session->isNamed());
    QVERIFY(!m_session->isModified());
    QCOMPARE(m_session->editField(0), QStringLiteral("Můj obal"));
    // Edit field 7 carries the BTht-Tx text.
    QCOMPARE(m_session->editField(7), QStringLiteral("zadní"));
    QCOMPARE(m_session->document().BckImg.picture.encoded(), bitmap(Qt::red));
    // Loading from another folder still leaves the start folder current.
    QCOMPARE(QDir::currentPath(), m_start);

    // Save writes to that file without asking.
    m_session->setEditFieldText(0, QStringLiteral("Změna"));
    // A named project saves without any dialog, and none is queued.
    QVERIFY(m_session->save());
    QCOMPARE(IniFile(project).readString(QStringLiteral("SecCD"), QStringLiteral("MTht-Tx")),
             QStringLiteral("Změna"));
    QVERIFY(!m_session->isModified());
}

void SessionTest::editFieldsCopyIntoTexts() {
    m_session->startUp(QString());
    QSignalSpy modified(m_session.get(), &CoverSession::modifiedChanged);
    for (const QString& typed : {QStringLiteral("A"), QStringLiteral("Ab"), QStringLiteral("Abc")}) {
        m_session->setEditFieldText(0, typed);
        QCOMPARE(m_session->document().MTht.text, typed);
    }
    QVERIFY(m_session->isModified());
    // modifiedChanged fires once, on the change to modified, not once per keystroke.
    QCOMPARE(modified.count(), 1);
    m_session->setModified(false);
    m_session->setEditFieldText(3, QString()); // already empty: nothing happens
    QVERIFY(!m_session->isModified());
    // clearEditFields empties the title, so it marks the document modified.
    m_session->clearEditFields();
    QCOMPARE(m_session->document().MTht.text, QString());
    QVERIFY(m_session->isModified());
}

void SessionTest::saveAsksForANameOnce() {
    m_session->startUp(QString());
    m_session->setEditFieldText(0, QStringLiteral("Nový"));

    // An empty name is how the script cancels the save dialog.
    m_dialogs->answerSaveFile(QString());
    QVERIFY(!m_session->save());
    QVERIFY(m_session->saveCancelled());
    QVERIFY(m_session->isModified());

    const QString path = QDir(m_projects).filePath(QStringLiteral("novy.tbp"));
    m_dialogs->answerSaveFile(path);
    QVERIFY(m_session->save());
    QVERIFY(!m_session->saveCancelled());
    QVERIFY(m_session->isNamed());
    QVERIFY(!m_session->isModified());
    QCOMPARE(m_session->caption(), QStringLiteral("Tamberk CD 1.6 - novy.tbp"));
    QCOMPARE(m_dialogs->fileRequests.last().title, QStringLiteral("Uložit projekt..."));
    // An unnamed project's first dialog opens in the user's documents, not in the start folder.
    QCOMPARE(m_dialogs->fileRequests.last().directory, DialogFolders::documentsFolder());
    // The side file novy.im1 is written next to the project.
    QVERIFY(QFile::exists(QDir(m_projects).filePath(QStringLiteral("novy.im1"))));
    QCOMPARE(QDir::currentPath(), m_start);

    // Whatever FNoSave does, the following save must still need no dialog, since the project is
    // named.
    m_session->FNoSave();
    QVERIFY(m_session->save()); // named now: no dialog
}

void SessionTest::saveOverExistingFileAsks_data() {
    QTest::addColumn<bool>("saveAs");
    QTest::addColumn<int>("answer");
    QTest::newRow("save, yes") << false << 1;
    QTest::newRow("save, no") << false << 0;
    QTest::newRow("save as, yes") << true << 1;
    QTest::newRow("save as, no") << true << 0;
}

void SessionTest::saveOverExistingFileAsks() {
    QFETCH(bool, saveAs);
    QFETCH(int, answer);
    const QString path = QDir(m_projects).filePath(QStringLiteral("existing.tbp"));
    writeProject(path, "[SecCD]\r\nMTht-Tx=staré\r\n");
    m_session->startUp(QString());
    m_session->setEditFieldText(0, QStringLiteral("nové"));
    m_dialogs->answerSaveFile(path);
    // The overwrite question comes after the name is chosen, so its answer is queued second.
    m_dialogs->answerDotaz(answer);
    if (saveAs)
        m_session->saveAs();
    else
        m_session->save();
    QCOMPARE(m_dialogs->asked.last().caption, QStringLiteral("Soubor existuje!"));
    QCOMPARE(m_dialogs->asked.last().text, QStringLiteral("Soubor již existuje! Přepsat ?"));
    QCOMPARE(m_dialogs->asked.last().picture, 1);
    QCOMPARE(IniFile(path).readString(QStringLiteral("SecCD"), QStringLiteral("MTht-Tx")),
             answer == 1 ? QStringLiteral("nové") : QStringLiteral("staré"));
    // Declining keeps the old file contents, the unsaved state and the unnamed project.
    QCOMPARE(m_session->isModified(), answer != 1);
    QCOMPARE(m_session->isNamed(), answer == 1);
}

void SessionTest::closeQuery_data() {
    QTest::addColumn<bool>("modified");
    QTest::addColumn<QString>("script");
    QTest::addColumn<bool>("closes");
    // With no changes no question is asked, so this row queues nothing.
    QTest::newRow("nothing to save") << false << "" << true;
    QTest::newRow("storno") << true << "storno" << false;
    QTest::newRow("ne") << true << "ne" << true;
    QTest::newRow("ano, dialog cancelled") << true << "ano cancel" << false;
    QTest::newRow("ano, saved") << true << "ano save" << true;
    // Declining to overwrite still lets the window close, while a cancelled name or a failed write
    // keeps it open.
    QTest::newRow("ano, overwrite declined") << true << "ano decline" << true;
    QTest::newRow("ano, write failed") << true << "ano fail" << false;
}

void SessionTest::closeQuery() {
    QFETCH(bool, modified);
    QFETCH(QString, script);
    QFETCH(bool, closes);
    m_session->startUp(QString());
    if (modified)
        m_session->setEditFieldText(0, QStringLiteral("neuloženo"));
    const QString existing = QDir(m_projects).filePath(QStringLiteral("e.tbp"));
    writeProject(existing, "[SecCD]\r\n");
    // answerDotaz2 with true scripts Storno; without it, the answer is Ne.
    if (script == QLatin1String("storno"))
        m_dialogs->answerDotaz2(0, true);
    else if (script == QLatin1String("ne"))
        m_dialogs->answerDotaz2(0);
    else if (script.startsWith(QLatin1String("ano"))) {
        m_dialogs->answerDotaz2(1);
        if (script.endsWith(QLatin1String("cancel")))
            m_dialogs->answerSaveFile(QString());
        else if (script.endsWith(QLatin1String("save")))
            m_dialogs->answerSaveFile(QDir(m_projects).filePath(QStringLiteral("new.tbp")));
        else if (script.endsWith(QLatin1String("decline"))) {
            m_dialogs->answerSaveFile(existing);
            m_dialogs->answerDotaz(0);
        } else {
            // A file in a folder that does not exist makes the write fail.
            m_dialogs->answerSaveFile(QDir(m_projects).filePath(QStringLiteral("no-such-folder/x.tbp")));
        }
    }
    QCOMPARE(m_session->closeQuery(), closes);
    if (modified) {
        // The unsaved-changes question is always the first one asked.
        QCOMPARE(m_dialogs->asked.first().caption, QStringLiteral("Neuloženo !"));
        QCOMPARE(m_dialogs->asked.first().text,
                 QStringLiteral("Soubor není uložen ! Přejete si ho uložit ?"));
    }
    // A refused close leaves the typed text in the document.
    if (script == QLatin1String("storno"))
        QCOMPARE(m_session->document().MTht.text, QStringLiteral("neuloženo"));
}

void SessionTest::newAndOpenAskFirst_data() {
    QTest::addColumn<bool>("open");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("replaced");
    QTest::newRow("new, ne") << false << "ne" << true;
    QTest::newRow("new, storno") << false << "storno" << false;
    QTest::newRow("new, ano but cancelled") << false << "ano" << false;
    QTest::newRow("open, ne") << true << "ne" << true;
    QTest::newRow("open, storno") << true << "storno" << false;
    QTest::newRow("open, ano but cancelled") << true << "ano" << false;
}

void SessionTest::newAndOpenAskFirst() {
    QFETCH(bool, open);
    QFETCH(QString, answer);
    QFETCH(bool, replaced);
    const QString other = QDir(m_projects).filePath(QStringLiteral("jiny.tbp"));
    writeProject(other, "[SecCD]\r\nMTht-Tx=Jiný\r\n");
    m_session->startUp(QString());
    m_session->setEditFieldText(0, QStringLiteral("rozpracováno"));
    if (answer == QLatin1String("ne"))
        m_dialogs->answerDotaz2(0);
    else if (answer == QLatin1String("storno"))
        m_dialogs->answerDotaz2(0, true);
    else {
        m_dialogs->answerDotaz2(1);
        // Ano followed by a cancelled save name stops the command, just as Storno does.
        m_dialogs->answerSaveFile(QString());
    }
    // An open answer is queued only when the project is replaced. In the other rows the open
    // dialog never appears, and an unused answer would fail cleanup.
    if (open && replaced)
        m_dialogs->answerOpenFile(other);
    if (open)
        m_session->openProject();
    else
        m_session->newProject();

    if (!replaced) {
        QCOMPARE(m_session->document().MTht.text, QStringLiteral("rozpracováno"));
        QVERIFY(m_session->isModified());
        return;
    }
    QVERIFY(!m_session->isModified());
    QCOMPARE(m_session->document().MTht.text,
             open ? QStringLiteral("Jiný") : QStringLiteral("Výchozí název"));
    QCOMPARE(m_session->isNamed(), open);
    QCOMPARE(m_session->caption(), open ? QStringLiteral("Tamberk CD 1.6 - jiny.tbp")
                                        : QStringLiteral("Tamberk CD 1.6 - Neuložen"));
    QCOMPARE(m_session->editField(0), open ? QStringLiteral("Jiný") : QString());
    QCOMPARE(QDir::currentPath(), m_start);
}

void SessionTest::cancelledOpenChangesNothing() {
    m_session->startUp(QString());
    // toggleOwnSize changes an option, so the document differs from the default before the
    // cancelled open.
    m_session->toggleOwnSize(1);
    m_session->setModified(false);
    const CoverDocument before = m_session->document();
    m_dialogs->answerOpenFile(QString());
    m_session->openProject();
    QCOMPARE(m_dialogs->fileRequests.last().title, QStringLiteral("Otevřít projekt..."));
    // The filter is a list of description|pattern pairs.
    QCOMPARE(m_dialogs->fileRequests.last().filter,
             QStringLiteral("Projekt CD (*.tbp)|*.tbp|Všechny soubory (*.*)|*.*"));
    // The whole document must compare equal, not just its texts.
    QVERIFY(m_session->document() == before);
    QVERIFY(!m_session->isModified());
}

void SessionTest::newReadsTheProgramsOwnDefaultProject() {
    m_session->startUp(QString());
    // The folder list of the contents window may leave the current directory elsewhere.
    QDir::setCurrent(m_projects);
    m_session->newProject();
    // The default project is still found in the start folder while the current directory is
    // elsewhere, and the command does not move the current directory back.
    QCOMPARE(m_session->document().MTht.text, QStringLiteral("Výchozí název"));
    QCOMPARE(QDir::currentPath(), m_projects);
}

void SessionTest::undoAndRedo() {
    m_session->startUp(QString());
    QVERIFY(!m_session->canUndo());
    // Typing in one field without leaving it is one step.
    for (const QString& typed : {QStringLiteral("N"), QStringLiteral("Ná"), QStringLiteral("Náz")})
        m_session->setEditFieldText(0, typed);
    // endMergedStep closes the merged typing step, so the next edit becomes a step of its own.
    m_session->endMergedStep();
    m_session->setEditFieldText(0, QStringLiteral("Název"));
    m_session->toggleOwnSize(1);
    // The history now holds three steps: the typed Náz, then Název, then the option toggle.
    m_session->setModified(false);

    // Undoing after setModified(false) marks the document modified again.
    m_session->undo();
    QVERIFY(!m_session->document().options.OrIm1);
    QVERIFY(m_session->isModified());
    m_session->undo();
    QCOMPARE(m_session->document().MTht.text, QStringLiteral("Náz"));
    QCOMPARE(m_session->editField(0), QStringLiteral("Náz"));
    // The third undo reaches the start state with the default text, and nothing further can be
    // undone.
    m_session->undo();
    QCOMPARE(m_session->document().MTht.text, QStringLiteral("Výchozí název"));
    QVERIFY(!m_session->canUndo());

    m_session->redo();
    // Two redos restore both text steps and leave the toggle still redoable.
    m_session->redo();
    QCOMPARE(m_session->document().MTht.text, QStringLiteral("Název"));
    QVERIFY(m_session->canRedo());
    // A new edit drops what could be redone.
    m_session->setEditFieldText(1, QStringLiteral("Interpret"));
    QVERIFY(!m_session->canRedo());

    // Opening a project starts a new history.
    const QString other = QDir(m_projects).filePath(QStringLiteral("u.tbp"));
    writeProject(other, "[SecCD]\r\nMTht-Tx=Jiný\r\n");
    // The document is modified, so open asks first, and Ne discards the changes.
    m_dialogs->answerDotaz2(0);
    m_dialogs->answerOpenFile(other);
    m_session->openProject();
    QVERIFY(!m_session->canUndo());
    QVERIFY(!m_session->isModified());
}

void SessionTest::unreadableProject_data() {
    QTest::addColumn<bool>("fromOpen");
    QTest::addColumn<bool>("folder");
    QTest::addColumn<QString>("reason");
    QTest::newRow("start-up, missing file") << false << false << "soubor neexistuje";
    QTest::newRow("start-up, a folder") << false << true << "je to složka, ne soubor";
    QTest::newRow("open, missing file") << true << false << "soubor neexistuje";
    QTest::newRow("open, a folder") << true << true << "je to složka, ne soubor";
}

void SessionTest::unreadableProject() {
    QFETCH(bool, fromOpen);
    QFETCH(bool, folder);
    QFETCH(QString, reason);
    const QString path = QDir(m_projects).filePath(QStringLiteral("neexistuje.tbp"));
    if (folder)
        QVERIFY(QDir().mkpath(path));
    const QString message =
        QStringLiteral("Projekt %1 nelze otevřít: %2.").arg(QDir::toNativeSeparators(path), reason);

    if (!fromOpen) {
        // Start-up goes on with the default project, unnamed.
        m_session->startUp(path);
        QCOMPARE(m_dialogs->messages(), QStringList{message});
        QCOMPARE(m_session->caption(), QStringLiteral("Tamberk CD 1.6 - Neuložen"));
        QVERIFY(!m_session->isNamed());
        QVERIFY(!m_session->isModified());
        QCOMPARE(m_session->savePath(), QString());
        QCOMPARE(m_session->document().MTht.text, QStringLiteral("Výchozí název"));
        QCOMPARE(m_session->document().BTo2.text, QStringLiteral("01 Skladba"));
        return;
    }
    // Open keeps the document being worked on, its name and its unsaved changes.
    const QString current = QDir(m_projects).filePath(QStringLiteral("obal.tbp"));
    writeProject(current, "[SecCD]\r\nMTht-Tx=Můj obal\r\n");
    m_session->startUp(current);
    m_session->setEditFieldText(1, QStringLiteral("rozpracováno"));
    const CoverDocument before = m_session->document();
    m_dialogs->answerDotaz2(0);
    // The unreadable path is picked in the open dialog after answering Ne to the save question.
    m_dialogs->answerOpenFile(path);
    m_session->openProject();
    QCOMPARE(m_dialogs->messages(), QStringList{message});
    QVERIFY(m_session->document() == before);
    QCOMPARE(m_session->editField(1), QStringLiteral("rozpracováno"));
    QCOMPARE(m_session->caption(), QStringLiteral("Tamberk CD 1.6 - obal.tbp"));
    QCOMPARE(m_session->savePath(), current);
    QVERIFY(m_session->isNamed());
    QVERIFY(m_session->isModified());
    // Even the undo history survives the failed open.
    QVERIFY(m_session->canUndo());
    QCOMPARE(QDir::currentPath(), m_start);
}

void SessionTest::failedSaveKeepsTheName_data() {
    QTest::addColumn<bool>("named");
    QTest::newRow("save as from a named project") << true;
    QTest::newRow("first save of an unnamed project") << false;
}

void SessionTest::failedSaveKeepsTheName() {
    QFETCH(bool, named);
    const QString project = QDir(m_projects).filePath(QStringLiteral("obal.tbp"));
    writeProject(project, "[SecCD]\r\nMTht-Tx=Můj obal\r\n");
    m_session->startUp(named ? project : QString());
    m_session->setEditFieldText(0, QStringLiteral("Změna"));
    const QString caption = m_session->caption();
    const QString savePath = m_session->savePath();
    const QString baseName = m_session->baseName();

    // chybi does not exist under the projects folder, so writing there fails.
    const QString unwritable = QDir(m_projects).filePath(QStringLiteral("chybi/jiny.tbp"));
    m_dialogs->answerSaveFile(unwritable);
    if (named)
        m_session->saveAs();
    else
        QVERIFY(!m_session->save());
    // Here the message holds the path as given, without converting it to native separators.
    QCOMPARE(m_dialogs->messages(), QStringList{QStringLiteral("Unable to write to ") + unwritable});
    QCOMPARE(m_session->caption(), caption);
    QCOMPARE(m_session->savePath(), savePath);
    QCOMPARE(m_session->baseName(), baseName);
    QCOMPARE(m_session->isNamed(), named);
    QVERIFY(m_session->isModified());

    if (named) {
        // Save still writes the project the window names, without asking.
        QVERIFY(m_session->save());
        QCOMPARE(IniFile(project).readString(QStringLiteral("SecCD"), QStringLiteral("MTht-Tx")),
                 QStringLiteral("Změna"));
        QCOMPARE(m_session->caption(), QStringLiteral("Tamberk CD 1.6 - obal.tbp"));
    }
}

void SessionTest::dialogFolders_data() {
    QTest::addColumn<bool>("layout");
    QTest::addColumn<bool>("named");
    QTest::addColumn<bool>("usedElsewhere");
    QTest::addColumn<QString>("expected");
    QTest::newRow("project, first time") << false << false << false << "documents";
    // For projects, a named project's folder wins over the remembered one; for layouts, the
    // remembered folder wins. With neither, the dialog opens in the documents folder.
    QTest::newRow("project, named") << false << true << false << "project";
    QTest::newRow("project, named, used elsewhere") << false << true << true << "project";
    QTest::newRow("project, unnamed, used elsewhere") << false << false << true << "elsewhere";
    QTest::newRow("layout, first time") << true << false << false << "documents";
    QTest::newRow("layout, named") << true << true << false << "project";
    QTest::newRow("layout, named, used elsewhere") << true << true << true << "elsewhere";
}

void SessionTest::dialogFolders() {
    QFETCH(bool, layout);
    QFETCH(bool, named);
    QFETCH(bool, usedElsewhere);
    QFETCH(QString, expected);
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QVERIFY(QDir().mkpath(documents));
    const QString elsewhere = QDir(m_projects).filePath(QStringLiteral("jinde"));
    QVERIFY(QDir().mkpath(elsewhere));
    const QString project = QDir(m_projects).filePath(QStringLiteral("obal.tbp"));
    writeProject(project, "[SecCD]\r\n");
    m_session->startUp(named ? project : QString());
    const auto kind = layout ? DialogFolders::Kind::Layout : DialogFolders::Kind::Project;
    if (usedElsewhere)
        DialogFolders::remember(kind, QDir(elsewhere).filePath(QStringLiteral("minule.pos")));

    LayoutCommands layouts(*m_session);
    // The open dialog is cancelled, since only the folder it was asked to open in matters.
    m_dialogs->answerOpenFile(QString());
    // Layout files are opened through LayoutCommands, and projects through the session itself.
    if (layout)
        layouts.Otevtpozice1Click();
    else
        m_session->openProject();
    const QString wanted = expected == QLatin1String("documents") ? documents
                           : expected == QLatin1String("project") ? m_projects
                                                                  : elsewhere;
    QCOMPARE(m_dialogs->fileRequests.last().directory, wanted);
    // The program's own folder stays the current directory.
    QCOMPARE(QDir::currentPath(), m_start);
}

RAVELUND_TEST_MAIN(SessionTest)
#include "tst_session.moc"
