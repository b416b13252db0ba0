/*
 * Runs work through the given runner, or directly when the runner is empty. loadPictureFile()
 * loads pictures that way, except EMF and WMF files, which are always loaded by a direct call.
 */
#include "shell/LongWork.h"

#include <QFileInfo>

void runLongWork(const WorkRunner& runner, const std::function<void()>& work) {
    if (runner)
        runner(work);
    else
        work();
}

Picture loadPictureFile(const WorkRunner& runner, const QString& path, QString* error) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("emf") || suffix == QLatin1String("wmf"))
        return Picture::load(path, error);
    Picture picture;
    QString message;
    runLongWork(runner, [&] { picture = Picture::load(path, &message); });
    if (error)
        *error = message;
    return picture;
}
