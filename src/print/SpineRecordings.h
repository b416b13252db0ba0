#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>

#include "cover/CoverDocument.h"
#include "cover/SpineStrip.h"

// The spine titles recorded for the first report engine: each strip's drawing as an enhanced
// metafile file in the working folder ("TempL.emf" for CDL, "TempR.emf" for CDR), which the cover
// template reads while it fills itself.

inline const QString kLeftSpineRecording = QStringLiteral("TempL.emf");
inline const QString kRightSpineRecording = QStringLiteral("TempR.emf");

// A strip's drawing as an enhanced metafile whose frame is `size` pixels at 96 per inch: the
// gradient as bands of colour, a picture as a bitmap, the title as text turned along the strip
// (by 90 degrees reading upwards, by 270 reading downwards), so that it prints at the printer's
// resolution.
QByteArray recordSpineStrip(const SpineStripLook& look, QSize size);

// Writes both recordings into a folder for the length of one command and deletes them when it
// goes, also when the command stops half-way. A file of either name that was there before is the
// user's: it is never overwritten, and the command is refused instead.
class SpineRecordings {
public:
    explicit SpineRecordings(const QString& folder);
    ~SpineRecordings();
    SpineRecordings(const SpineRecordings&) = delete;
    SpineRecordings& operator=(const SpineRecordings&) = delete;

    // False, with the message in `error`, when a file cannot be written.
    bool write(const CoverDocument& document, QString* error);
    QString leftPath() const;
    QString rightPath() const;

private:
    QString m_folder;
    QStringList m_written;
};
