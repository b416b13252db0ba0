// Saves one project over and over, each time as a new generation, until it is killed. The
// interrupted-save test kills it at random and looks at what is left.
//
//     project_save_loop <project file> <first generation>
//
// Prints "ready" once its pictures are made, then "saved <generation>" after each save.

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <cstdio>

#include "SaveLoopProject.h"
#include "persist/ProjectFile.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() != 3) {
        std::fprintf(stderr, "usage: project_save_loop <project file> <first generation>\n");
        return 2;
    }
    const QString project = QFileInfo(arguments.at(1)).absoluteFilePath();
    const ProjectFile::Location where(project, QFileInfo(project).absolutePath());
    quint32 generation = arguments.at(2).toUInt();
    const SaveLoop::Pictures pictures;
    std::printf("ready\n");
    std::fflush(stdout);
    for (;; ++generation) {
        const ProjectFile::Outcome outcome =
            ProjectFile::write(where, SaveLoop::document(pictures, generation));
        if (!outcome.ok) {
            std::fprintf(stderr, "%s\n", qPrintable(outcome.messages.front().text));
            return 1;
        }
        std::printf("saved %u\n", generation);
        std::fflush(stdout);
    }
}
