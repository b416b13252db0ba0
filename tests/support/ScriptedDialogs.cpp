/*
 * Each dialog method first appends an Asked record, then asks take for the next scripted answer of
 * its own kind and turns it into its return value, with a cancel-like result when none fits.
 * Answers are used strictly from the front of the queue, so a test queues them in the order the
 * code under test opens dialogs. Message boxes and progress reports never use answers; they are
 * only recorded, and messages() reads the message texts back out of asked.
 */
#include "support/ScriptedDialogs.h"

// Only the front of the queue can answer. On a mismatch the dialog kind goes into unexpected, e.g.
// "saveFile (expected openFile)", or just "saveFile" when the queue is empty. The front entry
// stays in place, so allAnswered() stays false and a later dialog of the expected kind still gets
// it.
std::optional<ScriptedDialogs::Answer> ScriptedDialogs::take(const QString& kind) {
    if (m_answers.empty() || m_answers.front().kind != kind) {
        unexpected << kind + (m_answers.empty() ? QString()
                                                : QStringLiteral(" (expected ") + m_answers.front().kind +
                                                      QLatin1Char(')'));
        return std::nullopt;
    }
    Answer a = m_answers.front().answer;
    m_answers.pop_front();
    return a;
}

// Returns the scripted number, or 0 when this question was not scripted.
int ScriptedDialogs::ShowDotaz(const QString& caption, const QString& question, int picture) {
    asked.push_back({QStringLiteral("ShowDotaz"), caption, question, picture});
    const auto a = take(QStringLiteral("ShowDotaz"));
    return a ? std::get<int>(*a) : 0;
}

// An unscripted question gets ThreeWayAnswer{0, true}, the same value answerDotaz2(0, true)
// queues.
UserDialogs::ThreeWayAnswer ScriptedDialogs::ShowDotaz2(const QString& caption, const QString& question,
                                                        int picture) {
    asked.push_back({QStringLiteral("ShowDotaz2"), caption, question, picture});
    const auto a = take(QStringLiteral("ShowDotaz2"));
    return a ? std::get<ThreeWayAnswer>(*a) : ThreeWayAnswer{0, true};
}

void ScriptedDialogs::information(const QString& text) {
    asked.push_back({QStringLiteral("information"), text, {}, 0});
}

void ScriptedDialogs::error(const QString& text) {
    asked.push_back({QStringLiteral("error"), text, {}, 0});
}

// The whole request also goes into fileRequests, so a test can check more than title and filter;
// an unscripted dialog gives an empty path.
QString ScriptedDialogs::openFile(const FileRequest& request) {
    asked.push_back({QStringLiteral("openFile"), request.title, request.filter, 0});
    fileRequests.push_back(request);
    const auto a = take(QStringLiteral("openFile"));
    return a ? std::get<QString>(*a) : QString();
}

QString ScriptedDialogs::saveFile(const FileRequest& request) {
    asked.push_back({QStringLiteral("saveFile"), request.title, request.filter, 0});
    fileRequests.push_back(request);
    const auto a = take(QStringLiteral("saveFile"));
    return a ? std::get<QString>(*a) : QString();
}

// cancelFont queues std::monostate, which gives nullopt just as a missing answer does;
// lastFontOffered keeps the initial font either way.
std::optional<TextFont> ScriptedDialogs::chooseFont(const TextFont& initial) {
    asked.push_back({QStringLiteral("chooseFont"), initial.face, {}, 0});
    lastFontOffered = initial;
    const auto a = take(QStringLiteral("chooseFont"));
    if (a && std::holds_alternative<TextFont>(*a))
        return std::get<TextFont>(*a);
    return std::nullopt;
}

// The initial colour is kept as decimal text in asked and as a number in lastColorOffered.
// ColorAnswer wraps the qint32 so it is a different alternative from the int that ShowDotaz
// answers use.
std::optional<qint32> ScriptedDialogs::chooseColor(qint32 initial) {
    asked.push_back({QStringLiteral("chooseColor"), QString::number(initial), {}, 0});
    lastColorOffered = initial;
    const auto a = take(QStringLiteral("chooseColor"));
    if (a && std::holds_alternative<ColorAnswer>(*a))
        return std::get<ColorAnswer>(*a).color;
    return std::nullopt;
}

QString ScriptedDialogs::chooseFolder(const QString& title, const QString& initial) {
    asked.push_back({QStringLiteral("chooseFolder"), title, initial, 0});
    const auto a = take(QStringLiteral("chooseFolder"));
    return a ? std::get<QString>(*a) : QString();
}

// Unlike the path dialogs, an unscripted mask request returns "storno" rather than an empty
// string.
QString ScriptedDialogs::askFileMask() {
    asked.push_back({QStringLiteral("askFileMask"), {}, {}, 0});
    const auto a = take(QStringLiteral("askFileMask"));
    return a ? std::get<QString>(*a) : QStringLiteral("storno");
}

// The scripted function runs only here, so the print job is made when the dialog is confirmed;
// cancelPrinter or no script gives nullptr.
std::unique_ptr<PrintJob> ScriptedDialogs::choosePrinter() {
    asked.push_back({QStringLiteral("choosePrinter"), {}, {}, 0});
    const auto a = take(QStringLiteral("choosePrinter"));
    if (a && std::holds_alternative<PrinterAnswer>(*a))
        return std::get<PrinterAnswer>(*a)();
    return nullptr;
}

// E.g. title "Cover", sent 2 and pages 5 record "Cover 2/5".
void ScriptedDialogs::printProgress(const QString& jobTitle, int sent, int pages) {
    progress << QStringLiteral("%1 %2/%3").arg(jobTitle).arg(sent).arg(pages);
}

// Reads caption because information and error store their text in that field of Asked.
QStringList ScriptedDialogs::messages() const {
    QStringList texts;
    for (const Asked& a : asked) {
        if (a.kind == QLatin1String("information") || a.kind == QLatin1String("error"))
            texts << a.caption;
    }
    return texts;
}
