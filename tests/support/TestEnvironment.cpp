/*
 * Moves the process into a private temporary tree. The constructor points the XDG folders, HOME
 * and TMPDIR at subfolders of one QTemporaryDir and makes its "work" folder current; the
 * destructor puts back the previous working directory, and the tree goes away with m_dir. Static
 * helpers copy data files and clear dialog-folder settings. DiskFullSimulation lowers the
 * file-size limit while it lives.
 */
#include "support/TestEnvironment.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QSettings>
#include <QtGlobal>

#include <csignal>
#include <sys/resource.h>

// m_previousDirectory is read in the initializer, before the body changes the current folder.
// Folder names are the variable names in lower case: XDG_CONFIG_HOME gives
// "<root>/xdg_config_home", HOME gives "<root>/home".
TestEnvironment::TestEnvironment() : m_previousDirectory(QDir::currentPath()) {
    Q_ASSERT(m_dir.isValid());
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "HOME"}) {
        const QString path = makeFolder(QString::fromLatin1(name).toLower());
        qputenv(name, QFile::encodeName(path));
    }
    // Temporary files of the test, too, so that tests running at the same time never meet.
    qputenv("TMPDIR", QFile::encodeName(makeFolder(QStringLiteral("tmp"))));
    // Relative paths used by a test then resolve inside "<root>/work".
    QDir::setCurrent(makeFolder(QStringLiteral("work")));
}

TestEnvironment::~TestEnvironment() {
    QDir::setCurrent(m_previousDirectory);
}

// filePath joins name to the root, so a name with slashes gives nested folders, which mkpath
// creates together with their parents.
QString TestEnvironment::makeFolder(const QString& name) const {
    QDir(m_dir.path()).mkpath(name);
    return m_dir.filePath(name);
}

QString TestEnvironment::shippedDataDir() {
    return QString::fromLocal8Bit(qgetenv("RAVELUND_DATA_DIR"));
}

void TestEnvironment::seedStartDirectory(const QString& folder) {
    QDir source(shippedDataDir());
    // Only plain files at the top of the data folder are copied, CMakeLists.txt excepted.
    for (const QString& name : source.entryList(QDir::Files)) {
        if (name == QLatin1String("CMakeLists.txt"))
            continue;
        // QFile::copy does not overwrite an existing file, hence the remove first. The copy then
        // gets owner read and write, so a test can change it even when the source is read-only.
        QFile::remove(QDir(folder).filePath(name));
        QFile::copy(source.filePath(name), QDir(folder).filePath(name));
        QFile(QDir(folder).filePath(name)).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    }
}

void TestEnvironment::forgetDialogFolders() {
    QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Kavrin"),
              QStringLiteral("Velmora"))
        .remove(QStringLiteral("Slozky"));
}

// Only the soft limit changes; the hard limit stays, and the old soft value is saved for the
// destructor. E.g. with bytes = 4096, a write that would take a file past 4096 bytes fails.
DiskFullSimulation::DiskFullSimulation(qint64 bytes) {
    std::signal(SIGXFSZ, SIG_IGN); // a write past the limit then fails with EFBIG
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    m_previousSoft = qint64(limit.rlim_cur);
    limit.rlim_cur = rlim_t(bytes);
    setrlimit(RLIMIT_FSIZE, &limit);
}

// Reads the limits again so the hard limit stays as it is and only the saved soft value is put
// back.
DiskFullSimulation::~DiskFullSimulation() {
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = rlim_t(m_previousSoft);
    setrlimit(RLIMIT_FSIZE, &limit);
}
