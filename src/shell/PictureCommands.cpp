#include "shell/PictureCommands.h"

#include "shell/CoverSession.h"

PictureCommands::PictureCommands(CoverSession& session, QObject* parent)
    : QObject(parent), m_session(session) {}

std::vector<CommandItem> PictureCommands::commandItems() {
    return {
        {"GrCl1", [this] { m_session.toggleBlackAndWhite(1); }},
        {"GrCl2", [this] { m_session.toggleBlackAndWhite(2); }},
        {"OrIm1", [this] { m_session.toggleOwnSize(1); }},
        {"OrIm2", [this] { m_session.toggleOwnSize(2); }},
        {"TrCl1", [this] { m_session.toggleTransparency(1); }},
        {"TrCl2", [this] { m_session.toggleTransparency(2); }},
    };
}
