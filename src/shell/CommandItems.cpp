/*
 * Binds named window items to command functions. Each item is looked up by object name on the
 * window itself or among its descendants. Actions are connected through triggered, with the owner
 * as context. Other objects are connected through a clicked() signal, relayed by a CommandRelay
 * parented to the owner, so every binding ends when the owner is destroyed.
 */
#include "shell/CommandItems.h"

#include <QAction>
#include <QMetaMethod>

namespace {
// Runs a command when a signal known only by its signature arrives: the core does not know the
// widget classes of the window, only their signals.
class CommandRelay : public QObject {
    Q_OBJECT
public:
    CommandRelay(std::function<void()> command, QObject* parent)
        : QObject(parent), m_command(std::move(command)) {}

public Q_SLOTS:
    void run() { m_command(); }

private:
    std::function<void()> m_command;
};
} // namespace

int bindCommandItems(QObject& window, QObject& owner, const std::vector<CommandItem>& items) {
    int bound = 0;
    for (const CommandItem& entry : items) {
        const QString name = QString::fromLatin1(entry.item);
        // The window itself is tried before its children. An entry whose name matches nothing is
        // skipped and not counted.
        QObject* item = window.objectName() == name ? &window : window.findChild<QObject*>(name);
        if (!item)
            continue;
        if (auto* action = qobject_cast<QAction*>(item)) {
            QObject::connect(action, &QAction::triggered, &owner, [command = entry.command] { command(); });
            ++bound;
            continue;
        }
        const QMetaObject* meta = item->metaObject();
        const int clicked = meta->indexOfSignal("clicked()");
        if (clicked < 0)
            continue;
        auto* relay = new CommandRelay(entry.command, &owner);
        QObject::connect(item, meta->method(clicked), relay,
                         relay->metaObject()->method(relay->metaObject()->indexOfSlot("run()")));
        ++bound;
    }
    return bound;
}

#include "CommandItems.moc"
