/*
 * Turns a printer's status bit flags into a short readable text, using a fixed table of flag and
 * text pairs.
 */
#include "print/PrinterInformation.h"

#include <array>
#include <utility>

namespace {
// The table's order is the order in which the texts appear in the result.
const std::array<std::pair<quint32, const char*>, 23> kStatusTexts{{
    {PrinterStatus::Paused, "-paused"},
    {PrinterStatus::Error, "-error"},
    {PrinterStatus::PendingDeletion, "-pending deletion"},
    {PrinterStatus::PaperJam, "-paper jam"},
    {PrinterStatus::PaperOut, "-paper out"},
    {PrinterStatus::ManualFeed, "-manual feed"},
    {PrinterStatus::PaperProblem, "-paper problem"},
    {PrinterStatus::IoActive, "-io active"},
    {PrinterStatus::Busy, "-busy"},
    {PrinterStatus::Printing, "-printing"},
    {PrinterStatus::OutputBinFull, "-output bin full"},
    {PrinterStatus::NotAvailable, "-not available"},
    {PrinterStatus::Waiting, "-waiting"},
    {PrinterStatus::Processing, "-processing"},
    {PrinterStatus::WarmingUp, "-warming up"},
    {PrinterStatus::TonerLow, "-toner low"},
    {PrinterStatus::NoToner, "-no toner"},
    {PrinterStatus::PagePunt, "-page punt"},
    {PrinterStatus::UserIntervention, "-user intervention"},
    {PrinterStatus::OutOfMemory, "-out of memory"},
    {PrinterStatus::DoorOpen, "-door open"},
    {PrinterStatus::ServerUnknown, "-server unknown"},
    {PrinterStatus::PowerSave, "-power save"},
}};
} // namespace

QString PrinterStatus::text(quint32 flags) {
    // Zero is the only case with a leading space.
    if (flags == 0)
        return QStringLiteral(" -idle");
    QString result;
    // Each set flag adds its text with no separator, so Paused and PaperOut give "-paused-paper
    // out". Bits not in the table add nothing, so flags made only of such bits give an empty
    // string.
    for (const auto& [flag, text] : kStatusTexts) {
        if (flags & flag)
            result += QLatin1String(text);
    }
    return result;
}
