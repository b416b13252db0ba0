#pragma once

#include <QString>

class QWidget;

namespace zastrel {

// Every modal dialog of the tool goes through this interface: the window gets the real dialogs,
// tests a scripted stand-in.
class ToolDialogs {
public:
    virtual ~ToolDialogs() = default;

    struct FileRequest {
        QString title;
        QString filter;        // "Description|pattern;pattern|Description|pattern"
        QString defaultSuffix; // without the dot
    };
    // The chosen path, or empty when cancelled.
    virtual QString openFile(const FileRequest& request) = 0;
    virtual QString saveFile(const FileRequest& request) = 0;
    // The tool's own messages.
    virtual void information(const QString& text) = 0;
    // Errors of files and settings.
    virtual void error(const QString& text) = 0;
};

// The real dialogs, modal to `parent`.
class WidgetToolDialogs : public ToolDialogs {
public:
    explicit WidgetToolDialogs(QWidget* parent = nullptr) : m_parent(parent) {}
    void setParent(QWidget* parent) { m_parent = parent; }

    QString openFile(const FileRequest& request) override;
    QString saveFile(const FileRequest& request) override;
    void information(const QString& text) override;
    void error(const QString& text) override;

private:
    QWidget* m_parent;
};

} // namespace zastrel
