// The project reader: any project file is read into a session's document with every option it
// switches on, as opening it in the designer does (its side files are missing).

#include "FuzzSupport.h"
#include "base/UserDialogs.h"
#include "cover/TextFont.h"
#include "shell/CoverSession.h"

namespace {

// Answers every question with no and every dialog as cancelled.
class SilentDialogs : public UserDialogs {
public:
    int ShowDotaz(const QString&, const QString&, int) override { return 0; }
    ThreeWayAnswer ShowDotaz2(const QString&, const QString&, int) override { return {0, true}; }
    void information(const QString&) override {}
    void error(const QString&) override {}
    QString openFile(const FileRequest&) override { return {}; }
    QString saveFile(const FileRequest&) override { return {}; }
    std::optional<TextFont> chooseFont(const TextFont&) override { return std::nullopt; }
    std::optional<qint32> chooseColor(qint32) override { return std::nullopt; }
    QString chooseFolder(const QString&, const QString&) override { return {}; }
    QString askFileMask() override { return QStringLiteral("storno"); }
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // The reader writes per-user settings: they go into the scratch folder.
    const QString home = FuzzSupport::scratchFolder();
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "HOME"})
        qputenv(name, QFile::encodeName(home));
    FuzzSupport::startApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString path = FuzzSupport::inputFile(data, size, QStringLiteral("projekt.tbp"));
    SilentDialogs dialogs;
    CoverSession session(dialogs);
    session.ReadProject(path);
    return 0;
}
