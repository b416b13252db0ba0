#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

// Registers the project file type ".tbp" with the desktop for the current user, by the desktop's
// own means: a shared-mime-info package, a desktop entry that opens a project with this program,
// and the program's icon, all under the XDG data home. No root rights are needed. Files are only
// written when their content differs from what is there, so an ordinary start writes nothing.
class FileAssociation {
public:
    static inline const QString kMimeType = QStringLiteral("application/x-velmoracd");
    static inline const QString kMimePackageName = QStringLiteral("velmoracd.xml");
    static inline const QString kDesktopEntryName = QStringLiteral("velmoracd.desktop");
    static inline const QString kIconName = QStringLiteral("velmoracd");

    // Starts a desktop tool (absolute path) that refreshes a cache; it is not waited for.
    using ToolRunner = std::function<void(const QString& program, const QStringList& arguments)>;
    static void startDetached(const QString& program, const QStringList& arguments);

    // `dataHome` is the XDG data home; `executable` the absolute path of the program.
    FileAssociation(QString dataHome, QString executable, QByteArray iconSvg);

    struct Outcome {
        bool mimeChanged = false;
        bool desktopEntryChanged = false;
        bool iconChanged = false;
        QString error; // for the user; empty when everything is in place
    };

    // Writes what differs and, when something changed, starts the desktop's cache tools that
    // are installed (update-mime-database, update-desktop-database).
    Outcome write(const ToolRunner& runTool = &FileAssociation::startDetached) const;

    QString mimePackagePath() const;
    QString desktopEntryPath() const;
    QString iconPath() const;

    static QByteArray mimePackage();
    QByteArray desktopEntry() const;
    // The program path as the Exec key of a desktop entry needs it: quoted when it holds
    // reserved characters, with the escapes of both the quoting and the desktop-entry string.
    static QString execArgument(const QString& program);

private:
    QString m_dataHome;
    QString m_executable;
    QByteArray m_iconSvg;
};
