#pragma once

#include <QString>
#include <QTemporaryDir>

// Keeps a test away from the user's real settings and files: the settings store, the XDG data
// home, TMPDIR and the working directory all point into one temporary folder for the test's
// lifetime.
// Create it before the application object (see RAVELUND_TEST_MAIN).
class TestEnvironment {
public:
    TestEnvironment();
    ~TestEnvironment();

    QString root() const { return m_dir.path(); }
    // A fresh empty folder under the root.
    QString makeFolder(const QString& name) const;
    // The folder holding the files shipped beside the program (the source tree's data/).
    static QString shippedDataDir();
    // Copies the shipped files into `folder`, as the designer's start directory holds them.
    static void seedStartDirectory(const QString& folder);
    // Forgets the folders the file dialogs last used, so the next dialog is the first.
    static void forgetDialogFolders();

private:
    QTemporaryDir m_dir;
    QString m_previousDirectory;
};

// While it lives, no file of this process can grow beyond `bytes` (writes fail as on a full
// disk), whatever rights the test runs with.
class DiskFullSimulation {
public:
    explicit DiskFullSimulation(qint64 bytes);
    ~DiskFullSimulation();

private:
    qint64 m_previousSoft = 0;
};

// A Qt Test main that installs the isolated environment before the application exists.
#define RAVELUND_TEST_MAIN(TestClass)                                                                        \
    int main(int argc, char** argv) {                                                                        \
        TestEnvironment environment;                                                                         \
        QApplication app(argc, argv);                                                                        \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                                             \
        TestClass test;                                                                                      \
        return QTest::qExec(&test, argc, argv);                                                              \
    }
