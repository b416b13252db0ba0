#pragma once

#include "shell/CoverSession.h"

// Undoes everything the session can undo and says how many steps that took.
inline int undoAllSteps(CoverSession& session) {
    int steps = 0;
    while (session.canUndo()) {
        session.undo();
        ++steps;
    }
    return steps;
}
