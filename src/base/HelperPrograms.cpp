/*
 * Looks for a helper program first beside the running application (only when an application object
 * exists), then in the folder named by RAVELUND_PROGRAM_DIR. Returns the first executable file
 * found.
 */
#include "base/HelperPrograms.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

QString HelperPrograms::find(const QString& name) {
    QStringList folders;
    if (QCoreApplication::instance())
        folders << QCoreApplication::applicationDirPath();
    const QString named = qEnvironmentVariable("RAVELUND_PROGRAM_DIR");
    if (!named.isEmpty())
        folders << named;
    for (const QString& folder : folders) {
        const QFileInfo candidate(QDir(folder).filePath(name));
        if (candidate.isFile() && candidate.isExecutable())
            return candidate.absoluteFilePath();
    }
    return {};
}
