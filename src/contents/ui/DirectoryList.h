#pragma once

#include <QListWidget>
#include <QString>

// The folder list of the insert-folders window: the volume's root, the folders of the current
// path from the top down, then the current folder's subfolders. Opening a line (double click or
// Enter) moves there, and the folder moved to becomes the process's current directory.
class DirectoryList : public QListWidget {
    Q_OBJECT
public:
    explicit DirectoryList(QWidget* parent = nullptr);

    QString folder() const { return m_folder; }
    QString volumeRoot() const { return m_volumeRoot; }
    // Moves to `folder` and makes it the current directory; false (and no move) when it cannot
    // be entered.
    bool setFolder(const QString& folder);
    // The texts of all lines, top to bottom.
    QStringList lines() const;

signals:
    void folderChanged(const QString& folder);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void openLine(QListWidgetItem* item);
    void rebuild();

    QString m_folder;
    QString m_volumeRoot;
};
