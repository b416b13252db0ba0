#pragma once

class CoverSession;
class QWidget;
class UserDialogs;

// Installs the command objects of the subsystems on the main window; each binds the items it
// serves by object name (installCommands). A subsystem that brings commands to the main window
// adds its command object here, not to the window.
void installMainWindowCommands(QWidget& window, CoverSession& session, UserDialogs& dialogs);
