/*
 * Converts a filter of alternating descriptions and semicolon-separated patterns into Qt's filter
 * syntax.
 */
#include "blur/ui/FileFilter.h"

#include <QRegularExpression>
#include <QStringList>

namespace zastrel {

QString qtFileFilter(const QString& pairs) {
    const QStringList parts = pairs.split(QLatin1Char('|'));
    QStringList filters;
    // The parts are taken two at a time; a trailing description with no pattern part is dropped.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString& pattern : patterns) {
            pattern = pattern.trimmed();
            if (pattern == QLatin1String("*.*"))
                pattern = QStringLiteral("*");
        }
        // A description that already shows its patterns in brackets gets Qt's spelling of them.
        QString description = parts[i].trimmed();
        // Removes a trailing bracketed group, so "Bitmapy (*.bmp)" becomes "Bitmapy" and is then
        // rebuilt as "Bitmapy (*.bmp)", with multiple patterns separated by blanks instead of
        // semicolons.
        description.remove(QRegularExpression(QStringLiteral("\\s*\\([^()]*\\)$")));
        filters << QStringLiteral("%1 (%2)").arg(description, patterns.join(QLatin1Char(' ')));
    }
    return filters.join(QStringLiteral(";;"));
}

} // namespace zastrel
