#pragma once

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>

// Runs audio/make_fixtures.sh into `folder`: the tagged audio files of the track-list tests.
// Empty on success, otherwise what went wrong.
inline QString makeAudioFixtures(const QString& folder) {
    QProcess script;
    script.setProcessChannelMode(QProcess::MergedChannels);
    script.start(QStringLiteral("bash"),
                 {QStringLiteral(MAKE_AUDIO_FIXTURES), folder, QStringLiteral(TAG_FIXTURE_HELPER)});
    if (!script.waitForFinished(120000) || script.exitStatus() != QProcess::NormalExit ||
        script.exitCode() != 0)
        return QStringLiteral("make_fixtures.sh failed: ") + QString::fromLocal8Bit(script.readAll());
    return QString();
}

// Sets tags of one file through the fixture helper (KEY=VALUE arguments, see tag_fixture.cpp).
inline bool setFixtureTags(const QString& path, const QStringList& arguments) {
    QProcess helper;
    helper.start(QStringLiteral(TAG_FIXTURE_HELPER), QStringList{QStringLiteral("tag"), path} + arguments);
    return helper.waitForFinished(30000) && helper.exitStatus() == QProcess::NormalExit &&
           helper.exitCode() == 0;
}
