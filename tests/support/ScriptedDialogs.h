#pragma once

#include <QStringList>
#include <deque>
#include <functional>
#include <variant>

#include "base/UserDialogs.h"
#include "cover/TextFont.h"

// Answers the designer's dialogs from a script prepared by the test, and records every question
// and message. A dialog the script did not expect fails the test (QFAIL-style: it records the
// surprise in `unexpected` and answers as a cancel), so a command never blocks.
class ScriptedDialogs : public UserDialogs {
public:
    struct Asked {
        QString kind;    // "ShowDotaz", "ShowDotaz2", "information", "error", "openFile", ...
        QString caption; // caption, title or message text
        QString text;    // question, filter
        int picture = 0;
    };

    struct ColorAnswer {
        qint32 color;
    };
    using PrinterAnswer = std::function<std::unique_ptr<PrintJob>()>;
    using Answer =
        std::variant<int, ThreeWayAnswer, QString, TextFont, ColorAnswer, PrinterAnswer, std::monostate>;

    // Queue answers in the order the dialogs will appear.
    void answerDotaz(int answer) { m_answers.push_back({QStringLiteral("ShowDotaz"), answer}); }
    void answerDotaz2(int answer, bool cancelled = false) {
        m_answers.push_back({QStringLiteral("ShowDotaz2"), ThreeWayAnswer{answer, cancelled}});
    }
    void answerOpenFile(const QString& path) { m_answers.push_back({QStringLiteral("openFile"), path}); }
    void answerSaveFile(const QString& path) { m_answers.push_back({QStringLiteral("saveFile"), path}); }
    void answerFont(const TextFont& font) { m_answers.push_back({QStringLiteral("chooseFont"), font}); }
    void cancelFont() { m_answers.push_back({QStringLiteral("chooseFont"), std::monostate{}}); }
    void answerColor(qint32 color) {
        m_answers.push_back({QStringLiteral("chooseColor"), ColorAnswer{color}});
    }
    void cancelColor() { m_answers.push_back({QStringLiteral("chooseColor"), std::monostate{}}); }
    void answerFolder(const QString& path) { m_answers.push_back({QStringLiteral("chooseFolder"), path}); }
    void answerMask(const QString& mask) { m_answers.push_back({QStringLiteral("askFileMask"), mask}); }
    // The print dialog confirmed: `job` makes the job on the chosen printer.
    void answerPrinter(PrinterAnswer job) {
        m_answers.push_back({QStringLiteral("choosePrinter"), std::move(job)});
    }
    void cancelPrinter() { m_answers.push_back({QStringLiteral("choosePrinter"), std::monostate{}}); }

    int ShowDotaz(const QString& caption, const QString& question, int picture) override;
    ThreeWayAnswer ShowDotaz2(const QString& caption, const QString& question, int picture) override;
    void information(const QString& text) override;
    void error(const QString& text) override;
    QString openFile(const FileRequest& request) override;
    QString saveFile(const FileRequest& request) override;
    std::optional<TextFont> chooseFont(const TextFont& initial) override;
    std::optional<qint32> chooseColor(qint32 initial) override;
    QString chooseFolder(const QString& title, const QString& initial) override;
    QString askFileMask() override;
    std::unique_ptr<PrintJob> choosePrinter() override;
    void printProgress(const QString& jobTitle, int sent, int pages) override;

    QList<Asked> asked;     // every dialog shown, in order
    QStringList unexpected; // dialogs that came without a scripted answer, or out of order
    QList<FileRequest> fileRequests;
    // Each report of a print job's progress window: "title sent/pages".
    QStringList progress;
    TextFont lastFontOffered;
    qint32 lastColorOffered = 0;

    bool allAnswered() const { return m_answers.empty(); }
    QStringList messages() const; // texts of information and error boxes

private:
    struct Scripted {
        QString kind;
        Answer answer;
    };
    std::optional<Answer> take(const QString& kind);
    std::deque<Scripted> m_answers;
};
