#pragma once

#include <QObject>
#include <QProcess>
#include <QString>
#include <QTimer>
#include <functional>
#include <memory>

class CoverSession;
class Picture;

// The designer's side of blurring the back picture in the blur tool (`Rozmazatobrzek1Click` and
// `Timer1Timer`). The back picture goes into an exchange file in the current directory, the
// per-user value "Num" becomes 1 and the tool is started on that file; the tool writes the
// blurred picture back into it and "Num" := 0 as its window closes. Every 500 ms the designer
// looks at "Num"; on 0 it loads the back picture from the file and deletes it.
//
// The tool is a child process watched the whole time: one that cannot be started, or that ends
// without handing the picture back, ends the blur at once with the back picture as it was and
// "Num" back to 0.
class BlurHandshake : public QObject {
    Q_OBJECT
public:
    static inline const QString kHandshakeSetting = QStringLiteral("Num");
    static constexpr int kPollIntervalMs = 500;
    static inline const QString kToolName = QStringLiteral("zastrel");
    static inline const QString kAlreadyRunning =
        QStringLiteral("Program pro rozmazávání obrázku je již spuštěn");

    // Runs long work (decoding a large picture); the default does it at once.
    using WorkRunner = std::function<void(const std::function<void()>& work)>;

    explicit BlurHandshake(CoverSession& session, QObject* parent = nullptr);
    // A tool still open when the designer ends is closed with it: its picture has nowhere to go.
    ~BlurHandshake() override;

    void setWorkRunner(WorkRunner runner);

    // The tool's program: beside the designer's own, else (installed) on the search path. Empty
    // when there is none.
    static QString findTool();
    // Another program to start in its place (tests start a stand-in).
    void setToolProgram(const QString& program) { m_program = program; }

    // The exchange file for base name `baseName` and picture type `type` in `folder`: B + T,
    // or when a file of that name is there, a free name ending in the same four characters
    // ("Cesta~1.jpg", "Cesta~1jpeg"), so that no file of the user's is written over.
    static QString exchangeFilePath(const QString& folder, const QString& baseName, const QString& type);
    // The type the exchange file is named with: the picture's type, unless its data are of
    // another kind (a bitmap converted to black and white holds JPEG data under ".bmp"); then the
    // type of its data, so that the tool and the reload read it.
    static QString exchangeType(const Picture& picture, const QString& type);

    // "&Rozmazat obrázek".
    void Rozmazatobrzek1Click();
    // One tick of the 500 ms timer.
    void Timer1Timer();

    // A blur is under way: the timer runs.
    bool isRunning() const { return m_timer.isActive(); }
    const QTimer& timer() const { return m_timer; }
    // The exchange file of the blur under way; empty otherwise.
    const QString& exchangeFile() const { return m_exchangeFile; }
    // The tool's process id while it runs, else 0.
    qint64 toolProcessId() const;

Q_SIGNALS:
    // The blur under way ended: the picture was picked up, or the tool ended without it.
    void ended();

private:
    void toolEnded();
    // Loads the back picture from the exchange file and deletes it.
    void pickUp();
    // Ends the blur without a picture: "Num" back to 0, the exchange file deleted, the user told.
    void abandon(const QString& message);
    void forgetTool();

    CoverSession& m_session;
    WorkRunner m_runWork;
    QTimer m_timer;
    QString m_program;
    QString m_exchangeFile;
    std::unique_ptr<QProcess> m_tool;
};
