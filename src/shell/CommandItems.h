#pragma once

#include <QObject>
#include <QString>
#include <concepts>
#include <functional>
#include <utility>
#include <vector>

// The main window only holds its menu items and tool-bar buttons, each with an object name;
// every subsystem owns a command object that answers the items it serves:
//
//     installCommands<LayoutCommands>(window, session);
//
// creates the command object as a child of the window, named after its class (so others find it
// with window.findChild<LayoutCommands*>()), and binds the items it names to its commands.

// One item of a window, found by object name: an action (its `triggered` signal) or any object
// with a `clicked()` signal (a tool button), and what it runs.
struct CommandItem {
    const char* item;
    std::function<void()> command;
};

// Connects the items of `window` to their commands for as long as `owner` lives. Items the window
// does not have are left out. Returns how many were bound.
int bindCommandItems(QObject& window, QObject& owner, const std::vector<CommandItem>& items);

// A subsystem's commands on a window: a QObject whose constructor takes its own arguments followed
// by the parent, and that names the items it serves.
template <class Commands>
concept WindowCommands = std::derived_from<Commands, QObject> && requires(Commands& commands) {
    { commands.commandItems() } -> std::convertible_to<std::vector<CommandItem>>;
};

template <WindowCommands Commands, class... Args> Commands* installCommands(QObject& window, Args&&... args) {
    auto* commands = new Commands(std::forward<Args>(args)..., &window);
    commands->setObjectName(QString::fromLatin1(Commands::staticMetaObject.className()));
    bindCommandItems(window, *commands, commands->commandItems());
    return commands;
}
